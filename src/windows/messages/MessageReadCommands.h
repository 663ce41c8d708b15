#pragma once
// Reading messages from the phone on the user's request: whole messages
// (header, addresses, texts, child entries) with their attachment files, or
// only the files of attachment parts. Each read runs under the shell's busy
// lock with the hourglass and the progress window, all three restored
// however the read ends. A failure of one message is kept in its entry and
// never shown in a box: a message the phone no longer knows stays only on
// the computer and leaves its folder; any other failure leaves it as it was,
// and a lost link ends the read.

#include <QList>

class IMessagesContext;
class TMessageData;

// What the parts list's pop-up menu offers.
struct TFilesPopupState
{
    bool ReadSelected = false;
    bool ReadAll = false;
    bool SaveAs = false;
};

class TMessageReadCommands
{
public:
    explicit TMessageReadCommands(IMessagesContext &context) : context_(context) {}

    // Reads each message completely and downloads its attachment files.
    void ReadMessages(const QList<TMessageData *> &messages);
    // Downloads the file of every attachment among the entries.
    void ReadAttachmentFiles(const QList<TMessageData *> &entries);
    // The entry's local file, when it has one that exists, becomes its
    // loaded content.
    void LoadPartContent(const TMessageData &entry);

    // "Selected messages", "Read selected messages".
    void ReadSelectedBodyItemClick();
    // "All messages", "Read All messages": every message of the list, or on
    // the folder page the attachment files of the whole store.
    void ReadAllMessagesItemClick();
    // "Read current message".
    void ReadCurrentMessageItemClick();
    // "Read selected files", "Read All files" and the content bar's read
    // button.
    void ReadSelectedFilesItemClick();
    void ReadAllFilesItemClick();
    TFilesPopupState FilesPopupMenuPopup() const;

private:
    bool Connected() const;
    // The file route of the older Sony Ericsson phones.
    bool SonyEricssonRoute() const;
    void DownloadParts(const QList<TMessageData *> &parts, bool countBefore, bool fileSystemRoute);

    IMessagesContext &context_;
};
