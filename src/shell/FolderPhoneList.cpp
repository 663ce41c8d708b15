// Known phones read from their cache folders.

#include "FolderPhoneList.h"

#include "Converters.h"
#include "Globals.h"
#include "ModelTables.h"
#include "PhoneBasicInfo.h"
#include "PhoneDataFolder.h"
#include "ProgramDir.h"
#include "n7650sys.h"

#include <QDir>
#include <QFile>

namespace {

// The values of the "BasicInfo" section of an INI file.
QHash<QString, QString> ReadBasicInfo(const QString &fileName)
{
    // Stays empty when the file cannot be opened, so callers get their defaults instead of an
    // error.
    QHash<QString, QString> values;
    QFile file(fileName);
    // The file is a few hundred bytes; anything far larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return values;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other section header ends the section, so equally named keys elsewhere in the
            // file are not picked up.
            inSection = line.compare(QStringLiteral("[BasicInfo]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Splits at the first "=", so the value may hold more of them; a line that starts with "="
        // has no key and is skipped. Keys are stored in lower case and must be looked up that way:
        // "SWDate=x" is found as "swdate". A repeated key keeps its last value.
        if (inSection && equals > 0)
            values.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1));
    }
    return values;
}

} // namespace

TFolderPhone::TFolderPhone(const QString &imei, const QString &folder) : imei_(imei)
{
    const QHash<QString, QString> values = ReadBasicInfo(folder + QStringLiteral("/BasicInfo.dat"));
    // The default model applies only when the key is absent; a key stored with an empty value
    // gives an empty model.
    model_ = values.value(QStringLiteral("model"), QStringLiteral("NHL-8"));
    sw_ = values.value(QStringLiteral("sw"));
    swDate_ = values.value(QStringLiteral("swdate"));
    // The alias is stored as hex text. One that is missing or decodes to nothing is replaced by
    // the IMEI, so a phone read from disk has a name to show.
    alias_ = HexToWideStr(QStringView(values.value(QStringLiteral("alias"))));
    if (alias_.isEmpty())
        alias_ = imei_;
}

TFolderPhone::TFolderPhone(const QString &imei) : imei_(imei), model_(QStringLiteral("NHL-8"))
{
}

TFolderPhone::~TFolderPhone()
{
    // The system service holds a plain pointer to the reader, so it goes first. The reader's
    // callback is cleared before Close so that closing cannot call back into a half-destroyed
    // phone.
    if (system_)
        system_->StopKeepAlive();
    system_.reset();
    if (reader_) {
        reader_->OnDisconnect = nullptr;
        reader_->Close();
    }
}

bool TFolderPhone::IsConnected() const
{
    // An active reader alone is not enough: after LinkClosed the phone still owns the reader, but
    // the system service is detached from it.
    return reader_ && reader_->Active && system_ && system_->Transport();
}

bool TFolderPhone::InTransaction() const
{
    return reader_ && reader_->InTransaction;
}

bool TFolderPhone::IsBusy() const
{
    return reader_ && reader_->Busy;
}

int TFolderPhone::PortNumber() const
{
    return system_ ? system_->PortNumber : -1;
}

// Takes ownership of the link and replaces the current one; null just drops the old link. The
// system service is made once and kept for later links, so its model number survives a reconnect.
void TFolderPhone::Attach(std::unique_ptr<TBasicReader> reader)
{
    if (!system_) {
        system_ = std::make_unique<T7650System>();
        system_->OnDisconnect = [this](T7650System *) { LinkClosed(); };
    }
    system_->StopKeepAlive();
    system_->Attach(nullptr);
    // The old link is let go before the new one is taken: a late close
    // event of the old one must not reach this phone.
    if (reader_) {
        reader_->OnDisconnect = nullptr;
        reader_->Close();
    }
    reader_ = std::move(reader);
    if (!reader_)
        return;
    system_->Attach(reader_.get());
    // The link may already be dead here; the phone then keeps the reader but its identity stays as
    // it was.
    if (!IsConnected())
        return;
    // The model number comes from the first source that has one: the system service's earlier
    // value, then the reader, and only then a query by UID.
    if (system_->ModelNumber == 0 && reader_->ModelNumber != 0)
        system_->ModelNumber = reader_->ModelNumber;
    if (system_->ModelNumber == 0)
        system_->GetModelNumberByUID();
    const TPhoneIdentification id = system_->GetIdentification();
    // Without an answer the stored identity stays. An answer lacking a product code keeps the old
    // model but still replaces the firmware version and date, even with empty text.
    if (!id.RawText.isEmpty()) {
        if (!id.ProductCode.isEmpty())
            model_ = id.ProductCode;
        sw_ = id.SoftwareVersion;
        swDate_ = id.SoftwareDate;
    }
    // Checked again because the link can drop during the requests above.
    if (IsConnected())
        system_->StartKeepAlive();
}

