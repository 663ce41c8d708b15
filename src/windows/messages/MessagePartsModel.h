#pragma once
// The rows of the parts list below the message list: one attachment of the
// message shown per row (those in a child folder of the message too), with
// its file-type icon, name, MIME type, size and folder on the phone. The
// parts' loaded bytes live here by entry id, as long as their row does: the
// message tree keeps only where the bytes are on disk.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>

class T7650Messages;
class TFileTypeIcons;
class TMessageData;

class TMessagePartsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn : int {
        ColumnState = 0,
        ColumnIcon = 1,
        ColumnDetails = 2,
        ColumnDescription = 3,
        ColumnSize = 4,
        ColumnStorageFolder = 5,
        ColumnCount = 6,
    };

    // `icons` must outlive the model.
    TMessagePartsModel(TFileTypeIcons &icons, QObject *parent = nullptr);

    // The attachments of `message` in child order; none for null. The
    // bytes of the rows that go are let go of.
    void ShowParts(const T7650Messages *messages, const TMessageData *message);
    void Clear();

    TMessageData *EntryAt(int row) const;
    int RowOfEntry(const TMessageData *entry) const;
    const QList<TMessageData *> &Entries() const { return rows_; }
    // The row is drawn again (its state and size may have changed).
    void RowChanged(const TMessageData *entry);

    void SetContent(qint32 id, const QByteArray &bytes);
    QByteArray Content(qint32 id) const { return contents_.value(id); }
    bool HasContent(qint32 id) const { return !contents_.value(id).isEmpty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TFileTypeIcons &icons_;
    QList<TMessageData *> rows_;
    QHash<qint32, QByteArray> contents_;
};
