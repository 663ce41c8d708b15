#pragma once
// TSelectMsgRecipientsForm, the recipients dialog of the short-message
// editor: the user picks numbers from all contacts, the favourites or a
// caller group's members into an ordered list, which the editor reads on
// OK. Made by the editor for one modal run; its column widths and size
// live in the registry section "Messaging\Select Recipients".

#include "windows/messages/MessageRecipientRows.h"
#include "windows/messages/SMSRecipients.h"

#include <QDialog>

#include <memory>

class IPhone;
class IContactsService;
class TNumberRowDelegate;
class TSymbianCallerGroup;
namespace Ui {
class TSelectMsgRecipientsForm;
}

class TSelectMsgRecipientsForm : public QDialog
{
    Q_OBJECT
public:
    enum TSource : int { AllContacts = 0, Favorites = 1, Groups = 2 };

    explicit TSelectMsgRecipientsForm(QWidget *parent = nullptr);
    ~TSelectMsgRecipientsForm() override;

    void SetPhone(IPhone *phone);

    // The contacts list: every telephone and mobile number (a contact's
    // default for messages first), or only the favourite ones; sorted.
    void FillContacts(bool favoritesOnly);
    void FillGroupMembers(const TSymbianCallerGroup *group);
    // One row per caller group; the first is focused, which lists its
    // members, and the groups list takes the focus.
    void FillGroups();
    // The editor's used numbers into the recipients list: a contact's row
    // when one has the number, else a row with no name.
    void LoadCurrentRecipients(const TRecipientList &recipients);
    void UpdateButtons();
    // Where the numbers come from, as the inspector bar's items choose.
    void ChooseSource(int source);
    // The selected contact rows to the end of the recipients list.
    void AddSelectedContacts();
    // Selects the first row whose name begins with the text.
    void FindContact(const QString &text);
    void SortContacts(int column);

    TNumberRowsModel *ContactRows() const { return contacts_; }
    TNumberRowsModel *ToListRows() const { return toList_; }
    // The chosen numbers in order, as OK leaves them.
    const QList<TRecipientNumber> &Chosen() const { return toList_->Rows(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Widens the dialog until the contacts list shows its names, numbers
    // and labels side by side, as far as the screen has room.
    void MakeRoomForContactRows();
    void LoadSettings();
    void SaveSettings();
    void ShowFavorites();
    IContactsService *Contacts() const;

    std::unique_ptr<Ui::TSelectMsgRecipientsForm> ui;
    IPhone *phone_ = nullptr;
    TNumberRowsModel *contacts_ = nullptr;
    TNumberRowsModel *toList_ = nullptr;
    TNumberRowDelegate *contactsDelegate_ = nullptr;
    TNumberRowDelegate *toListDelegate_ = nullptr;
    QString searchText_;
    int sortColumn_ = 0;
};
