/*
 * Feeds a drives table through a lookup function that its owner supplies. Refill probes the
 * letters A to Z and keeps those with a record; every later cell request goes back through the
 * lookup by letter, so a record pointer is used within one call and not stored. Edits leave
 * through two callbacks: flags and setData ask the same rename check, and setData passes the text
 * on without touching the record. Rows appear only after a lookup is set and Refill has run.
 */
#include "shell/PhoneDrivesModel.h"

#include "link/phone/n7650sys.h"

#include <QColor>
#include <QCoreApplication>

namespace {

constexpr int RomMediaType = 7;
const QColor LowSpaceColor(255, 0, 0);
const QColor ShortSpaceColor(255, 104, 0);

// The context of this file's texts in the language files.
struct DriveTexts
{
    Q_DECLARE_TR_FUNCTIONS(TPhoneDrivesModel)
};

} // namespace

QString DriveMediaTypeText(int mediaType)
{
    switch (mediaType) {
    case 3:
        return DriveTexts::tr("Flash card");
    case 5:
        return DriveTexts::tr("RAM memory");
    case 6:
    case 9:
        return DriveTexts::tr("Hard drive");
    case RomMediaType:
        return DriveTexts::tr("ROM memory");
    default:
        return {};
    }
}

// The division drops the remainder, so 1023 bytes read "0 KB". A space goes in wherever the digits
// still to come are a multiple of three: 31457280 bytes make "30720", and at index 2 three digits
// remain, giving "30 720 KB".
QString FormatDriveKilobytes(quint64 bytes)
{
    const QString digits = QString::number(bytes / 1024);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits.at(i);
    }
    return grouped + QStringLiteral(" KB");
}

TPhoneDrivesModel::TPhoneDrivesModel(QObject *parent) : QAbstractTableModel(parent) {}

void TPhoneDrivesModel::SetLookup(TVolumeLookup lookup)
{
    beginResetModel();
    lookup_ = std::move(lookup);
    // Letters found through the old lookup mean nothing to the new one. The model stays empty
    // until the next Refill.
    letters_.clear();
    endResetModel();
}

void TPhoneDrivesModel::Refill()
{
    beginResetModel();
    letters_.clear();
    if (lookup_) {
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
            if (lookup_(QChar(letter)))
                letters_.append(QChar(letter));
        }
    }
    endResetModel();
}

void TPhoneDrivesModel::Clear()
{
    beginResetModel();
    letters_.clear();
    endResetModel();
}

QChar TPhoneDrivesModel::Letter(int row) const
{
    return row >= 0 && row < letters_.size() ? letters_.at(row) : QChar();
}

const TVolumeInfo *TPhoneDrivesModel::Volume(int row) const
{
    const QChar letter = Letter(row);
    // A row can outlast its record between two refills, so nullptr is possible even for a valid
    // row; data then answers with empty values.
    return letter.isNull() || !lookup_ ? nullptr : lookup_(letter);
}

void TPhoneDrivesModel::RowChanged(int row)
{
    if (row >= 0 && row < letters_.size())
        Q_EMIT dataChanged(index(row, 0), index(row, dcCount - 1));
}

int TPhoneDrivesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(letters_.size());
}

int TPhoneDrivesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dcCount;
}

QVariant TPhoneDrivesModel::data(const QModelIndex &index, int role) const
{
    const TVolumeInfo *volume = index.isValid() ? Volume(index.row()) : nullptr;
    if (!volume)
        return {};
    // Guards both divisions by Size below: a drive of size 0 reads "Unknown" and gets no warning
    // colour.
    const bool sized = volume->Size > 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case dcDrive: {
            QString text = QString(volume->DriveLetter.isNull() ? Letter(index.row()) : volume->DriveLetter)
                           + QStringLiteral(": ");
            if (!volume->VolumeName.isEmpty())
                text += QLatin1Char('(') + volume->VolumeName + QLatin1Char(')');
            return text;
        }
        case dcMediaType:
            return DriveMediaTypeText(volume->MediaType);
        case dcSize:
            return sized ? FormatDriveKilobytes(volume->Size) : DriveTexts::tr("Unknown");
        case dcFree:
            if (!sized)
                return DriveTexts::tr("Unknown");
            return FormatDriveKilobytes(volume->FreeSpace) + QStringLiteral(" (")
                   + QString::number(volume->FreeSpace * 100 / volume->Size) + QStringLiteral("%)");
        default:
            return {};
        }
    case Qt::EditRole:
        // The editor opens with the bare volume name, not with the displayed "E: (name)".
        return index.column() == dcDrive ? QVariant(volume->VolumeName) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() >= dcSize ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::ForegroundRole: {
        if (volume->MediaType == RomMediaType || !sized)
            return {};
        // The share is cut to a whole percent before it is compared, so 5.9 percent free counts as
        // 5 and is red, and 10.9 counts as 10 and is orange.
        const quint64 share = volume->FreeSpace * 100 / volume->Size;
        if (share <= 5)
            return LowSpaceColor;
        if (share <= 10)
            return ShortSpaceColor;
        return {};
    }
    default:
        return {};
    }
}

bool TPhoneDrivesModel::Renamable(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() != dcDrive)
        return false;
    const TVolumeInfo *volume = Volume(index.row());
    return volume && volume->MediaType == MemoryCardMediaType && CanRename && CanRename(Letter(index.row()));
}

bool TPhoneDrivesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The check runs again here because the phone may have changed while the editor was open.
    if (role != Qt::EditRole || !Renamable(index))
        return false;
    const QChar letter = Letter(index.row());
    if (OnNewText)
        OnNewText(letter, value.toString());
    // The handler may have rescanned the drives.
    const int row = int(letters_.indexOf(letter));
    // When the letter is gone, indexOf gives -1, which RowChanged ignores.
    RowChanged(row);
    return true;
}

Qt::ItemFlags TPhoneDrivesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (Renamable(index))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TPhoneDrivesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section >= dcSize ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case dcDrive:
        return DriveTexts::tr("Drive");
    case dcMediaType:
        return DriveTexts::tr("Media type");
    case dcSize:
        return DriveTexts::tr("Size");
    case dcFree:
        return DriveTexts::tr("Free");
    default:
        return {};
    }
}
