#include "shell/HintHook.h"

#include "shell/WindowMessages.h"
#include "shell/controls/HTMLCellRenderer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int LongHintTimeout = 65000;
const QColor HintBackground(255, 255, 225);

} // namespace

void MainHTMLHintShowHint(THintInfo &info, const THintHookHost &host)
{
    if (!info.HintControl)
        return;
    if (host.IsLongHintControl && host.IsLongHintControl(info.HintControl))
        info.HideTimeout = LongHintTimeout;
    QWidget *section = host.ActiveSectionForm ? host.ActiveSectionForm() : nullptr;
    if (!section || (host.ContainerEnabled && !host.ContainerEnabled()))
        return;
    // The window works on a copy, so a hint it drops midway leaves this one
    // as it was until it answers.
    THintInfo shared = info;
    SendWindowMessage(section, WM_HINT_SHOWN, 0, QVariant::fromValue(&shared));
    info = shared;
}

THintHook::THintHook(THintHookHost host, QObject *parent) : QObject(parent), host_(std::move(host))
{
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, [this] { Hide(); });
    qApp->installEventFilter(this);
}

THintHook::~THintHook()
{
    Hide();
}

int THintHook::HideTimeout() const
{
    return hideTimer_->interval();
}

bool THintHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto *control = static_cast<QWidget *>(watched);
        if (control->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        THintInfo info{control, help->pos(), control->toolTip(), 10000};
        MainHTMLHintShowHint(info, host_);
        if (info.HintStr.isEmpty()) {
            Hide();
            return true;
        }
        Show(info, help->globalPos());
        return true;
    }
    if (window_ && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress)
        && watched->isWidgetType() && !window_->isAncestorOf(static_cast<QWidget *>(watched)))
        Hide();
    return false;
}

void THintHook::Show(const THintInfo &info, const QPoint &globalPos)
{
    Hide();
    auto *label = new THTMLLabel(info.HintStr);
    label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    label->setObjectName(QStringLiteral("MainHTMLHint"));
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, HintBackground);
    label->setPalette(palette);
    const QSize size = label->sizeHint() + QSize(10, 4);
    label->setGeometry(QRect(globalPos + QPoint(0, 20), size));
    window_ = label;
    label->show();
    hideTimer_->start(info.HideTimeout);
}

void THintHook::Hide()
{
    hideTimer_->stop();
    if (QWidget *window = window_) {
        window_ = nullptr;
        window->close();
    }
}
