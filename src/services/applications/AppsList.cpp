/*
 * Turns kind and storage codes into translated texts, copies and prints single application
 * records, and keeps the list that owns them. The list holds each record through a unique_ptr, so
 * a pointer from Add or GetItem stays valid while other records come and go, and dies when its own
 * record is erased. Lookups by pointer compare addresses, not contents; an index out of range
 * counts as no item.
 */
#include "services/applications/AppsList.h"

#include "link/core/Converters.h"

#include <QCoreApplication>

#include <algorithm>

QString GetApplicationKindText(int kind)
{
    switch (kind) {
    case akJava: return QCoreApplication::translate("T7650AppMan", "Java");
    case akNative: return QCoreApplication::translate("T7650AppMan", "Application");
    default: return QCoreApplication::translate("T7650AppMan", "Unknown");
    }
}

QString GetStorageText(int storage)
{
    switch (storage) {
    case 1: return QCoreApplication::translate("T7650AppMan", "Mobile");
    case 2: return QCoreApplication::translate("T7650AppMan", "Disk");
    case 3: return QCoreApplication::translate("T7650AppMan", "Flash");
    case 4: return QCoreApplication::translate("T7650AppMan", "Rom");
    default: return QCoreApplication::translate("T7650AppMan", "Unknown");
    }
}

void TOneApplication::Assign(const TOneApplication *source)
{
    if (!source) {
        Kind = akUnknown;
        Storage = 0;
        IsCorrect = false;
        Title.clear();
        // UID is unsigned, so a reset record prints as 4294967295 in ToStrings, while its signed
        // version parts print as "-1.-1".
        UID = quint32(-1);
        Version[0] = -1;
        Version[1] = -1;
        PathToRun.clear();
        Path.clear();
        Icon.clear();
        RunFiles.clear();
        IniFiles.clear();
        return;
    }
    if (source == this)
        return;
    Kind = source->Kind;
    Storage = source->Storage;
    IsCorrect = source->IsCorrect;
    Title = source->Title;
    UID = source->UID;
    Version[0] = source->Version[0];
    Version[1] = source->Version[1];
    PathToRun = source->PathToRun;
    Path = source->Path;
    Icon = source->Icon;
    RunFiles = source->RunFiles;
    IniFiles = source->IniFiles;
}

QStringList TOneApplication::ToStrings() const
{
    const QString lineBreak = QStringLiteral("\r\n");
    // Version {3, 1} gives "Version=1.3". A file list stays one element of the result however many
    // paths it has, so that element can hold line breaks of its own.
    return {
        QStringLiteral("Kind=") + GetApplicationKindText(Kind),
        QStringLiteral("Storage=") + GetStorageText(Storage),
        QStringLiteral("Is correct=") + (IsCorrect ? QStringLiteral("Yes") : QStringLiteral("No")),
        QStringLiteral("Title=") + Title,
        QStringLiteral("UID=") + QString::number(UID),
        QStringLiteral("Version=%1.%2").arg(Version[1]).arg(Version[0]),
        QStringLiteral("PathToRun=") + PathToRun,
        QStringLiteral("Path=") + Path,
        QStringLiteral("Icon=") + QString::fromLatin1(BytesToHex(Icon)),
        QStringLiteral("RunFiles=") + RunFiles.join(lineBreak),
        QStringLiteral("IniFiles=") + IniFiles.join(lineBreak),
    };
}

TApplicationsList::TApplicationsList() = default;
TApplicationsList::~TApplicationsList() = default;

TOneApplication *TApplicationsList::Add()
{
    items_.push_back(std::make_unique<TOneApplication>());
    return items_.back().get();
}

TOneApplication *TApplicationsList::GetItem(int index) const
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
}

int TApplicationsList::IndexOf(const TOneApplication *application) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)].get() == application)
            return i;
    return -1;
}

void TApplicationsList::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TApplicationsList::Remove(const TOneApplication *application)
{
    // IndexOf gives -1 for a pointer the list does not own, null included, and Delete ignores that
    // index.
    Delete(IndexOf(application));
}

void TApplicationsList::DeleteByStorage(quint32 storages)
{
    std::erase_if(items_, [storages](const std::unique_ptr<TOneApplication> &item) {
        // Shifting a 32-bit value by 32 or more is undefined, so the size of Storage is tested
        // first; such a record goes only with the empty set. With storages 18 (bits 1 and 4),
        // storages 1 and 4 are deleted while 2 and 3 stay.
        return storages == 0 || (item->Storage < 32 && (storages >> item->Storage) & 1);
    });
}

void TApplicationsList::Clear()
{
    items_.clear();
}
