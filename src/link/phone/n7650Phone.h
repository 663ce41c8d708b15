#pragma once
// TSymbianPhone: one known phone, connected or only stored, as the rest of
// the program sees it (IPhone). It owns the phone's system service and the
// data services (TPhoneService), attaches a newly found link to all of them
// in a fixed order, takes it away again when the link breaks, keeps the
// phone's cache folder ("BasicInfo.dat" and each service's cache files) and
// its own node in the phone tree.
//
// TSymbianPhoneList: the one list of the phones the program knows
// (IPhoneList), loaded from the phones folder at start, saved and ended at
// exit, with the phone-data folders of the folder menu (IPhoneFolders); and
// the clean-up of the temporary folders at the end of the run.
//
// Everything here runs on the UI thread.

#include "link/phone/n7650sys.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneFolders.h"
#include "link/phone/PhoneService.h"
#include "link/phone/SymbianSystemView.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TBasicReader;
class TSymbianPhone;
struct TMessageCounts;

class TSymbianPhone : public IPhone, public T7650SystemOwner
{
public:
    // The steps of loading a phone's data from its cache folder.
    static constexpr int LoadSteps = 8;

    // Owns every data service a factory is registered for from the start
    // (PhoneServiceFactories.h).
    explicit TSymbianPhone(qint32 tag = 0);
    ~TSymbianPhone() override;
    TSymbianPhone(const TSymbianPhone &) = delete;
    TSymbianPhone &operator=(const TSymbianPhone &) = delete;

    // ---- the phone's own operations, in their order ----
    // The IMEI; read from the agent (GetIMEI) and kept while it is empty and the
    // phone is connected.
    QString GetIMEI() override;
    // The contacts service, or none while the phone has none.
    virtual TPhoneService *GetPhonebook() const;
    // The display name of the product code, else the product code.
    QString GetPhoneModel() override;
    qint32 GetModelNumber() const override;
    QString GetSW() override;
    QString GetSWDate() override;
    // The product code.
    QString GetModel() override;
    // A service has changes the phone has not got yet.
    bool IsModified() const override;
    // Nothing changed since the last load or save; once false it stays so
    // until the next load or save.
    virtual bool IsSaved();
    // The cache folder (no trailing "/"); empty for an IMEI that cannot name
    // one.
    QString GetDataDir() const override;
    QString DataDirRefusal() const override;
    // Reopens a serial link that closed and shakes hands again; true when the
    // phone is connected afterwards.
    bool Connect() override;
    // Ends the agent session (EndSession); the link's close then disconnects.
    void Disconnect() override;
    // The phone node and below it a node for each of the phone's sections,
    // in the tree SetTree gave (n7650PhoneTree.cpp); nothing without a tree.
    void BuildPhoneTree() override;
    // Renews every caption of the subtree and rebuilds the caller groups
    // (after a change of the contacts or the phone) and the messaging nodes
    // (after a change of the messages, the phone, or nothing in particular).
    // A failure ends the refresh; the tree's update is ended in any case.
    void UpdatePhoneTree(const TTreeChange &changed) override;
    using IPhone::UpdatePhoneTree;
    // Reads the cache folder: the basic information, and with !onlyBasic
    // every service's cache. Nothing happens for a folder that does not exist.
    virtual void LoadFromDisk(const QString &folder, bool onlyBasic);
    // Writes "BasicInfo.dat" and, when the data were loaded, every service's
    // cache (with `force` even unchanged ones). True only when everything was
    // written; a failed write keeps the phone unsaved and LastSaveError says
    // why. False with no error when only the basic information is in memory.
    bool SaveToDisk(bool force) override;
    QString GetPassword() const override;
    // The user's name for the phone, else its IMEI.
    QString GetAlias() const override;
    void SetPassword(const QString &password) override;
    void SetAlias(const QString &alias) override;

