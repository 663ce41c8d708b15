// The main window's adapters over the known phones.

#include "shell/KnownPhones.h"

#include "link/core/ModelTables.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "link/transport/IrReader.h"

#include <QFileInfo>
#include <QSet>

// Adapts the phone list and its phones to the shell's interfaces. Most methods of the phone
// adapter pass straight to the phone it refers to; the rest supply fallbacks, remember the kind of
// link, and route the phone's disconnect event. The list adapter keeps one phone adapter per
// phone, so that repeated asks return the same object. A new phone is owned by its adapter until
// Add gives it to the list, and Delete turns that round.
TSymbianPhoneLink::TSymbianPhoneLink(TSymbianPhone &phone) : phone_(phone)
{
}

// `phone` must not be null. phone_ is declared before owned_, so the reference is bound before the
// pointer is moved from; swapping the two members would dereference an empty pointer.
TSymbianPhoneLink::TSymbianPhoneLink(std::unique_ptr<TSymbianPhone> phone) : phone_(*phone), owned_(std::move(phone))
{
}

// Members go in reverse order, so life_ ends before an owned phone does: a disconnect event raised
// while that phone is destroyed no longer reaches this link.
TSymbianPhoneLink::~TSymbianPhoneLink() = default;

void TSymbianPhoneLink::HookDisconnect()
{
    const std::weak_ptr<const int> life = life_;
    // A listed phone can outlive its adapter, so the handler tests the life_ token before it
    // touches `this`. The shell's handler receives the link as sender, not the phone.
    phone_.OnDisconnected = [this, life](TSymbianPhone *) {
        if (!life.expired() && OnDisconnected)
            OnDisconnected(this);
    };
}

// A null reader changes nothing. The link's kind and path are read while the reader is still held
// here, and the event is hooked before the phone takes it, so that a link lost during the attach
// is reported.
void TSymbianPhoneLink::Attach(std::unique_ptr<TBasicReader> reader)
{
    if (!reader)
        return;
    if (dynamic_cast<TIrReader *>(reader.get())) {
        linkKind_ = TLinkKind::IrDA;
        linkDevicePath_.clear();
    } else if (auto *serial = dynamic_cast<TComReader *>(reader.get())) {
        linkKind_ = TLinkKind::Serial;
        linkDevicePath_ = serial->DevicePath;
    } else {
        // A reader of another kind also clears the path, or that of an earlier serial link would
        // remain.
        linkKind_ = TLinkKind::None;
        linkDevicePath_.clear();
    }
    HookDisconnect();
    phone_.Attach(reader.release());
}

bool TSymbianPhoneLink::Connect()
{
    // The phone has a single handler slot, and an adapter made since the last Attach has not
    // filled it yet.
    HookDisconnect();
    return phone_.Connect();
}

void TSymbianPhoneLink::SetAlias(const QString &alias)
{
    phone_.SetAlias(alias);
}

QString TSymbianPhoneLink::GetDataDir() const
{
    return phone_.GetDataDir();
}

bool TSymbianPhoneLink::SaveToDisk()
{
    return phone_.SaveToDisk(true);
}

int TSymbianPhoneLink::PortNumber() const
{
    return phone_.System().PortNumber;
}

QString TSymbianPhoneLink::GetIMEI() const
{
    return phone_.GetIMEI();
}

QString TSymbianPhoneLink::GetAlias() const
{
    const QString alias = phone_.GetAlias();
    return alias.isEmpty() ? phone_.GetIMEI() : alias;
}

QString TSymbianPhoneLink::GetPhoneModel() const
{
    const QString name = phone_.GetPhoneModel();
    // The status bar shows this name and then GetModel in brackets, so a phone without a display
    // name shows its product code twice.
    return name.isEmpty() ? phone_.GetModel() : name;
}

QString TSymbianPhoneLink::GetModel() const
{
    return phone_.GetModel();
}

