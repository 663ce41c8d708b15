#pragma once
// IMessageExportContext: what the messages window's table exports and its
// side of the reports need of the window — the phone, the page shown, the
// message list's rows (all of them, the shown ones, the selected ones), its
// sort column, the folder the list shows, and the shell. The window answers
// it; tests answer it with a fake and no window.

#include <QList>

class IPhone;
class IShellHost;
class QWidget;
class TMessageData;

class IMessageExportContext
{
public:
    virtual ~IMessageExportContext() = default;

    virtual IShellHost &Shell() const = 0;
    // The owner of the file dialog.
    virtual QWidget *DialogParent() const = 0;
    // Null before the window has a phone.
    virtual IPhone *ShownPhone() const = 0;
    // 0 the folder page, 1 the message list.
    virtual int ShownPage() const = 0;

    // Every row's message, first to last, those the type filter hides too.
    virtual QList<const TMessageData *> ListedMessages() const = 0;
    // The rows the type filter lets show, first to last.
    virtual QList<const TMessageData *> ShownMessages() const = 0;
    virtual QList<const TMessageData *> SelectedMessages() const = 0;
    // The message list's sort column (2 sender, 3 description, 4 size, 5
    // date and time ...).
    virtual int ListSortColumn() const = 0;

    // The entry of the folder the list shows, as the phone's message tree
    // holds it; null when the tree has no such entry.
    virtual const TMessageData *CurrentFolder() const = 0;

    // The window's commands follow what changed.
    virtual void UpdateCommands() = 0;
};
