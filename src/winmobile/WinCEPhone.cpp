// The mobile-device phone: identity, access mode, cache folder, subtree,
// connection and the lost device.

#include "winmobile/WinCEPhone.h"

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/PhoneReadTimes.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/BasicReader.h"
#include "platform/AnsiCodec.h"
#include "winmobile/WinCEBasicInfo.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/llWMAgent.h"
#include "winmobile/llWMRemote.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace {

TWinCEPhonebookFactory PhonebookFactory = nullptr;

// One update of the tree, ended on every way out.
class TMobileTreeUpdate
{
public:
    explicit TMobileTreeUpdate(TNodeTree &tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~TMobileTreeUpdate() { tree_.EndUpdate(); }
    TMobileTreeUpdate(const TMobileTreeUpdate &) = delete;
    TMobileTreeUpdate &operator=(const TMobileTreeUpdate &) = delete;

private:
    TNodeTree &tree_;
};

// Rethrows the stored exception to recover its type and picks the text by handler. It needs a real
// exception, since rethrowing an empty pointer is undefined, so call it from inside a catch block.
// An exception of an unrelated type gives an empty text, and SaveToDisk then puts its own general
// message in its place.
QString ExceptionText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Zandrel::Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

IWinCEPhonebook::~IWinCEPhonebook() = default;

void SetWinCEPhonebookFactory(TWinCEPhonebookFactory factory)
{
    PhonebookFactory = factory;
}

TWinCEPhonebookFactory WinCEPhonebookFactory()
{
    return PhonebookFactory;
}

QByteArray XorString(const QByteArray &text, const QByteArray &key)
{
    return ScrambleWithKey(text, key);
}

// The old flag is kept before the new one is set, which is what makes nesting work. An outer guard
// stores was_ = false and sets Busy; an inner one stores true. When the inner one ends, Busy stays
// true and OnIdle is not called; only the end of the outer one frees the device.
TWinCEDeviceBusy::TWinCEDeviceBusy(TWinCEBasicInfo &info) : info_(info), was_(info.Busy)
{
    info_.Busy = true;
}

TWinCEDeviceBusy::~TWinCEDeviceBusy()
{
    // The flag goes back before the callback runs, so OnIdle already finds the device free.
    info_.Busy = was_;
    if (!was_ && info_.OnIdle)
        Guarded("TWinCEDeviceBusy.OnIdle", [this] { info_.OnIdle(); });
}

// ---- TWinCEPhone -------------------------------------------------------------------

TWinCEPhone::TWinCEPhone(qint32 tag)
    : TSymbianPhone(tag, false), connection_(std::make_unique<TRAPIConnection>()),
      ownConnection_(connection_.get()), contactsReader_(std::make_unique<TWinCEContacts>()),
      basicInfo_(std::make_unique<TWinCEBasicInfo>(connection_.get())), agent_(std::make_unique<TWinCEAgent>())
{
    info_.MemoryCardKeys = false;
    // The agent, the device facts and, until the first Connect, ownConnection_ all use this one
    // shared connection. It is declared ahead of them in the class, so it is made before them and
    // destroyed after them.
    agent_->Connection = connection_.get();
    basicInfo_->OnLost = [this] { OnBasicInfoLost(); };
    // Called when the outermost TWinCEDeviceBusy ends. It acts only if OnBasicInfoLost held a loss
    // back meanwhile, and clears the mark first so that one loss queues one call.
    basicInfo_->OnIdle = [this] {
        if (!lostWhileBusy_)
            return;
        lostWhileBusy_ = false;
        // Queued, so that the operation that held the device has wholly
        // returned; the context ends the call with the phone.
        QTimer::singleShot(0, &lifetime_, [this] { EndLostDevice(); });
    };
    // Made last, because the service is handed plain pointers to the device objects and may use
    // them at once.
    if (PhonebookFactory) {
        const TWinCEDevice device{connection_.get(), contactsReader_.get(), basicInfo_.get(), agent_.get()};
        Guarded("TWinCEPhone.Create", [&] { AddService(PhonebookFactory(*this, device)); });
    }
}

TWinCEPhone::~TWinCEPhone()
{
    // The poll and both callbacks are shut off before the services go: a busy guard ending while
    // they are freed would otherwise call back into a phone being destroyed. A call already queued
    // is dropped with lifetime_, which is declared last and so destroyed before the device
    // objects.
    basicInfo_->StopPolling();
    basicInfo_->PollEnabled = false;
    basicInfo_->OnLost = nullptr;
    basicInfo_->OnIdle = nullptr;
    // The contacts service uses the device objects below: it goes first.
    FreeServices();
}

TWinCEAccessMode TWinCEPhone::DetectAccessMode()
{
    // A found mode is kept, even over a Disconnect. Undetermined is not a final answer: each later
    // call while connected asks again. Major version 4 gives Direct and 5 gives Library; 0 or 6
    // fits neither branch and leaves the mode undetermined.
    if (accessMode_ == TWinCEAccessMode::Undetermined && IsConnected()) {
        basicInfo_->Refresh(false);
        const qint32 major = basicInfo_->MajorVersion;
        if (major >= 1 && major <= 4)
            accessMode_ = TWinCEAccessMode::Direct;
        else if (major == 5)
            accessMode_ = TWinCEAccessMode::Library;
    }
    // The cast yields null both for a phone without a contacts service and for a service that does
    // not offer this interface; either is passed over.
    if (auto *phonebook = dynamic_cast<IWinCEPhonebook *>(GetPhonebook()))
        phonebook->SetAccessMode(accessMode_);
    return accessMode_;
}

QString TWinCEPhone::GetIMEI()
{
    // ownConnection_ is null after a Disconnect, so from then on only the cached identity is
    // returned, even if it is empty.
    if (!info_.IMEI.isEmpty() || !ownConnection_)
        return info_.IMEI;
    QString id;
    switch (DetectAccessMode()) {
    case TWinCEAccessMode::Direct:
        if (ownConnection_->Connect())
            id = basicInfo_->ReadPhoneID();
        ownConnection_->Disconnect();
        break;
    // The braces give `general` a scope of its own; without them the later case label would jump
    // past its initialisation, which does not compile.
    case TWinCEAccessMode::Library: {
        TCEGeneralInfo general;
        agent_->GetGeneralInfo(general);
        id = general.Identity;
        break;
    }
    case TWinCEAccessMode::Undetermined:
        break;
    }
    // Device text names the phone's folder: only a valid identity is kept.
    if (TWinCEBasicInfo::IsValidPhoneID(id))
        info_.IMEI = id;
    return info_.IMEI;
}

QString TWinCEPhone::GetPhoneModel()
{
    switch (DetectAccessMode()) {
    case TWinCEAccessMode::Direct:
        return QLatin1String(DirectModelText);
    case TWinCEAccessMode::Library: {
        TCEGeneralInfo general;
        agent_->GetGeneralInfo(general);
        return general.Model;
    }
    case TWinCEAccessMode::Undetermined:
        break;
    }
    // Not reached yet: the model the device had when the phone was saved.
    return info_.StoredPhoneModel;
}

QString TWinCEPhone::ModelDisplayName() const
{
    return info_.Model;
}

QString TWinCEPhone::GetSW()
{
    // Asked until there is an answer: in Direct mode the placeholder is cached at once, while an
    // undetermined mode or an empty version from the agent leaves the field empty for the next
    // call.
    if (info_.SW.isEmpty() && IsConnected()) {
        switch (DetectAccessMode()) {
        case TWinCEAccessMode::Direct:
            info_.SW = QLatin1String(UnknownText);
            break;
        case TWinCEAccessMode::Library: {
            TCEGeneralInfo general;
            agent_->GetGeneralInfo(general);
            info_.SW = general.SoftwareVersion;
            break;
        }
        case TWinCEAccessMode::Undetermined:
            break;
        }
    }
    return info_.SW;
}

QString TWinCEPhone::GetSWDate()
{
    // No device call is made for the date; a connected phone without one gets the placeholder,
    // which then counts as cached.
    if (info_.SWDate.isEmpty() && IsConnected())
        info_.SWDate = QLatin1String(UnknownText);
    return info_.SWDate;
}

QString TWinCEPhone::GetModel()
{
    if (info_.Model.isEmpty() && IsConnected())
        info_.Model = QLatin1String(DefaultModel);
    return info_.Model;
}

// True means that the connection object and the poll are set up, not that the device answered. The
// new object is not connected here; GetIMEI opens it when it reads the identity in Direct mode.
bool TWinCEPhone::Connect()
{
    // Freed before its successor is made: one own connection at a time.
    ownConnectionObject_.reset();
    ownConnectionObject_ = std::make_unique<TRAPIConnection>();
    ownConnection_ = ownConnectionObject_.get();
    SetConnected(true);
    // A loss held back under the previous connection must not end this one.
    lostWhileBusy_ = false;
    basicInfo_->PollEnabled = true;
    basicInfo_->StartPolling();
    return true;
}

void TWinCEPhone::Disconnect()
{
    // Stopped ahead of the check, so a phone that is not connected ends up without a running poll
    // too. The shared connection_ is left alone; only the phone's own object is freed.
    basicInfo_->StopPolling();
    if (!IsConnected())
        return;
    SetConnected(false);
    basicInfo_->PollEnabled = false;
    ownConnection_ = nullptr;
    ownConnectionObject_.reset();
}

void TWinCEPhone::Attach(TBasicReader *transport)
{
    // Takes ownership, so the transport is deleted on return; null is accepted. Its callback is
    // removed before Close, so that closing it here is not reported as a lost connection.
    std::unique_ptr<TBasicReader> link(transport);
    if (link) {
        link->OnDisconnect = nullptr;
        link->Close();
    }
}

void TWinCEPhone::OnBasicInfoLost()
{
    CallLogger.Log("TWinCEPhone.OnBasicInfoLost");
    if (basicInfo_->Busy) {
        lostWhileBusy_ = true;
        return;
    }
    EndLostDevice();
}

void TWinCEPhone::EndLostDevice()
{
    // The queued call may arrive after an ordinary Disconnect; the check then keeps OnDisconnected
    // from reporting a phone that is already down.
    if (!IsConnected())
        return;
    // Disconnected first, so that the handler finds the phone in its final state.
    Disconnect();
    if (OnDisconnected)
        Guarded("TWinCEPhone.OnDisconnected", [this] { OnDisconnected(this); });
}

// ---- the subtree ----

QString TWinCEPhone::PhonebookCaption() const
{
    // The agent's phones' texts: one translation serves both kinds.
    return QCoreApplication::translate("TSymbianPhone", "Phonebook");
}

QString TWinCEPhone::DeletedCaption() const
{
    return QCoreApplication::translate("TSymbianPhone", "Deleted items");
}

// Needs a tree and a valid PhonebookNode, which both callers see to. The new node carries the same
// service object as its parent; only Kind tells the two apart.
TTreeNode *TWinCEPhone::AddDeletedNode()
{
    TNodeTree &tree = *Tree();
    TPhoneNodes &nodes = OwnNodes();
    nodes.ContactsDeletedNode = tree.AddChild(nodes.PhonebookNode);
    if (TNodeData *record = tree.GetNodeData(nodes.ContactsDeletedNode)) {
        record->Caption = DeletedCaption();
        record->Kind = nkDeletedItems;
        record->Data = TNodeObject::Of(GetPhonebook());
    }
    return nodes.ContactsDeletedNode;
}

void TWinCEPhone::WriteCaption()
{
    WritePhoneNodeCaption(*Tree(), *this);
}

void TWinCEPhone::BuildPhoneTree()
{
    if (!Tree())
        return;
    TNodeTree &tree = *Tree();
    // Declared before any node is added, so the whole subtree falls within one update, closed when
    // the function returns.
    TMobileTreeUpdate update(tree);
    TPhoneNodes &nodes = OwnNodes();
    BuildPhoneNode(tree, *this, nodes, TNodeObject::Of(static_cast<IPhone *>(this)));
    nodes.PhonebookNode = tree.AddChild(nodes.PhoneNode);
    if (TNodeData *record = tree.GetNodeData(nodes.PhonebookNode)) {
        record->Caption = PhonebookCaption();
        record->Kind = nkPhonebook;
        record->Data = TNodeObject::Of(GetPhonebook());
    }
    AddDeletedNode();
}

void TWinCEPhone::UpdateNodeCaption()
{
    // A phone whose node is not in the tree has no caption to renew.
    if (!Tree() || !Tree()->Contains(Nodes().PhoneNode))
        return;
    TMobileTreeUpdate update(*Tree());
    WriteCaption();
}

void TWinCEPhone::UpdatePhoneTree(const TTreeChange &changed)
{
    if (!Tree() || !Tree()->Contains(Nodes().PhoneNode))
        return;
    CallLogger.Log("TMobilePhone.UpdatePhoneTree");
    TNodeTree &tree = *Tree();
    TMobileTreeUpdate update(tree);
    try {
        WriteCaption();
        CallLogger.Log("TMobilePhone.UpdatePhoneTree - Phonebook");
        TPhoneNodes &nodes = OwnNodes();
        if (TNodeData *record = tree.GetNodeData(nodes.PhonebookNode))
            record->Caption = PhonebookCaption();
        if (changed.Concerns(GetPhonebook())) {
            CallLogger.Log("TMobilePhone.UpdatePhoneTree - Phonebook - 1");
            if (tree.Contains(nodes.PhonebookNode)) {
                // The order matters: the children are deleted, the pointer to the one now gone is
                // cleared, and only then is a new node made. The phonebook node ends up expanded,
                // whatever its state was before.
                tree.SetExpanded(nodes.PhonebookNode, false);
                tree.DeleteChildren(nodes.PhonebookNode);
                nodes.ContactsDeletedNode = nullptr;
                AddDeletedNode();
                tree.SetExpanded(nodes.PhonebookNode, true);
            }
        } else {
            CallLogger.Log("TMobilePhone.UpdatePhoneTree - Phonebook - 2");
            if (TNodeData *record = tree.GetNodeData(nodes.ContactsDeletedNode))
                record->Caption = DeletedCaption();
        }
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Exception - TMobilePhone.UpdatePhoneTree: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log("Exception - TMobilePhone.UpdatePhoneTree");
    }
    CallLogger.Log("Exit - TMobilePhone.UpdatePhoneTree");
}

// ---- the cache folder ----

void TWinCEPhone::LoadFromDisk(const QString &folder, bool onlyBasic)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    SetDataFolder(folder);
    // A save the program was killed in left its temporary file behind.
    RemoveStaleSaveTemporaries(folder);
    QString error;
    // A failed read does not stop the loading: the error is logged if there is a text for it, and
    // the steps below go on with whatever info_ holds.
    if (!info_.LoadFromFile(folder + QLatin1Char('/') + QLatin1String(BasicInfoFileName), &error)
        && !error.isEmpty())
        CallLogger.Log(QStringLiteral("Loading phone: ") + error);
    // The lock follows from the stored password, so both are set after the basic file has been
    // read.
    SetLocked(info_.HasPassword());
    SetPassword(info_.Password);
    TPhoneService *phonebook = GetPhonebook();
    // The service learns the model number before it is asked to load its data.
    if (phonebook)
        Guarded("TWinCEPhone.SetModelNumber", [&] { phonebook->SetModelNumber(GetModelNumber()); });
    // A basic load stops short of SetSaved and SetDataLoaded, so the phone does not count as
    // loaded.
    if (onlyBasic)
        return;
    if (phonebook)
        Guarded("TWinCEPhone.LoadFromDisk", [&] { phonebook->LoadFromDisk(folder); });
    LoadPhoneReadTimes(*this, folder);
    SetSaved(true);
    SetDataLoaded();
}

