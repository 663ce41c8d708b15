#include "windows/messages/MessagesImages.h"

#include <QHash>
#include <QString>

namespace {

const QHash<int, const char *> &MessagesImageNames()
{
    static const QHash<int, const char *> names = {
        {23, "Inbox"},           {24, "Outbox"},          {29, "Drafts"},           {25, "Sent"},
        {305, "MyFoldersClosed"}, {316, "MyFoldersOpen"},  {306, "FolderWithMessages"}, {307, "FolderEmpty"},
        {314, "Mailbox"},        {326, "MailboxSonyEricsson"}, {359, "OtherService"},
        {79, "PhoneMemory"},     {78, "DiskMemory"},      {20, "Deleted"},
        {287, "SmsRead"},        {288, "SmsUnread"},      {291, "MmsRead"},         {292, "MmsUnread"},
        {289, "MailRead"},       {361, "MailUnread"},     {290, "MailHeaderRead"},  {362, "MailHeaderUnread"},
        {283, "InfraredRead"},   {284, "InfraredUnread"}, {371, "BeamedUiq"},
        {285, "BluetoothRead"},  {286, "BluetoothUnread"}, {293, "BioRead"},        {294, "BioUnread"},
        {370, "OtherTransport"},
        {160, "PriorityHigh"},   {161, "PriorityNormal"}, {162, "PriorityLow"},     {191, "PriorityHeader"},
        {329, "Attachment"},     {340, "Linked"},         {301, "NewMessages"},
        {149, "NewMessage"},     {49, "Reply"},           {35, "Forward"},          {62, "Send"},
        {309, "NewFolder"},      {310, "DeleteFolder"},   {55, "Undelete"},         {308, "Edit"},
        {302, "Delete"},         {304, "Move"},           {335, "Restore"},         {51, "Save"},
        {187, "Find"},           {369, "Help"},           {83, "WebSupport"},
    };
    return names;
}

} // namespace

QPixmap MessagesImage(int index)
{
    // Loading keeps the picture in Qt's pixmap cache: a repaint finds it
    // there.
    const char *name = MessagesImageNames().value(index);
    QPixmap picture;
    if (name)
        picture.load(QStringLiteral(":/Messages/%1.png").arg(QString::fromLatin1(name)));
    return picture;
}
