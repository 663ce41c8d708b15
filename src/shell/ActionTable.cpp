/*
 * Turns a list of rows into live Qt actions, menus and tool-bar buttons, then keeps their texts
 * and states current. The constructor lets CheckRows sort out the rows that cannot be built, makes
 * the rest in table order and files each object by name in hashes that the later calls read. Those
 * hashes drop an object when the window deletes it, so lookups made afterwards have to expect
 * null. Afterwards FollowRules and SetEnabled change states, while Retranslate rewrites texts from
 * the same rows. A second, separate part keeps a program-wide list of registered tables.
 */
#include "shell/ActionTable.h"

#include "link/core/TraceLog.h"
#include "shell/SystemImages.h"
#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// What a screen reader says: the text without its shortcut marks.
QString Spoken(QString text)
{
    return text.remove(u'&');
}

QList<TRegisteredActionTable> &ActionTables()
{
    // Made on the first call, so a file that registers its table while static objects are still
    // being set up finds the list ready, whatever order the files start in.
    static QList<TRegisteredActionTable> tables;
    return tables;
}

} // namespace

bool RegisterActionTable(const TRegisteredActionTable &table)
{
    ActionTables().append(table);
    return true;
}

QList<TRegisteredActionTable> RegisteredActionTables()
{
    // The caller gets its own copy: a table registered later does not appear in it.
    return ActionTables();
}

TActionTable::TActionTable(QWidget &window, const QList<TActionRow> &rows, TActionTableStyle style,
                           const QList<QToolBar *> &toolBars)
    : window_(window), style_(std::move(style))
{
    // The bars' names are gathered before any row is looked at, because both CheckRows and the
    // build tell a bar from a menu by whether Parent is among them. Null bars are skipped, and
    // rows that name them then count as faults.
    QList<QByteArray> barNames;
    for (QToolBar *bar : toolBars) {
        if (bar) {
            barNames.append(bar->objectName().toLatin1());
            Hold(bars_, barNames.constLast(), bar);
        }
    }
    // A mistake in a table costs its row, never the window: the row is
    // named where a report of the run finds it.
    QSet<int> faulty;
    // The main-window test is a cast that gives null for other windows, which reads as false here.
    for (const TActionRowFault &fault : CheckRows(rows, barNames, qobject_cast<QMainWindow *>(&window_), &window_)) {
        faulty.insert(fault.Row);
        CallLogger.Log(QStringLiteral("ActionTable %1: row %2 left out: %3")
                           .arg(QString::fromLatin1(style_.Context), QString::number(fault.Row), fault.Text));
    }
    // Faults are numbered by position in `rows`, so the filter must run over that list. After a
    // row is dropped, positions in rows_ no longer match: with row 1 of 0 to 2 at fault, row 2
    // becomes rows_[1].
    for (int i = 0; i < rows.size(); ++i) {
        if (!faulty.contains(i))
            rows_.append(rows.at(i));
    }
    // One pass is enough because CheckRows let through only rows whose parent, drop-down and
    // command are made by earlier rows. The lookups below use the results without a null test for
    // that reason.
    for (const TActionRow &row : rows_) {
        // The bar is looked up first and the menu only when there is none, so at most one of the
        // two is set and the cases below choose by `bar`.
        QToolBar *bar = row.Parent ? bars_.value(row.Parent) : nullptr;
        QMenu *menu = row.Parent && !bar ? menus_.value(row.Parent) : nullptr;
        switch (row.Placement) {
        case TActionRow::Command:
            MakeCommand(row);
            break;
        case TActionRow::Item:
            if (bar)
                PlaceOnBar(row, bar, MakeCommand(row));
            else
                Place(row, menu, MakeCommand(row));
            break;
        case TActionRow::Use: {
            // The same action is placed again, not a copy, so its text, check and enabled state
            // change in every place at once.
            QAction *command = actions_.value(row.Name);
            if (bar)
                PlaceOnBar(row, bar, command);
            else
                Place(row, menu, command);
            break;
        }
        case TActionRow::Menu:
            MakeMenu(row, menu);
            break;
        case TActionRow::MenuBarMenu:
            MakeMenu(row, nullptr);
            // The cast holds because CheckRows refuses this placement unless the window is a
            // QMainWindow.
            static_cast<QMainWindow &>(window_).menuBar()->addMenu(menus_.value(row.Name));
            break;
        case TActionRow::DropDownButton: {
            QMenu *dropDown = menus_.value(row.DropDown);
            // Taken before the entry becomes the menu's own action, whose
            // picture the menu shows as its own.
            const QIcon rowPicture = PictureOf(row);
            const QIcon picture = rowPicture.isNull() ? dropDown->icon() : rowPicture;
            QAction *entry = AddMenuButton(bar, row.Name, QString(), dropDown);
            entry->setIcon(picture);
            // Kept apart from actions_: Action() does not find a drop-down button, and SetEnabled
            // and FollowRules look here after the other hashes.
            Hold(dropDowns_, row.Name, entry);
            QToolButton *button = BarButton(bar, entry);
            if (row.TextBeside)
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            buttons_.insert(row.Name, button);
            buttonBars_.insert(row.Name, row.Parent);
            break;
        }
        case TActionRow::Separator:
            if (bar)
                bar->addSeparator();
            else if (menu)
                menu->addSeparator();
            break;
        }
    }
    // The builders above set no captions, so the texts come from this call, which needs the hashes
    // filled. The filter goes in last, so language changes are followed only once the table is
    // complete.
    Retranslate();
    window_.installEventFilter(this);
}

