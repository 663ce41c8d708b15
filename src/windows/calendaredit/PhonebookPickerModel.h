#pragma once
// The contact picker's list: one row per contact of a phonebook, in the
// phonebook's order, with the columns 0 (hidden), "Photo", "Name" and 3
// (hidden). Names are read once when the list is filled, so typing a
// prefix over thousands of contacts compares ready texts.

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <optional>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;

class TPhonebookPickerModel : public QAbstractTableModel
{
public:
    enum TColumn { ColumnKey, ColumnPhoto, ColumnName, ColumnExtra, ColumnCount };
    static constexpr int PhotoRowHeight = 100;

    using QAbstractTableModel::QAbstractTableModel;

    // Every contact of the phonebook (none for null), empty slots skipped.
    void Fill(const TSymbianPhonebook *phonebook);
    TSymbianPhonebookEntry *Contact(int row) const;
    const QString &Name(int row) const { return Names.at(row); }

    // The contact's picture as the photo column shows it; null without one.
    QPixmap Photo(int row) const;
    // Whether rows with a photo are drawn PhotoRowHeight high.
    bool ShowPhotos = false;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TSymbianPhonebookEntry *> Contacts;
    QStringList Names;
    // Decoded once, when first shown.
    mutable QList<std::optional<QPixmap>> Photos;
};