    // ---- session ----
    // Takes over the link handed by the finder (owned from now on), notes
    // its kind, and attaches it to every service in order. Nothing happens
    // for none.
    void Attach(TBasicReader *transport) override;
    void ReadIdentification();
    // The system service's disconnect event; safe when one close is reported
    // twice.
    void TransportClosed();
    bool IsConnected() const override { return connected_; }
    TBasicReader *Transport() const { return transport_; }
    T7650System &System() { return system_; }
    const T7650System &System() const { return system_; }
    QString GetNetworkText() const override { return system_.NetworkName; }
    bool IsWinCE() const override { return false; }
    bool InTransaction() const override;
    bool IsBusy() const override;
    void AbandonLink() override;
    int PortNumber() const override { return system_.PortNumber; }
    TLinkKind LinkKind() const override { return linkKind_; }
    QString LinkDevicePath() const override { return linkDevicePath_; }

    // Loads the cache folder when it exists.
    void LoadData(bool onlyBasic) override;
    bool HasDataDir() const override;
    // Sets the IMEI (the folder name when loading, the archive's IMEI).
    void SetIMEI(const QString &imei) { info_.IMEI = imei; }
    qint32 Tag() const { return tag_; }
    void SetTag(qint32 tag) { tag_ = tag; }
    bool IsLocked() const override { return locked_; }
    void SetLocked(bool locked) override { locked_ = locked; }
    bool IsDataLoaded() const override { return dataLoaded_; }
    // The phone's data were read from the phone: the caches are worth saving.
    void SetDataLoaded() override { dataLoaded_ = true; }
    bool SaveToArchive(const QString &archivePath, QString *error) override;
    bool LoadFromArchive(const QString &archivePath, bool onlyBasic,
                         const std::function<bool(const QString &imei)> &confirmReplace, QString *error) override;
    bool IsArchived() const { return archived_; }
    void SetArchived(bool archived) { archived_ = archived; }
    const QString &DataFolder() const { return dataFolder_; }
    QString LastSaveError() const override { return lastSaveError_; }
    QList<TSetAsideFile> TakeSetAsideFiles() override { return std::exchange(setAside_, {}); }
    const TPhoneBasicInfo &BasicInfo() const { return info_; }
    quint32 MachineUID() const { return machineUID_; }
    const QStringList &SMSCentreNumbers() const { return smsCentreNumbers_; }
    const QStringList &SMSCentreNames() const { return smsCentreNames_; }
    qint32 DefaultSMSCentre() const { return defaultSMSCentre_; }
    // The file manager's default folder, as the phone named it at attach.
    const QString &DefaultFolder() const { return defaultFolder_; }
    // Cuts the name to 11 characters and gives it to the memory card (SetVolumeName);
    // true when the phone took it.
    bool SetMemoryCardName(const QString &name);
    QString GetMemoryCardName() const { return info_.FlashName; }
    IPhoneSystemView *SystemView() override { return &systemView_; }
    T7650System *AgentSystem() override { return &system_; }

    // ---- data services ----
    // Adds a service the phone owns from now on; one per role.
    void AddService(std::unique_ptr<TPhoneService> service);
    int ServiceCount() const override { return int(services_.size()); }
    TPhoneService *ServiceAt(int index) const override;

    // ---- the phone tree ----
    void SetTree(TNodeTree *tree) override { tree_ = tree; }
    const TPhoneNodes &Nodes() const override { return nodes_; }
    // The phone node's caption and kind; nothing without a phone node.
    void UpdateNodeCaption() override;
    // The count suffix of a message folder, by the messages service's counts
    // of the folder (of its deleted messages with `deleted`); empty without
    // a messages service or for a folder it does not know.
    QString GetFolderCountText(quint32 entryId, bool deleted) const;
    // The same suffix from counts kept with a folder's node.
    static QString GetNodeCountText(const TMessageCounts &stored);

    // ---- T7650SystemOwner ----
    void SetMemoryCard(QChar driveLetter, const QString &volumeName, quint32 uniqueId) override;
    quint32 GetMemoryCardUniqueId() const override { return info_.FlashId; }
    QChar GetMemoryCardDriveLetter() const override { return cardLetter_; }
    TFileTreeItem *GetFileTreeRoot() override;

