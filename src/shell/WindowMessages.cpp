// The window messages as Qt events, and node references by phone.

#include "shell/WindowMessages.h"

#include "link/phone/Phone.h"

#include <QCoreApplication>

TWindowMessage::TWindowMessage(int msg, qintptr wParam, QVariant lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(std::move(lParam))
{
}

QEvent::Type TWindowMessage::EventType()
{
    // Registered once, on the first call; every later call returns the same number, which
    // AsWindowMessage relies on to recognise the event.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

const TWindowMessage *AsWindowMessage(const QEvent *event)
{
    // The type number is what makes the cast below valid, so it has to be compared first.
    if (!event || event->type() != TWindowMessage::EventType())
        return nullptr;
    return static_cast<const TWindowMessage *>(event);
}

bool PostWindowMessage(QObject *target, int msg, qintptr wParam, const QVariant &lParam)
{
    if (!target)
        return false;
    // The event queue takes ownership and deletes the event after delivery, so it must be on the
    // heap.
    QCoreApplication::postEvent(target, new TWindowMessage(msg, wParam, lParam));
    return true;
}

bool SendWindowMessage(QObject *target, int msg, qintptr wParam, const QVariant &lParam)
{
    if (!target)
        return false;
    // Unlike a posted event, a sent one stays the caller's; delivery ends before sendEvent
    // returns, so the stack is enough.
    TWindowMessage message(msg, wParam, lParam);
    return QCoreApplication::sendEvent(target, &message);
}

TNodeRef MakeNodeRef(const TNodeTree &tree, const IPhoneList *phones, const TTreeNode *node)
{
    TNodeRef ref;
    // Tested before the phone lookup because the root node belongs to no single phone.
    if (node && node == tree.RootNode()) {
        ref.Root = true;
        return ref;
    }
    IPhone *phone = FindPhoneOfNode(tree, phones, node);
    if (!phone)
        return ref;
    ref.IMEI = phone->GetIMEI();
    // A node at rows {2, 0, 3} is kept as {0, 3}; ResolveNodeRef finds the phone node by IMEI, so
    // the reference still holds when the phone's own row changes.
    const QList<int> full = tree.NodePath(node);
    // The first row is the phone node's own, under the root node.
    ref.Path = full.mid(1);
    return ref;
}

TTreeNode *ResolveNodeRef(const TNodeTree &tree, const IPhoneList *phones, const TNodeRef &ref)
{
    if (ref.Root)
        return tree.RootNode();
    if (!phones || ref.IMEI.isEmpty())
        return nullptr;
    IPhone *phone = phones->FindByIMEI(ref.IMEI);
    if (!phone)
        return nullptr;
    TTreeNode *phoneNode = phone->Nodes().PhoneNode;
    // The phone's node must still be in this tree, directly under the root, because the stored
    // rows count from there.
    if (!tree.Contains(phoneNode) || tree.GetNodeLevel(phoneNode) != 1)
        return nullptr;
    return tree.NodeAtPath(ref.Path, phoneNode);
}
