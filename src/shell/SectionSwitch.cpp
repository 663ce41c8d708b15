// The section switch and the window messages to the active section window.

#include "shell/SectionSwitch.h"

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSubtree.h"
#include "platform/Exception.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeHost.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionRegistry.h"
#include "shell/controls/HelpContext.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace {

// Turns focus changes in the phone tree into section windows in the container.
// PhoneTreeFocusChanging may refuse a change; PhoneTreeFocusChanged starts a timer, whose handler
// calls Switch to find the phone, the section's key and its window factory, and then to reuse the
// window or replace it. The host's running flag keeps switches from nesting, while previousNode_
// and failedNode_ stop a repeat for the same node. Messages for the section window go to
// activeForm_, which the container's change and destroy steps keep up to date.
QString ClassNameOf(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(type.name());
    // The demangler allocates its result with malloc, so it goes back through free, after the
    // QString has taken its copy. A failed call returns null, which free accepts.
    std::free(demangled);
    return name;
}

QString FormText(const QWidget *form)
{
    if (!form)
        return QStringLiteral("UNASSIGNED");
    return form->objectName() + QLatin1Char(':') + QString::fromLatin1(form->metaObject()->className());
}

// The names the traces give a section: the two pages' own, a registered
// section's, or made of the key.
TSectionTraceNames TraceNames(int key)
{
    switch (key) {
    case TSectionSwitcher::skMyPhones:
        return {QStringLiteral("MyPhones"), QStringLiteral("MyPhones"), QStringLiteral("MyPhones")};
    case TSectionSwitcher::skPhoneInfo:
        return {QStringLiteral("PhoneInfoForm"), QStringLiteral("PhoneInfoForm - was another"),
                QStringLiteral("PhoneInfoForm - updating")};
    default:
        break;
    }
    if (const std::shared_ptr<const TSectionRegistration> section = RegisteredSection(key))
        return section->Trace;
    const QString name = QStringLiteral("Section %1").arg(key);
    return {name, name + QStringLiteral(" - 1"), name + QStringLiteral(" - reused")};
}

void TraceFocusChange(const QString &text)
{
    CallLogger.Log(QStringLiteral("PhoneTreeFocusChanged - ") + text);
}

QHash<int, TSectionWindowFactory> &SectionWindows()
{
    static QHash<int, TSectionWindowFactory> windows;
    return windows;
}

// The phone's section node of kind `key` (a child of its phone node).
TTreeNode *SectionNodeOf(const TNodeTree &tree, const IPhone &phone, int key)
{
    TTreeNode *phoneNode = phone.Nodes().PhoneNode;
    // The pointer is checked against the tree before it is followed, so a phone whose node is not
    // in the tree has no section node.
    if (!tree.Contains(phoneNode))
        return nullptr;
    for (int i = 0; i < phoneNode->ChildCount(); ++i) {
        if (TTreeNode *child = phoneNode->Child(i); child->Data().Kind == key)
            return child;
    }
    return nullptr;
}

} // namespace

void RegisterSectionWindow(int key, TSectionWindowFactory factory)
{
    // An empty factory takes the key's window away again. Switch then shows the empty panel for
    // that key, unless the switcher has a factory of its own.
    if (factory)
        SectionWindows().insert(key, std::move(factory));
    else
        SectionWindows().remove(key);
}

TSectionTarget MakeSectionTarget(const TNodeTree &tree, IPhone *phone, TTreeNode *node)
{
    TSectionTarget target;
    target.Phone = phone;
    target.Node = node;
    // A node outside the tree is not read: the target then holds just the phone and the pointer,
    // with level 0 and no section node.
    if (!tree.Contains(node))
        return target;
    target.Level = tree.GetNodeLevel(node);
    // A node at level 4 gets its ancestor at level 2; a phone node at level 1 is given as its own
    // section node.
    target.SectionNode = target.Level <= 2 ? node : tree.GetAncestorAtLevel(node, 2);
    target.Record = node->Data();
    if (phone)
        target.DeletedItems = IsDeletedItemsNode(phone->Nodes(), node);
    return target;
}