    // The phone list's load progress, handed to every phone it loads.
    TLoadPhonesProgress LoadProgress;

protected:
    // A phone kind that owns services of its own, not the registered ones
    // (the mobile-device phone, which serves its contacts alone).
    TSymbianPhone(qint32 tag, bool withRegisteredServices);
    void SetConnected(bool connected) { connected_ = connected; }
    bool SavedFlag() const { return saved_; }
    void SetSaved(bool saved) { saved_ = saved; }
    void SetLastSaveError(const QString &error) { lastSaveError_ = error; }
    void SetDataFolder(const QString &folder) { dataFolder_ = folder; }
    TNodeTree *Tree() const { return tree_; }
    TPhoneNodes &OwnNodes() { return nodes_; }
    // Frees the services now, for a phone kind whose services use objects
    // of its own that go before the base.
    void FreeServices() { services_.clear(); }
    // The kind of folder the phone's cache lies in.
    virtual TPhoneFolderKind FolderKind() const { return TPhoneFolderKind::Symbian; }
    // The display name of the product code, as "BasicInfo.dat" keeps it.
    virtual QString ModelDisplayName() const;
    TPhoneBasicInfo info_;

private:
    void ReportLoadStep(int step, const QString &text);
    // The subtree's parts (n7650PhoneTree.cpp).
    TTreeNode *AddNode(TTreeNode *parent, const QString &caption, int kind, const TNodeObject &data);
    TTreeNode *AddSectionNode(TTreeNode *parent, TTreeNode *TPhoneNodes::*node, const TNodeObject &data);
    void AddCallerGroupNodes();
    void RenameSectionNodes(std::initializer_list<TTreeNode *TPhoneNodes::*> nodes);
    void RefreshContactsNodes(const TTreeChange &changed);
    void RefreshMessagingNodes(const TTreeChange &changed);
    void AddMessageFolderNodes(TTreeNode *messaging);
    TNodeObject ServiceObject(TPhoneServiceRole role) const;
    void ReleaseLink();
    bool ModelMeans3660() const;

    qint32 tag_ = 0;
    quint32 machineUID_ = 0;
    QChar cardLetter_;
    QString dataFolder_;
    bool archived_ = false;
    bool connected_ = false;
    bool saved_ = true;
    bool dataLoaded_ = false;
    bool locked_ = false;
    // TransportClosed is running.
    bool closing_ = false;
    QString lastSaveError_;
    QList<TSetAsideFile> setAside_;
    QString defaultFolder_;
    // The attached transport, shared with the services; null once closed.
    TBasicReader *transport_ = nullptr;
    // The link the phone took over; a serial link stays after a close so
    // that Connect can reopen it.
    std::unique_ptr<TBasicReader> link_;
    QStringList smsCentreNumbers_;
    QStringList smsCentreNames_;
    qint32 defaultSMSCentre_ = 0;
    std::vector<std::unique_ptr<TPhoneService>> services_;
    T7650System system_;
    TSymbianSystemView systemView_{*this};
    TLinkKind linkKind_ = TLinkKind::None;
    QString linkDevicePath_;
    TNodeTree *tree_ = nullptr;
    TPhoneNodes nodes_;
};

// Where the phone list keeps what it creates for the run: folders made by
// MakeWorkFolder carry a marker, and only folders with it are ever deleted
// by the clean-up.
inline constexpr char WorkFolderMarker[] = ".zandrel-work";
// Makes a new, empty, marked working folder below the program's own
// temporary root; empty when it cannot.
QString MakeWorkFolder();
// A folder this program created: a real folder (no link) holding the marker.
bool IsOwnWorkFolder(const QString &folder);
// Deletes a marked working folder and everything in it, never following a
// link; false (and nothing deleted) for any other folder.
bool DeleteWorkFolder(const QString &folder);

