#pragma once
// The CSV import window's preview rows: one row per record of the file
// (after the titles' record when the first holds titles), each carrying the
// record's index, a check box and its cells; the header shows each
// column's caption and picture.

#include "contacts/files/CSVContactImport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>
#include <QString>

#include <vector>

class TCSVPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows for the records of `table` from `firstRecord` on, all checked;
    // `columns` header sections. The table must outlive the rows.
    void Fill(const TCSVTable *table, int firstRecord, int columns);
    void Clear();

    // The record a row shows (its index in the file's records).
    int RecordOf(int row) const { return firstRecord_ + row; }
    bool IsChecked(int row) const { return checked_.at(std::size_t(row)) != 0; }
    // The rows given are checked or unchecked in one change.
    void SetChecked(const QList<int> &rows, bool checked);
    void SetAllChecked(bool checked);

    void SetHeader(int column, const QString &caption, const QPixmap &image);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct THeader
    {
        QString Caption;
        QPixmap Image;
    };
    const QStringList &CellsOf(int row) const;

    const TCSVTable *table_ = nullptr;
    int firstRecord_ = 0;
    QList<THeader> headers_;
    std::vector<char> checked_;
    // The cells of the rows drawn so far, split once each.
    mutable std::vector<QStringList> cells_;
    mutable std::vector<char> split_;
};
