#pragma once
// The one hook every hint of the program passes: a tool-tip event becomes a
// THintInfo, the active section window may change it (WM_HINT_SHOWN), and
// the text shows as mini-HTML until its hide time-out. A hint over a cell of
// an item view is the cell's Qt::ToolTipRole: a text (plain text is shown as
// such) or a picture.

#include "shell/HintInfo.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QTimer;
class QWidget;

// What the hook needs of the main window.
struct THintHookHost
{
    // The section window shown now; null without one.
    std::function<QWidget *()> ActiveSectionForm;
    // The section windows' container takes input (no operation locks it).
    std::function<bool()> ContainerEnabled;
    // Controls whose hint is long to read and stays 65 seconds (the
    // connection status button, the About window's picture).
    std::function<bool(const QWidget *control)> IsLongHintControl;
};

// The steps before a hint shows: nothing for a hint without a control;
// the 65-second rule; then the active section window's say, while its
// container is enabled. `info` holds the result.
void MainHTMLHintShowHint(THintInfo &info, const THintHookHost &host);

class THintHook : public QObject
{
    Q_OBJECT
public:
    explicit THintHook(THintHookHost host, QObject *parent = nullptr);
    ~THintHook() override;

    // The hint window shown now; null when none shows.
    QWidget *HintWindow() const { return window_; }
    int HideTimeout() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ShowHintOf(QWidget *control, const QPoint &pos, const QPoint &globalPos);
    void Show(const THintInfo &info, const QPoint &globalPos);
    void Hide();

    THintHookHost host_;
    QPointer<QWidget> window_;
    // The cell a view's hint belongs to: moving off it hides the hint.
    QPointer<QAbstractItemView> cellView_;
    QPersistentModelIndex cell_;
    QTimer *hideTimer_ = nullptr;
};
