#pragma once
// A window's commands as one table, and the one builder that makes them.
// Each row names a command, a menu, a tool-bar entry or a separator once,
// with its caption, hint, picture, key, tag and the window's handler; the
// builder makes the actions, fills the menus, tool bars and drop-down
// buttons, gives them their pictures and accessible names, and captions
// them again whenever the language changes. A window declares its table and
// nothing else; code and tests find every entry by its objectName.

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// A row's command: a plain function of the window it is built into, run
// with the row's tag. Any window type converts to it, and so does a lambda
// without captures, so that each window writes its handlers over its own
// form type while one builder serves them all. A row made at run time (a
// registered section's row of the main menu) may instead carry a captured
// handler, which gets the window as the QObject it is. A plain function is
// written over one window type: the table it is built into checks that its
// window is of that type, since the call casts to it unchecked.
class TActionHandler
{
public:
    using TCaptured = std::function<void(QObject &window, int tag)>;

    TActionHandler() = default;

    TActionHandler(TCaptured captured) : captured_(std::move(captured)) {}

    template <class TWindow>
    TActionHandler(void (*handler)(TWindow &window, int tag))
        : handler_(reinterpret_cast<TErased>(handler)), call_(&Call<TWindow>), runsOn_(&RunsOn<TWindow>)
    {
        static_assert(std::is_base_of_v<QObject, TWindow>, "a handler runs on a window");
    }

    template <class TLambda, class = std::enable_if_t<std::is_empty_v<TLambda>>>
    TActionHandler(TLambda lambda) : TActionHandler(+lambda)
    {
    }

    explicit operator bool() const { return handler_ != nullptr || captured_; }
    // Whether `window` is of the type the handler was written over; a
    // captured handler takes any window.
    bool RunsOn(const QObject &window) const { return !handler_ || runsOn_(window); }
    // The same plain function; captured handlers are never the same.
    bool operator==(const TActionHandler &other) const { return handler_ && handler_ == other.handler_; }
    void operator()(QObject &window, int tag) const
    {
        if (handler_)
            call_(handler_, window, tag);
        else if (captured_)
            captured_(window, tag);
    }

private:
    using TErased = void (*)();
    template <class TWindow>
    static void Call(TErased handler, QObject &window, int tag)
    {
        reinterpret_cast<void (*)(TWindow &, int)>(handler)(static_cast<TWindow &>(window), tag);
    }

    template <class TWindow>
    static bool RunsOn(const QObject &window)
    {
        return dynamic_cast<const TWindow *>(&window) != nullptr;
    }

    TErased handler_ = nullptr;
    void (*call_)(TErased, QObject &, int) = nullptr;
    bool (*runsOn_)(const QObject &) = nullptr;
    TCaptured captured_;
};

struct TActionRow
{
    enum TPlacement {
        // A command of the window that stands nowhere by itself: Use rows
        // put it into menus and tool bars (one command, several places).
        Command,
        // A command that stands where it is named: an item of the menu
        // Parent, or a button of the tool bar Parent, dropping DropDown down
        // from its arrow when set.
        Item,
        // The Command named before, put into the menu or tool bar Parent;
        // on a tool bar as the button ButtonName (else the command's name),
        // with DropDown on its arrow when set.
        Use,
        // A pop-up menu of the window (no Parent), or a sub-menu of the menu
        // Parent.
        Menu,
        // A menu of the window's menu bar (the window is a QMainWindow).
        MenuBarMenu,
        // A tool-bar button that only opens the menu DropDown, on any click.
        DropDownButton,
        Separator,
    };

    TPlacement Placement = Item;
    const char *Name = nullptr;
    // The menu or the tool bar (by its objectName) the row goes into.
    const char *Parent = nullptr;
    // Source texts, translated in the table's context. An action without a
    // caption shows its hint; the hint is the tooltip, and a button's
    // accessible name.
    const char *Caption = nullptr;
    const char *Hint = nullptr;
    // A picture of the table's picture list; -1 none.
    int Picture = -1;
    // Instead: a picture of the window's own, by its resource path.
    const char *PictureFile = nullptr;
    // Instead: the desktop's icon of the first of these file types it has
    // one for ("slk|sylk").
    const char *FileTypes = nullptr;
    int Shortcut = 0;
    int Tag = 0;
    const char *ButtonName = nullptr;
    const char *DropDown = nullptr;
    bool Checkable = false;
    // Checkable and exclusive with the other radio items of its menu.
    bool Radio = false;
    bool Checked = false;
    bool Hidden = false;
    // The menu's default item, drawn bold.
    bool Default = false;
    // A button that shows its caption beside its picture.
    bool TextBeside = false;
    TActionHandler Handler = {};
    // The window's own numbers of the rules that enable and show the row
    // (FollowRules); 0: the row keeps its state.
    int EnabledRule = 0;
    int VisibleRule = 0;
};

// What differs between the windows in how their tables are built.
struct TActionTableStyle
{
    // The translation context of the rows' texts.
    const char *Context = nullptr;
    // The picture list the rows' Picture numbers index; the program's shared
    // pictures when not given.
    std::function<QIcon(int picture)> Pictures = {};
    // Where a command's key works; a key of a window's context is added to
    // the window, so that it works while the command's menu is closed.
    Qt::ShortcutContext ShortcutContext = Qt::WindowShortcut;
    bool KeysOnWindow = true;
    // Appended to a sub-menu's objectName; its entry keeps the row's name.
    const char *SubMenuSuffix = "";
    int ButtonMinimumWidth = 0;
    // Runs before every command of the table.
    std::function<void()> BeforeCommand = {};
    // Whether a command that has its handler exists now; one that does not
    // is disabled whatever its rule. Empty: every such command exists.
    std::function<bool(const QByteArray &name)> CommandExists = {};
};

