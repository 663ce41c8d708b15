#include "shell/controls/BarControls.h"

#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QAction>
#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

bool IsHtmlPanel(const QLabel *panel)
{
    switch (panel->textFormat()) {
    case Qt::RichText:
        return true;
    case Qt::AutoText:
        return Qt::mightBeRichText(panel->text());
    default:
        return false;
    }
}

// The width the panel's text needs; 0 when it shows nothing visible.
int TextWidth(const QLabel *panel)
{
    const QString text = panel->text();
    if (qobject_cast<const THTMLLabel *>(panel)) {
        // Markup of the program's own renderer, measured by it.
        if (HTMLStripW(text).trimmed().isEmpty())
            return 0;
        THTMLCanvas canvas;
        canvas.Font = panel->font();
        THTMLDrawSettings settings;
        settings.MeasureOnly = true;
        THTMLDrawResult result;
        HTMLLayoutW(canvas, text, QRect(0, 0, 1 << 20, 1 << 20), settings, result);
        return result.XSize;
    }
    if (IsHtmlPanel(panel)) {
        QTextDocument document;
        document.setDefaultFont(panel->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (document.toPlainText().trimmed().isEmpty())
            return 0;
        return int(std::ceil(document.idealWidth()));
    }
    if (text.trimmed().isEmpty())
        return 0;
    return QFontMetrics(panel->font()).horizontalAdvance(text);
}

} // namespace

void PopupAtControl(QToolButton *button)
{
    if (!button)
        return;
    // A tool bar's drop-down holds its menu on the button's action.
    QMenu *menu = button->menu();
    if (!menu && button->defaultAction())
        menu = button->defaultAction()->menu();
    if (menu)
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void FitStatusBarPanels(QStatusBar *bar)
{
    if (!bar)
        return;
    bar->setFixedHeight(2 * QFontInfo(bar->font()).pixelSize() + 2);
    const auto panels = bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *panel : panels) {
        if (panel->text().isEmpty())
            continue;
        const int width = TextWidth(panel);
        if (width <= 1)
            continue;
        const int panelWidth = width + 2 * QFontMetrics(panel->font()).horizontalAdvance(QLatin1Char('W'));
        // A panel of the program's bar gives way when the bar is narrow;
        // a fixed width would be drawn over its neighbours.
        if (auto *htmlPanel = qobject_cast<THTMLStatusPanel *>(panel))
            htmlPanel->SetPanelWidth(panelWidth);
        else
            panel->setFixedWidth(panelWidth);
    }
}

QToolButton *BarButton(const QToolBar *bar, QAction *entry)
{
    return bar && entry ? qobject_cast<QToolButton *>(bar->widgetForAction(entry)) : nullptr;
}

namespace {

// Names the overflow menu when Qt adds it to the overflow button.
class TOverflowNamer : public QObject
{
public:
    // Found again by this name: the class has no meta-object of its own.
    static constexpr char ObjectName[] = "OverflowNamer";

    TOverflowNamer(QToolButton *button, const QString &name) : QObject(button), name_(name)
    {
        setObjectName(QLatin1String(ObjectName));
        button->installEventFilter(this);
    }

    static void Name(QMenu *menu, const QString &name)
    {
        menu->setAccessibleName(name);
        menu->setTitle(name);
    }

