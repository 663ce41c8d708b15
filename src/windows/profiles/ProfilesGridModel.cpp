/*
 * Presents the phone's profile list as a read-only table. A view's data() call finds the profile
 * by its row, then takes text from CellText or a picture from CellImage, which loads what ImageAt
 * chose. The list is borrowed and read again at each call, so nothing here notices a change in it:
 * after an edit in place ProfilesEdited has to be called, and after profiles are added or removed
 * the model needs a reset through SetProfiles. Tone and group names appear only once SetTones and
 * GroupName have been supplied.
 */
#include "windows/profiles/ProfilesGridModel.h"

#include "services/profiles/SymbianProfileTypes.h"

#include <QCoreApplication>
#include <QPainter>

#include <iterator>

namespace {

QString GridTr(const char *text)
{
    return QCoreApplication::translate("TProfilesForm", text);
}

} // namespace

QString RingingTypeText(int ringType)
{
    // The position in the array is the stored ring type, so the order must not change. The macro
    // only marks the texts for translation; GridTr looks them up at each call, which lets a
    // language change take effect.
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("TProfilesForm", "Ringing"),   QT_TRANSLATE_NOOP("TProfilesForm", "Ascending"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Ring once"), QT_TRANSLATE_NOOP("TProfilesForm", "Beep once"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Silent"),
    };
    if (ringType < 0 || ringType >= int(std::size(texts)))
        return {};
    return GridTr(texts[ringType]);
}

int FindToneIndex(const QStringList &tones, const QString &path)
{
    for (int i = 0; i < tones.size(); ++i)
        if (tones.at(i).compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TProfilesGridModel::TProfilesGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TProfilesGridModel::SetProfiles(TNokiaProfiles *profiles)
{
    // A full reset, as the new list may have another number of rows; views drop their selection
    // and current row with it.
    beginResetModel();
    profiles_ = profiles;
    endResetModel();
}

void TProfilesGridModel::SetTones(const QStringList &tones)
{
    // New tones change texts but no rows, so a repaint is enough and the selection survives.
    tones_ = tones;
    ProfilesEdited();
}

TProfile *TProfilesGridModel::ProfileAt(int row) const
{
    if (!profiles_ || row < 0 || row >= int(profiles_->Profiles.size()))
        return nullptr;
    return profiles_->Profiles[size_t(row)].get();
}

void TProfilesGridModel::ProfilesEdited()
{
    // An empty grid has no last row, and index(-1, ...) would give an invalid index to the signal.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ProfilesColumnCount - 1));
}

int TProfilesGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !profiles_ ? 0 : int(profiles_->Profiles.size());
}

int TProfilesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ProfilesColumnCount;
}

