#pragma once
// The main window's view of the list of known phones and of each phone in
// it: small adapters from the shell's interfaces (MainIntf.h) to
// TSymbianPhoneList and TSymbianPhone, which know nothing of the shell.

#include "shell/MainIntf.h"
#include "shell/TreePhone.h"

#include <QHash>

#include <memory>

class TSymbianPhone;
class TSymbianPhoneList;

// In the phone tree the phone is its phone node; its services add their
// nodes below it as they arrive.
class TSymbianPhoneLink : public TBasicTreePhone
{
public:
    explicit TSymbianPhoneLink(TSymbianPhone &phone);
    // A phone not in the list (new, or taken out of it): the link owns it.
    explicit TSymbianPhoneLink(std::unique_ptr<TSymbianPhone> phone);
    ~TSymbianPhoneLink() override;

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

    // ---- the phone tree ----
    int GetModelNumber() const override;
    void SetLocked(bool locked) override;
    QString GetPassword() const override;
    bool IsModified() const override;
    TNodeObject PhoneObject() const override { return TNodeObject::Of(&phone_); }
    void BuildPhoneTree() override;
    bool HasDataDir() const override;
    bool AllDataLoaded() const override;
    void LoadData() override;
    TFileTreeItem *GetFileTreeRoot() const override;

    void Attach(std::unique_ptr<TBasicReader> reader) override;
    bool Connect() override;
    void SetAlias(const QString &alias) override;
    QString GetDataDir() const override;
    bool SaveToDisk() override;
    int PortNumber() const override;
    TLinkKind LinkKind() const override { return linkKind_; }
    QString LinkDevicePath() const override { return linkDevicePath_; }

    // The phone while the link owns it, handed to the list.
    std::unique_ptr<TSymbianPhone> TakeOwned() { return std::move(owned_); }
    void SetOwned(std::unique_ptr<TSymbianPhone> phone) { owned_ = std::move(phone); }

private:
    // The phone's disconnect event reaches OnDisconnected while this link
    // lives.
    void HookDisconnect();

    TSymbianPhone &phone_;
    std::unique_ptr<TSymbianPhone> owned_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    TLinkKind linkKind_ = TLinkKind::None;
    QString linkDevicePath_;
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

    int IndexOfIMEI(const QString &imei) const override;
    std::unique_ptr<IMainPhone> CreatePhone(const QString &imei, bool winCE) override;
    void Add(std::unique_ptr<IMainPhone> phone) override;
    std::shared_ptr<IMainPhone> Delete(int index) override;

private:
    TSymbianPhoneList &list_;
    // One adapter per phone, made when the main window first asks for it;
    // adapters of phones that left the list are dropped on the next ask.
    mutable QHash<const TSymbianPhone *, std::shared_ptr<TSymbianPhoneLink>> links_;
};
