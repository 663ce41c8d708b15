#pragma once
// TUpdateSelectForm, the contact a message's number is added to: every
// contact of the current phone's phonebook by its shown name, a find edit
// that jumps to the first name starting with what is typed, and the kind of
// number ("Update detail:") to add it as. After OK the caller reads
// SelectedEntry and DetailIndex() before it frees the dialog.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class IShellHost;
class QButtonGroup;
class QTreeWidgetItem;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;
namespace Ui {
class TUpdateSelectForm;
}

// One row of the contacts list: the name it shows and its contact.
struct TContactData
{
    QString Name;
    TSymbianPhonebookEntry *Entry = nullptr;
};

class TUpdateSelectForm : public QDialog
{
    Q_OBJECT
public:
    // Lists the contacts of the shell's current phone.
    explicit TUpdateSelectForm(IShellHost &host, QWidget *parent = nullptr);
    ~TUpdateSelectForm() override;

    // The contact of the selected row; none until a row is chosen.
    TSymbianPhonebookEntry *SelectedEntry = nullptr;
    // The chosen detail in the group's order ("Telephone" is 0), -1 for none.
    int DetailIndex() const;
    void SetDetailIndex(int index);

    // The column the list is sorted by; kept for the rest of the run.
    static int SortColumn;

    // Replaces the rows with the book's contacts, sorted.
    void FillContacts(const TSymbianPhonebook *book);
    // The contacts in the list's order.
    const std::vector<TContactData> &Rows() const { return rows_; }
    // The shown name: first and last name, or the last name alone.
    static QString ContactName(const TSymbianPhonebookEntry &entry);

    // Focuses, selects and shows the first row whose name starts with the
    // find text, in any case.
    void FindEditChange();
    void SortRows();
    void UpdateOkBtn();

private:
    void ContactsTreeCurrentChanged(QTreeWidgetItem *current);
    void RebuildTree();

    std::unique_ptr<Ui::TUpdateSelectForm> ui_;
    QButtonGroup *details_ = nullptr;
    std::vector<TContactData> rows_;
};
