// The main window's adapters over the known phones.

#include "KnownPhones.h"

#include "ModelTables.h"
#include "n7650Phone.h"

#include <QSet>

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
    return transport && transport->InTransaction;
}

bool TSymbianPhoneLink::IsBusy() const
{
    const TBasicReader *transport = phone_.Transport();
    return transport && transport->Busy;
}

void TSymbianPhoneLink::UpdateNodeCaption()
{
    phone_.UpdatePhoneTree(&phone_);
}

void TSymbianPhoneLink::UpdatePhoneTree()
{
    phone_.UpdatePhoneTree(nullptr);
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
    if (links_.size() > list_.Count()) {
        QSet<const TSymbianPhone *> present;
        for (int i = 0; i < list_.Count(); ++i)
            present.insert(list_.GetPhone(i));
        for (auto it = links_.begin(); it != links_.end();)
            it = present.contains(it.key()) ? std::next(it) : links_.erase(it);
    }
    std::shared_ptr<TSymbianPhoneLink> &link = links_[phone];
    if (!link || &link->Phone() != phone)
        link = std::make_shared<TSymbianPhoneLink>(*phone);
    return link.get();
}

void TKnownPhonesLink::LoadPhones(bool onlyBasic, const TLoadProgress &progress)
{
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
