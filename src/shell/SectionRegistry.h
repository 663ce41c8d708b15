#pragma once
// A section as the shell knows it besides its window: the node kind of its
// section node, the names the section switch traces it by, its rows of the
// main menu with the rules and commands behind them, what its nodes show in
// the phone tree, how they sort and what they keep of being opened, and what
// it takes dropped on the tree from its window.
// The library that owns a section registers it at start, as it registers the
// section's window and the options it follows (options/OptionChanges.h). The main window, the phone tree and the
// section switch know a section only through these registrations; the few
// shell pages and reports that show one section's data (the contacts' import
// options and clipboard formats, the phone page's screen snapshot, the crash
// report) include that section's library themselves.

#include "link/core/ShiftState.h"
#include "link/phone/NodeView.h"
#include "shell/ActionTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IPhone;
class IShellHost;
class QMenu;
class QObject;
class QWidget;
class TNodeTree;
class TTreeNode;
struct TSectionTarget;

// The facts of the current phone (and of the program around it) that the
// main menu's rules read; taken once for each refresh of the menu.
struct TMenuState
{
    bool Phone = false;
    bool Locked = false;
    bool Connected = false;
    bool Password = false;
    bool Antivirus = false;
    // The phones live in a folder other than the default one.
    bool ExternalDir = false;
    bool WinCE = false;
    // The backup module is there.
    bool Backup = false;

    // The phone can be read from now.
    bool ReadAll() const { return Phone && !Locked && Connected; }
};

// A rule of a section's row over the phone's facts and the shell: whether
// the row is enabled, or shown, now.
using TSectionMenuRule = std::function<bool(const TMenuState &state, IShellHost &host)>;

// One row of a section's part of the main menu: where it stands and what it
// says, what choosing it runs, and the rules that enable and show it.
struct TSectionMenuRow
{
    // A menu, sub-menu, item or separator, named once in the whole menu;
    // the section's menus go on the menu bar (MenuBarMenu). Captions are
    // translated in the main menu's context "TMainForm", where the language
    // files keep every caption of the menu. The shell gives the row its
    // handler and its rule marks from the three below: what the row itself
    // holds of them is not read.
    TActionRow Row = {};
    // Choosing the item, with the shell; empty: the item has no command and
    // stays disabled whatever its rule.
    std::function<void(IShellHost &host)> Run = {};
    // Asked whenever the status bar is brought up to date; a row without a
    // rule keeps its state.
    TSectionMenuRule Enabled = {};
    TSectionMenuRule Visible = {};
};

// What a section adds to the main menu.
struct TSectionMenu
{
    QList<TSectionMenuRow> Rows;
    // Runs after the rules whenever the menu is brought up to date, for what
    // a rule cannot say (a module's entries in an export menu, items shown
    // by phone family); `menu` finds the section's menus by name.
    std::function<void(IShellHost &host, const std::function<QMenu *(const char *name)> &menu)> Refresh;
};

// The names the section switch's trace gives a section: showing it, making
// its window, keeping its window for another node.
struct TSectionTraceNames
{
    QString Section;
    QString Create;
    QString Reuse;
};

// A drag over a node of the phone tree, or a drop on one, as the section
// whose window the items come from judges it.
struct TSectionDrop
{
    // Drop effects as the drag-and-drop rules count them.
    enum : int { deNone = 0, deCopy = 1, deMove = 2 };

    // The widget the items are dragged from.
    const QObject *Source = nullptr;
    // The section window that shows, and its phone.
    QWidget *Window = nullptr;
    IPhone *WindowPhone = nullptr;
    // The node under the mouse: never the focused one, always a phone's.
    TTreeNode *Target = nullptr;
    IPhone *TargetPhone = nullptr;
    int TargetLevel = 0;
    // The target's section node (the target itself above that level).
    TTreeNode *TargetSection = nullptr;
    // Over the node itself, not between two nodes.
    bool OnNode = false;
    // The last mouse button released over the tree was the right one.
    bool RightMouseUp = false;
    TShiftState Shift = 0;
    // The phone tree's nodes, for a drop that changes what they show.
    TNodeTree *Tree = nullptr;

    // The effect the held keys and buttons choose: a right or middle drag
    // copies, any other moves; with nothing held `effect` stays.
    int ButtonEffect(int effect) const
    {
        if (Shift == 0)
            return effect;
        return (Shift & (ssRight | ssMiddle)) ? deCopy : deMove;
    }
};

// What a section takes dropped on the phone tree from its window.
struct TSectionDrops
{
    // Whether the drag comes from the section's window; then `accept` says
    // whether the target takes it and `effect` is the effect it would have.
    // False: the drag is another section's.
    std::function<bool(const TSectionDrop &drop, int &effect, bool &accept)> DragOver;
    // Drops the items with `effect`; false when the drag is another
    // section's.
    std::function<bool(const TSectionDrop &drop, int effect)> Drop;
};

struct TSectionRegistration
{
    // The node kind of the section node.
    int Key = 0;
    TSectionTraceNames Trace;
    // The trace line for the node a window is about to show (which view of
    // the section it is); empty: no line.
    std::function<QString(const TSectionTarget &target)> TraceView;
    // Where the section's menu comes among the sections' menus, lower first.
    int MenuPlace = 0;
    TSectionMenu Menu;
    // What a node of the section (its section node or one below) shows in
    // the phone tree beyond what it stores; false or empty: nothing more.
    std::function<bool(const IPhone &phone, const TTreeNode *node, TNodeView &view)> NodeView;
    // The order of the section node's children, kept whenever the section's
    // nodes change: negative, 0 or positive as `a` goes before, with or
    // after `b`. Empty: they stay in the order the phone built them.
    std::function<int(const IPhone &phone, const TTreeNode *a, const TTreeNode *b)> ChildOrder;
    // The name the phone tree's trace gives the section when it sorts them.
    QString ChildOrderTrace;
    // The name the phone tree's trace gives the menu the section's window
    // shows in place of the tree's own (ISectionForm::PhoneTreePopupMenu).
    QString TreeMenuTrace;
    // A node of the section is opened (`expanded`) or closed in the phone
    // tree, for a section that remembers its open nodes; empty: nothing.
    std::function<void(const IPhone &phone, TTreeNode *node, bool expanded)> NodeExpanded;
    TSectionDrops Drops;
};

// Takes the section in place of a registered one of the same key.
void RegisterSection(TSectionRegistration section);
// The key's section is no longer known (a test's own section goes).
void RemoveSection(int key);
// The section of `key`; null when there is none.
std::shared_ptr<const TSectionRegistration> RegisteredSection(int key);
// Every registered section, in the order of their menus.
QList<std::shared_ptr<const TSectionRegistration>> RegisteredSections();
