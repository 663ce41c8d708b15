/*
 * Shows the application's tooltips in a window of its own. An event filter on the application
 * catches tooltip requests, takes the text or picture from the control, header section or item
 * cell under the mouse, and lets the active section form change it before it is shown. The same
 * filter then watches for the input that ends the hint, and a single-shot timer ends it otherwise.
 * One hint exists at a time, and Hide clears all the state kept for it.
 */
#include "shell/HintHook.h"

#include "shell/WindowMessages.h"
#include "shell/controls/HTMLCellRenderer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int LongHintTimeout = 65000;
const QColor HintBackground(255, 255, 225);

// The view whose viewport `control` is, or null.
QAbstractItemView *ViewOfViewport(QWidget *control)
{
    // A header is a child of its view too, so the parent alone does not prove that the control is
    // the viewport.
    auto *view = qobject_cast<QAbstractItemView *>(control->parentWidget());
    return view && view->viewport() == control ? view : nullptr;
}

// A model's hint is data: it shows as itself, line breaks kept.
QString CellHintMarkup(const QString &text)
{
    // Escaping comes first, or the break tags would be escaped as well. The "\r\n" pair is
    // replaced before the single characters so that it gives one break: "a\r\nb" becomes "a<BR>b",
    // not two breaks.
    QString markup = HTMLEscapeW(text);
    markup.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    markup.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    markup.replace(QLatin1Char('\n'), QLatin1String("<BR>"));
    return markup;
}

} // namespace

void MainHTMLHintShowHint(THintInfo &info, const THintHookHost &host)
{
    if (!info.HintControl)
        return;
    // Set before the section form is asked, so the form sees the long timeout and can still change
    // it.
    if (host.IsLongHintControl && host.IsLongHintControl(info.HintControl))
        info.HideTimeout = LongHintTimeout;
    QWidget *section = host.ActiveSectionForm ? host.ActiveSectionForm() : nullptr;
    if (!section || (host.ContainerEnabled && !host.ContainerEnabled()))
        return;
    // The window works on a copy, so a hint it drops midway leaves this one
    // as it was until it answers.
    THintInfo shared = info;
    // The message carries a pointer to a local variable, so it has to be handled before this call
    // returns; it must not be queued.
    SendWindowMessage(section, WM_HINT_SHOWN, 0, QVariant::fromValue(&shared));
    info = shared;
}

THintHook::THintHook(THintHookHost host, QObject *parent) : QObject(parent), host_(std::move(host))
{
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, [this] { Hide(); });
    // Installed on the application, the filter sees the events of other objects' widgets without
    // each having to register.
    qApp->installEventFilter(this);
}

THintHook::~THintHook()
{
    // The hint window has no parent, so nothing else would close it with the hook.
    Hide();
}

int THintHook::HideTimeout() const
{
    // A stopped timer keeps its interval, so this still gives the last hint's timeout after it is
    // hidden.
    return hideTimer_->interval();
}

bool THintHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        return ShowHintOf(static_cast<QWidget *>(watched), help->pos(), help->globalPos());
    }
    // Events inside the hint window do not end the hint.
    if (!window_ || !watched->isWidgetType() || window_->isAncestorOf(static_cast<QWidget *>(watched)))
        return false;
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        Hide();
        break;
    case QEvent::MouseMove:
        // Moving within the cell keeps its hint; moving to another cell or to empty space hides
        // it.
        if (cellView_ && watched == cellView_->viewport()
            && cellView_->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()) != cell_)
            Hide();
        break;
    default:
        break;
    }
    return false;
}

// False leaves the event to the control (no hint of ours to show).
bool THintHook::ShowHintOf(QWidget *control, const QPoint &pos, const QPoint &globalPos)
{
    // The timeout is in milliseconds. A control's own tooltip is passed on as markup, while text
    // from a model is escaped first.
    THintInfo info{control, pos, control->toolTip(), 10000, {}};
    QModelIndex cell;
    QAbstractItemView *view = ViewOfViewport(control);
    // Tested before the plain view because a header is an item view as well, but its hints come
    // from the header data.
    if (auto *header = qobject_cast<QHeaderView *>(view)) {
        const int section = header->logicalIndexAt(pos);
        if (section >= 0 && header->model())
            info.HintStr = CellHintMarkup(
                header->model()->headerData(section, header->orientation(), Qt::ToolTipRole).toString());
    } else if (view) {
        cell = view->indexAt(pos);
        const QVariant hint = cell.data(Qt::ToolTipRole);
        // A string is kept as text even if it could convert to an image.
        if (hint.canConvert<QImage>() && hint.typeId() != QMetaType::QString)
            info.HintPicture = hint.value<QImage>();
        else if (!hint.toString().isEmpty())
            info.HintStr = CellHintMarkup(hint.toString());
        else
            info.HintStr = view->toolTip();
    }
    if (info.HintStr.isEmpty() && info.HintPicture.isNull()) {
        Hide(); // the mouse rests where there is nothing to tell
        return false;
    }
    MainHTMLHintShowHint(info, host_);
    // The section form emptied the hint: true keeps the control from showing its own tooltip
    // instead.
    if (info.HintStr.isEmpty() && info.HintPicture.isNull()) {
        Hide();
        return true;
    }
    Show(info, globalPos);
    // Set after Show, whose call to Hide clears both. For a hint that belongs to no cell the view
    // stays null, and mouse moves do not end it.
    cellView_ = cell.isValid() ? view : nullptr;
    cell_ = cell;
    return true;
}

void THintHook::Show(const THintInfo &info, const QPoint &globalPos)
{
    Hide();
    QLabel *label = nullptr;
    if (!info.HintPicture.isNull()) {
        label = new QLabel;
        label->setPixmap(QPixmap::fromImage(info.HintPicture));
        label->setFixedSize(info.HintPicture.size());
    } else {
        label = new THTMLLabel(info.HintStr);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, HintBackground);
        label->setPalette(palette);
    }
    label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    label->setObjectName(QStringLiteral("MainHTMLHint"));
    label->setAttribute(Qt::WA_DeleteOnClose);
    // A picture fills its window exactly; text gets a margin, so a size hint of 100 x 20 gives 110
    // x 24.
    const QSize size = info.HintPicture.isNull() ? label->sizeHint() + QSize(10, 4) : info.HintPicture.size();
    label->setGeometry(QRect(globalPos + QPoint(0, 20), size));
    window_ = label;
    label->show();
    hideTimer_->start(info.HideTimeout);
}

void THintHook::Hide()
{
    hideTimer_->stop();
    cellView_ = nullptr;
    cell_ = QPersistentModelIndex();
    if (QWidget *window = window_) {
        // Cleared before closing: events sent during the close pass through the filter too and
        // must find no hint to hide again.
        window_ = nullptr;
        window->close();
    }
}