TActionTable::~TActionTable() = default;

// `held` is captured by reference, so it must be a member of this table; with the table as the
// connection's context, the link ends when the table does.
template <class T>
void TActionTable::Hold(QHash<QByteArray, T *> &held, const QByteArray &name, T *object)
{
    held.insert(name, object);
    connect(object, &QObject::destroyed, this, [&held, name, object] {
        // The pointer is compared because the name may by now stand for a newer object, whose
        // entry must stay.
        if (held.value(name) == object)
            held.remove(name);
    });
}

// Walks the rows once, as the build will, and reports at most one fault for a row: the first test
// that matches. Names are remembered only from good rows, so faults pass down. If menu "file" is
// refused at row 0, an item with Parent "file" at row 1 fails too, since "file" never entered
// `menus`.
QList<TActionRowFault> TActionTable::CheckRows(const QList<TActionRow> &rows, const QList<QByteArray> &toolBars,
                                               bool mainWindow, const QObject *window)
{
    QList<TActionRowFault> faults;
    QSet<QByteArray> names;
    QSet<QByteArray> commands;
    QSet<QByteArray> menus;
    const QSet<QByteArray> bars(toolBars.begin(), toolBars.end());
    for (int i = 0; i < rows.size(); ++i) {
        const TActionRow &row = rows.at(i);
        const QString named = row.Name ? QStringLiteral("\"%1\"").arg(QLatin1String(row.Name))
                                       : QStringLiteral("(%1)").arg(row.Parent ? QLatin1String(row.Parent)
                                                                               : QLatin1String("nowhere"));
        const auto fault = [&](const QString &why) { faults.append({i, named + QStringLiteral(": ") + why}); };
        // The bars are known from the start, but `menus` grows with the walk, so a menu has to
        // stand above the rows that use it.
        const bool onBar = row.Parent && bars.contains(row.Parent);
        const bool inMenu = row.Parent && menus.contains(row.Parent);
        const bool makesName = row.Placement != TActionRow::Use && row.Placement != TActionRow::Separator;
        // The order of the tests matters: the missing name comes first because later tests look
        // the name up. Only a separator may go without one.
        if (row.Placement != TActionRow::Separator && !row.Name) {
            fault(QStringLiteral("it has no name"));
        } else if (row.Parent && !onBar && !inMenu) {
            fault(QStringLiteral("no menu or tool bar \"%1\" is made before it").arg(QLatin1String(row.Parent)));
        } else if (row.DropDown && !menus.contains(row.DropDown)) {
            fault(QStringLiteral("no menu \"%1\" is made before it").arg(QLatin1String(row.DropDown)));
        } else if (makesName && names.contains(row.Name)) {
            // Commands, items, menus and drop-down buttons share one set of names, since the
            // hashes of the build are keyed by name alone.
            fault(QStringLiteral("the name is taken"));
        } else if ((row.Placement == TActionRow::Item || row.Placement == TActionRow::Use
                    || row.Placement == TActionRow::Separator || row.Placement == TActionRow::DropDownButton)
                   && !row.Parent) {
            fault(QStringLiteral("it stands in no menu and on no tool bar"));
        } else if ((row.Placement == TActionRow::Command || row.Placement == TActionRow::Item
                    || row.Placement == TActionRow::DropDownButton)
                   && !row.Caption && !row.Hint) {
            // Menus are not held to this: a pop-up menu may go without a caption.
            fault(QStringLiteral("it says nothing of what it does"));
        } else if (window && row.Handler && !row.Handler.RunsOn(*window)) {
            // Its call would treat the window as what it is not.
            fault(QStringLiteral("its handler runs on another type of window than %1")
                      .arg(QString::fromLatin1(window->metaObject()->className())));
        } else if (row.Placement == TActionRow::Use && !commands.contains(row.Name)) {
            // Items count as commands here, so a Use row can also repeat an earlier item. Menus
            // and drop-down buttons do not count.
            fault(QStringLiteral("no command of that name is made before it"));
        } else if ((row.Placement == TActionRow::Menu || row.Placement == TActionRow::MenuBarMenu) && onBar) {
            fault(QStringLiteral("a menu cannot stand on a tool bar"));
        } else if (row.Placement == TActionRow::MenuBarMenu && (row.Parent || !mainWindow)) {
            fault(QStringLiteral("only a main window's menu bar holds it"));
        } else if (row.Placement == TActionRow::DropDownButton && (!onBar || !row.DropDown)) {
            fault(QStringLiteral("a drop-down button stands on a tool bar and opens a menu"));
        } else {
            // Reached only by a row without fault, so a refused row leaves its name free for a
            // later one.
            if (makesName)
                names.insert(row.Name);
            if (row.Placement == TActionRow::Command || row.Placement == TActionRow::Item)
                commands.insert(row.Name);
            if (row.Placement == TActionRow::Menu || row.Placement == TActionRow::MenuBarMenu)
                menus.insert(row.Name);
        }
    }
    return faults;
}

