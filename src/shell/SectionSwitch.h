#pragma once
// TSectionSwitcher: selecting a node of the phone tree shows that node's
// section in the main window's form container. It guards focus changes,
// waits ChangeNodeTimer (100 ms) after the last one so that quick moves
// through the tree build one window, picks the section window by the node
// kind of the section node (from a table of factories the windows fill),
// updates a window of the same section in place, keeps one section window at
// a time, and carries the window messages between the main window and the
// active section window.

#include "shell/SectionForms.h"
#include "shell/WindowMessages.h"

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class IPhoneTreeHost;
class IPhone;
class IShellHost;
class QStackedWidget;
class QTimer;
class TNodeTree;
class TPhoneTree;

// Makes a section window inside `parent`, the section container; the window
// keeps `host` for as long as it lives.
using TSectionWindowFactory = std::function<QWidget *(IShellHost &host, QWidget *parent)>;

// The section windows the program has, filled by the windows library at
// start: key (a section node's kind, or one of the two page keys of
// TSectionSwitcher) to the factory of its window. A switcher's own
// registrations come first.
void RegisterSectionWindow(int key, TSectionWindowFactory factory);

// The fields the section switch hands the window of `node` (a node of
// `phone`'s subtree).
TSectionTarget MakeSectionTarget(const TNodeTree &tree, IPhone *phone, TTreeNode *node);

class TSectionSwitcher : public QObject
{
    Q_OBJECT
public:
    // Keys of the two pages that belong to no section node: the root node's
    // known-phones page and a phone node's information page. Section windows
    // are keyed by the node kind of their section node.
    enum : int { skMyPhones = -1000, skPhoneInfo = -1001 };

    // Makes a section window inside the container (its parent). Whoever
    // registers one with the switcher itself holds the shell already.
    using TSectionFormFactory = std::function<QWidget *(QWidget *parent)>;

    // Everything given must outlive the switcher. `noSectionPanel` is a page
    // of `container` ("No active section selected."); the switcher assigns
    // the tree's focus events and listens for WM_SELECT_PHONE_NODE at the
    // host's message window.
    TSectionSwitcher(IPhoneTreeHost &host, TPhoneTree *tree, QStackedWidget *container, QWidget *noSectionPanel,
                     QObject *parent = nullptr);
    ~TSectionSwitcher() override;

    // A window for this switcher only (tests, or a page the main window
    // makes itself); an empty factory removes it.
    void RegisterSectionForm(int key, TSectionFormFactory factory);

    QTimer *const ChangeNodeTimer;

    // A window is registered for the key (the switcher's own or the
    // program's).
    bool HasSectionForm(int key) const { return bool(FactoryOf(key)); }

    // The section window shown, nullptr when none.
    QWidget *ActiveSectionForm() const { return activeForm_; }
    // The key it was made for (meaningless while none shows).
    int ActiveSectionKey() const { return activeKey_; }

    // Tree events.
    void PhoneTreeFocusChanging(TTreeNode *oldNode, TTreeNode *newNode, bool &allowed);
    void PhoneTreeFocusChanged(TTreeNode *node);
    // The switch itself; the timer runs it, and callers that need a phone's
    // page at once call it directly.
    void ChangeNodeTimerTimer();

    // Container events.
    void DataFormContainerFormChange(QWidget *oldForm, bool &allow, QWidget *newForm);
    void DataFormContainerFormCreate(QWidget *form);
    void DataFormContainerFormDestroy(QWidget *form);
    // Frees every section window the container holds, newest first.
    void CloseForms();

    // WM_SELECT_PHONE_NODE: focuses and selects the node unless a switch runs.
    void WMSelectNode(const TNodeRef &ref);
    // Shows the current phone's section node of kind `key` at once; true
    // when that section's window is the active section window afterwards.
    bool SelectSectionNode(int key);

    // Messages to the active section window; only while the container is
    // enabled. False when nothing was delivered.
    bool PostToActiveSection(int msg, qintptr wParam = 0, const QVariant &lParam = {});
    bool SendToActiveSection(int msg, qintptr wParam = 0, const QVariant &lParam = {});

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Switch(TTreeNode *node);
    void ShowForm(QWidget *form);
    void ShowNoSection();
    bool SameNode(const QPersistentModelIndex &index, const TTreeNode *node) const;
    QPersistentModelIndex IndexOf(const TTreeNode *node) const;
    TSectionFormFactory FactoryOf(int key) const;

    IPhoneTreeHost &host_;
    // The tree may go first when the main window is torn down.
    QPointer<TPhoneTree> tree_;
    QStackedWidget *container_;
    QWidget *noSectionPanel_;
    QObject *messageWindow_;
    QHash<int, TSectionFormFactory> factories_;
    QPointer<QWidget> activeForm_;
    int activeKey_ = 0;
    // The node the last switch ran for.
    QPersistentModelIndex previousNode_;
    // The node whose switch failed: not tried again until the focus moves.
    QPersistentModelIndex failedNode_;
};
