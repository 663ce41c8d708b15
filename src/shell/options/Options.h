#pragma once
// TOptionsForm: the program's one options dialog, the view of the options
// model (options/OptionsModel.h). Its controls are filled from the model and
// handed back to it on OK; no other code reads them. Made once after the
// main window and kept to the end of the run, when it saves the options and
// writes the country-code and SMS-centre files. Besides the pages reached
// through its tree it holds three pages without a node (the Lotus Notes
// mapping, the text-shrinking settings and the country codes), whose
// controls take part all the same.

#include "options/MCC_MNC.h"
#include "options/SMS_Center.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class IPhoneFinderSwitches;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TImportOptions;
class TOptionsModel;
class TOptionsTreeDelegate;
struct TFileDialogSetup;
namespace Ui {
class TOptionsForm;
}

// The options window's help topic.
inline constexpr int OptionsHelpContext = 20500;

// What the window's edits of a tree are doing.
enum TEditState : quint8 { esNone = 0, esEditing = 1, esInserted = 2 };

class TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    // `importOptions` and `finder` may be null; `mainWindow` gives the font
    // of the edits.
    TOptionsForm(TOptionsModel &model, TImportOptions *importOptions, IPhoneFinderSwitches *finder,
                 QWidget *mainWindow = nullptr);
    ~TOptionsForm() override;

    // The boxes the window shows: the icon, the text and the buttons; the
    // button chosen. Tests answer them.
    std::function<int(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)> MessageBox;
    // Opens the help at a context.
    std::function<void(int context)> ShowHelp;
    // The machine's serial ports as they are now ("number=description").
    std::function<QStringList()> SerialPortList;
    // Answers the antivirus file dialog in tests.
    std::function<QStringList(QWidget *owner, const TFileDialogSetup &dialog)> FileDialog;

    // The controls back to the stored options.
    void LoadOptions();
    // What the controls hold handed to the model, then applied and saved.
    void ApplyAndSave();
    // The edited country list becomes the list and is written out.
    void ApplyCountryList();

    // The font name every single-line edit takes: the main window's.
    QString MainFontName() const;

    bool KeepOpen() const { return keepOpen_; }
    quint8 EditState() const { return editState_; }
    const QStringList &SerialPorts() const { return serialPorts_; }
    QString DataDir() const { return dataDir_; }
    const TCountriesList &Countries() const { return *countriesList_; }
    TCountriesList &EditedCountries() { return *editedCountriesList_; }
    const TSMSCenterList &SMSCenters() const { return *smsCenterList_; }

    // The connection list's commands (keys, popup menu and buttons).
    void InsertPort();
    void EditFocusedPort();
    void DeleteFocusedPort();
    // Offered beside the others but, as designed, it removes nothing.
    void RemoveAllPorts() {}
    // The category mapping's commands.
    void InsertGroup();
    void EditFocusedCategory();
    void DeleteFocusedCategory();
    void DeleteAllGroups();

    // The country page: the lists refilled from the edited list, the
    // buttons enabled by the selections.
    void FillCountryList();
    void UpdateCodeButtons();
    // Selects a country (and lists its operators) and one of them; the list
    // of the last index given gets the focus. -1 selects nothing.
    void SelectCodes(int country, int network);

    // The Lotus Notes mapping of a field: what the dialog returns (OK
    // empties it, Cancel keeps it).
    std::function<QString(const QString &field, const QString &current, const QString &used)> OpenFieldMappingDialog;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildOptionsTree();
    void RetranslateNodes();
    void FitOptionsTree();
    void RetranslateHeaders();
    void FormShow();
    void ShowModel();
    void TakeModel();
    void ReadSerialPorts();
    void ApplyMainFont();

    void OkButtonClick();
    void CancelButtonClick();
    void OptionsTreeFocusChanged();

    void FillPortsTree();
    void PortsTreeChecked(QTreeWidgetItem *item);
    void UpdatePortButtons();
    void StartEdit(QTreeWidget *tree, QTreeWidgetItem *item, int column);
    void CancelTreeEdit(QTreeWidget *tree);
    void EndTreeEdit(QTreeWidget *tree);
    void TreeEditEnded(QTreeWidget *tree, QTreeWidgetItem *item, bool stored);
    void ConnectPopupMenuPopup(const QPoint &at);

    void ShowImportOptions();
    void TakeImportOptions();
    void PBCityCodeRadioClick();
    void UpdateUseProxyCheckClick();
    void AntivirusEditChange();
    void AntivirusBrowse();
    void ShrinkTrackBarChange();
    void FillTimeCombos();

    void CountryButtonClick(int tag);
    void DeleteCountryBtnClick(int tag);
    void MCCListClick();
    void FieldMappingButtonClick(int row);
    QList<QLineEdit *> FieldMappingEdits() const;

    int Ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons);

    std::unique_ptr<Ui::TOptionsForm> ui_;
    TOptionsModel &model_;
    TImportOptions *importOptions_;
    IPhoneFinderSwitches *finder_;
    QPointer<QWidget> mainWindow_;
    TOptionsTreeDelegate *portsDelegate_ = nullptr;
    TOptionsTreeDelegate *categoryDelegate_ = nullptr;
    QStringList serialPorts_;
    QString dataDir_;
    std::unique_ptr<TCountriesList> countriesList_;
    std::unique_ptr<TCountriesList> editedCountriesList_;
    std::unique_ptr<TSMSCenterList> smsCenterList_;
    bool keepOpen_ = false;
    quint8 editState_ = esNone;
    bool filling_ = false;
};

// The options window while it exists.
extern QPointer<TOptionsForm> OptionsForm;