TSectionSwitcher::TSectionSwitcher(IPhoneTreeHost &host, TPhoneTree *tree, QStackedWidget *container,
                                   QWidget *noSectionPanel, QObject *parent)
    : QObject(parent), ChangeNodeTimer(new QTimer(this)), host_(host), tree_(tree), container_(container),
      noSectionPanel_(noSectionPanel), messageWindow_(host.MessageWindow())
{
    ChangeNodeTimer->setObjectName(QStringLiteral("ChangeNodeTimer"));
    ChangeNodeTimer->setInterval(100);
    ChangeNodeTimer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, and a quick focus change would
    // then build a window the user only passed by.
    ChangeNodeTimer->setTimerType(Qt::PreciseTimer);
    connect(ChangeNodeTimer, &QTimer::timeout, this, &TSectionSwitcher::ChangeNodeTimerTimer);

    tree_->SetSwitcher(this);
    tree_->OnFocusChanging = [this](TPhoneTree *, TTreeNode *oldNode, TTreeNode *newNode, bool &allowed) {
        PhoneTreeFocusChanging(oldNode, newNode, allowed);
    };
    tree_->OnFocusChanged = [this](TPhoneTree *, TTreeNode *node) { PhoneTreeFocusChanged(node); };
    // The filter picks WM_SELECT_PHONE_NODE out of the messages to the host's window. When the
    // switcher is that window itself, event() answers the message and no filter is needed.
    if (messageWindow_ && messageWindow_ != this)
        messageWindow_->installEventFilter(this);
    if (noSectionPanel_ && container_->indexOf(noSectionPanel_) < 0)
        container_->addWidget(noSectionPanel_);
    if (noSectionPanel_)
        container_->setCurrentWidget(noSectionPanel_);
}

TSectionSwitcher::~TSectionSwitcher()
{
    // The tree's two callbacks hold this object's address, so they have to go before it does.
    if (tree_) {
        tree_->OnFocusChanging = nullptr;
        tree_->OnFocusChanged = nullptr;
        tree_->SetSwitcher(nullptr);
    }
}

void TSectionSwitcher::RegisterSectionForm(int key, TSectionFormFactory factory)
{
    if (factory)
        factories_.insert(key, std::move(factory));
    else
        factories_.remove(key);
}

TSectionSwitcher::TSectionFormFactory TSectionSwitcher::FactoryOf(int key) const
{
    // A factory registered with this switcher goes before the one shared by the whole program. The
    // shared kind also wants the shell, which the lambda below binds, so callers see one signature
    // for both.
    if (TSectionFormFactory own = factories_.value(key))
        return own;
    TSectionWindowFactory window = SectionWindows().value(key);
    if (!window)
        return {};
    return [window, &shell = host_.Shell()](QWidget *parent) { return window(shell, parent); };
}

QPersistentModelIndex TSectionSwitcher::IndexOf(const TTreeNode *node) const
{
    return QPersistentModelIndex(tree_->Model()->IndexOf(node));
}

bool TSectionSwitcher::SameNode(const QPersistentModelIndex &index, const TTreeNode *node) const
{
    // A persistent index dies with its node, so a new node at a freed
    // node's address is never taken for it.
    return node && index.isValid() && tree_->Model()->NodeOf(index) == node;
}

// ---- focus -----------------------------------------------------------------

void TSectionSwitcher::PhoneTreeFocusChanging(TTreeNode *oldNode, TTreeNode *newNode, bool &allowed)
{
    // While the program closes, `allowed` keeps the value the tree passed in.
    if (host_.Closing())
        return;
    CallLogger.Log("PhoneTreeFocusChanging");
    try {
        allowed = !(host_.SectionSwitchRunning() || host_.PhoneHandlerRunning() || host_.TreeEventsCount() > 0);
        IPhone *phone = host_.Phone();
        if (phone)
            allowed = allowed && !phone->InTransaction();
        if (allowed && newNode != oldNode && activeForm_ && phone) {
            CallLogger.Log(QStringLiteral("PhoneTreeFocusChanging - 1 - %1").arg(int(allowed)));
            // The window is asked only when nothing before it refused, and its answer then
            // decides. A widget without the section interface has no say and does not hold the
            // focus back.
            if (auto *form = dynamic_cast<ISectionForm *>(activeForm_.data()))
                allowed = form->Idle();
            CallLogger.Log(QStringLiteral("PhoneTreeFocusChanging - 2 - %1").arg(int(allowed)));
        }
        // A locked phone shows its node but none of its sections. The phone
        // that counts is the one of the node the focus goes to.
        if (allowed && newNode && tree_->Nodes().GetNodeLevel(newNode) > 1) {
            // If the new node leads to no phone, the current one is judged in its place; with
            // neither, the lock does not matter.
            IPhone *target = tree_->FindPhone(newNode);
            if (!target)
                target = phone;
            if (target)
                allowed = !target->IsLocked();
        }
    } catch (...) {
        // The decision so far stands.
    }
    CallLogger.Log("Exit - PhoneTreeFocusChanging");
}

