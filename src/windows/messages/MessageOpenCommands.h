#pragma once
// The messages window's commands that open short messages in the editor:
// a new message, editing the focused one, opening the focused one read-only
// (marking it read on the phone, or only locally when the phone never had
// it), and the window's answer when the editor reports a written or saved
// message. The editor is the one instance of TShortMessageEditForm; it
// outlives the window, so the report's connection ends with either side.

#include <QObject>

class IMessageOpenContext;
class TMessageData;
class TMessageReadCommands;
class TShortMessageEditForm;

class TMessageOpenCommands : public QObject
{
    Q_OBJECT
public:
    TMessageOpenCommands(IMessageOpenContext &context, TMessageReadCommands &reads, QObject *parent = nullptr);

    void NewSMSItemClick();
    // Multimedia messages are not written here.
    void NewMMSItemClick() {}
    void EditButtonClick();
    void MsgFilesGridDblClick();
    // Reply to the focused message's sender, or forward it, in the editor
    // (MessageReplyCommands.cpp); nothing without a connected phone.
    void ReplyButtonClick(bool forward);
    // The editor's report: kind 1 a message was created on the phone, 2 an
    // edited one saved. The window listens for one report only.
    void EditorChanged(TShortMessageEditForm *editor, int kind);
    // A folder of the shown phone took a message from the editor.
    void EditorFolderChanged(TShortMessageEditForm *editor, qint32 folderId);

private:
    // The one editor (made when none exists), given the phone and the
    // window's report, in the mode; not shown yet.
    TShortMessageEditForm *OpenEditor(int mode);
    // Marks an unread message read on the phone, and with `alsoLocalOnly`
    // one the phone never had without a request; true when its unread flag
    // was cleared.
    bool MarkRead(TMessageData &entry, bool alsoLocalOnly);

    IMessageOpenContext &context_;
    TMessageReadCommands &reads_;
};