// Runs from the system service's disconnect callback. The reader is kept until the next Attach or
// the destructor, and the owner is told last, after the service has let go of the link.
void TFolderPhone::LinkClosed()
{
    CallLogger.Log(QStringLiteral("Phone %1 - link closed").arg(imei_));
    system_->StopKeepAlive();
    system_->Attach(nullptr);
    if (OnDisconnected)
        OnDisconnected(this);
}

void TFolderPhone::Disconnect()
{
    if (!IsConnected())
        return;
    system_->StopKeepAlive();
    try {
        system_->EndSession();
    } catch (...) {
        // The link is closed below whatever the agent did.
    }
    // Ending the session may have closed the link already, hence the second look at Active. The
    // reader's callback is left in place here, unlike in Attach and the destructor.
    if (reader_ && reader_->Active)
        reader_->Close();
}

QString TFolderPhone::GetDataDir() const
{
    // Only a valid IMEI names a folder.
    return IsValidIMEI(imei_) ? PhoneDataFolder::PathOf(imei_) : QString();
}

bool TFolderPhone::SaveToDisk()
{
    const QString folder = GetDataDir();
    if (folder.isEmpty() || !CreateFolderPath(folder))
        return false;
    // Loading comes before the fields are set; the other way round, the old file would overwrite
    // the current values.
    TPhoneBasicInfo info;
    const QString fileName = folder + QStringLiteral("/BasicInfo.dat");
    // Keys this phone does not keep (password, memory card) stay as stored.
    info.LoadFromFile(fileName);
    info.IMEI = imei_;
    info.Model = model_;
    info.InternalModel = model_;
    info.SW = sw_;
    info.SWDate = swDate_;
    info.Alias = alias_;
    QString error;
    // A number learned from the link wins; a phone that was never attached falls back to the one
    // derived from its product code.
    const int modelNumber = system_ && system_->ModelNumber != 0 ? system_->ModelNumber : ProductCodeToModelNumber(model_);
    if (!info.SaveToFile(fileName, modelNumber, GetPhoneModel(), &error)) {
        CallLogger.Log(QStringLiteral("SaveToDisk - %1").arg(error));
        return false;
    }
    return true;
}

QString TFolderPhone::GetPhoneModel() const
{
    const QString name = ProductCodeToDisplayName(model_);
    // A product code without a display name is shown as it is.
    return name.isEmpty() ? model_ : name;
}

bool TFolderPhoneList::IsValidIMEI(const QString &name)
{
    if (name.isEmpty() || name.size() > 15)
        return false;
    // Compared with the ASCII digits, so digits of other scripts are refused. "12345" passes; an
    // empty name or 16 digits do not.
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

IMainPhone *TFolderPhoneList::GetPhone(int index) const
{
    return index >= 0 && index < int(phones_.size()) ? phones_.at(size_t(index)).get() : nullptr;
}

bool TFolderPhoneList::SaveAll()
{
    bool saved = true;
    // SaveToDisk stands before "&& saved" so that it runs for each phone: with the operands
    // swapped, one failure would skip all the phones after it.
    for (const auto &phone : phones_)
        saved = phone->SaveToDisk() && saved;
    return saved;
}

std::unique_ptr<IMainPhone> TFolderPhoneList::CreatePhone(const QString &imei, bool winCE)
{
    // The mobile-device back end is not part of the program yet.
    if (winCE || !IsValidIMEI(imei))
        return nullptr;
    // The new phone is not in the list yet; the caller owns it until it is passed to Add.
    return std::make_unique<TFolderPhone>(imei);
}

void TFolderPhoneList::Add(std::unique_ptr<IMainPhone> phone)
{
    if (phone)
        phones_.push_back(std::move(phone));
}

std::unique_ptr<IMainPhone> TFolderPhoneList::Delete(int index)
{
    if (index < 0 || index >= int(phones_.size()))
        return nullptr;
    // Ownership goes to the caller. The emptied slot is then erased, which moves the later phones
    // down by one index.
    std::unique_ptr<IMainPhone> phone = std::move(phones_.at(size_t(index)));
    phones_.erase(phones_.begin() + index);
    return phone;
}

void TFolderPhoneList::LoadPhones(bool, const TLoadProgress &progress)
{
    // Destroys the phones held so far, closing their links; pointers got from GetPhone are invalid
    // afterwards.
    phones_.clear();
    const QDir root(Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian")));
    QStringList folders;
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (IsValidIMEI(name) && QFile::exists(root.filePath(name + QStringLiteral("/BasicInfo.dat"))))
            folders.append(name);
    }
    // Folders are collected first so that progress can be given the total. Three folders report
    // 1/3, 2/3, 3/3 and a closing 3/3; with none, the only report is 0/0.
    const int count = int(folders.size());
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        phones_.push_back(std::make_unique<TFolderPhone>(folders.at(i), root.filePath(folders.at(i))));
    }
    if (progress)
        progress(count, count);
}
