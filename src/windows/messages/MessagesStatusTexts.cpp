/*
 * Formats the counts, sizes and positions of the messages window into translated, ready-made text.
 * Each function depends on its arguments and the current translation alone, so a caller has to ask
 * again after either changes.
 */
#include "windows/messages/MessagesStatusTexts.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the language files.
struct MessagesStatusLineTexts
{
    // Gives the struct a static tr() that looks texts up under "TMessagesForm". With another
    // context name the existing translations would not be found.
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
};

} // namespace

QString MessagesTotalText(int count, qint64 bytes)
{
    return MessagesStatusLineTexts::tr("Total: <font color=\"clBlue\">%1 (%2 KB)</font>")
        .arg(count)
        .arg(SizeInKB(bytes));
}

QString MessagesUnreadText(int count, qint64 bytes)
{
    return MessagesStatusLineTexts::tr("Unread: <font color=\"clBlue\">%1 (%2 KB)</font>")
        .arg(count)
        .arg(SizeInKB(bytes));
}

QString NewMessagesText(int count)
{
    if (count <= 0)
        return QString();
    return MessagesStatusLineTexts::tr("<img valign=\"middle\" src=\"idx:301\"> %1 new message(s)").arg(count);
}

QString MessagePositionText(int position, int visible)
{
    return MessagesStatusLineTexts::tr("Message <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>")
        .arg(position)
        .arg(visible);
}

QString UnreadMessagesCaption(int unread)
{
    if (unread == 0)
        return QString();
    // tr() is called without a number, so Qt chooses no plural form itself and the two wordings
    // are separate texts: 1 takes this one, 2 the next.
    if (unread == 1)
        return MessagesStatusLineTexts::tr("You have %1 unread message").arg(unread);
    return MessagesStatusLineTexts::tr("You have %1 unread messages").arg(unread);
}
