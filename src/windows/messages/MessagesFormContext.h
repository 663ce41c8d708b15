/*
 * Declares the adapter through which command objects reach the messages window. Most calls are
 * passed to the form, while the shell and the read progress are answered from the adapter's own
 * members. TMessagesForm is only declared ahead here, so methods that use it have their bodies in
 * the .cpp file.
 */
#pragma once
// The messages window as its command groups see it (IMessagesContext): the
// message list and the message view of a TMessagesForm, and its shell.

#include "windows/messages/MessageReadProgress.h"
#include "windows/messages/MessageDeleteCommands.h"

class TMessagesForm;

// Final, and holds two references, so it cannot be assigned to or pointed at another form later.
class TMessagesFormContext final : public IMessageRowsContext
{
public:
    // Stores the references without using them, so the form may still be under construction here.
    // Both the form and the host must outlive this object.
    TMessagesFormContext(TMessagesForm &form, IShellHost &host) : form_(form), host_(host) {}

    IShellHost &Shell() const override { return host_; }
    // Hands out the same progress object on each call, so commands sharing this context share one
    // reading state.
    IMessageReadProgress &ReadProgress() override { return progress_; }
    IPhone *ShownPhone() const override;
    T7650Messages *ShownMessages() const override;
    int ShownPage() const override;

    QList<TMessageData *> SelectedMessages() const override;
    QList<TMessageData *> ListedMessages() const override;
    TMessageData *FocusedMessage() const override;
    void EndCellEdit() override;
    void BeginListChanges() override;
    void EndListChanges() override;
    void RepaintMessage(const TMessageData *message) override;
    void ShowFocusedMessage() override;
    void FocusMessage(const TMessageData *message) override;
    void FocusMessageList() override;
    void FillMessages(bool focusFirst) override;
    void FillFolders(bool withCounts) override;

    QList<TMessageData *> PartEntries() const override;
    QList<TMessageData *> SelectedParts() const override;
    TMessageData *FocusedPart() const override;
    void RepaintPart(const TMessageData *part) override;
    void ShowFocusedPart() override;
    void SetPartContent(qint32 id, const QByteArray &bytes) override;
    QByteArray PartContent(qint32 id) const override;

    void SetReading(bool reading) override;
    void UpdateCommands() override;
    void UpdateCounts() override;

    int ShownFolderFilter() const override;
    bool CommandEnabled(const char *name) const override;
    void StopReadTimer() override;
    void UpdateFolderNode(qint32 folderId) override;
    void UpdateStatusBar() override;
    QWidget *Window() override;

    TMessageData *MessageAfterSelection() const override;
    void RemoveMessageRows(const QList<qint32> &ids) override;
    void SortMessages(int column, Qt::SortOrder order) override;
    bool ShowDeletedNotice() const override;
    void SetShowDeletedNotice(bool show) override;

private:
    TMessagesForm &form_;
    IShellHost &host_;
    // Owned by value and lives exactly as long as the context; references from ReadProgress must
    // not be kept beyond that.
    TMessageReadProgress progress_;
};
