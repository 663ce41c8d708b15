#pragma once
// The main window's view of the list of known phones and of each phone in
// it: small adapters from the shell's interfaces (MainIntf.h) to
// TSymbianPhoneList and TSymbianPhone, which know nothing of the shell.

#include "MainIntf.h"

#include <QHash>

#include <memory>

class TSymbianPhone;
class TSymbianPhoneList;

class TSymbianPhoneLink : public IMainPhone
{
public:
    explicit TSymbianPhoneLink(TSymbianPhone &phone) : phone_(phone) {}

    TSymbianPhone &Phone() const { return phone_; }

    QString GetIMEI() const override;
    // The user's name for the phone, else its IMEI.
    QString GetAlias() const override;
    // The display name, else the product code.
    QString GetPhoneModel() const override;
    QString GetModel() const override;
    QString GetSW() const override;
    QString GetSWDate() const override;
    QString GetNetworkText() const override;
    bool IsConnected() const override;
    bool IsLocked() const override;
    bool HasPassword() const override;
    bool IsWinCE() const override;
    bool HasContacts() const override;
    bool ContactsModified() const override;
    bool HasMessages() const override;
    bool HasCalendar() const override;
    bool InTransaction() const override;
    bool IsBusy() const override;
    void UpdateNodeCaption() override;
    void UpdatePhoneTree() override;
    void Disconnect() override;

private:
    TSymbianPhone &phone_;
};

class TKnownPhonesLink : public IKnownPhones
{
public:
    explicit TKnownPhonesLink(TSymbianPhoneList &list) : list_(list) {}

    TSymbianPhoneList &List() const { return list_; }

    int Count() const override;
    IMainPhone *GetPhone(int index) const override;
    void LoadPhones(bool onlyBasic, const TLoadProgress &progress) override;
    bool SaveAll() override;
    bool IsAnyModified() const override;
    bool ExternalDir() const override;

private:
    TSymbianPhoneList &list_;
    // One adapter per phone, made when the main window first asks for it;
    // adapters of phones that left the list are dropped on the next ask.
    mutable QHash<const TSymbianPhone *, std::shared_ptr<TSymbianPhoneLink>> links_;
};
