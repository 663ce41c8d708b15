#pragma once
// TProfilesGridModel: the rows of the profiles grid (ProfilesGrid), one per
// profile of the phone's list in list order, with their cell texts and the
// images' indexes in the window's picture list. The model holds the list
// without owning it: the phone's profiles service does.

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>

class TNokiaProfiles;
class TProfile;

enum TProfilesColumn : int {
    pcChanged,
    pcProfile,
    pcIncomingCall,
    pcAlertFor,
    pcMessageAlert,
    pcChatAlert,
    pcKeypad,
    pcWarnings,
    ProfilesColumnCount
};

// The indexes in the grid's picture list, in the order of its files.
enum : int { piVibration = 0, piVolume1 = 1, piKeypad0 = 11, piChanged = 15, ProfileImageCount = 16 };

// The grid's pictures (20 x 20), in the order of the indexes above.
const QList<QImage> &ProfileImages();

// The ringing type's text (0 "Ringing" … 4 "Silent"); empty beyond them.
QString RingingTypeText(int ringType);
// The index of `path` in `tones`, the case of letters aside: the phone's file
// system ignores it, so a profile's path may differ in case from the listed file.
int FindToneIndex(const QStringList &tones, const QString &path);

class TProfilesGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TProfilesGridModel(QObject *parent = nullptr);

    // Shows `profiles` (null: no rows) from now on.
    void SetProfiles(TNokiaProfiles *profiles);
    TNokiaProfiles *Profiles() const { return profiles_; }
    // The phone's sound files, full phone paths: a tone shows its file name
    // only when it is one of them.
    void SetTones(const QStringList &tones);
    // A caller group's name by its id.
    std::function<QString(int groupId)> GroupName;

    TProfile *ProfileAt(int row) const;
    // The image of a cell; -1 for none. The incoming call's cell shows the
    // vibration overlay over the volume when Vibro is on.
    int ImageAt(int row, int column) const;
    // The picture a cell shows (Qt::DecorationRole): ImageAt's, with the
    // vibration overlay drawn over the incoming call's volume.
    QImage CellImage(int row, int column) const;
    // Every cell repaints after a profile changed in place.
    void ProfilesEdited();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of the cells, as the grid and the reports show them.
    QString CellText(const TProfile &profile, int column) const;

private:
    QString ToneName(const QString &path) const;

    TNokiaProfiles *profiles_ = nullptr;
    QStringList tones_;
};