void TSectionSwitcher::PhoneTreeFocusChanged(TTreeNode *node)
{
    // Moving to another node forgets the failure, so that coming back to the failed node tries it
    // again. This stands before the checks below, so it happens even when no switch may start now.
    if (failedNode_.isValid() && !SameNode(failedNode_, node))
        failedNode_ = QPersistentModelIndex();
    if (host_.Closing() || host_.SectionSwitchRunning() || host_.PhoneHandlerRunning()
        || host_.TreeEventsCount() > 0)
        return;
    // Each change starts the 100 ms anew: stepping through five nodes 30 ms apart builds a window
    // for the fifth alone, about 100 ms after it got the focus.
    ChangeNodeTimer->stop();
    ChangeNodeTimer->start();
}

void TSectionSwitcher::ChangeNodeTimerTimer()
{
    ChangeNodeTimer->stop();
    // The same conditions as at the focus change, asked again because a switch, a phone handler or
    // the program's end may have begun during the wait.
    if (host_.Closing() || host_.SectionSwitchRunning() || host_.PhoneHandlerRunning()
        || host_.TreeEventsCount() >= 1)
        return;
    TTreeNode *node = tree_->FocusedNode();
    // The failure was reported; trying again by itself would only repeat it.
    if (SameNode(failedNode_, node))
        return;
    // While the flag is up, focus changes are refused and WMSelectNode and SelectSectionNode
    // return at once. The catch-all below matters for it: an exception that left this method would
    // leave the flag up and the tree stuck.
    host_.SetSectionSwitchRunning(true);
    CallLogger.Log("PhoneTreeFocusChanged");
    QString failureClass;
    QString failureText;
    try {
        Switch(node);
    } catch (const Zandrel::Exception &e) {
        // Caught by reference, so typeid names the class that was really thrown and not the base
        // named in the catch.
        failureClass = ClassNameOf(typeid(e));
        failureText = e.Message();
    } catch (const std::exception &e) {
        failureClass = ClassNameOf(typeid(e));
        failureText = QString::fromUtf8(e.what());
    } catch (...) {
        failureClass = QStringLiteral("unknown");
    }
    // The class name doubles as the mark of failure, since the text may be empty and is not set
    // for an unknown exception.
    const bool failed = !failureClass.isEmpty();
    if (failed) {
        TraceFocusChange(QStringLiteral("Exception: ") + failureClass + QStringLiteral(" \"") + failureText
              + QLatin1Char('"'));
        failedNode_ = IndexOf(node);
        // Selecting the node again later is a new attempt.
        previousNode_ = QPersistentModelIndex();
    }
    host_.SetSectionSwitchRunning(false);
    host_.UpdateStatusBar();
    CallLogger.Log("Exit - PhoneTreeFocusChanged");
    // The report comes last, with the flag down and the status bar current, so whatever it sets
    // off can switch sections again.
    if (failed)
        host_.ReportFailure(failureClass, failureText);
}

