#pragma once
// Alt with a letter that is no access key never types into a text field.
// Qt on Linux hands such a key to the focused edit with its letter as text,
// so a user reaching for a button's access key that the window does not have
// overwrites the field's selected text (Alt+O turned a selected "Rita" into
// "o"). A key that is an access key or a shortcut is taken before the edit
// sees it, so only the unclaimed ones are dropped. AltGr, which types the
// characters of many keyboard layouts, is left alone. UI thread only.

#include <QObject>

class QKeyEvent;

class TAltLetterKeyHook : public QObject
{
public:
    // Watches the whole program while it lives.
    explicit TAltLetterKeyHook(QObject *parent = nullptr);

    // Whether `key`, sent to `control`, is such a stray Alt letter.
    static bool IsStrayAltLetter(const QObject *control, const QKeyEvent &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
