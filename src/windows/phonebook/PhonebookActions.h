#pragma once
// The contacts window's toolbar and every menu it pops up, as one table:
// each button, item and submenu is named once, with its caption, hint,
// picture, tag and the form's handler it runs. TPhonebookActions builds the
// table into the form (objectNames as in the table, so code and tests find
// them with findChild) and looks them up by name. A command whose handler
// is not there yet is built disabled; a submenu is never disabled for that.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QIcon>
#include <QList>

#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;
class TPhonebookForm;

// The default-for marks that "Set as default" and "Clear default number(s)
// for" are tagged with; "All above" clears every one.
namespace DefaultMark {
enum : int { All = 0, Call, SMS, MMS, Email, VideoCall, InternetCall, PTT };
}

struct TPhonebookActionEntry
{
    enum TKind { Button, Item, Submenu, Separator };
    using THandler = void (*)(TPhonebookForm &form, int tag);

    TKind Kind = Item;
    // The objectName, by which code and tests find the entry.
    const char *Name = nullptr;
    // The toolbar (PhonebookToolBarName) or the menu the entry is in, named
    // before it in the table; nullptr: a pop-up menu of its own.
    const char *Parent = nullptr;
    // Source text, translated in the form's context; a button without one
    // shows its hint.
    const char *Caption = nullptr;
    // The tooltip, and a button's accessible name.
    const char *Hint = nullptr;
    // The picture's index in the program's image list: the window's own
    // (PhonebookImage), else the main window's tree images; -1 none.
    int Image = -1;
    // A button's drop-down menu, a pop-up menu named before it.
    const char *DropDown = nullptr;
    // File name extensions whose desktop icon the item shows, separated by
    // "|": the first one the desktop has an icon for.
    const char *FileType = nullptr;
    int Tag = 0;
    int Shortcut = 0;
    bool Checkable = false;
    // Checkable and exclusive with the other radio items of its menu.
    bool Radio = false;
    bool Checked = false;
    bool Hidden = false;
    THandler Handler = nullptr;
};

inline constexpr const char PhonebookToolBarName[] = "PBToolBar";

// The table, parents before their entries.
const QList<TPhonebookActionEntry> &PhonebookActionEntries();

// The entry has a command to run (or is a menu); false for a name the table
// does not hold.
bool PhonebookCommandExists(const QByteArray &name);

// The desktop's icon for the first of `fileTypes` ("slk|sylk") it has one
// for; a null icon when it has none.
QIcon FileTypeIcon(const char *fileTypes);

class TPhonebookActions
{
public:
    using TImages = std::function<QIcon(int index)>;

    // Builds every entry into `form`: pop-up menus are the form's children,
    // submenus and items their menu's, buttons go on `toolBar`.
    TPhonebookActions(TPhonebookForm &form, QToolBar *toolBar, const TImages &images);

    // An item, a button or a submenu's own action; nullptr for an unknown
    // name.
    QAction *Action(const char *name) const;
    QMenu *Menu(const char *name) const;
    // The toolbar's button for a button entry.
    QToolButton *Button(const char *name) const;

    // Captions, titles, hints and accessible names in the current language.
    void Retranslate();

    // The entry has a command to run (or is a menu): the enabling rules may
    // enable it. The others stay disabled until their commands exist.
    bool HasCommand(const QByteArray &name) const { return commands_.contains(name); }
    // False for a button whose click only opens its drop-down menu while
    // nothing in that menu is enabled; true for every other entry.
    bool OffersSomething(const QByteArray &name) const;

private:
    QToolBar *toolBar_;
    QHash<QByteArray, QAction *> actions_;
    QHash<QByteArray, QMenu *> menus_;
    QSet<QByteArray> commands_;
};