QString TProfilesGridModel::ToneName(const QString &path) const
{
    const int at = FindToneIndex(tones_, path);
    if (at < 0)
        return {};
    // Phone paths use backslashes; the folder is of no interest in the grid.
    const QString &tone = tones_.at(at);
    // The name comes from the phone's listing, not from the profile, so its letter case is the
    // listing's. "C:\Sounds\Bell.mid" gives "Bell.mid"; without a backslash lastIndexOf returns -1
    // and the whole text is kept.
    return tone.mid(tone.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString TProfilesGridModel::CellText(const TProfile &profile, int column) const
{
    switch (column) {
    case pcProfile:
        return profile.ShownName();
    case pcIncomingCall: {
        QString text = RingingTypeText(profile.RingType);
        const QString tone = ToneName(profile.RingTone);
        // Type 4 is "Silent": its tone is left out even when the profile still stores one. Type 0
        // with a listed tone reads "Ringing: Bell.mid".
        if (profile.RingType != 4 && !tone.isEmpty())
            text += QStringLiteral(": ") + tone;
        return text;
    }
    case pcAlertFor: {
        const QList<qint32> &groups = profile.AlertGroups.Values();
        if (groups.isEmpty())
            return GridTr(QT_TRANSLATE_NOOP("TProfilesForm", "All calls"));
        if (groups.size() > 1)
            return GridTr(QT_TRANSLATE_NOOP("TProfilesForm", "Several groups"));
        // GroupName is optional, and calling an empty std::function would throw.
        return GroupName ? GroupName(groups.first()) : QString();
    }
    case pcMessageAlert:
        return ToneName(profile.MsgTone);
    case pcChatAlert:
        return ToneName(profile.ChatTone);
    case pcWarnings:
        return profile.Warning ? GridTr(QT_TRANSLATE_NOOP("TProfilesForm", "Yes")) : QString();
    default:
        return {};
    }
}

const QList<QImage> &ProfileImages()
{
    // Loaded once, at the first call. The order of the additions has to match the picture indexes
    // in the header: vibration 0, volumes 1 to 10, keypad levels 11 to 14, changed mark 15.
    static const QList<QImage> images = [] {
        QList<QImage> list;
        const auto add = [&list](const QString &name) {
            list.append(QImage(QStringLiteral(":/Profiles/%1.png").arg(name)));
        };
        add(QStringLiteral("Vibration"));
        for (int level = 1; level <= 10; ++level)
            add(QStringLiteral("Volume%1").arg(level));
        for (int level = 0; level <= 3; ++level)
            add(QStringLiteral("Keypad%1").arg(level));
        add(QStringLiteral("Changed"));
        return list;
    }();
    return images;
}

QImage TProfilesGridModel::CellImage(int row, int column) const
{
    const int index = ImageAt(row, column);
    // With -1 the cell stays empty, so the vibration overlay below is drawn only over a volume
    // picture.
    if (index < 0 || index >= ProfileImages().size())
        return {};
    QImage image = ProfileImages().at(index);
    const TProfile *profile = ProfileAt(row);
    if (column == pcIncomingCall && profile && profile->Vibro) {
        // The conversion gives a format QPainter can draw on with transparency. The image is a
        // copy, so the shared picture in ProfileImages stays without the overlay.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.drawImage(0, 0, ProfileImages().at(piVibration));
    }
    return image;
}

int TProfilesGridModel::ImageAt(int row, int column) const
{
    const TProfile *profile = ProfileAt(row);
    if (!profile)
        return -1;
    switch (column) {
    case pcChanged:
        return profile->Changed ? piChanged : -1;
    case pcIncomingCall:
        // Volume 1 gives index 1 and volume 10 gives 10; other volumes have no picture.
        return profile->Volume >= 1 && profile->Volume <= 10 ? piVolume1 + profile->Volume - 1 : -1;
    case pcKeypad:
        // Keypad level 3 gives 11 + 3 = 14, the last index before the changed mark.
        return profile->Keypad <= 3 ? piKeypad0 + profile->Keypad : -1;
    default:
        return -1;
    }
}

QVariant TProfilesGridModel::data(const QModelIndex &index, int role) const
{
    const TProfile *profile = ProfileAt(index.row());
    if (!profile || index.column() < 0 || index.column() >= ProfilesColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return CellText(*profile, index.column());
    if (role == Qt::DecorationRole) {
        const QImage image = CellImage(index.row(), index.column());
        return image.isNull() ? QVariant() : QVariant(image);
    }
    return {};
}

QVariant TProfilesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // In the order of TProfilesColumn. The changed mark's column has an empty caption, which the
    // test below turns into no value.
    static const char *const headers[ProfilesColumnCount] = {
        "",
        QT_TRANSLATE_NOOP("TProfilesForm", "Profile"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Incoming call"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Alert for"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Message alert"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Chat alert"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Keypad"),
        QT_TRANSLATE_NOOP("TProfilesForm", "Warnings"),
    };
    if (section < 0 || section >= ProfilesColumnCount || !*headers[section])
        return {};
    return GridTr(headers[section]);
}
