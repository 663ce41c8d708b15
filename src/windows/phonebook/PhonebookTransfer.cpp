// The contacts window's commands that move contacts to another place
// without the phone: the other-phone menus, whose copies and moves
// TPhonebookPhoneTransfer makes. Only the contacts in memory change; each
// phone gets them with its next write.

#include "windows/phonebook/Phonebook.h"

#include <QAction>
#include <QMenu>

namespace {

// The phone a menu item of the other-phone menus stands for.
IPhone *PhoneOfItem(const QAction *item)
{
    return item ? static_cast<IPhone *>(item->data().value<void *>()) : nullptr;
}

} // namespace

// ---- copying to another phone --------------------------------------------------------

void TPhonebookForm::ConnectTransferCommands()
{
    // The other-phone menus' items hold their phone; the move takes the
    // selected contacts out only once something was copied.
    connect(CopyToPhoneMenu, &QMenu::triggered, this,
            [this](QAction *item) { phoneTransfer_.CopyToPhone(PhoneOfItem(item)); });
    connect(MoveToPhoneMenu, &QMenu::triggered, this,
            [this](QAction *item) { phoneTransfer_.MoveToPhone(PhoneOfItem(item)); });
    ConnectClipboardCommands();
}
