#pragma once
// The rows of the phone information page's drives grid: one per drive letter
// the phone's system service knows, A to Z. The model keeps only the
// letters; every cell asks the service for the drive's record again, because
// a rescan of the drives replaces or drops the records it owns.

#include <QAbstractTableModel>
#include <QChar>
#include <QList>

#include <functional>

class TVolumeInfo;

// Column 1's text for a media type: "Flash card", "RAM memory", "Hard drive",
// "ROM memory", else empty.
QString DriveMediaTypeText(int mediaType);
// Bytes as whole kilobytes in groups of three digits: "30 720 KB".
QString FormatDriveKilobytes(quint64 bytes);

class TPhoneDrivesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum : int { dcDrive, dcMediaType, dcSize, dcFree, dcCount };

    // The current record of a drive, nullptr when there is none.
    using TVolumeLookup = std::function<const TVolumeInfo *(QChar letter)>;

    explicit TPhoneDrivesModel(QObject *parent = nullptr);

    // A model without a lookup has no rows.
    void SetLookup(TVolumeLookup lookup);
    // The rows become the letters whose record exists now.
    void Refill();
    void Clear();
    QChar Letter(int row) const;
    const TVolumeInfo *Volume(int row) const;
    // The row repaints (its record changed in place).
    void RowChanged(int row);

    // Whether the drive's name may be edited now (the memory card of a
    // connected phone whose agent takes a name); checked again on commit.
    std::function<bool(QChar letter)> CanRename;
    // The user committed a new name for the drive.
    std::function<void(QChar letter, const QString &text)> OnNewText;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Renamable(const QModelIndex &index) const;

    TVolumeLookup lookup_;
    QList<QChar> letters_;
};