void TSectionSwitcher::Switch(TTreeNode *node)
{
    // It only writes the trace line; each caller has to return by itself.
    const auto quietStop = [] { TraceFocusChange(QStringLiteral("EAbort")); };

    if (!node) {
        CloseForms();
        ShowNoSection();
        previousNode_ = QPersistentModelIndex();
        host_.SetPhone(nullptr);
        CallLogger.Log("PhoneTreeFocusChanged: node = nil");
        quietStop();
        return;
    }
    Guarded("PhoneTreeFocusChanged.SelectNode", [&] { tree_->SelectNode(node); });
    // Leaving a node and coming back within the timer's wait ends here: from A to B to A in 60 ms,
    // the window of A stays untouched.
    if (SameNode(previousNode_, node)) {
        CallLogger.Log("PhoneTreeFocusChanged: Previous focused = current node");
        quietStop();
        return;
    }

    // The host's phone is cleared first, so the exit for a node without a phone leaves none set.
    // The node is noted before the work is done; if that throws, the timer handler clears the note
    // again.
    host_.SetPhone(nullptr);
    previousNode_ = IndexOf(node);
    const TNodeTree &tree = tree_->Nodes();
    const int level = tree.GetNodeLevel(node);

    int key;
    IPhone *phone = nullptr;
    if (level == 0) {
        key = skMyPhones;
    } else {
        TraceFocusChange(QStringLiteral("1"));
        phone = tree_->FindPhone(node);
        if (!phone) {
            CallLogger.Log("PhoneTreeFocusChanged: phone = nil");
            quietStop();
            return;
        }
        host_.SetPhone(phone);
        tree_->LoadPhoneDataFromDisk(phone);
        TraceFocusChange(QStringLiteral("2"));
        TraceFocusChange(QStringLiteral("3"));
        TTreeNode *section = tree_->FindSectionNode(node);
        // A phone node shows the phone page; at level 2 and below, the kind of the section node is
        // the key, so all nodes of one section share a window. Without a section node the key is
        // 0.
        key = level == 1 ? int(skPhoneInfo) : (section ? section->Data().Kind : 0);
    }

    const TSectionTraceNames names = TraceNames(key);
    const TSectionTarget target = MakeSectionTarget(tree, phone, node);
    if (key != skMyPhones)
        TraceFocusChange(names.Section);
    if (const std::shared_ptr<const TSectionRegistration> section = RegisteredSection(key);
        section && section->TraceView)
        TraceFocusChange(section->TraceView(target));

    const TSectionFormFactory factory = FactoryOf(key);
    if (!factory) {
        // A section whose window is not there shows the empty panel.
        CloseForms();
        ShowNoSection();
        return;
    }

    // The key alone decides, so the window also stays when the node belongs to another phone; the
    // target brings it the new one. activeForm_ is tested too, because activeKey_ keeps its value
    // after the window is closed.
    if (activeForm_ && activeKey_ == key) {
        TraceFocusChange(names.Reuse);
        if (auto *form = dynamic_cast<ISectionForm *>(activeForm_.data())) {
            form->SectionReused(target);
            form->SetSectionTarget(target);
            form->SectionUpdate(target);
        }
    } else {
        TraceFocusChange(names.Create);
        CloseForms();
        // The old window is closed before the new one is made, so a factory that returns null
        // leaves just the empty panel to show.
        QWidget *created = factory(container_);
        if (!created) {
            ShowNoSection();
            return;
        }
        activeKey_ = key;
        container_->addWidget(created);
        DataFormContainerFormCreate(created);
        try {
            if (auto *form = dynamic_cast<ISectionForm *>(created))
                form->SetSectionTarget(target);
        } catch (...) {
            // A window that could not take its node never shows.
            CloseForms();
            throw;
        }
        ShowForm(created);
    }
    if (key == skMyPhones)
        CallLogger.Log("PhoneTreeFocusChanged: MyPhones");
    else
        TraceFocusChange(names.Section + QStringLiteral(" - 2"));
}

// ---- the container ---------------------------------------------------------

void TSectionSwitcher::ShowForm(QWidget *form)
{
    bool allow = true;
    // The change step may refuse through `allow`, and the container then keeps the page it shows.
    DataFormContainerFormChange(activeForm_, allow, form);
    if (allow && form)
        container_->setCurrentWidget(form);
}

void TSectionSwitcher::ShowNoSection()
{
    if (activeForm_) {
        // The outgoing window is asked as well, but the panel is shown whatever it answers.
        bool allow = true;
        DataFormContainerFormChange(activeForm_, allow, nullptr);
    }
    if (noSectionPanel_)
        container_->setCurrentWidget(noSectionPanel_);
}

void TSectionSwitcher::CloseForms()
{
    // Counted from the end, because removing a page moves the later ones down: with three pages,
    // taking out page 2 leaves 0 and 1 in place.
    for (int i = container_->count() - 1; i >= 0; --i) {
        QWidget *form = container_->widget(i);
        if (!form || form == noSectionPanel_)
            continue;
        if (auto *section = dynamic_cast<ISectionForm *>(form))
            section->SectionClosing();
        // removeWidget does not free the page, hence the delete below. The order matters:
        // SectionClosing needs the controls, and the destroy step reads the window's name and
        // compares it with activeForm_.
        container_->removeWidget(form);
        DataFormContainerFormDestroy(form);
        delete form;
    }
    if (noSectionPanel_)
        container_->setCurrentWidget(noSectionPanel_);
}