bool TWinCEPhone::SaveToDisk(bool force)
{
    // An old error is cleared first, so LastSaveError speaks of this attempt alone. Each failure
    // leaves through `fail`, which stores the reason, marks the phone unsaved and logs it. Files
    // written before the failing step stay in the folder.
    SetLastSaveError(QString());
    const auto fail = [this](const QString &why) {
        SetLastSaveError(why);
        SetSaved(false);
        CallLogger.Log(QStringLiteral("Saving to disk failed: ") + why);
        return false;
    };
    // The identity is checked before anything touches the disk, because it names the folder.
    if (info_.IMEI.trimmed().isEmpty())
        return fail(QCoreApplication::translate("WinCEPhone", "The device has no identity"));
    if (!IsValidIMEI(info_.IMEI))
        return fail(QCoreApplication::translate("WinCEPhone", "\"%1\" is no device identity; the phone cannot be kept")
                        .arg(info_.IMEI));

    const QString path = GetDataDir();
    if (!QFileInfo(path).isDir())
        CallLogger.Log("Saving to disk: creating directory");
    const PhoneDataFolder folder(info_.IMEI, FolderKind());
    QString error;
    if (!folder.Create(&error))
        return fail(error);
    if (!info_.SaveToFile(folder.FilePath(QString::fromLatin1(BasicInfoFileName)), GetModelNumber(),
                          GetPhoneModel(), &error))
        return fail(error);
    // A phone without a contacts service skips this step and can still be saved.
    if (TPhoneService *phonebook = GetPhonebook()) {
        bool written = false;
        error.clear();
        // An exception from the service is turned into an ordinary failure: `written` stays false
        // and its text becomes the reason.
        try {
            written = phonebook->SaveToDisk(folder.Path(), force, &error);
        } catch (...) {
            error = ExceptionText(std::current_exception());
        }
        if (!written)
            return fail(error.isEmpty() ? QCoreApplication::translate("WinCEPhone", "The contacts could not be saved")
                                        : error);
    }
    if (!SavePhoneReadTimes(*this, folder.Path(), &error))
        return fail(error);
    // Comes after the last file is written, so that it covers them all. A failure is only logged;
    // the save still counts.
    if (!SecureFolderTree(folder.Path()))
        CallLogger.Log("Saving to disk: the folder could not be made private");
    // Set only once everything is written, so a failed save leaves the phone with its former data
    // folder.
    SetDataFolder(folder.Path());
    SetSaved(true);
    return true;
}
