#pragma once
// TMessageLinkCommands: "Link up" joins the selected parts of one long short
// message into one listed message (the oldest part heads it and lists the
// others, which leave the list), and "Unlink" gives each joined part its
// row again. The joins are kept in the phone's cache.

#include <QtGlobal>

class IMessageRowsContext;

class TMessageLinkCommands
{
public:
    explicit TMessageLinkCommands(IMessageRowsContext &context);

    // Needs two selected messages; only short messages of the oldest one's
    // sender (same details and sender address) are joined.
    void LinkMessagesItemClick();
    void UnlinkMessagesItemClick();

private:
    IMessageRowsContext &context_;
};
