#pragma once
// TMyPhonesForm, the page the main window shows for the phone tree's root
// node: every phone the program knows, connected or stored, with the picture
// of its model, its alias, model, firmware and IMEI (stored phones in grey);
// a double click on an alias selects that phone in the tree. Beside the list
// the about panel shows the product, its version and the maker's links, and
// a status bar counts the phones. Everything runs on the UI thread.

#include "shell/SectionForms.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class IPhone;
class QLabel;
class THTMLLabel;
class THTMLStatusBar;
class TMyPhonesForm;
struct TShellServices;
namespace Ui {
class TMyPhonesForm;
}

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

class TMyPhonesForm : public QWidget, public ISectionForm
{
    Q_OBJECT
public:
    // Runs FormCreate. `services` must outlive the page.
    explicit TMyPhonesForm(const TShellServices &services, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TMyPhonesForm() override;

    // ISectionForm: the tree's focus may move only while no refill runs.
    bool Idle() const override { return idle_; }
    void SetSectionTarget(const TSectionTarget &) override {}

    void FormCreate();
    void FormShow();
    void FormClose() {}
    void FormDestroy();

    // Refills the grid from the phone list; nothing while a refill runs.
    void FillPhonesGrid();
    // A row for `phone` in the page that exists now; its data, nullptr when
    // there is no page.
    static PhoneNodeData *AddPhoneNode(IPhone *phone);
    void UpdateStatusBar();
    void ApplyFont();
    void LoadSettings();
    void SaveSettings();
    void SetProductLabels();
    // The HTML labels with the current language and addresses.
    void SetHTMLLabels();

    // The grid's handlers.
    int PhonesGridGetImageIndex(const PhoneNodeData *node, int column) const;
    QString PhonesGridGetText(const PhoneNodeData *node, int column) const;
    int PhonesGridCompareNodes(const PhoneNodeData *a, const PhoneNodeData *b, int column) const;
    // The text colour of a cell that is not the focused cell of a selected
    // row; invalid for the grid's own.
    QColor PhonesGridPaintText(const PhoneNodeData *node) const;
    void PhonesGridDblClick();
    int PhonesGridIncrementalSearch(const QString &text, const PhoneNodeData *node) const;
    void PhonesGridFocusChanged();
    void LogoImageClick();
    void ResellerLogoImageClick();

    PhoneNodeData *NodeData(int row) const;
    int NodeCount() const;

    // Controls (the form's, by their names).
    TPhonesGrid *PhonesGrid = nullptr;
    QWidget *AboutPanel = nullptr;
    QWidget *LogoPanel = nullptr;
    QWidget *LogoKestarBevel = nullptr;
    QLabel *LogoImage = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *ZDLLabel1 = nullptr;
    QLabel *ZDLLabel2 = nullptr;
    THTMLLabel *WarningLabel = nullptr;
    THTMLLabel *VersionLabel = nullptr;
    THTMLLabel *NoticeLabel = nullptr;
    THTMLLabel *WebEMailLabel = nullptr;
    QWidget *ResellerLogoPanel = nullptr;
    QWidget *ResellerLogoBevel = nullptr;
    QLabel *ResellerLogoImage = nullptr;
    THTMLStatusBar *PhonesStatusBar = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PhoneNodeData *AddNode(IPhone *phone);
    QString BaseUrl() const;
    QString SupportUrl() const;
    void OpenAddress(const QString &address);
    void ShowResellerLogo();

    const TShellServices &services_;
    std::unique_ptr<Ui::TMyPhonesForm> ui_;
    // The main window's font as last announced.
    QFont mainFont_;
    TPhonesGridModel *model_ = nullptr;
    QPixmap resellerLogo_;
    bool idle_ = true;
    bool destroyed_ = false;
};

// The known-phones page while it exists.
extern QPointer<TMyPhonesForm> MyPhonesForm;

// Makes the page the section switch shows for the tree's root node, inside
// the main window that exists then.
void RegisterMyPhonesForm();
