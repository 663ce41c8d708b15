// The phone session, the list of known phones, the phone-data directories
// and the clean-up of the program's working folders.

#include "link/phone/n7650Phone.h"

#include "link/core/LocalFiles.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/FileMediaFolders.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/PhoneReadTimes.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/phone/ServiceCentres.h"
#include "link/transport/BasicReader.h"
#include "link/transport/ComReader.h"
#include "link/transport/IrReader.h"
#include "platform/AnsiCodec.h"
#include "platform/DesktopFileReads.h"
#include "platform/ProgramDir.h"
#include "platform/RegularFiles.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <utility>

namespace {

// Clears a flag on every way out of a scope.
class TFlagGuard
{
public:
    explicit TFlagGuard(bool &flag) : flag_(flag) { flag_ = true; }
    ~TFlagGuard() { flag_ = false; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
    bool &flag_;
};

// The caption each load step reports, in load order.
struct TLoadStep
{
    TPhoneServiceRole role;
    const char *text;
};

const TLoadStep LoadOrder[TSymbianPhone::LoadSteps] = {
    {TPhoneServiceRole::Contacts, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Phonebook")},
    {TPhoneServiceRole::ToDo, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading To-Do list")},
    {TPhoneServiceRole::Calendar, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Calendar")},
    {TPhoneServiceRole::Messages, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Messaging")},
    {TPhoneServiceRole::Profiles, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Profiles")},
    {TPhoneServiceRole::Files, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading gallery")},
    {TPhoneServiceRole::Log, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Log records")},
    {TPhoneServiceRole::Applications, QT_TRANSLATE_NOOP("TSymbianPhone", "Loading Application manager")},
};

// The to-do file must be written before the calendar's: on phones whose
// calendar keeps to-dos as well, the calendar's copy is the one that stays.
const TPhoneServiceRole SaveOrder[] = {
    TPhoneServiceRole::Contacts, TPhoneServiceRole::ToDo,         TPhoneServiceRole::Calendar,
    TPhoneServiceRole::Messages, TPhoneServiceRole::Log,          TPhoneServiceRole::Applications,
    TPhoneServiceRole::Profiles, TPhoneServiceRole::Files,
};

constexpr int ModelWithFastFirmware = 3660;

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// ---- TSymbianPhone ------------------------------------------------------------------

TSymbianPhone::TSymbianPhone(qint32 tag) : TSymbianPhone(tag, true)
{
}

TSymbianPhone::TSymbianPhone(qint32 tag, bool withRegisteredServices) : tag_(tag)
{
    system_.Attach(nullptr);
    system_.OnDisconnect = [this](T7650System *) { TransportClosed(); };
    system_.Phone = this;
    // Every phone of this kind, however it is made (from its cache folder,
    // met for the first time, from an archive), owns the same services.
    if (withRegisteredServices)
        CreateRegisteredServices(*this);
}

TSymbianPhone::~TSymbianPhone()
{
    system_.StopKeepAlive();
    system_.OnDisconnect = nullptr;
    // The link is freed last; it must not report its close to a half-gone
    // phone.
    if (link_)
        link_->OnDisconnect = nullptr;
    services_.clear();
    system_.Attach(nullptr);
}

QString TSymbianPhone::GetIMEI()
{
    if (info_.IMEI.isEmpty() && connected_) {
        const QString imei = system_.GetIMEI();
        if (IsValidIMEI(imei))
            info_.IMEI = imei;
    }
    return info_.IMEI;
}

TPhoneService *TSymbianPhone::GetPhonebook() const
{
    return Service(TPhoneServiceRole::Contacts);
}

bool TSymbianPhone::ModelMeans3660() const
{
    return info_.SW.contains(QLatin1String("4.57"))
        || (transport_ && transport_->ModelNumber == ModelWithFastFirmware);
}

QString TSymbianPhone::GetPhoneModel()
{
    const QString name = ModelDisplayName();
    return name.isEmpty() ? GetModel() : name;
}

QString TSymbianPhone::ModelDisplayName() const
{
    QString name = ProductCodeToDisplayName(info_.Model);
    if (name.contains(QLatin1String("3650"))) {
        if (ModelMeans3660())
            name = QStringLiteral("Nokia 3660");
        if (info_.StoredModelNumber != 0)
            name = QStringLiteral("Nokia ") + QString::number(info_.StoredModelNumber);
    }
    return name;
}

qint32 TSymbianPhone::GetModelNumber() const
{
    qint32 number = ProductCodeToModelNumber(info_.Model);
    if (number == 3650) {
        if (ModelMeans3660())
            number = ModelWithFastFirmware;
        if (info_.StoredModelNumber != 0)
            number = info_.StoredModelNumber;
    }
    return number;
}

QString TSymbianPhone::GetSW()
{
    if (info_.Model.isEmpty() && connected_)
        ReadIdentification();
    return info_.SW;
}

QString TSymbianPhone::GetSWDate()
{
    if (info_.Model.isEmpty() && connected_)
        ReadIdentification();
    return info_.SWDate;
}

QString TSymbianPhone::GetModel()
{
    if (info_.Model.isEmpty() && connected_)
        ReadIdentification();
    return info_.Model;
}

bool TSymbianPhone::IsModified() const
{
    for (const auto &service : services_) {
        if (service->IsModified())
            return true;
    }
    return false;
}

bool TSymbianPhone::IsSaved()
{
    if (saved_)
        saved_ = !IsModified();
    return saved_;
}

QString TSymbianPhone::GetDataDir() const
{
    // A link (or anything but a folder) under the phone's folder name is
    // not the phone's folder: none is kept then, so that no cache is read
    // through it nor written through it or over it.
    const QString folder = PhoneDataFolder::PathOf(info_.IMEI, FolderKind());
    return IsUsablePhoneFolder(folder) ? folder : QString();
}

QString TSymbianPhone::DataDirRefusal() const
{
    const QString folder = PhoneDataFolder::PathOf(info_.IMEI, FolderKind());
    if (folder.isEmpty() || IsUsablePhoneFolder(folder))
        return QString();
    return QCoreApplication::translate("TSymbianPhone",
                                       "\"%1\" is no folder of this program's: nothing is read or written there.")
        .arg(QDir::toNativeSeparators(folder));
}

bool TSymbianPhone::Connect()
{
    if (connected_ && transport_ && transport_->Active)
        return true;
    auto *serial = dynamic_cast<TComReader *>(link_.get());
    if (!serial)
        return false;
    try {
        const bool opened =
            serial->DevicePath.isEmpty() ? serial->Open(true) : serial->OpenDevice(serial->DevicePath, true);
        if (!opened)
            return false;
        // The handshake of the attach is the probe: a refused session closes
        // the link again and leaves the phone disconnected.
        Attach(serial);
    } catch (...) {
        return false;
    }
    return connected_;
}

void TSymbianPhone::Disconnect()
{
    if (!connected_)
        return;
    Guarded("TSymbianPhone.Disconnect", [this] { system_.EndSession(); });
    // The link's close reaches TransportClosed; a link that closed without
    // saying so is let go here.
    if (transport_ || connected_)
        TransportClosed();
}

void TSymbianPhone::ReportLoadStep(int step, const QString &text)
{
    if (!LoadProgress)
        return;
    Guarded("TSymbianPhone.LoadProgress", [&] { LoadProgress(-1, -1, text, QString(), LoadSteps, step); });
}

void TSymbianPhone::LoadFromDisk(const QString &folder, bool onlyBasic)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    dataFolder_ = folder;
    // A save the program was killed in left its temporary file; no save of
    // this phone runs before its folder is loaded, so whatever is there is
    // such a remain.
    RemoveStaleSaveTemporaries(folder);

    // What did not load whole (the basic facts, the services' caches, the
    // read times) is told to the user once, by whoever shows the phone.
    const TSetAsideRecord setAside;
    const auto tell = qScopeGuard([&] { setAside_ += setAside.Files(); });
    QString error;
    if (!info_.LoadFromFile(folder + QLatin1Char('/') + QLatin1String(BasicInfoFileName), &error)
        && !error.isEmpty())
        CallLogger.Log(QStringLiteral("Loading phone: ") + error);
    Guarded("TSymbianPhone.GetModelNumber", [this] { system_.ModelNumber = GetModelNumber(); });
    locked_ = info_.HasPassword();
    SetPassword(info_.Password);
    if (TPhoneService *contacts = Service(TPhoneServiceRole::Contacts))
        contacts->SetModelNumber(GetModelNumber());
    // Another phone's profiles window asks a stored phone's profiles for
    // their platform class before that phone ever connects.
    if (TPhoneService *profiles = Service(TPhoneServiceRole::Profiles))
        profiles->SetModelNumber(GetModelNumber());
    if (onlyBasic)
        return;

    for (int step = 0; step < LoadSteps; ++step) {
        ReportLoadStep(step, QCoreApplication::translate("TSymbianPhone", LoadOrder[step].text));
        TPhoneService *service = Service(LoadOrder[step].role);
        if (!service)
            continue;
        // A damaged cache is the service's concern; the others still load.
        Guarded("TSymbianPhone.LoadFromDisk", [&] {
            if (LoadOrder[step].role == TPhoneServiceRole::Calendar)
                service->SetModelNumber(GetModelNumber());
            // The file service lays out its special folders by these before
            // its cache is read.
            if (LoadOrder[step].role == TPhoneServiceRole::Files) {
                if (IFileMediaFolders *files = Service<IFileMediaFolders>())
                    files->SetMediaFolders(defaultFolder_, info_.FlashId, cardLetter_);
            }
            service->LoadFromDisk(folder);
        });
    }
    LoadPhoneReadTimes(*this, folder);
    saved_ = true;
    dataLoaded_ = true;
}

bool TSymbianPhone::SaveToDisk(bool force)
{
    lastSaveError_.clear();
    const auto fail = [this](const QString &why) {
        lastSaveError_ = why;
        saved_ = false;
        // The reason never holds the password: the services name files.
        CallLogger.Log(QStringLiteral("Saving to disk failed: ") + why);
        return false;
    };
    if (info_.IMEI.trimmed().isEmpty())
        return fail(QCoreApplication::translate("TSymbianPhone", "The phone has no IMEI"));
    if (!IsValidIMEI(info_.IMEI))
        return fail(QCoreApplication::translate("TSymbianPhone", "\"%1\" is no IMEI; the phone cannot be kept")
                        .arg(info_.IMEI));

    const PhoneDataFolder folder(info_.IMEI, FolderKind());
    QString error;
    if (!folder.Create(&error))
        return fail(error);
    if (!info_.SaveToFile(folder.FilePath(QString::fromLatin1(BasicInfoFileName)), GetModelNumber(),
                          ModelDisplayName(), &error))
        return fail(error);
    if (!dataLoaded_) {
        SecureFolderTree(folder.Path());
        return false;
    }

    // A service whose files cannot be written does not keep the next from
    // saving its own: every reason is told together at the end.
    QStringList failures;
    for (const TPhoneServiceRole role : SaveOrder) {
        TPhoneService *service = Service(role);
        if (!service)
            continue;
        bool written = false;
        error.clear();
        try {
            written = service->SaveToDisk(folder.Path(), force, &error);
        } catch (const Zandrel::Exception &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            // Reported below, with the general text, as the save's failure.
        }
        if (!written)
            failures << (error.isEmpty()
                             ? QCoreApplication::translate("TSymbianPhone", "A cache file could not be written")
                             : error);
    }
    // The times of whole reads go only with every cache they speak of.
    if (error.clear(); failures.isEmpty() && !SavePhoneReadTimes(*this, folder.Path(), &error))
        failures << error;
    if (!SecureFolderTree(folder.Path()))
        CallLogger.Log("Saving to disk: the folder could not be made private");
    if (!failures.isEmpty())
        return fail(failures.join(u'\n'));
    dataFolder_ = folder.Path();
    saved_ = true;
    return true;
}

QString TSymbianPhone::GetPassword() const
{
    return info_.Password;
}

QString TSymbianPhone::GetAlias() const
{
    return info_.Alias.isEmpty() ? info_.IMEI : info_.Alias;
}

void TSymbianPhone::SetPassword(const QString &password)
{
    info_.Password = password;
    if (TPhoneService *contacts = Service(TPhoneServiceRole::Contacts))
        contacts->SetPassword(Zandrel::AnsiCodec::fromUnicode(password));
}

void TSymbianPhone::SetAlias(const QString &alias)
{
    info_.Alias = alias;
}

bool TSymbianPhone::InTransaction() const
{
    return transport_ && transport_->InTransaction;
}

bool TSymbianPhone::IsBusy() const
{
    return transport_ && transport_->Busy;
}

void TSymbianPhone::AbandonLink()
{
    if (transport_)
        transport_->Abandon();
}

bool TSymbianPhone::HasDataDir() const
{
    const QString folder = GetDataDir();
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void TSymbianPhone::LoadData(bool onlyBasic)
{
    const QString folder = GetDataDir();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        LoadFromDisk(folder, onlyBasic);
}

void TSymbianPhone::ReleaseLink()
{
    if (!link_)
        return;
    link_->OnDisconnect = nullptr;
    if (link_->Active)
        Guarded("TSymbianPhone.ReleaseLink", [this] { link_->Close(); });
    link_.reset();
}

void TSymbianPhone::Attach(TBasicReader *transport)
{
    if (!transport)
        return;
    if (dynamic_cast<TIrReader *>(transport)) {
        linkKind_ = TLinkKind::IrDA;
        linkDevicePath_.clear();
    } else if (auto *serial = dynamic_cast<TComReader *>(transport)) {
        linkKind_ = TLinkKind::Serial;
        linkDevicePath_ = serial->DevicePath;
    } else {
        linkKind_ = TLinkKind::None;
        linkDevicePath_.clear();
    }
    if (link_.get() != transport) {
        // The main window closed the old link; it goes before the new one is
        // taken, so it cannot report a close over the new session.
        if (transport_ && transport_ == link_.get())
            transport_ = nullptr;
        ReleaseLink();
        link_.reset(transport);
    }
    transport_ = transport;
    if (IsValidIMEI(transport->IMEI))
        info_.IMEI = transport->IMEI;

    // A refused handshake ends the session and closes the link, and
    // TransportClosed takes it away again: then it reaches no service.
    const auto lost = [this, transport] { return transport_ != transport; };
    system_.Attach(transport);
    if (lost())
        return;
    // Closed before the system service listened to it (the line dropped as
    // the link was handed over): the close is taken as heard now.
    if (!transport->Active) {
        TransportClosed();
        return;
    }

    machineUID_ = system_.GetModelNumberByUID();
    system_.GetIdentification();
    system_.ReadPhoneInfo();
    if (lost())
        return;

    const qint32 model = system_.ModelNumber != 0 ? system_.ModelNumber : GetModelNumber();
    for (const TPhoneServiceRole role :
         {TPhoneServiceRole::Contacts, TPhoneServiceRole::ToDo, TPhoneServiceRole::Calendar, TPhoneServiceRole::Messages}) {
        if (TPhoneService *service = Service(role))
            service->AttachTransport(transport, model);
    }
    if (IServiceCentres *centres = Service<IServiceCentres>()) {
        QStringList numbers, names;
        qint32 index = 0;
        if (centres->ReadServiceCentres(numbers, names, index)) {
            smsCentreNumbers_ = numbers;
            smsCentreNames_ = names;
            defaultSMSCentre_ = index;
        }
    }
    if (lost())
        return;
    for (const TPhoneServiceRole role : {TPhoneServiceRole::Log, TPhoneServiceRole::Applications,
                                         TPhoneServiceRole::Profiles, TPhoneServiceRole::Files}) {
        if (TPhoneService *service = Service(role))
            service->AttachTransport(transport, model);
    }

    if (transport->Active) {
        system_.StartKeepAlive();
        ReadIdentification();
        if (lost())
            return;
        connected_ = true;
    }
    if (TPhoneService *calendar = Service(TPhoneServiceRole::Calendar))
        calendar->SetModelNumber(GetModelNumber());

    defaultFolder_ = system_.GetSystemPath(1, 1);
    if (IFileMediaFolders *files = Service<IFileMediaFolders>())
        files->SetMediaFolders(defaultFolder_, info_.FlashId, cardLetter_);
}

void TSymbianPhone::ReadIdentification()
{
    TBasicReader *transport = transport_;
    if (!transport || transport->Busy)
        return;
    TBusyGuard busy(transport);
    const TPhoneIdentification id = system_.GetIdentification();
    if (!id.RawText.isEmpty()) {
        info_.Model = id.ProductCode;
        info_.SW = id.SoftwareVersion;
        info_.SWDate = id.SoftwareDate;
        info_.InternalModel = id.InternalModel;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (transport_ != transport)
            return;
        TVolumeInfo volume;
        if (system_.GetVolumeInfo(QLatin1Char(letter), volume) && volume.MediaType == MemoryCardMediaType)
            SetMemoryCard(QLatin1Char(letter), volume.VolumeName, volume.UniqueId);
    }
}

void TSymbianPhone::TransportClosed()
{
    // A serial link reports one close twice, and closing the link below
    // reports it again from inside: only the first report acts.
    if (closing_ || (!transport_ && !connected_))
        return;
    TFlagGuard guard(closing_);
    TBasicReader *transport = std::exchange(transport_, nullptr);
    try {
        if (transport) {
            if (transport->Active)
                transport->Close();
            transport->Busy = false;
            if (dynamic_cast<TIrReader *>(transport) && transport == link_.get()) {
                // Freed once the close has unwound: its own call chain may
                // still be on the stack.
                TBasicReader *ir = link_.release();
                ir->OnDisconnect = nullptr;
                QMetaObject::invokeMethod(QCoreApplication::instance(), [ir] { delete ir; }, Qt::QueuedConnection);
            }
        }
        connected_ = false;
        if (OnDisconnected)
            Guarded("TSymbianPhone.OnDisconnected", [this] { OnDisconnected(this); });
        system_.Attach(nullptr);
        for (const auto &service : services_)
            service->DetachTransport();
    } catch (...) {
        TraceCaughtException("TSymbianPhone.TransportClosed");
    }
}

bool TSymbianPhone::SetMemoryCardName(const QString &name)
{
    const QString cut = name.left(11);
    if (cardLetter_.isNull())
        return false;
    if (!system_.SetVolumeName(cardLetter_, cut))
        return false;
    info_.FlashName = cut;
    return true;
}

void TSymbianPhone::AddService(std::unique_ptr<TPhoneService> service)
{
    if (!service || Service(service->Role()))
        return;
    if (auto *addon = dynamic_cast<T7650Addon *>(service.get()))
        system_.AddAddon(addon);
    service->SetPassword(Zandrel::AnsiCodec::fromUnicode(info_.Password));
    if (transport_)
        service->AttachTransport(transport_, GetModelNumber());
    services_.push_back(std::move(service));
}

TPhoneService *TSymbianPhone::ServiceAt(int index) const
{
    return index >= 0 && index < ServiceCount() ? services_[size_t(index)].get() : nullptr;
}

void TSymbianPhone::SetMemoryCard(QChar driveLetter, const QString &volumeName, quint32 uniqueId)
{
    cardLetter_ = driveLetter;
    info_.FlashName = volumeName;
    info_.FlashId = uniqueId;
}

TFileTreeItem *TSymbianPhone::GetFileTreeRoot()
{
    IFileTreeNodes *files = Service<IFileTreeNodes>();
    return files ? files->FileTreeRoot() : nullptr;
}

// ---- working folders ---------------------------------------------------------------

QString MakeWorkFolder()
{
    const QString root = Zandrel::ProgramPath(QStringLiteral("Temp"));
    if (!CreateFolderPath(root))
        return QString();
    QTemporaryDir dir(root + QStringLiteral("/work-XXXXXX"));
    if (!dir.isValid())
        return QString();
    QFile marker(dir.filePath(QString::fromLatin1(WorkFolderMarker)));
    if (!CreateKeptFile(marker))
        return QString();
    marker.close();
    dir.setAutoRemove(false);
    return dir.path();
}

bool IsOwnWorkFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return false;
    const QFileInfo marker(QDir(folder).filePath(QString::fromLatin1(WorkFolderMarker)));
    return !marker.isSymLink() && marker.isFile();
}

bool DeleteWorkFolder(const QString &folder)
{
    if (!IsOwnWorkFolder(folder)) {
        if (!folder.isEmpty() && QFileInfo::exists(folder))
            CallLogger.Log(QStringLiteral("Not deleting a folder this program did not make: ") + folder);
        return false;
    }
    return DeleteDirectory(folder, true);
}

// ---- TTarnelDirectories ------------------------------------------------------------

void TTarnelDirectories::Add(const QString &path, const QString &name, bool quick)
{
    const QString cutPath = path.left(MaxTextLength);
    const QString cutName = name.left(MaxTextLength);
    const int index = IndexOf(cutPath);
    if (index >= 0) {
        items_[size_t(index)].Name = cutName;
        items_[size_t(index)].QuickList = quick;
        return;
    }
    items_.push_back(TTarnelDirectory{cutPath, cutName, quick, 0});
}

void TTarnelDirectories::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

int TTarnelDirectories::IndexOf(const QString &path) const
{
    for (int i = 0; i < Count(); ++i) {
        if (QString::compare(items_[size_t(i)].Path, path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TTarnelDirectory *TTarnelDirectories::GetItem(int index) const
{
    return index >= 0 && index < Count() ? &items_[size_t(index)] : nullptr;
}

bool TTarnelDirectories::GetRecord(int index, QString &path, QString &name) const
{
    const TTarnelDirectory *item = GetItem(index);
    if (!item)
        return false;
    path = item->Path;
    name = item->Name;
    return true;
}

bool TTarnelDirectories::GetQuickList(int index) const
{
    const TTarnelDirectory *item = GetItem(index);
    return item && item->QuickList;
}

void TTarnelDirectories::SetQuickList(int index, bool quick)
{
    if (index >= 0 && index < Count())
        items_[size_t(index)].QuickList = quick;
}

int TTarnelDirectories::QuickListCount() const
{
    int count = 0;
    for (const TTarnelDirectory &item : items_)
        count += item.QuickList ? 1 : 0;
    return count;
}

qint32 TTarnelDirectories::GetPhoneCount(int index) const
{
    const TTarnelDirectory *item = GetItem(index);
    return item ? item->PhoneCount : 0;
}

QString TTarnelDirectories::PhonesFolderOf(const QString &path)
{
    const QString folder = QDir::cleanPath(path);
    const QString inside = folder + QStringLiteral("/Data/Phones");
    return QFileInfo(inside).isDir() ? inside : folder;
}

void TTarnelDirectories::CountPhones()
{
    for (TTarnelDirectory &item : items_) {
        const QString base = WithTrailingSlash(PhonesFolderOf(item.Path));
        item.PhoneCount = qint32(ListPhoneFolders(base + QStringLiteral("Symbian")).size()
                                 + ListPhoneFolders(base + QStringLiteral("WindowsMobile")).size());
    }
}

// ---- TSymbianPhoneList -------------------------------------------------------------

namespace {

TSymbianPhoneList::TWinCEPhoneFactory &WinCEPhoneFactory()
{
    static TSymbianPhoneList::TWinCEPhoneFactory factory;
    return factory;
}

} // namespace

void TSymbianPhoneList::SetWinCEPhoneFactory(TWinCEPhoneFactory factory)
{
    WinCEPhoneFactory() = std::move(factory);
}

TSymbianPhoneList::TSymbianPhoneList()
    : CreateWinCEPhone(WinCEPhoneFactory()), currentDir_(DefaultPhonesFolder()), defaultDir_(DefaultPhonesFolder()),
      workDir_(DefaultPhonesFolder())
{
    directories_.Add(defaultDir_, QCoreApplication::translate("TSymbianPhoneList", "Default"), true);
    CreateFolderPath(defaultDir_);
}

TSymbianPhoneList::~TSymbianPhoneList()
{
    FreePhones();
    Guarded("TSymbianPhoneList.CleanTempFolders", [this] { CleanTempFolders(); });
    // The next list starts in the program's own folder.
    if (currentDir_ != defaultDir_)
        SetPhonesFolder(QString());
}

void TSymbianPhoneList::FreePhones()
{
    while (!phones_.empty()) {
        std::unique_ptr<TSymbianPhone> phone = std::move(phones_.back());
        phones_.pop_back();
        Guarded("TSymbianPhoneList.FreePhones", [&] { phone->Disconnect(); });
        phone.reset();
    }
}

TSymbianPhone *TSymbianPhoneList::GetPhone(int index) const
{
    return index >= 0 && index < Count() ? phones_[size_t(index)].get() : nullptr;
}

int TSymbianPhoneList::Add(std::unique_ptr<TSymbianPhone> phone)
{
    if (!phone)
        return -1;
    phone->SetTag(tag_);
    if (!phone->LoadProgress)
        phone->LoadProgress = OnLoadProgress;
    phones_.push_back(std::move(phone));
    return Count() - 1;
}

int TSymbianPhoneList::Add(std::unique_ptr<IPhone> phone)
{
    if (!dynamic_cast<TSymbianPhone *>(phone.get()))
        return -1;
    return Add(std::unique_ptr<TSymbianPhone>(static_cast<TSymbianPhone *>(phone.release())));
}

std::unique_ptr<IPhone> TSymbianPhoneList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<TSymbianPhone> phone = std::move(phones_[size_t(index)]);
    phones_.erase(phones_.begin() + index);
    return phone;
}

std::unique_ptr<IPhone> TSymbianPhoneList::CreatePhone(const QString &imei, bool winCE)
{
    std::unique_ptr<TSymbianPhone> phone;
    if (!winCE)
        phone = std::make_unique<TSymbianPhone>(tag_);
    else if (CreateWinCEPhone)
        phone = CreateWinCEPhone(tag_);
    if (!phone)
        return nullptr;
    phone->SetIMEI(imei);
    return phone;
}

bool TSymbianPhoneList::AreAllSaved() const
{
    for (const auto &phone : phones_) {
        if (!phone->IsSaved())
            return false;
    }
    return true;
}

bool TSymbianPhoneList::SavePhone(IPhone &phone)
{
    try {
        // A phone of which only the basic information is in memory has saved
        // all it holds once "BasicInfo.dat" is written.
        return phone.SaveToDisk(false) || phone.LastSaveError().isEmpty();
    } catch (...) {
        CallLogger.Log("Saving a phone failed");
        return false;
    }
}

bool TSymbianPhoneList::SaveAll()
{
    bool all = true;
    for (const auto &phone : phones_)
        all = SavePhone(*phone) && all;
    return all;
}

void TSymbianPhoneList::MigrateOldFolders()
{
    const QString symbian = PhoneKindFolder(TPhoneFolderKind::Symbian);
    for (const QString &name : ListPhoneFolders(currentDir_)) {
        const QString target = symbian + QLatin1Char('/') + name;
        if (QFileInfo::exists(target))
            continue;
        QString error;
        if (!CopyFolderTree(currentDir_ + QLatin1Char('/') + name, target, &error))
            CallLogger.Log(QStringLiteral("Moving phone folder ") + name + QStringLiteral(" failed: ") + error);
    }
}

namespace {

// `progress` as reported from a worker: queued to the thread that made the
// call, where it may touch windows. Posted calls run in the order they were
// made, and before the worker's end is served.
TLoadPhonesProgress ProgressOnCallingThread(const TLoadPhonesProgress &progress)
{
    QObject *const receiver = QCoreApplication::instance();
    if (!progress || !receiver || QThread::currentThread() != receiver->thread())
        return progress;
    return [progress, receiver](int index, int count, const QString &text, const QString &secondText, int steps,
                                int step) {
        if (QThread::currentThread() == receiver->thread()) {
            progress(index, count, text, secondText, steps, step);
            return;
        }
        QMetaObject::invokeMethod(
            receiver, [=] { progress(index, count, text, secondText, steps, step); }, Qt::QueuedConnection);
    };
}

} // namespace

void TSymbianPhoneList::LoadPhones(bool onlyBasic, const TSplashProgress &splash)
{
    directories_.CountPhones();
    if (currentDir_ == defaultDir_) {
        CreateFolderPath(PhoneKindFolder(TPhoneFolderKind::Symbian));
        CreateFolderPath(PhoneKindFolder(TPhoneFolderKind::WindowsMobile));
        Guarded("TSymbianPhoneList.MigrateOldFolders", [this] { MigrateOldFolders(); });
    }
    const QStringList symbian = ListPhoneFolders(currentDir_ + QStringLiteral("/Symbian"));
    const QStringList mobile = ListPhoneFolders(currentDir_ + QStringLiteral("/WindowsMobile"));
    FreePhones();

    const int count = int(symbian.size() + mobile.size());
    for (int i = 0; i < count; ++i) {
        if (splash)
            Guarded("TSymbianPhoneList.LoadPhones splash", [&] { splash(i + 1, count); });
        if (OnLoadProgress)
            Guarded("TSymbianPhoneList.OnLoadProgress", [&] { OnLoadProgress(i, count, QString(), QString(), 0, -1); });
        const bool isSymbian = i < symbian.size();
        std::unique_ptr<TSymbianPhone> phone;
        if (isSymbian)
            phone = std::make_unique<TSymbianPhone>(tag_);
        else if (CreateWinCEPhone)
            phone = CreateWinCEPhone(tag_);
        if (!phone)
            continue;
        phone->SetIMEI(isSymbian ? symbian.at(i) : mobile.at(i - symbian.size()));
        // The caches of a big phone take longer to read than the event loop
        // may wait. Until it joins the list the phone is nobody else's, so it
        // loads on a worker while this thread serves its queue (the windows
        // paint, the splash moves); its steps are told here, in their order.
        phone->LoadProgress = ProgressOnCallingThread(OnLoadProgress);
        TSymbianPhone *loading = phone.get();
        Zandrel::RunOffTheEventThread([loading, onlyBasic] {
            // A phone whose files cannot be read keeps its defaults.
            Guarded("TSymbianPhoneList.LoadData", [&] { loading->LoadData(onlyBasic); });
        });
        phone->LoadProgress = OnLoadProgress;
        Add(std::move(phone));
    }
    if (splash)
        Guarded("TSymbianPhoneList.LoadPhones splash", [&] { splash(count, count); });
}

void TSymbianPhoneList::SetCurrentDir(const QString &folder, bool loadAll)
{
    const QString target = folder.isEmpty() ? defaultDir_ : QDir::cleanPath(folder);
    // The phones are freed by the load: what they changed goes to the folder
    // they came from first.
    if (!currentDir_.isEmpty())
        SaveAll();
    currentDir_ = target;
    SetPhonesFolder(target == defaultDir_ ? QString() : target);
    LoadPhones(!loadAll);
}

bool TSymbianPhoneList::ExternalDir() const
{
    return WithTrailingSlash(currentDir_).toUpper() != WithTrailingSlash(defaultDir_).toUpper();
}

qint64 TSymbianPhoneList::GetTempFolderSize() const
{
    if (tempFolder_.isEmpty() || !QFileInfo(tempFolder_).isDir())
        return 0;
    qint64 total = 0;
    QDirIterator it(tempFolder_, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void TSymbianPhoneList::CleanTempFolders()
{
    QString named;
    Guarded("TSymbianPhoneList.CleanTempFolders", [&] {
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        if (!registry.OpenKey(QString::fromLatin1(TempRegistryKey), true))
            return;
        named = registry.ReadString(QStringLiteral("TempFolder"));
        registry.DeleteValue(QStringLiteral("TempFolder"));
        registry.DeleteValue(QStringLiteral("TempSource"));
        registry.CloseKey();
        registry.Flush();
    });
    if (!named.isEmpty() && QFileInfo(named).isDir())
        DeleteWorkFolder(named);
    if (!tempFolder_.isEmpty() && tempFolder_ != named && QFileInfo::exists(tempFolder_))
        DeleteWorkFolder(tempFolder_);
}

bool IsExternalPhoneDir(const TSymbianPhoneList &list)
{
    return list.ExternalDir();
}
