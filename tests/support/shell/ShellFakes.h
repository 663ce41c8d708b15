#pragma once
// Stand-ins for the phone list, the phones and their data services, the
// options and the import options, recording what the main window asks of
// them in one shared log.

#include "link/phone/Phone.h"
#include "shell/MainIntf.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct TEventLog
{
    QStringList Events;
    void Add(const QString &event) { Events.append(event); }
};

// A data service of a fake phone: its role, and changes as `modified`
// says; it keeps no cache and needs no link.
class TFakePhoneService : public TPhoneService
{
public:
    explicit TFakePhoneService(TPhoneServiceRole role, std::function<bool()> modified = {})
        : role_(role), modified_(std::move(modified))
    {
    }

    TPhoneServiceRole Role() const override { return role_; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
    bool IsModified() const override { return modified_ && modified_(); }

private:
    TPhoneServiceRole role_;
    std::function<bool()> modified_;
};

// A phone whose subtree is its own node alone (a phone known only from its
// folder, with no service nodes): alias and model, connected or not.
class TFakePhone : public IPhone
{
public:
    TFakePhone(TEventLog &log, QString imei) : log_(log), IMEI(std::move(imei)) {}

    QString GetIMEI() override { return IMEI; }
    QString GetAlias() const override { return Alias; }
    QString GetPhoneModel() override { return PhoneModel; }
    QString GetModel() override { return Model; }
    QString GetSW() override { return SW; }
    QString GetSWDate() override { return SWDate; }
    qint32 GetModelNumber() const override { return 0; }
    QString GetNetworkText() const override { return Network; }
    bool IsConnected() const override { return Connected; }
    bool IsLocked() const override { return Locked; }
    QString LastSaveError() const override { return SaveError; }
    void SetLocked(bool) override {}
    QString GetPassword() const override
    {
        return Password ? QStringLiteral("0123456789ABCDEF0123456789ABCDEF") : QString();
    }
    bool IsWinCE() const override { return WinCE; }
    bool InTransaction() const override { return Transaction; }
    bool IsBusy() const override { return Busy; }
    bool HasDataDir() const override { return false; }
    bool IsDataLoaded() const override { return true; }
    void LoadData(bool) override {}
    bool IsModified() const override { return Modified; }
    void SetTree(TNodeTree *tree) override { tree_ = tree; }
    void BuildPhoneTree() override;
    const TPhoneNodes &Nodes() const override { return nodes_; }
    void UpdateNodeCaption() override { log_.Add(QStringLiteral("UpdateNodeCaption ") + IMEI); }
    void UpdatePhoneTree(const TTreeChange &) override { log_.Add(QStringLiteral("UpdatePhoneTree ") + IMEI); }
    using IPhone::UpdatePhoneTree;
    // As a real link: the wait in progress ends at once.
    void AbandonLink() override
    {
        log_.Add(QStringLiteral("AbandonLink ") + IMEI);
        Transaction = false;
    }
    void Disconnect() override
    {
        log_.Add(QStringLiteral("Disconnect ") + IMEI);
        if (FailDisconnect)
            throw std::runtime_error("link gone");
    }
    // The services the flags below say the phone has.
    int ServiceCount() const override { return int(Present().size()); }
    TPhoneService *ServiceAt(int index) const override { return Present().value(index); }

    TEventLog &log_;
    QString IMEI;
    QString Alias = QStringLiteral("My phone");
    QString PhoneModel = QStringLiteral("Nokia 6600");
    QString Model = QStringLiteral("NHL-10");
    QString SW = QStringLiteral("V 4.09");
    QString SWDate = QStringLiteral("26-02-04");
    QString Network = QStringLiteral("Vodafone");
    // What the phone's last save could not write.
    QString SaveError;
    bool Connected = true;
    bool Locked = false;
    bool Password = false;
    bool WinCE = false;
    bool Contacts = true;
    bool Modified = false;
    bool Messages = true;
    bool Calendar = true;
    bool Transaction = false;
    bool Busy = false;
    bool FailDisconnect = false;
    // Services of the program's own a test hands the phone, after those above.
    QList<TPhoneService *> MoreServices;

private:
    QList<TPhoneService *> Present() const;

