// The phone interface's shared parts: service look-up, the phone node, and
// the list's searches.

#include "link/phone/Phone.h"

#include "link/transport/BasicReader.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <exception>

IPhone::~IPhone() = default;
IPhoneList::~IPhoneList() = default;

// The default for a phone that takes no link. Ownership passes to the unique_ptr before anything
// else, so the transport is freed even if Close throws. The handler is cleared before Close, so
// closing cannot call back into whoever set it.
void IPhone::Attach(TBasicReader *transport)
{
    // A phone that cannot take a link must not leave it open.
    if (!transport)
        return;
    std::unique_ptr<TBasicReader> owned(transport);
    owned->OnDisconnect = nullptr;
    owned->Close();
}

bool IPhone::SaveToArchive(const QString &archivePath, QString *error)
{
    (void)archivePath;
    if (error)
        *error = QCoreApplication::translate("TSymbianPhone", "This phone keeps no data folder to archive");
    return false;
}

// Failures come back as text, never as an exception from the service's save. On a completed save
// `error` is left untouched, so callers go by the result and not by the text.
bool IPhone::SaveServiceCache(TPhoneService &service, QString *error)
{
    const QString folder = GetDataDir();
    if (folder.isEmpty()) {
        const QString refusal = DataDirRefusal();
        if (error)
            *error = refusal;
        // No folder and no refusal means there is nothing to write, which counts as success;
        // `error` is then set to the empty text.
        return refusal.isEmpty();
    }
    QString why;
    bool written = false;
    try {
        written = service.SaveToDisk(folder, true, &why);
    } catch (const Zandrel::Exception &e) {
        why = e.Message();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Reported below with the general text.
    }
    if (written)
        return true;
    // `why` is still empty when the service returned false without a reason or threw something
    // that is no std::exception.
    if (error)
        *error
            = why.isEmpty() ? QCoreApplication::translate("TSymbianPhone", "A cache file could not be written") : why;
    return false;
}

bool IPhone::LoadFromArchive(const QString &archivePath, bool onlyBasic,
                             const std::function<bool(const QString &imei)> &confirmReplace, QString *error)
{
    (void)archivePath;
    (void)onlyBasic;
    (void)confirmReplace;
    if (error)
        *error = QCoreApplication::translate("TSymbianPhone", "This phone cannot be loaded from an archive");
    return false;
}

// The lowest index wins when two services share a role; empty slots are skipped.
TPhoneService *IPhone::Service(TPhoneServiceRole role) const
{
    for (int i = 0; i < ServiceCount(); ++i) {
        TPhoneService *service = ServiceAt(i);
        if (service && service->Role() == role)
            return service;
    }
    return nullptr;
}

bool IPhone::ServiceModified(TPhoneServiceRole role) const
{
    const TPhoneService *service = Service(role);
    return service && service->IsModified();
}

void BuildPhoneNode(TNodeTree &tree, IPhone &phone, TPhoneNodes &nodes, const TNodeObject &data)
{
    tree.BeginUpdate();
    // Only the remembered pointers are cleared; nodes of an earlier subtree stay in the tree.
    nodes = TPhoneNodes();
    nodes.PhoneNode = tree.AddChild(nullptr);
    if (TNodeData *record = tree.GetNodeData(nodes.PhoneNode))
        record->Data = data;
    // The caption is written through phone.Nodes(), so `nodes` must be that same record and its
    // PhoneNode already set, or the new node stays without a caption.
    WritePhoneNodeCaption(tree, phone);
    tree.EndUpdate();
}

void WritePhoneNodeCaption(TNodeTree &tree, IPhone &phone)
{
    if (TNodeData *data = tree.GetNodeData(phone.Nodes().PhoneNode)) {
        // The mobile-device phone's caption has always had no blank before
        // the bracket; users know their phones by these captions.
        const QString model = phone.GetPhoneModel();
        // Alias "Anna" and model "X1" give "Anna [X1]" here and "Anna[X1]" for the mobile-device
        // kind. An empty model leaves "Anna []" here, as only the other kind drops the brackets.
        if (!phone.IsWinCE())
            data->Caption = phone.GetAlias() + QStringLiteral(" [") + model + QLatin1Char(']');
        else if (model.isEmpty())
            data->Caption = phone.GetAlias(); // a device not reached yet and never saved
        else
            data->Caption = phone.GetAlias() + QLatin1Char('[') + model + QLatin1Char(']');
        data->Kind = phone.IsConnected() ? nkPhoneConnected : nkPhoneDisconnected;
    }
}

std::unique_ptr<IPhone> IPhoneList::CreatePhone(const QString &, bool)
{
    return nullptr;
}

// The unnamed parameter still owns the phone, which is therefore freed on return.
int IPhoneList::Add(std::unique_ptr<IPhone>)
{
    return -1;
}

std::unique_ptr<IPhone> IPhoneList::Delete(int)
{
    return nullptr;
}

bool IPhoneList::IsAnyModified() const
{
    for (int i = 0; i < Count(); ++i) {
        if (const IPhone *phone = GetPhone(i); phone && phone->IsModified())
            return true;
    }
    return false;
}

// An empty IMEI is compared like any other here and finds the first phone that has none;
// FindByIMEI rules that out beforehand.
int IPhoneList::IndexOfIMEI(const QString &imei) const
{
    for (int i = 0; i < Count(); ++i) {
        if (IPhone *phone = GetPhone(i); phone && phone->GetIMEI() == imei)
            return i;
    }
    return -1;
}

IPhone *IPhoneList::FindByNode(const TTreeNode *node) const
{
    // A phone outside the tree has a null PhoneNode, which a null `node` would otherwise match.
    if (!node)
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        if (IPhone *phone = GetPhone(i); phone && phone->Nodes().PhoneNode == node)
            return phone;
    }
    return nullptr;
}

IPhone *IPhoneList::FindByIMEI(const QString &imei) const
{
    if (imei.isEmpty())
        return nullptr;
    const int index = IndexOfIMEI(imei);
    return index >= 0 ? GetPhone(index) : nullptr;
}

IPhone *FindPhoneOfNode(const TNodeTree &tree, const IPhoneList *phones, const TTreeNode *node)
{
    if (!phones)
        return nullptr;
    // A section node at level 2 leads to its parent, a phone node to itself, and the root node to
    // nullptr. The cast only satisfies the signature: the result is just compared.
    const TTreeNode *phoneNode = tree.GetAncestorAtLevel(const_cast<TTreeNode *>(node), 1);
    return phoneNode ? phones->FindByNode(phoneNode) : nullptr;
}
