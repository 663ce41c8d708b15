#pragma once
// TWinCEPhone: the phone object of a mobile device, one known phone beside
// the agent's phones. It serves the contacts alone (the registered services
// of the agent's phones are not made for it), reaches the device over the
// property databases or the device library as the operating system allows,
// keeps its cache folder under "WindowsMobile", and learns from the device
// facts' poll when the device has gone.
//
// Everything here runs on the UI thread, the poll included.

#include "link/phone/n7650Phone.h"
#include "winmobile/WinCEPhonebookLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class TRAPIConnection;
class TWinCEAgent;
class TWinCEBasicInfo;
class TWinCEContacts;

class TWinCEPhone : public TSymbianPhone
{
public:
    // The model text of a device reached over its databases.
    static constexpr char DirectModelText[] = "WM_SMARTPHONE";
    static constexpr char UnknownText[] = "UNKNOWN";
    static constexpr char DefaultModel[] = "WINDOWS_MOBILE_SMARTPHONE";

    explicit TWinCEPhone(qint32 tag = 0);
    ~TWinCEPhone() override;

    // The cached identity; while it is empty, the device's own (by the
    // access mode), kept only when it can name the phone's folder. Never
    // makes one: only the finder gives a device its identity.
    QString GetIMEI() override;
    // By the access mode: "WM_SMARTPHONE" or the device library's model;
    // while the mode is not known, the model "BasicInfo.dat" keeps (empty
    // for a phone never saved). Not cached.
    QString GetPhoneModel() override;
    // No model-number feature of the agent's phones applies.
    qint32 GetModelNumber() const override { return -1; }
    QString GetSW() override;
    QString GetSWDate() override;
    QString GetModel() override;
    // A fresh own connection, and the device facts' poll.
    bool Connect() override;
    void Disconnect() override;
    void BuildPhoneTree() override;
    // Rebuilds the deleted-items node after a change of the contacts or the
    // phone; otherwise renews the captions only.
    void UpdatePhoneTree(const TTreeChange &changed) override;
    using IPhone::UpdatePhoneTree;
    void UpdateNodeCaption() override;
    void LoadFromDisk(const QString &folder, bool onlyBasic) override;
    // "BasicInfo.dat", the contacts when unsaved (or with `force`) and the
    // field labels; false with LastSaveError when any could not be written,
    // each written whole or not at all.
    bool SaveToDisk(bool force) override;
    QString GetAlias() const override { return info_.Alias; }
    bool IsWinCE() const override { return true; }
    // A device brings no agent link: one handed over is closed.
    void Attach(TBasicReader *transport) override;

    // Finds the access mode once, over the shared connection, while
    // connected; hands it to the contacts service in any case.
    TWinCEAccessMode DetectAccessMode();
    TWinCEAccessMode AccessMode() const { return accessMode_; }
    // The device facts' lost-device callback. Inside a device operation of
    // the contacts service it is held back and runs once that operation has
    // returned.
    void OnBasicInfoLost();

    TRAPIConnection &Connection() { return *connection_; }
    TWinCEBasicInfo &BasicInfo() { return *basicInfo_; }
    TWinCEAgent &Agent() { return *agent_; }
    TWinCEContacts &ContactsReader() { return *contactsReader_; }
    // The connection of the identity read: the shared one until the first
    // Connect, then the phone's own, none after a Disconnect.
    TRAPIConnection *OwnConnection() const { return ownConnection_; }

protected:
    TPhoneFolderKind FolderKind() const override { return TPhoneFolderKind::WindowsMobile; }
    QString ModelDisplayName() const override;

private:
    QString PhonebookCaption() const;
    QString DeletedCaption() const;
    TTreeNode *AddDeletedNode();
    void WriteCaption();
    void EndLostDevice();

    TWinCEAccessMode accessMode_ = TWinCEAccessMode::Undetermined;
    std::unique_ptr<TRAPIConnection> connection_;
    std::unique_ptr<TRAPIConnection> ownConnectionObject_;
    TRAPIConnection *ownConnection_ = nullptr;
    std::unique_ptr<TWinCEContacts> contactsReader_;
    std::unique_ptr<TWinCEBasicInfo> basicInfo_;
    std::unique_ptr<TWinCEAgent> agent_;
    // The device was lost inside a device operation; the loss is dealt with
    // when it returns.
    bool lostWhileBusy_ = false;
    // The context of queued calls: they die with the phone.
    QObject lifetime_;
};

// Each character of `text` combined by exclusive-or with the character of
// `key` at the same position, the key repeated; empty for an empty key.
QByteArray XorString(const QByteArray &text, const QByteArray &key);

// Marks the device in use by one operation of the contacts service: the
// poll goes by the last facts meanwhile, and a device lost meanwhile is
// dealt with after the operation. Restores the flag on every way out.
class TWinCEDeviceBusy
{
public:
    explicit TWinCEDeviceBusy(TWinCEBasicInfo &info);
    ~TWinCEDeviceBusy();
    TWinCEDeviceBusy(const TWinCEDeviceBusy &) = delete;
    TWinCEDeviceBusy &operator=(const TWinCEDeviceBusy &) = delete;

private:
    TWinCEBasicInfo &info_;
    bool was_;
};
