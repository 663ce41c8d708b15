#pragma once
// The calendar window's commands, its pop-up and drop-down menus and its
// tool bar, as one table: each command is named once with its caption,
// shortcut, tag and the form's handler; the menus and buttons place the
// commands by name. TCalendarActions builds the table into the form
// (objectNames as in the table, so code and tests find them) and looks them
// up by name. A command whose handler has not landed is built disabled and
// stays so.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

class QAction;
class QIcon;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;
class TCalendarForm;

struct TCalendarActionEntry
{
    enum TKind {
        // A command: a QAction of the form.
        Command,
        // A menu: a pop-up of the form, or a submenu of Parent.
        Menu,
        // A command or menu named before, put into the menu Parent.
        Place,
        Separator,
        // A button of the tool bar running Command, with an optional menu.
        Button,
    };
    using THandler = void (*)(TCalendarForm &form, int tag);

    TKind Kind = Command;
    const char *Name = nullptr;
    // The menu or tool bar a Place, Separator, Button or submenu goes into.
    const char *Parent = nullptr;
    // Source text, translated in the form's context.
    const char *Caption = nullptr;
    // The tooltip: a command's when it is more than its caption (why the
    // command is off), a button's accessible name when it has no caption.
    const char *Hint = nullptr;
    int Shortcut = 0;
    int Tag = 0;
    // The picture's name among the window's own (":/Calendar/<name>.png");
    // none when empty.
    const char *Picture = nullptr;
    const char *CommandName = nullptr;
    const char *DropDown = nullptr;
    bool Checkable = false;
    // Checkable and exclusive with the menu's other radio items.
    bool Radio = false;
    THandler Handler = nullptr;
};

inline constexpr const char CalendarToolBarName[] = "ToolsCalendar";

// One of the window's own pictures, drawn for it and kept in
// share/Pictures/Calendar; a null icon for a name it does not have.
QIcon CalendarPicture(const char *name);

// The table: commands, then menus and their places, then the tool bar.
const QList<TCalendarActionEntry> &CalendarActionEntries();

class TCalendarActions
{
public:
    // Builds the table into `form`, the buttons onto `toolBar`.
    TCalendarActions(TCalendarForm &form, QToolBar *toolBar);

    QAction *Action(const QByteArray &name) const { return actions_.value(name); }
    QMenu *Menu(const QByteArray &name) const { return menus_.value(name); }
    QToolButton *Button(const QByteArray &name) const { return buttons_.value(name); }
    // The tool bar's entry of a button that only opens a menu (View, Import,
    // Export, Print): enable and caption it, not its button.
    QAction *MenuEntry(const QByteArray &name) const { return menuEntries_.value(name); }
    QList<QAction *> Actions() const { return actions_.values(); }

    // The command's handler has landed.
    bool HasHandler(const QByteArray &name) const { return handlers_.contains(name); }
    // Enabled when `enabled` and the handler is there.
    void SetEnabled(const QByteArray &name, bool enabled);

    // Captions, hints and accessible names in the current language.
    void Retranslate();

private:
    QHash<QByteArray, QAction *> actions_;
    QHash<QByteArray, QMenu *> menus_;
    QHash<QByteArray, QToolButton *> buttons_;
    QHash<QByteArray, QAction *> menuEntries_;
    QSet<QByteArray> handlers_;
    // Commands with a tooltip of their own.
    QSet<QByteArray> hinted_;
};