class TSymbianPhoneList : public IPhoneList, public IPhoneFolders
{
public:
    using TSplashProgress = std::function<void(int position, int maximum)>;
    // Makes a mobile-device phone for a folder under "WindowsMobile".
    using TWinCEPhoneFactory = std::function<std::unique_ptr<TSymbianPhone>(qint32 tag)>;

    // The registry key and values the temporary folders are named by.
    static constexpr char TempRegistryKey[] = "\\Software\\Kestar\\ZDL II\\tarnel\\";

    // Adds the phones folder as the "Default" directory and creates it when
    // missing.
    TSymbianPhoneList();
    // Ends every phone's session, last to first, frees them, and cleans the
    // temporary folders.
    ~TSymbianPhoneList();
    TSymbianPhoneList(const TSymbianPhoneList &) = delete;
    TSymbianPhoneList &operator=(const TSymbianPhoneList &) = delete;

    int Count() const override { return int(phones_.size()); }
    TSymbianPhone *GetPhone(int index) const override;
    // The phone gets the list's tag and the load progress; returns its index.
    int Add(std::unique_ptr<TSymbianPhone> phone);
    // A phone of this list's making (CreatePhone); another kind is freed.
    int Add(std::unique_ptr<IPhone> phone) override;
    // Removes the entry and hands the phone back; none for a bad index.
    std::unique_ptr<IPhone> Delete(int index) override;
    // A Symbian phone, or one of CreateWinCEPhone's making, with the IMEI.
    std::unique_ptr<IPhone> CreatePhone(const QString &imei, bool winCE) override;
    bool AreAllSaved() const override;
    // Saves every phone in list order (without force); false when a phone's
    // files could not be written, that phone staying unsaved.
    bool SaveAll() override;
    bool SavePhone(IPhone &phone) override;
    // Loads every phone folder of the current folder (only the basic
    // information with `onlyBasic`), moving phones of the older layout
    // under "Symbian" first.
    void LoadPhones(bool onlyBasic, const TSplashProgress &splash = {}) override;
    // Saves the phones of the folder being left, makes `folder` the phones
    // folder (PhoneDataFolder follows it; empty: the default one) and loads
    // its phones: every phone's data with `loadAll`, else only the basic
    // information.
    void SetCurrentDir(const QString &folder, bool loadAll) override;
    // The folder the program switches back to when another one is removed;
    // the default phones folder until the user chooses another.
    const QString &WorkDir() const override { return workDir_; }
    void SetWorkDir(const QString &folder) override { workDir_ = folder; }
    bool ExternalDir() const override;

    const QString &CurrentDir() const override { return currentDir_; }
    const QString &DefaultDir() const override { return defaultDir_; }
    const QString &TempFolder() const { return tempFolder_; }
    // A working folder of the list's own, deleted at the end of the run; it
    // must be one MakeWorkFolder made.
    void SetTempFolder(const QString &folder) { tempFolder_ = folder; }
    // Total bytes of the files below the temporary folder.
    qint64 GetTempFolderSize() const override;
    TTarnelDirectories &Directories() override { return directories_; }
    IPhoneFolders *Folders() override { return this; }
    qint32 Tag() const { return tag_; }

    // The mobile-device back end: SetWinCEPhoneFactory's when the list is
    // made; without one no mobile-device phone is made or loaded.
    TWinCEPhoneFactory CreateWinCEPhone;

    // The program sets the mobile-device back end's factory at start, before
    // the phone list is made (UI thread).
    static void SetWinCEPhoneFactory(TWinCEPhoneFactory factory);

    // Deletes the temporary folders named in the registry and the list's own
    // one, each only when it is a folder this program made.
    void CleanTempFolders();

private:
    void FreePhones();
    void MigrateOldFolders();

    std::vector<std::unique_ptr<TSymbianPhone>> phones_;
    QString currentDir_;
    QString tempFolder_;
    QString defaultDir_;
    QString workDir_;
    TTarnelDirectories directories_;
    qint32 tag_ = 0;
};

// The phones folder of the global list is not the default one.
bool IsExternalPhoneDir(const TSymbianPhoneList &list);
