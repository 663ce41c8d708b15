#pragma once
// The rows of the backup wizard's three trees: section rows (with a check
// box where the user chooses), bold header rows and the file-name row. The
// first column shows the done mark of a section written, the second the
// row's picture and text.

#include "exchange/backup/BackupRestoreClasses.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

struct TBackupRow
{
    enum TKind { Section, Header, FileName };

    QString RowText;
    int RowImage = -1; // in the main window's tree pictures; -1 none
    std::optional<Zandrel::TBackupSection> RowService;
    TKind RowKind = Section;
    bool Done = false;
    std::optional<bool> Checked; // a check box only where the user chooses
};

class TBackupRowModel : public QAbstractTableModel
{
public:
    static constexpr int DoneImage = 202;
    static constexpr int HeaderHeight = 25;

    using QAbstractTableModel::QAbstractTableModel;

    void Clear();
    // Appends the row and answers its number.
    int Add(const TBackupRow &row);
    const TBackupRow &Row(int row) const { return rows_.at(row); }
    int Count() const { return int(rows_.size()); }

    void SetChecked(int row, bool checked);
    void MarkDone(int row);
    // The row of a section; -1 when there is none.
    int RowOf(Zandrel::TBackupSection section) const;
    bool AnyChecked() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TBackupRow> rows_;
};