QString TSymbianPhoneLink::GetSW() const
{
    return phone_.GetSW();
}

QString TSymbianPhoneLink::GetSWDate() const
{
    return phone_.GetSWDate();
}

QString TSymbianPhoneLink::GetNetworkText() const
{
    return phone_.System().NetworkName;
}

bool TSymbianPhoneLink::IsConnected() const
{
    return phone_.IsConnected();
}

bool TSymbianPhoneLink::IsLocked() const
{
    return phone_.IsLocked();
}

bool TSymbianPhoneLink::HasPassword() const
{
    return !phone_.GetPassword().isEmpty();
}

bool TSymbianPhoneLink::IsWinCE() const
{
    return dynamic_cast<const TWinCEPhone *>(&phone_) != nullptr;
}

bool TSymbianPhoneLink::HasContacts() const
{
    return phone_.Service(TPhoneServiceRole::Contacts) != nullptr;
}

bool TSymbianPhoneLink::ContactsModified() const
{
    const TPhoneService *contacts = phone_.Service(TPhoneServiceRole::Contacts);
    // A phone without a contacts service counts as unmodified.
    return contacts && contacts->IsModified();
}

bool TSymbianPhoneLink::HasMessages() const
{
    return phone_.Service(TPhoneServiceRole::Messages) != nullptr;
}

bool TSymbianPhoneLink::HasCalendar() const
{
    return phone_.Service(TPhoneServiceRole::Calendar) != nullptr;
}

bool TSymbianPhoneLink::InTransaction() const
{
    const TBasicReader *transport = phone_.Transport();
    // Without a transport no transaction can be open; the main window's close check relies on this
    // for phones that are not connected.
    return transport && transport->InTransaction;
}

bool TSymbianPhoneLink::IsBusy() const
{
    const TBasicReader *transport = phone_.Transport();
    return transport && transport->Busy;
}

void TSymbianPhoneLink::UpdateNodeCaption()
{
    // The caption is written first, so that the tree update that follows finds the new text.
    WriteNodeCaption();
    phone_.UpdatePhoneTree(&phone_);
}

void TSymbianPhoneLink::UpdatePhoneTree()
{
    WriteNodeCaption();
    phone_.UpdatePhoneTree(nullptr);
}

int TSymbianPhoneLink::GetModelNumber() const
{
    return phone_.GetModelNumber();
}

void TSymbianPhoneLink::SetLocked(bool locked)
{
    phone_.SetLocked(locked);
}

QString TSymbianPhoneLink::GetPassword() const
{
    return phone_.GetPassword();
}

bool TSymbianPhoneLink::IsModified() const
{
    return phone_.IsModified();
}

void TSymbianPhoneLink::BuildPhoneTree()
{
    TBasicTreePhone::BuildPhoneTree();
    // The base class has made the phone's node by now; the phone needs it before its own build
    // adds the services' nodes below.
    phone_.PhoneNode = nodes_.PhoneNode;
    phone_.BuildPhoneTree();
}

