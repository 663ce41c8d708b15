#pragma once
// The add/remove-prefix dialog: a prefix, whether to add it to or remove it
// from the phone numbers, and the field kinds it applies to. The contacts
// window reads Prefix(), AddRemoveIndex() and SelectedKinds after OK and
// does the work. The type check marks are kept in the registry section
// "Phonebook\PrefixNumbers" between uses.

#include <QDialog>

#include <bitset>
#include <memory>

namespace Ui {
class TPBPrefixForm;
}

// A set of field kinds, one bit per kind.
using TFieldKindSet = std::bitset<56>;

class TPBPrefixForm : public QDialog
{
    Q_OBJECT
public:
    // AddRemoveRadio's items.
    enum TPrefixAction : int { AddPrefix = 0, RemovePrefix = 1 };

    explicit TPBPrefixForm(QWidget *parent = nullptr);
    ~TPBPrefixForm() override;

    // The prefix is typed in the contacts' font family.
    void SetPrefixFontFamily(const QString &family);
    QString Prefix() const;

    // The kinds of the checked types after OK: item i stands for kind i+1.
    TFieldKindSet SelectedKinds;

    int AddRemoveIndex() const;
    void SetAddRemoveIndex(int index);

    // Closes with OK when a prefix is typed and a type is checked; otherwise
    // moves the focus to what is missing and stays open.
    void OkButtonClick();
    // Checks every type for the button tagged 1, else unchecks them all.
    void CheckButtonClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ReadCheckMarks();
    void WriteCheckMarks() const;

    std::unique_ptr<Ui::TPBPrefixForm> ui_;
};