// The name is the button's: for a row with ButtonName it is that, not the command's name. Gives
// nullptr when the bar is gone or no such button stands on it.
QToolButton *TActionTable::Button(const QByteArray &name) const
{
    QToolButton *button = buttons_.value(name);
    if (button && button->objectName() == QLatin1String(name))
        return button;
    // The bar gave the entry a new button, under the old one's name.
    QToolBar *bar = bars_.value(buttonBars_.value(name));
    return bar ? bar->findChild<QToolButton *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
}

QString TActionTable::Translated(const char *text) const
{
    // A missing text gives an empty string and is not looked up.
    return text ? QCoreApplication::translate(style_.Context, text) : QString();
}

QIcon TActionTable::PictureOf(const TActionRow &row) const
{
    // The first source that is set decides, in the order file, file types, number. Later ones are
    // not tried, even if the icon found is empty.
    if (row.PictureFile)
        return QIcon(QString::fromLatin1(row.PictureFile));
    if (row.FileTypes) {
        return TSystemImages::Instance().FirstFileTypeIcon(
            QString::fromLatin1(row.FileTypes).split(u'|', Qt::SkipEmptyParts));
    }
    // 0 is a valid picture number. The empty icon for a negative one is what callers test with
    // isNull before they set a picture.
    if (row.Picture < 0)
        return {};
    return style_.Pictures ? style_.Pictures(row.Picture) : ThemePicture(row.Picture);
}

// The action belongs to the window, not to the menu or bar it may be placed in, so it can stand in
// several places or in none.
QAction *TActionTable::MakeCommand(const TActionRow &row)
{
    auto *action = new QAction(&window_);
    action->setObjectName(QString::fromLatin1(row.Name));
    action->setData(row.Tag);
    if (const QIcon picture = PictureOf(row); !picture.isNull())
        action->setIcon(picture);
    if (row.Shortcut) {
        action->setShortcut(QKeySequence(row.Shortcut));
        action->setShortcutContext(style_.ShortcutContext);
        if (style_.KeysOnWindow)
            window_.addAction(action);
    }
    // Comes before the check, which takes effect only on a checkable action. Starting checked runs
    // no handler, since the handler hangs on `triggered`, which setChecked does not send.
    action->setCheckable(row.Checkable || row.Radio);
    if (row.Checked)
        action->setChecked(true);
    if (row.Hidden)
        action->setVisible(false);
    if (row.Default) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    }
    if (const TActionHandler &handler = row.Handler) {
        handlers_.insert(row.Name);
        // The handler and its tag are copied into the connection, so a trigger does not depend on
        // the row.
        connect(action, &QAction::triggered, &window_, [this, handler, tag = row.Tag] {
            if (style_.BeforeCommand)
                style_.BeforeCommand();
            handler(window_, tag);
        });
    }
    // Must follow the insertion into handlers_, which HasHandler reads; a row without a handler
    // starts disabled here.
    action->setEnabled(HasHandler(row.Name));
    Hold(actions_, row.Name, action);
    return action;
}