    TNodeTree *tree_ = nullptr;
    TPhoneNodes nodes_;
    mutable TFakePhoneService contacts_{TPhoneServiceRole::Contacts, [this] { return Modified; }};
    mutable TFakePhoneService messages_{TPhoneServiceRole::Messages};
    mutable TFakePhoneService calendar_{TPhoneServiceRole::Calendar};
};

class TFakePhoneList : public IPhoneList
{
public:
    explicit TFakePhoneList(TEventLog &log) : log_(log) {}

    using IPhoneList::Add;

    TFakePhone &Add(const QString &imei)
    {
        phones_.push_back(std::make_unique<TFakePhone>(log_, imei));
        return *phones_.back();
    }

    int Count() const override { return int(phones_.size()); }
    IPhone *GetPhone(int index) const override
    {
        return index >= 0 && index < int(phones_.size()) ? phones_[index].get() : nullptr;
    }
    void LoadPhones(bool onlyBasic, const TLoadProgress &progress) override
    {
        log_.Add(QStringLiteral("LoadPhones onlyBasic=%1").arg(onlyBasic));
        if (OnLoadPhones)
            OnLoadPhones();
        if (progress)
            progress(Count(), Count());
    }
    bool SaveAll() override
    {
        log_.Add(QStringLiteral("SaveAll"));
        if (OnSaveAll)
            OnSaveAll();
        return SaveResult;
    }
    bool ExternalDir() const override { return External; }

    std::function<void()> OnLoadPhones;
    std::function<void()> OnSaveAll;
    bool SaveResult = true;
    bool External = false;

private:
    TEventLog &log_;
    std::vector<std::unique_ptr<TFakePhone>> phones_;
};

class TFakeOptions : public IMainOptions
{
public:
    explicit TFakeOptions(TEventLog &log) : log_(log) {}
    // Until the options are read, the stored value is not known: the
    // default.
    bool LoadAllDataAtStartup() const override { return Loads == 0 || LoadAll; }
    bool WarnUnsavedChanges() const override { return WarnUnsaved; }
    bool CheckForUpdates() const override { return false; }
    bool MinimizeToTray() const override { return false; }
    QString AntivirusPath() const override { return Antivirus; }
    void LoadOptions() override { ++Loads; }
    void ApplyOptions() override { log_.Add(QStringLiteral("ApplyOptions")); }
    bool Execute(QWidget *) override
    {
        log_.Add(QStringLiteral("Options.Execute"));
        return ExecuteResult;
    }

    // The stored values, in force once read.
    bool LoadAll = true;
    int Loads = 0;
    bool WarnUnsaved = true;
    bool ExecuteResult = false;
    QString Antivirus;

private:
    TEventLog &log_;
};

class TFakeImportOptions : public IImportOptions
{
public:
    explicit TFakeImportOptions(TEventLog &log) : log_(log) {}
    void LoadFromRegistry(const QString &key) override { log_.Add(QStringLiteral("ImportOptions.Load ") + key); }
    void SaveToRegistry(const QString &key) override { log_.Add(QStringLiteral("ImportOptions.Save ") + key); }

private:
    TEventLog &log_;
};

// Everything a main window needs, made of the fakes above; the questions and
// error boxes answer from fields instead of waiting for a user.
struct TFakeShell
{
    TFakeShell();

    TEventLog Log;
    TFakePhoneList Phones{Log};
    TFakeOptions Options{Log};
    TFakeImportOptions ImportOptions{Log};
    TShellServices Services;
    bool Answer = false;
    int Questions = 0;
    QStringList Errors;
};

// Empties the program's registry key, so each test starts from defaults.
void ClearProgramSettings();
