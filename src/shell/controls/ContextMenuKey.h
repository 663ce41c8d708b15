#pragma once
// Shift+F10 opens the focused control's context menu, as the Menu key does:
// keyboards without that key have no other way to it, and Qt on Linux
// leaves the combination to the control, which ignores it. UI thread only.

#include <QObject>

class TContextMenuKeyHook : public QObject
{
public:
    // Watches the whole program while it lives.
    explicit TContextMenuKeyHook(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
