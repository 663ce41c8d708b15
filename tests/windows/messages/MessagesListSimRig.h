#pragma once
// The messages window over the phone of messages.json, read whole and shown
// by folder, for the commands that answer, send and show messages. Message
// boxes are answered "OK".

#include "MessagesSimWindowRig.h"

#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageOpenCommands.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>

// A short message in the Inbox, from "+358401234567".
inline constexpr qint32 kInboxSms = 0x100100;

class MessagesListSimRig : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        boxAnswer = QMessageBox::Ok;
        ASSERT_TRUE(Arrive("messages.json"));
    }

    void Focus(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(PhoneMessages(*phone)->FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The answer made by the window's item, or by the editor's button after
    // the list opened the message read-only.
    TShortMessageEditForm *Answer(TMessagesForm &window, qint32 id, bool forward, bool fromEditor)
    {
        delete TShortMessageEditForm::Instance();
        Focus(window, id);
        if (!fromEditor) {
            window.Action(forward ? "ForwardItem" : "ReplySenderItem")->trigger();
        } else {
            window.OpenCommands().MsgFilesGridDblClick();
            TShortMessageEditForm *viewer = TShortMessageEditForm::Instance();
            if (!viewer || viewer->GetEditMode() != TShortMessageEditForm::ViewMode)
                return nullptr;
            viewer->Action(forward ? "btnForward" : "btnReply")->trigger();
        }
        return TShortMessageEditForm::Instance();
    }

    static QString Text(TShortMessageEditForm &editor)
    {
        return editor.findChild<QPlainTextEdit *>(QStringLiteral("MessageText"))->toPlainText();
    }
    static QString To(TShortMessageEditForm &editor)
    {
        return editor.findChild<QLineEdit *>(QStringLiteral("EditTo"))->text();
    }
};
