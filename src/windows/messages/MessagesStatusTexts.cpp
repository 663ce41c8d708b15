#include "windows/messages/MessagesStatusTexts.h"

#include <QCoreApplication>

namespace {

QString StatusTr(const char *text)
{
    return QCoreApplication::translate("TMessagesForm", text);
}

} // namespace

QString MessagesTotalText(int count, qint64 bytes)
{
    return StatusTr("Total: <font color=\"clBlue\">%1 (%2 KB)</font>").arg(count).arg(SizeInKB(bytes));
}

QString MessagesUnreadText(int count, qint64 bytes)
{
    return StatusTr("Unread: <font color=\"clBlue\">%1 (%2 KB)</font>").arg(count).arg(SizeInKB(bytes));
}

QString NewMessagesText(int count)
{
    if (count <= 0)
        return QString();
    return StatusTr("<img valign=\"middle\" src=\"idx:301\"> %1 new message(s)").arg(count);
}

QString MessagePositionText(int position, int visible)
{
    return StatusTr("Message <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>")
        .arg(position)
        .arg(visible);
}

QString UnreadMessagesCaption(int unread)
{
    if (unread == 0)
        return QString();
    if (unread == 1)
        return StatusTr("You have %1 unread message").arg(unread);
    return StatusTr("You have %1 unread messages").arg(unread);
}
