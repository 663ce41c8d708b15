#pragma once
// The accounts of the desktop's mail program that a mail can be sent from,
// and which of them is its default. The mail program of a Linux desktop
// keeps no such list where another program may read or switch it, so the
// Linux layer lists none and a mail always goes from the program's own
// default; tests put an in-process stand-in behind the same interface.

#include <QList>
#include <QString>

namespace Zandrel {

struct TMailAccount
{
    QString Key;     // the account's own name, which marks the default
    QString Address; // its SMTP address
};

class IMailAccounts
{
public:
    virtual ~IMailAccounts() = default;
    // The key of the default account; empty when none is set.
    virtual QString DefaultAccount() const = 0;
    // The accounts in their stored order, each with its address (accounts
    // without one are left out).
    virtual QList<TMailAccount> Accounts() const = 0;
    // Makes the account of that key the default.
    virtual void SetDefaultAccount(const QString &key) = 0;
};

// The desktop's accounts: none on Linux.
IMailAccounts &DesktopMailAccounts();

} // namespace Zandrel
