#pragma once
// The grid of the known-phones page: its rows (a phone and the picture of
// its model), their texts and order, and the view whose picture column never
// takes the focus and whose typed text finds an alias.

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QString>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class IPhone;
class TMyPhonesForm;

// The data of one row of the grid.
struct PhoneNodeData
{
    // Into ModelsImageList(); -1 for no picture.
    qint32 ImageIndex = -1;
    // Owned by the phone list; the grid never frees it.
    IPhone *Phone = nullptr;
};

// The rows of PhonesGrid. Texts, pictures, colours and the order come from
// the page's handlers, as the grid asks for them.
class TPhonesGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn { gcPicture, gcAlias, gcModel, gcFirmware, gcIMEI, gcCount };

    explicit TPhonesGridModel(TMyPhonesForm &form);
    ~TPhonesGridModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Between BeginUpdate and EndUpdate rows are added without telling the
    // view row by row; EndUpdate sorts and shows them all at once.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return updating_; }

    void Clear();
    // A row with its cell texts, read from the phone now: asking a connected
    // phone may run a request, which must not happen while the grid paints.
    // The row's data stay where they are until the next Clear.
    PhoneNodeData *Add(const PhoneNodeData &data);
    PhoneNodeData *Node(int row) const;
    // The text of a cell as the row was added.
    QString CellText(const PhoneNodeData *node, int column) const;
    // The row of the phone, -1 when it has none.
    int RowOf(const IPhone *phone) const;
    // Sorts again by the current sort column and order.
    void Resort();
    // The header's captions in the current language.
    void Retranslate();

private:
    struct TRow : PhoneNodeData
    {
        QString Texts[gcCount];
    };
    void SortRows();

    TMyPhonesForm &form_;
    std::vector<std::unique_ptr<TRow>> rows_;
    bool updating_ = false;
    int sortColumn_ = gcAlias;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The grid: rows of the known phones whose picture column never takes the
// focus, and an incremental search over the aliases typed into it.
class TPhonesGrid : public QTreeView
{
    Q_OBJECT
public:
    explicit TPhonesGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Moves the focus to the first row from the focused one on (the next
    // one for a new search) whose alias the typed text begins.
    void keyboardSearch(const QString &search) override;

    // Compares the typed text with a node's alias; 0 is a match.
    std::function<int(const QString &text, int row)> OnIncrementalSearch;

private:
    QString searchText_;
    QElapsedTimer searchTime_;
};