void TActionTable::MakeMenu(const TActionRow &row, QMenu *parentMenu)
{
    auto *menu = new QMenu(parentMenu ? static_cast<QWidget *>(parentMenu) : &window_);
    // Only a sub-menu gets the suffix. With a suffix of "Menu", a sub-menu row "recent" makes the
    // menu "recentMenu" and the entry "recent", so a search by name can tell them apart.
    menu->setObjectName(QString::fromLatin1(row.Name) +
                        (parentMenu ? QString::fromLatin1(style_.SubMenuSuffix) : QString()));
    if (const QIcon picture = PictureOf(row); !picture.isNull())
        menu->setIcon(picture);
    QAction *entry = menu->menuAction();
    entry->setObjectName(QString::fromLatin1(row.Name));
    // A sub-menu may show by its check that one of its items is on.
    entry->setCheckable(row.Checkable);
    if (row.Hidden)
        entry->setVisible(false);
    // A menu without a parent menu is not attached here; the constructor adds a menu-bar menu to
    // its bar afterwards, and a pop-up stays loose.
    if (parentMenu)
        parentMenu->addMenu(menu);
    Hold(menus_, row.Name, menu);
    // A menu is filed twice, as menu and as entry, so that FollowRules can show, tick or caption
    // it like any other action.
    Hold(actions_, row.Name, entry);
    // A menu opens whatever its items can do: it needs no handler.
    handlers_.insert(row.Name);
}

void TActionTable::Place(const TActionRow &row, QMenu *menu, QAction *action)
{
    menu->addAction(action);
    // A menu shows the tips of commands placed in it that say why they are off.
    if (row.Placement == TActionRow::Use) {
        // The hint is sought on the Command row, because a Use row carries only the name. Qt menus
        // show no tips unless told to.
        for (const TActionRow &command : rows_) {
            if (command.Placement == TActionRow::Command && command.Hint && qstrcmp(command.Name, row.Name) == 0)
                menu->setToolTipsVisible(true);
        }
    }
    if (row.Radio) {
        // Needed for a Use row: its command may have been made without Radio or Checkable.
        action->setCheckable(true);
        // There is one group for each parent menu, made by its first radio item: two radio items
        // of "view" exclude each other, while one in "sort" is left alone. The reference lets the
        // new group go straight into the hash.
        QActionGroup *&group = radioGroups_[row.Parent];
        if (!group)
            group = new QActionGroup(menu);
        group->addAction(action);
    }
}