void TSectionSwitcher::DataFormContainerFormChange(QWidget *oldForm, bool &allow, QWidget *newForm)
{
    if (host_.Closing())
        return;
    allow = true;
    // With no old window the cast gives null and the change is allowed.
    if (auto *old = dynamic_cast<ISectionForm *>(oldForm))
        allow = old->Idle();
    if (!allow)
        return;
    // From here the change counts as done. A null window passes through too, which clears
    // activeForm_ and tells the host that no section shows.
    activeForm_ = newForm;
    host_.ActiveSectionFormChanged(newForm);
    // A click on a node leaves the focus in the tree: F1 there speaks of
    // the section the node shows, and so it does from any control of the
    // main window without a topic of its own (the folder drop-down, the
    // status bar) and from the dialogs the main window owns. The window's
    // own topic goes first, so that a section without one does not inherit
    // the last one's through it.
    QWidget *mainWindow = tree_->window();
    SetHelpContext(mainWindow, 0);
    const int topic = HelpContextAt(newForm);
    SetHelpContext(tree_, topic);
    SetHelpContext(mainWindow, topic);
    if (!newForm) {
        CallLogger.Log("DataFormContainerFormChange - NewForm - NIL");
        return;
    }
    container_->setMinimumSize(newForm->minimumSize());
    host_.SectionMinimumSizeChanged(newForm->minimumSize());
    CallLogger.Log(QStringLiteral("DataFormContainerFormChange - NewForm - ") + FormText(newForm));
    CallLogger.Log("Exit - DataFormContainerFormChange");
}

void TSectionSwitcher::DataFormContainerFormCreate(QWidget *form)
{
    CallLogger.Log(QStringLiteral("DataFormContainerFormCreate - ") + FormText(form));
}

void TSectionSwitcher::DataFormContainerFormDestroy(QWidget *form)
{
    if (host_.Closing())
        return;
    CallLogger.Log(QStringLiteral("DataFormContainerFormDestroy - ") + FormText(form));
    // A window that failed before ShowForm never became the active one, so the host and the help
    // topics are left as they are.
    if (form == activeForm_) {
        activeForm_ = nullptr;
        host_.ActiveSectionFormChanged(nullptr);
        SetHelpContext(tree_, 0);
        SetHelpContext(tree_->window(), 0);
    }
    CallLogger.Log("Exit - DataFormContainerFormDestroy");
}

// ---- messages --------------------------------------------------------------

void TSectionSwitcher::WMSelectNode(const TNodeRef &ref)
{
    if (host_.SectionSwitchRunning())
        return;
    try {
        TTreeNode *node = ResolveNodeRef(tree_->Nodes(), host_.Phones(), ref);
        // A reference that leads to no node ends the request here, and the focus stays where it
        // was.
        if (!node)
            return;
        tree_->FocusNode(node);
        tree_->SelectNode(node);
        if (QWidget *window = tree_->window())
            window->activateWindow();
        tree_->setFocus();
    } catch (...) {
        // Qt does not support exceptions passing through its event handling, and this runs from
        // event() and eventFilter(), so a failure is traced and ends here.
        TraceCaughtException("WMSelectNode");
    }
}

bool TSectionSwitcher::SelectSectionNode(int key)
{
    if (host_.SectionSwitchRunning())
        return false;
    IPhone *phone = host_.Phone();
    if (!phone)
        return false;
    TTreeNode *section = SectionNodeOf(tree_->Nodes(), *phone, key);
    if (!section)
        return false;
    const TNodeRef ref = MakeNodeRef(tree_->Nodes(), host_.Phones(), section);
    SendWindowMessage(messageWindow_ ? messageWindow_ : this, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
    QCoreApplication::processEvents();
    // The caller wants the section's window now, not after the timer.
    if (ChangeNodeTimer->isActive())
        ChangeNodeTimerTimer();
    // The answer comes from what shows now, so a refused focus change or a failed switch gives
    // false, and a window of the section that was already active gives true.
    return activeForm_ && activeKey_ == key;
}

bool TSectionSwitcher::PostToActiveSection(int msg, qintptr wParam, const QVariant &lParam)
{
    // A disabled container counts like a missing window: nothing is delivered and the caller gets
    // false.
    if (!activeForm_ || !container_->isEnabled())
        return false;
    try {
        return PostWindowMessage(activeForm_, msg, wParam, lParam);
    } catch (...) {
        return false;
    }
}

bool TSectionSwitcher::SendToActiveSection(int msg, qintptr wParam, const QVariant &lParam)
{
    if (!activeForm_ || !container_->isEnabled())
        return false;
    try {
        return SendWindowMessage(activeForm_, msg, wParam, lParam);
    } catch (...) {
        return false;
    }
}

bool TSectionSwitcher::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event); message && message->Msg == WM_SELECT_PHONE_NODE) {
        WMSelectNode(message->LParam.value<TNodeRef>());
        return true;
    }
    return QObject::event(event);
}

bool TSectionSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == messageWindow_) {
        if (const TWindowMessage *message = AsWindowMessage(event);
            message && message->Msg == WM_SELECT_PHONE_NODE) {
            WMSelectNode(message->LParam.value<TNodeRef>());
            // Returning true keeps the message from the host's window itself; all its other events
            // pass through.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
