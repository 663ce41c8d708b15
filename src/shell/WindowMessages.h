#pragma once
// The messages the main window and the section windows send each other, as
// Qt events: their numbers, the event that carries one, and the helpers that
// post or send it. A window that does not handle a message ignores it.

#include <QEvent>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <utility>

enum TWindowMessageId : int {
    // To the main window. LParam: a TNodeRef of the node to select.
    WM_SELECT_PHONE_NODE = 1033,
    // To the active section window: a phone's connection state or data changed.
    WM_UPDATE_PHONE_STATUS = 1034,
    // To the active section window. LParam: the main font (QFont).
    WM_MAIN_FONT_CHANGED = 1035,
    // To the options window and the active section window.
    WM_LANGUAGE_CHANGED = 1036,
    // To the active section window: a phone was added to the list.
    WM_NEW_PHONE_CONNECTED = 1037,
    // To the active section window: apply the options again.
    WM_OPTIONS_CHANGED = 1039,
    // To the active section window: a hint is about to show.
    WM_HINT_SHOWN = 1040,
    // The gallery's thumbnail pane to itself, WParam 4: read the next
    // thumbnails.
    WM_THUMBS_NEXT = 1048,
};

// A tree node named so that it can wait in the event queue: the phone by its
// IMEI and the rows from its phone node down (empty: the phone node itself).
// By the time the message arrives the phone may be gone or its subtree
// rebuilt; the reference then finds nothing rather than a freed node.
struct TNodeRef
{
    bool Root = false; // the tree's root node; IMEI and Path unused
    QString IMEI;
    QList<int> Path;

    bool IsNull() const { return !Root && IMEI.isEmpty(); }
    friend bool operator==(const TNodeRef &a, const TNodeRef &b)
    {
        return a.Root == b.Root && a.IMEI == b.IMEI && a.Path == b.Path;
    }
};

Q_DECLARE_METATYPE(TNodeRef)

class IPhoneList;
class TNodeTree;
class TTreeNode;

// A reference to `node` that survives a trip through the event queue; null
// for a node of no known phone.
TNodeRef MakeNodeRef(const TNodeTree &tree, const IPhoneList *phones, const TTreeNode *node);
// The node the reference names now, nullptr when it names nothing any more.
TTreeNode *ResolveNodeRef(const TNodeTree &tree, const IPhoneList *phones, const TNodeRef &ref);

class TWindowMessage : public QEvent
{
public:
    explicit TWindowMessage(int msg, qintptr wParam = 0, QVariant lParam = {});

    // The one event type every window message travels as.
    static QEvent::Type EventType();

    const int Msg;
    const qintptr WParam;
    const QVariant LParam;
};

// The message `event` carries, or nullptr when it is no window message.
const TWindowMessage *AsWindowMessage(const QEvent *event);

// A window's handling of one message: `handle` answers whether it handled
// it. A failure must not escape into the event dispatch, nor fall through
// to a base class that would act on a half-handled message: it is traced by
// `traceFailure`, called inside the catch so that it can read the exception,
// and the message counts as handled.
template <typename Handle, typename TraceFailure>
bool HandleWindowMessage(Handle &&handle, TraceFailure &&traceFailure)
{
    try {
        return std::forward<Handle>(handle)();
    } catch (...) {
        std::forward<TraceFailure>(traceFailure)();
        return true;
    }
}

// Queues the message for `target`; false without a target.
bool PostWindowMessage(QObject *target, int msg, qintptr wParam = 0, const QVariant &lParam = {});
// Delivers the message at once; true when the target handled it (its
// event() answered true).
bool SendWindowMessage(QObject *target, int msg, qintptr wParam = 0, const QVariant &lParam = {});