    void SetName(const QString &name) { name_ = name; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *menu = qobject_cast<QMenu *>(static_cast<QChildEvent *>(event)->child()))
                Name(menu, name_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString name_;
};

} // namespace

void NameBarOverflow(QToolBar *bar, const QString &name)
{
    // Qt's own button of the bar's layout, made with the bar.
    auto *button = bar ? bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"),
                                                       Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (!button)
        return;
    button->setAccessibleName(name);
    button->setToolTip(name);
    if (QMenu *menu = button->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        TOverflowNamer::Name(menu, name);
    if (QObject *namer = button->findChild<QObject *>(QLatin1String(TOverflowNamer::ObjectName),
                                                      Qt::FindDirectChildrenOnly))
        static_cast<TOverflowNamer *>(namer)->SetName(name);
    else
        new TOverflowNamer(button, name);
}

void SetMenuButtonCaption(QToolBar *bar, QAction *entry, const QString &caption)
{
    if (!entry)
        return;
    entry->setText(caption);
    entry->setToolTip(caption);
    if (QToolButton *button = BarButton(bar, entry))
        button->setAccessibleName(caption);
}

QAction *AddMenuButton(QToolBar *bar, const char *name, const QString &caption, QMenu *menu, QAction *before)
{
    auto *entry = new QAction(bar);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setMenu(menu);
    bar->insertAction(before, entry);
    QToolButton *button = BarButton(bar, entry);
    button->setObjectName(entry->objectName());
    button->setPopupMode(QToolButton::InstantPopup);
    SetMenuButtonCaption(bar, entry, caption);
    return entry;
}

namespace {

// An entry for `bar` that carries `dropDown` for `command`, mirroring it.
QAction *DropDownEntryFor(QToolBar *bar, const QString &name, QAction *command, QMenu *dropDown)
{
    auto *entry = new QAction(bar);
    entry->setObjectName(name);
    entry->setMenu(dropDown);
    const auto follow = [entry, command] {
        entry->setText(command->text());
        entry->setIcon(command->icon());
        entry->setToolTip(command->toolTip());
        entry->setStatusTip(command->statusTip());
        entry->setCheckable(command->isCheckable());
        entry->setChecked(command->isChecked());
        entry->setEnabled(command->isEnabled());
        entry->setVisible(command->isVisible());
    };
    follow();
    QObject::connect(command, &QAction::changed, entry, follow);
    QObject::connect(command, &QAction::toggled, entry, follow);
    QObject::connect(command, &QObject::destroyed, entry, &QObject::deleteLater);
    QObject::connect(entry, &QAction::triggered, command, [command] { command->trigger(); });
    return entry;
}

QToolButton *PlaceBarEntry(QToolBar *bar, QAction *before, const QString &name, QAction *entry)
{
    bar->insertAction(before, entry);
    QToolButton *button = BarButton(bar, entry);
    button->setObjectName(name);
    if (entry->menu())
        button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

} // namespace

QToolButton *AddCommandButton(QToolBar *bar, const char *name, QAction *command, QMenu *dropDown)
{
    // A command given a drop-down here may stand in other menus, even in
    // that one, so the menu never hangs on the command: the bar gets an
    // entry of its own that carries it.
    const QString objectName = QString::fromLatin1(name);
    QAction *entry = dropDown ? DropDownEntryFor(bar, objectName, command, dropDown) : command;
    return PlaceBarEntry(bar, nullptr, objectName, entry);
}

QToolButton *SetBarDropDown(QToolBar *bar, QAction *command, QMenu *dropDown)
{
    QToolButton *old = BarButton(bar, command);
    if (!dropDown->actions().contains(command)) {
        command->setMenu(dropDown);
        if (old)
            old->setPopupMode(QToolButton::MenuButtonPopup);
        return old;
    }
    // A menu holding the action that opens it would open itself: an entry
    // that follows the command takes the command's place on the bar.
    const QString name = old ? old->objectName() : command->objectName();
    const QString accessibleName = old ? old->accessibleName() : QString();
    const QList<QAction *> entries = bar->actions();
    const qsizetype at = entries.indexOf(command);
    QAction *before = at >= 0 && at + 1 < entries.size() ? entries.at(at + 1) : nullptr;
    bar->removeAction(command);
    // The bar deletes the old button later; its name is the new one's now.
    if (old)
        old->setObjectName(QString());
    QToolButton *button = PlaceBarEntry(bar, before, name, DropDownEntryFor(bar, name, command, dropDown));
    if (!accessibleName.isEmpty())
        button->setAccessibleName(accessibleName);
    return button;
}

namespace {

// Hides and shows the separators of one bar as its commands come and go.
class TBarSeparatorKeeper : public QObject
{
public:
    explicit TBarSeparatorKeeper(QToolBar *bar) : QObject(bar), bar_(bar)
    {
        setObjectName(QStringLiteral("BarSeparatorKeeper"));
        bar->installEventFilter(this);
        Update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == bar_ && !updating_
            && (type == QEvent::ActionChanged || type == QEvent::ActionAdded || type == QEvent::ActionRemoved)
            && !queued_) {
            // Once the change is done: an entry being added is not in the
            // bar's list yet.
            queued_ = true;
            QMetaObject::invokeMethod(this, [this] { Update(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Show(QAction *separator, bool shown)
    {
        if (separator->isVisible() != shown)
            separator->setVisible(shown);
    }

    void Update()
    {
        queued_ = false;
        updating_ = true;
        QAction *pending = nullptr;
        bool commandBefore = false;
        for (QAction *entry : bar_->actions()) {
            if (entry->isSeparator()) {
                // Two in a row: the first parts nothing.
                if (pending)
                    Show(pending, false);
                pending = entry;
            } else if (entry->isVisible()) {
                if (pending)
                    Show(pending, commandBefore);
                pending = nullptr;
                commandBefore = true;
            }
        }
        if (pending)
            Show(pending, false);
        updating_ = false;
    }

    QToolBar *bar_;
    bool updating_ = false;
    bool queued_ = false;
};

} // namespace

void CollapseBarSeparators(QToolBar *bar)
{
    if (bar && !bar->findChild<QObject *>(QStringLiteral("BarSeparatorKeeper"), Qt::FindDirectChildrenOnly))
        new TBarSeparatorKeeper(bar);
}