bool TSymbianPhoneLink::HasDataDir() const
{
    const QString folder = phone_.GetDataDir();
    // A path that is set but has no folder on the disk counts as no data folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool TSymbianPhoneLink::AllDataLoaded() const
{
    return phone_.IsDataLoaded();
}

void TSymbianPhoneLink::LoadData()
{
    phone_.LoadData(false);
}

TFileTreeItem *TSymbianPhoneLink::GetFileTreeRoot() const
{
    return phone_.GetFileTreeRoot();
}

void TSymbianPhoneLink::Disconnect()
{
    phone_.Disconnect();
}

int TKnownPhonesLink::Count() const
{
    return list_.Count();
}

IMainPhone *TKnownPhonesLink::GetPhone(int index) const
{
    TSymbianPhone *phone = list_.GetPhone(index);
    if (!phone)
        return nullptr;
    // Adapters can outnumber phones when the list lost one by itself: with three adapters and two
    // phones, the one whose key is no longer listed goes. Keys are compared as addresses only,
    // since their phones may be gone.
    if (links_.size() > list_.Count()) {
        QSet<const TSymbianPhone *> present;
        for (int i = 0; i < list_.Count(); ++i)
            present.insert(list_.GetPhone(i));
        for (auto it = links_.begin(); it != links_.end();)
            it = present.contains(it.key()) ? std::next(it) : links_.erase(it);
    }
    // The lookup inserts an empty entry for a phone asked for the first time, and the reference
    // lets the new adapter be stored in place. The returned pointer is the cache's: it holds only
    // while the entry does.
    std::shared_ptr<TSymbianPhoneLink> &link = links_[phone];
    if (!link || &link->Phone() != phone)
        link = std::make_shared<TSymbianPhoneLink>(*phone);
    return link.get();
}

void TKnownPhonesLink::LoadPhones(bool onlyBasic, const TLoadProgress &progress)
{
    // Adapters hold references to the phones, so they are dropped before the load can replace
    // those. Pointers got earlier from GetPhone must not be used after this.
    links_.clear();
    list_.LoadPhones(onlyBasic, progress);
}

bool TKnownPhonesLink::SaveAll()
{
    return list_.SaveAll();
}

bool TKnownPhonesLink::IsAnyModified() const
{
    return list_.IsAnyModified();
}

bool TKnownPhonesLink::ExternalDir() const
{
    return list_.ExternalDir();
}

int TKnownPhonesLink::IndexOfIMEI(const QString &imei) const
{
    return list_.IndexOfIMEI(imei);
}

std::unique_ptr<IMainPhone> TKnownPhonesLink::CreatePhone(const QString &imei, bool winCE)
{
    std::unique_ptr<TSymbianPhone> phone;
    if (winCE) {
        // The maker of Windows CE phones is a hook of the list; while it is unset the caller gets
        // null.
        if (!list_.CreateWinCEPhone)
            return nullptr;
        phone = list_.CreateWinCEPhone(list_.Tag());
    } else {
        phone = std::make_unique<TSymbianPhone>(list_.Tag());
    }
    if (!phone)
        return nullptr;
    phone->SetIMEI(imei);
    return std::make_unique<TSymbianPhoneLink>(std::move(phone));
}

// Accepts only an adapter that owns its phone. Any other is refused without a word and destroyed
// with the parameter on return.
void TKnownPhonesLink::Add(std::unique_ptr<IMainPhone> phone)
{
    auto *link = dynamic_cast<TSymbianPhoneLink *>(phone.get());
    if (!link)
        return;
    std::unique_ptr<TSymbianPhone> owned = link->TakeOwned();
    if (!owned)
        return;
    // The address is taken before the move empties `owned`; it is the cache key under which
    // GetPhone will find this same adapter.
    TSymbianPhone *key = owned.get();
    list_.Add(std::move(owned));
    // The main window keeps using the adapter it made the phone through.
    phone.release();
    links_[key] = std::shared_ptr<TSymbianPhoneLink>(link);
}

std::shared_ptr<IMainPhone> TKnownPhonesLink::Delete(int index)
{
    TSymbianPhone *phone = list_.GetPhone(index);
    if (!phone)
        return nullptr;
    // The adapter leaves the cache before the phone leaves the list, so that no entry is left
    // under a phone that is no longer listed.
    std::shared_ptr<TSymbianPhoneLink> link = links_.take(phone);
    std::unique_ptr<TSymbianPhone> owned = list_.Delete(index);
    if (!owned)
        return nullptr;
    // A phone that was never asked for has no adapter yet.
    if (!link)
        link = std::make_shared<TSymbianPhoneLink>(*owned);
    // From here the phone lives as long as the returned adapter, so callers that still hold the
    // adapter can go on using it.
    link->SetOwned(std::move(owned));
    return link;
}
