/*
 * Answers for the desktop's mail accounts with one shared object that lists no account and ignores
 * a request to switch the default.
 */
#include "platform/MailAccounts.h"

namespace Zandrel {

namespace {

class TNoMailAccounts : public IMailAccounts
{
public:
    QString DefaultAccount() const override { return {}; }
    QList<TMailAccount> Accounts() const override { return {}; }
    void SetDefaultAccount(const QString &) override {}
};

} // namespace

IMailAccounts &DesktopMailAccounts()
{
    static TNoMailAccounts accounts;
    return accounts;
}

} // namespace Zandrel
