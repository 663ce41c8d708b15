#pragma once
// The to-do window's tool bar, the grid's pop-up menu and the import and
// export drop-down menus, as one table: each command is named once with its
// caption, hint, shortcut, tag, picture and handler; menus and the tool bar
// place the commands by name. TToDoActions builds the table into the form
// (objectNames as in the table, so code and tests find them). A command
// whose handler has not landed is built disabled and stays so, while the
// window still keeps what its rule says (RuleEnabled).

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TToDoListForm;

struct TToDoActionEntry
{
    enum TKind {
        // A command: a QAction of the form.
        Command,
        // A menu: a pop-up of the form, or a submenu of Parent.
        Menu,
        // A command named before, put into the menu or tool bar Parent.
        Place,
        Separator,
        // A tool button that only drops its menu down.
        DropDownButton,
    };
    using THandler = void (*)(TToDoListForm &form, int tag);

    TKind Kind = Command;
    const char *Name = nullptr;
    const char *Parent = nullptr;
    // Source text, translated in the form's context; a tool bar command's
    // caption is its hint.
    const char *Caption = nullptr;
    int Shortcut = 0;
    int Tag = 0;
    // The main window's tree-picture number; -1 for none.
    int Image = -1;
    // Instead of a picture, the desktop's icon of the first of these file
    // types that has one ("slk|sylk").
    const char *FileTypes = nullptr;
    // A menu a DropDownButton opens.
    const char *DropDown = nullptr;
    bool Hidden = false;
    // Checkable and exclusive with the menu's other radio items.
    bool Radio = false;
    THandler Handler = nullptr;
};

inline constexpr const char ToDoToolBarName[] = "ToDoToolBar";

const QList<TToDoActionEntry> &ToDoActionEntries();

class TToDoActions
{
public:
    using TImages = std::function<QIcon(int index)>;

    // Builds the table into `form`, the buttons onto `toolBar`.
    TToDoActions(TToDoListForm &form, QToolBar *toolBar, const TImages &images);

    QAction *Action(const QByteArray &name) const { return actions_.value(name); }
    QMenu *Menu(const QByteArray &name) const { return menus_.value(name); }
    QToolButton *Button(const QByteArray &name) const { return buttons_.value(name); }
    // The tool bar's entry of a drop-down button: enable and caption it, not
    // its button.
    QAction *DropDown(const QByteArray &name) const { return dropDowns_.value(name); }

    bool HasHandler(const QByteArray &name) const { return handlers_.contains(name); }
    // The command, menu or drop-down button follows its rule; a command runs
    // only once its handler is there.
    void SetEnabled(const QByteArray &name, bool enabled);
    // What the rule last said of the command; false before it spoke.
    bool RuleEnabled(const QByteArray &name) const { return rules_.value(name); }

    // Captions, hints and accessible names in the current language.
    void Retranslate();

private:
    QHash<QByteArray, QAction *> actions_;
    QHash<QByteArray, QMenu *> menus_;
    QHash<QByteArray, QToolButton *> buttons_;
    QHash<QByteArray, QAction *> dropDowns_;
    QSet<QByteArray> handlers_;
    QHash<QByteArray, bool> rules_;
};
