#pragma once
// IMessagesContext: what the messages window's command groups need of the
// window — the phone and its messages service, the message list's and the
// parts list's rows with their selection and focus, the parts' loaded bytes,
// bringing what it shows up to date, the progress window and the shell. A
// command group is a class of its own over this interface, so a test drives
// it with a fake context and no window; the messages window implements it.

#include <QByteArray>
#include <QList>
#include <QString>

#include "link/phone/FileManager.h"

class IPhone;
class IShellHost;
class T7650Messages;
class TMessageData;

// The progress window of a read: an overall line over its bar, the current
// file's bar below, and the events served between steps.
class IMessageReadProgress
{
public:
    virtual ~IMessageReadProgress() = default;
    // Both bars shown, no log.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetOverall(const QString &text, int position, int maximum) = 0;
    virtual void SetCurrentPosition(int position) = 0;
    // Lets timers, painting and the window's own keys run.
    virtual void ServeEvents() = 0;
    // A download's part-by-part progress on the current line.
    virtual TFilePartProgress PartProgress() = 0;
};

class IMessagesContext
{
public:
    virtual ~IMessagesContext() = default;

    // ---- the shell ----
    virtual IShellHost &Shell() const = 0;
    virtual IMessageReadProgress &ReadProgress() = 0;

    // ---- what the window shows ----
    // Null before the window has a phone.
    virtual IPhone *ShownPhone() const = 0;
    // That phone's messages; null while it has no messages service.
    virtual T7650Messages *ShownMessages() const = 0;
    // 0 the folder page, 1 the message list.
    virtual int ShownPage() const = 0;

    // ---- the message list ----
    // The selected messages in list order.
    virtual QList<TMessageData *> SelectedMessages() const = 0;
    // Every row's message, first to last.
    virtual QList<TMessageData *> ListedMessages() const = 0;
    virtual TMessageData *FocusedMessage() const = 0;
    // An in-place edit of a cell ends.
    virtual void EndCellEdit() = 0;
    // Bracket a run of row changes: meanwhile the list draws nothing.
    virtual void BeginListChanges() = 0;
    virtual void EndListChanges() = 0;
    // The message's row takes its entry's texts anew and is drawn again.
    virtual void RepaintMessage(const TMessageData *message) = 0;
    // The focused message is shown below the list again.
    virtual void ShowFocusedMessage() = 0;
    // The message's row becomes the focused and selected one, and the list
    // takes the input focus.
    virtual void FocusMessage(const TMessageData *message) = 0;
    virtual void FocusMessageList() = 0;
    virtual void FillMessages(bool focusFirst) = 0;
    virtual void FillFolders(bool withCounts) = 0;

    // ---- the parts of the message shown ----
    // Every part row's entry, in row order.
    virtual QList<TMessageData *> PartEntries() const = 0;
    virtual QList<TMessageData *> SelectedParts() const = 0;
    virtual TMessageData *FocusedPart() const = 0;
    virtual void RepaintPart(const TMessageData *part) = 0;
    // The focused part, or the first when none has the focus, is shown again.
    virtual void ShowFocusedPart() = 0;
    // The part's loaded bytes, kept while its row is listed.
    virtual void SetPartContent(qint32 id, const QByteArray &bytes) = 0;
    virtual QByteArray PartContent(qint32 id) const = 0;

    // While a read runs the window is not idle: the section switch leaves
    // it in place.
    virtual void SetReading(bool reading) = 0;

    // ---- bringing the window up to date ----
    virtual void UpdateCommands() = 0;
    virtual void UpdateCounts() = 0;
};
