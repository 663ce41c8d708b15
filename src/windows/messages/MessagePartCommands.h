#pragma once
// TMessagePartCommands: the content bar's "Delete" and "Undelete" on the
// selected parts of the message shown. As with messages, a part is first
// only marked deleted; a marked one is deleted on the phone, and stays as it
// was when the phone refuses or the link is down (a part kept only on the
// computer goes at once).

#include <QCoreApplication>

class IMessagesContext;
class TMessageView;

class TMessagePartCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    // `view` shows the parts; both must outlive the commands.
    TMessagePartCommands(IMessagesContext &context, TMessageView &view);

    // `fromWindow` false deletes for good what is not marked yet.
    void btnDeleteContentItemClick(bool fromWindow);
    void btnRestoreContentItemClick();

private:
    IMessagesContext &context_;
    TMessageView &view_;
};