void TActionTable::PlaceOnBar(const TActionRow &row, QToolBar *bar, QAction *action)
{
    QMenu *dropDown = row.DropDown ? menus_.value(row.DropDown) : nullptr;
    const char *name = row.ButtonName ? row.ButtonName : row.Name;
    QToolButton *button = nullptr;
    if (row.Placement == TActionRow::Use) {
        // The command may stand in menus too: the bar's entry follows it.
        button = AddCommandButton(bar, name, action, dropDown);
    } else {
        // The bar makes the button as the action is added, so this has to come before the button
        // is asked for.
        bar->addAction(action);
        button = BarButton(bar, action);
        button->setObjectName(QString::fromLatin1(name));
        if (dropDown) {
            // On the item, so that the bar's overflow offers the menu too.
            action->setMenu(dropDown);
            // The arrow opens the menu, while a click on the rest of the button still runs the
            // command.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    if (style_.ButtonMinimumWidth > 0)
        button->setMinimumWidth(style_.ButtonMinimumWidth);
    if (row.TextBeside)
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Filed under the button's name, and a later row with the same one replaces the entry. A
    // command that stands on two bars therefore needs a ButtonName on one of them for Button() to
    // find both.
    buttons_.insert(name, button);
    buttonBars_.insert(name, row.Parent);
}

// False for a drop-down button, which is not entered in handlers_; SetEnabled therefore does not
// ask this for one. CommandExists is asked afresh at each call, but an action takes up a changed
// answer only at the next SetEnabled.
bool TActionTable::HasHandler(const QByteArray &name) const
{
    if (!handlers_.contains(name))
        return false;
    // A menu is no command: it opens whatever its items can do.
    return menus_.contains(name) || !style_.CommandExists || style_.CommandExists(name);
}

void TActionTable::FollowRules(const TRowRules &rules)
{
    for (const TActionRow &row : rows_) {
        // A Use row shares the action of its command, which has been asked already.
        if (!row.Name || row.Placement == TActionRow::Use || row.Placement == TActionRow::Separator)
            continue;
        const TRowRule rule = rules(row);
        if (rule.Enabled)
            SetEnabled(row.Name, *rule.Enabled);
        // A drop-down button has no action of its own: its entry on the bar.
        QAction *action = actions_.value(row.Name);
        if (!action)
            action = dropDowns_.value(row.Name);
        // The window may have deleted the action since the build.
        if (!action)
            continue;
        if (rule.Visible)
            action->setVisible(*rule.Visible);
        if (rule.Checked && action->isCheckable())
            action->setChecked(*rule.Checked);
        // Lasts until the next Retranslate, which writes a command's own caption back; rules that
        // set captions have to be followed again after it.
        if (rule.Caption)
            action->setText(*rule.Caption);
    }
}

void TActionTable::FollowRules(const TRuleNow &enabled, const TRuleNow &visible)
{
    // Translates rule numbers into the form the other overload takes. With EnabledRule 3 and
    // VisibleRule 0, `enabled(3)` is asked and Visible stays unset; if the answer is nothing,
    // Enabled stays unset too and the row keeps both states.
    FollowRules([&](const TActionRow &row) {
        TRowRule rule;
        if (row.EnabledRule && enabled)
            rule.Enabled = enabled(row.EnabledRule);
        if (row.VisibleRule && visible)
            rule.Visible = visible(row.VisibleRule);
        return rule;
    });
}

void TActionTable::SetEnabled(const QByteArray &name, bool enabled)
{
    // Records what the rule said, not what the action became: for a command without a handler,
    // RuleEnabled can be true while the action stays off.
    rules_.insert(name, enabled);
    // Menus are tried first because their entries are in actions_ too, and that branch would leave
    // the menu itself unchanged.
    if (QMenu *menu = menus_.value(name)) {
        menu->setEnabled(enabled);
        menu->menuAction()->setEnabled(enabled);
    } else if (QAction *action = actions_.value(name)) {
        action->setEnabled(enabled && HasHandler(name));
    } else if (QAction *entry = dropDowns_.value(name)) {
        entry->setEnabled(enabled);
    }
}

void TActionTable::RetranslateAction(const TActionRow &row, QAction *action)
{
    // With only a hint, it serves as both text and tip. With only a caption, the tip is left to
    // Qt, which derives it from the text.
    action->setText(Translated(row.Caption ? row.Caption : row.Hint));
    if (row.Hint)
        action->setToolTip(Translated(row.Hint));
}

void TActionTable::Retranslate()
{
    for (const TActionRow &row : rows_) {
        switch (row.Placement) {
        case TActionRow::Command:
            if (QAction *action = actions_.value(row.Name))
                RetranslateAction(row, action);
            break;
        case TActionRow::Item:
        case TActionRow::Use: {
            QAction *action = actions_.value(row.Name);
            if (!action)
                break;
            // A Use row must not write the text: it may have no caption of its own and would blank
            // the one its command's row has set.
            if (row.Placement == TActionRow::Item)
                RetranslateAction(row, action);
            QToolButton *button = Button(row.ButtonName ? row.ButtonName : row.Name);
            // A command used in a menu and on a bar has a button under the same name. The test of
            // Parent stops the menu's row from naming that button.
            if (!button || row.Parent == nullptr || !bars_.contains(row.Parent))
                break;
            // The hint wins over the caption. A Use row with neither takes the action's text,
            // already in the new language because its command stands earlier in the table: "&Open"
            // is spoken as "Open".
            const char *spoken = row.Hint ? row.Hint : row.Caption;
            button->setAccessibleName(Spoken(spoken ? Translated(spoken) : action->text()));
            break;
        }
        case TActionRow::Menu:
        case TActionRow::MenuBarMenu:
            if (QMenu *menu = menus_.value(row.Name); menu && row.Caption) {
                // A pop-up menu shows no title, but a screen reader names it
                // by this when it opens. It stays untitled: as a button's
                // drop-down its title would caption the button.
                if (row.Parent || row.Placement == TActionRow::MenuBarMenu)
                    menu->setTitle(Translated(row.Caption));
                menu->setAccessibleName(Spoken(Translated(row.Caption)));
                if (row.Hint)
                    menu->menuAction()->setToolTip(Translated(row.Hint));
            }
            break;
        case TActionRow::DropDownButton:
            if (QAction *entry = dropDowns_.value(row.Name); entry && bars_.contains(row.Parent)) {
                // The caption may be missing, as CheckRows accepts a hint alone; an empty string
                // is then passed on.
                SetMenuButtonCaption(bars_.value(row.Parent), entry, Translated(row.Caption));
                if (row.Hint)
                    entry->setToolTip(Translated(row.Hint));
            }
            break;
        case TActionRow::Separator:
            break;
        }
    }
}

bool TActionTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::LanguageChange)
        Retranslate();
    // The base class answers false, so the event still reaches the window after the texts are
    // renewed.
    return QObject::eventFilter(watched, event);
}