// A row the builder cannot build, and why.
struct TActionRowFault
{
    int Row = -1;
    QString Text;
};

// A window's table as a check of every table walks it: the rows, the tool
// bars they name, and whether the window is a main window.
struct TRegisteredActionTable
{
    const char *Window = nullptr;
    const QList<TActionRow> &(*Rows)() = nullptr;
    QList<QByteArray> ToolBars;
    bool MainWindow = false;
};

// Adds a window's table to those RegisteredActionTables lists; returns
// true, so that the table's own file registers it as it is loaded.
bool RegisterActionTable(const TRegisteredActionTable &table);
QList<TRegisteredActionTable> RegisteredActionTables();

class TActionTable : public QObject
{
public:
    // Builds `rows` into `window`: the pop-up menus are the window's, the
    // rows whose Parent names a tool bar of `toolBars` go on that bar. A row
    // that CheckRows finds at fault is named in the trace log and left out;
    // the others are built.
    TActionTable(QWidget &window, const QList<TActionRow> &rows, TActionTableStyle style,
                 const QList<QToolBar *> &toolBars = {});
    ~TActionTable() override;

    // The rows of `rows` that cannot be built as they stand, in table order:
    // a row without a name or named twice, a command that says nothing, a
    // row whose menu, tool bar, command or drop-down is not made before it,
    // a menu on a tool bar, a menu-bar menu outside a main window. A row
    // under a row at fault is at fault too.
    // Given `window`, the one the table is built into, a row whose handler
    // was written over another type of window is at fault too.
    static QList<TActionRowFault> CheckRows(const QList<TActionRow> &rows, const QList<QByteArray> &toolBars,
                                            bool mainWindow, const QObject *window = nullptr);

    // A command, item or sub-menu's entry; nullptr for an unknown name.
    QAction *Action(const QByteArray &name) const { return actions_.value(name); }
    QMenu *Menu(const QByteArray &name) const { return menus_.value(name); }
    // A command's, an item's or a drop-down's button on its tool bar.
    QToolButton *Button(const QByteArray &name) const;
    // The tool-bar entry of a DropDownButton row: enable and caption it, not its
    // button.
    QAction *DropDownEntry(const QByteArray &name) const { return dropDowns_.value(name); }
    const QHash<QByteArray, QAction *> &Actions() const { return actions_; }
    const QList<TActionRow> &Rows() const { return rows_; }

    // The command has its handler, and exists. A command without its
    // handler is built disabled and stays so.
    bool HasHandler(const QByteArray &name) const;
    // The command, menu or drop-down follows its rule; a command is
    // enabled only once it has its handler.
    void SetEnabled(const QByteArray &name, bool enabled);
    // What the rule last said; false before it spoke.
    bool RuleEnabled(const QByteArray &name) const { return rules_.value(name); }

    // What a window's rules say of one of its rows at one moment (a bar
    // after every change, a menu as it opens): each part they leave unsaid
    // keeps its state.
    struct TRowRule
    {
        std::optional<bool> Enabled = {};
        std::optional<bool> Visible = {};
        // Only a checkable row is ticked.
        std::optional<bool> Checked = {};
        // Already translated.
        std::optional<QString> Caption = {};
    };
    using TRowRules = std::function<TRowRule(const TActionRow &row)>;
    // The one way a window's commands, menus and drop-downs follow its
    // rules: each row the table built is asked once. A command is
    // enabled only once it has its handler (SetEnabled).
    void FollowRules(const TRowRules &rules);
    // The rules as the rows' EnabledRule and VisibleRule numbers name them:
    // on, off, or nothing, when the rule is not of that moment; a row
    // without a number keeps its state.
    using TRuleNow = std::function<std::optional<bool>(int rule)>;
    void FollowRules(const TRuleNow &enabled, const TRuleNow &visible = {});

    // Captions, titles, hints and accessible names in the current language;
    // also run whenever the window's language changes.
    void Retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString Translated(const char *text) const;
    QIcon PictureOf(const TActionRow &row) const;
    QAction *MakeCommand(const TActionRow &row);
    void MakeMenu(const TActionRow &row, QMenu *parentMenu);
    void PlaceOnBar(const TActionRow &row, QToolBar *bar, QAction *action);
    void Place(const TActionRow &row, QMenu *menu, QAction *action);
    void RetranslateAction(const TActionRow &row, QAction *action);

    // Lets go of what the window deleted before the table.
    template <class T> void Hold(QHash<QByteArray, T *> &held, const QByteArray &name, T *object);

    QWidget &window_;
    QList<TActionRow> rows_;
    const TActionTableStyle style_;
    QHash<QByteArray, QToolBar *> bars_;
    QHash<QByteArray, QAction *> actions_;
    QHash<QByteArray, QMenu *> menus_;
    // A bar may replace a button while the table lives (a drop-down put on
    // a command later): the button is found again on its bar by its name.
    QHash<QByteArray, QPointer<QToolButton>> buttons_;
    QHash<QByteArray, QByteArray> buttonBars_;
    QHash<QByteArray, QAction *> dropDowns_;
    QHash<QByteArray, QActionGroup *> radioGroups_;
    QSet<QByteArray> handlers_;
    QHash<QByteArray, bool> rules_;
};
