#pragma once
// TSelectFromPhonebookForm: the contact picker of the entry editors. The
// user types the beginning of a name, which selects every contact whose
// name begins so, or picks rows; the chosen contacts come back in list
// order. It lists the contacts the phone object holds and talks to no
// phone. Alt+F12 shows the contacts' photos.

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class IPhone;
class QTreeView;
class TPhonebookPickerModel;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

namespace Ui {
class TSelectFromPhonebookForm;
}

class TSelectFromPhonebookForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectFromPhonebookForm(QWidget *parent = nullptr);
    ~TSelectFromPhonebookForm() override;

    // The phone's contacts fill the list; none without a phone.
    void SetPhone(IPhone *phone);
    void SetPhonebook(const TSymbianPhonebook *phonebook);

    // The contact of the focused row; null when none.
    TSymbianPhonebookEntry *GetFocusedEntry() const;
    // The contacts of the selected rows, in list order.
    QList<TSymbianPhonebookEntry *> SelectedContacts() const;

    void SetShowPhotos(bool on);
    bool ShowPhotos() const;

    // Selects every contact whose name begins with the typed text, case
    // aside, and focuses the last of them; nothing for an empty text.
    void SelectByPrefix();

    QTreeView *Tree() const;

private:
    void FillTree();
    void ApplyPhotoMode();
    void UpdateOkButton();
    void EditNameChange(const QString &text);

    std::unique_ptr<Ui::TSelectFromPhonebookForm> ui_;
    TPhonebookPickerModel *Model;
    const TSymbianPhonebook *Phonebook = nullptr;
    QString FilterText;
};

// Runs the picker on the phone's contacts. True after OK with at least one
// contact, `contacts` then holding them in list order; false after Cancel
// or a failure, with `contacts` empty.
bool SelectFromPhonebook(IPhone *phone, QList<TSymbianPhonebookEntry *> &contacts, QWidget *parent = nullptr);

// How the picker is run; tests replace it to answer without a user.
using TPickerRunner = std::function<int(TSelectFromPhonebookForm &form)>;
void SetSelectFromPhonebookRunner(TPickerRunner runner);
