#pragma once
// What the phonebook asks of the short-message editor, which the messages
// windows provide (TShellServices::NewShortMessageEditor): a new editor is
// made for each message, set up, run modally and freed.

#include <QString>

class IPhone;

class IShortMessageEditor
{
public:
    virtual ~IShortMessageEditor() = default;
    // Enables the editor's buttons by its mode, the connection and its text.
    virtual void UpdateButtons() = 0;
    // 0 view, 1 new message, 2 edit.
    virtual void SetEditMode(int mode) = 0;
    // The To field's whole text.
    virtual void SetTo(const QString &recipients) = 0;
    // The phone the message is sent with.
    virtual void SetPhone(IPhone *phone) = 0;
    // Runs the editor modally until it is closed.
    virtual void Exec() = 0;
};
