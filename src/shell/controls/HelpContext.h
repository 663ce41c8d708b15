#pragma once
// Help topics of windows, menus and controls. A topic set on a widget holds
// for everything inside it that has none of its own, so F1 shows the topic of
// the open menu, else of the focused control's nearest widget with one, the
// way a window's controls inherit its topic.

#include <QObject>

#include <functional>

class QWidget;

// 0 clears the widget's own topic.
void SetHelpContext(QWidget *widget, int context);
int OwnHelpContext(const QWidget *widget);
// The topic of `widget` or of its nearest parent with one; 0 when none has.
int HelpContextAt(const QWidget *widget);

// Watches the whole program for F1 and hands the topic found where the user
// is to `show`. Where no topic is set, F1 is left to the shortcut it has (the
// main window's help contents).
class THelpKeyHook : public QObject
{
    Q_OBJECT
public:
    explicit THelpKeyHook(std::function<void(int context)> show, QObject *parent = nullptr);
    ~THelpKeyHook() override;

    // The widget F1 speaks of now: the open menu, else the focused control,
    // else the active window.
    static QWidget *HelpTarget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> show_;
};
