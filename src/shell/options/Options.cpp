// The options window: its tree of pages, OK and Cancel, the connection list,
// the category mapping and the rules between its controls.

#include "shell/options/Options.h"

#include "ui_Options.h"

#include "contacts/exchange/ImportOptions.h"
#include "link/core/DisplayTexts.h"
#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/transport/PhoneFinderSwitches.h"
#include "link/transport/PortLists.h"
#include "options/OptionsModel.h"
#include "options/SMSGlobal.h"
#include "platform/ComPorts.h"
#include "platform/ProgramDir.h"
#include "shell/FileDialogs.h"
#include "shell/HelpViewer.h"
#include "shell/PhoneTree.h"
#include "shell/WindowMessages.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HelpContext.h"
#include "shell/options/CodeListDelegate.h"
#include "shell/options/EditMCCMNC.h"
#include "shell/options/OptionBindings.h"
#include "shell/options/OptionsCategories.h"
#include "shell/options/OptionsPorts.h"
#include "shell/options/PBNFieldsMapping.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

// Copies options between an edited model and the window's controls. Loading shows the model in the
// controls, while OK takes the controls back into the model, applies it and saves it. Import
// options and the country list travel beside the model, each by its own path. Two trees are edited
// in place through a shared edit state, and the end of an edit arrives as a queued call, so code
// that needs a settled tree first cancels or ends the open edit. A second shared flag, filling_,
// marks changes made by code so that handlers do not take them for the user's.
QPointer<TOptionsForm> OptionsForm;

namespace {

// The help topic of the advice on virtual COM ports.
constexpr int VirtualPortsHelpContext = 15100;

// The navigation tree: caption, image of the main window's tree list, the
// page it shows and its parent node (-1: a root).
struct TOptionsNode
{
    const char *Caption;
    // Passed as it stands to StandardTreeImage.
    int ImageIndex;
    // The object name of a page inside the stacked widget NB; OptionsTreeFocusChanged looks the
    // page up by it.
    const char *Page;
    // An index into this same table. A parent must stand before its children, because
    // BuildOptionsTree looks it up among the nodes made so far.
    int Parent;
};

// The rows must stand in the order a depth-first walk of the finished tree meets them, since
// RetranslateNodes pairs captions with nodes by counting. "Import & Export" (parent 1) therefore
// follows "Phonebook" directly, and "Outlook mapping" (parent 2) comes next, before the root
// "Messaging".
constexpr TOptionsNode OptionsNodes[] = {
    {QT_TRANSLATE_NOOP("TOptionsForm", "Connection & Common"), 179, "ConnectionPage", -1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Phonebook"), 2, "PhonebookPage", -1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Import & Export"), 54, "PBImportExportPage", 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Outlook mapping"), 120, "PBOutlookMappingPage", 2},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Messaging"), 4, "SMSManagerPage", -1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Calendar"), 3, "CalendarPage", -1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "Gallery"), 342, "GalleryPage", -1},
};

// The item data role under which a tree node keeps the name of its page.
constexpr int NodePageRole = Qt::UserRole + 1;

// The context of this file's texts in the language files.
struct OptionsTexts
{
    Q_DECLARE_TR_FUNCTIONS(TOptionsForm)
};

// The bad starts as the edit shows them and the list the import keeps.
QString JoinBadStarts(const QStringList &starts)
{
    return starts.join(QLatin1Char(','));
}

// The reverse of JoinBadStarts, tolerant of what a user types: "8, ,+7," gives the two entries "8"
// and "+7". The split drops the empty part after the last comma, and the check after trimming
// drops the part that held just a space.
QStringList SplitBadStarts(const QString &text)
{
    QStringList starts;
    for (const QString &start : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = start.trimmed();
        if (!trimmed.isEmpty())
            starts << trimmed;
    }
    return starts;
}

QString PhoneNumberCharsOf(const QString &text)
{
    // Every character outside the phone-number set goes, wide ones too.
    return QString::fromLatin1(FilterPhoneNumberChars(text.toLatin1()));
}

} // namespace

// Runs an editable tree's in-place edits and tells the window how each
// ended: stored, or cancelled.
class TOptionsTreeDelegate : public TTreeEditDelegate
{
public:
    using TEnded = std::function<void(QTreeWidgetItem *item, bool stored)>;

    // The callback gets the edited item and whether its value was stored. It runs from the event
    // loop, or earlier when someone flushes the tree's posted calls.
    TOptionsTreeDelegate(QTreeWidget *tree, TTreeEditFactory factory, TEnded ended)
        : TTreeEditDelegate(tree, std::move(factory)), tree_(tree), ended_(std::move(ended))
    {
    }

    // The editor that is open now, or null when no edit is running.
    QWidget *Editor() const { return editor_; }

    // Starts a fresh record for this edit. The flag is reset here because setModelData is not
    // called for a cancelled edit, which would otherwise inherit the result of the edit before it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = TTreeEditDelegate::createEditor(parent, option, index);
        editor_ = editor;
        stored_ = false;
        item_ = tree_->itemFromIndex(index);
        return editor;
    }
    // The view calls this when an edit is committed, before the editor is destroyed, so the flag
    // is already set when destroyEditor reads it.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        stored_ = true;
        TTreeEditDelegate::setModelData(editor, model, index);
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        TTreeEditDelegate::destroyEditor(editor, index);
        editor_ = nullptr;
        // The view is still closing the editor: the window acts once it is done.
        QTreeWidgetItem *item = item_;
        // Copied by value, because another edit may begin and overwrite the members before the
        // queued call runs. Posting to the tree also lets CancelTreeEdit and EndTreeEdit flush the
        // call by naming the tree as receiver, and drops it if the tree is destroyed first.
        const bool stored = stored_;
        QMetaObject::invokeMethod(tree_, [ended = ended_, item, stored] { ended(item, stored); }, Qt::QueuedConnection);
    }

private:
    QTreeWidget *tree_;
    TEnded ended_;
    // The state of the running edit is mutable because the delegate functions that Qt calls are
    // const. The QPointer turns null by itself if the editor is destroyed by another route.
    mutable QPointer<QWidget> editor_;
    // Not owned, and possibly deleted by the time the callback gets it, so the receiver has to
    // look for it in the tree before using it.
    mutable QTreeWidgetItem *item_ = nullptr;
    mutable bool stored_ = false;
};

// ---------------------------------------------------------------------------
// Creation and destruction

TOptionsForm::TOptionsForm(TOptionsModel &model, TImportOptions *importOptions, IPhoneFinderSwitches *finder,
                           QWidget *mainWindow)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::TOptionsForm>()), model_(model), importOptions_(importOptions),
      finder_(finder), mainWindow_(mainWindow)
{
    ui_->setupUi(this);
    SetHelpContext(this, OptionsHelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    OptionsForm = this;

    // The dialogs, the help and the port list are reached through replaceable function members.
    // They are set before the first use below: ReadSerialPorts would get an empty list if
    // SerialPortList were still unset.
    MessageBox = [this](QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, windowTitle(), text, buttons, this);
        return box.exec();
    };
    ShowHelp = [this](int context) { ShowHelpTopic(ProgramHelpFile(), context, this); };
    // The finder rescans the machine only when it opens a port it has no
    // link for: a port made since then (a phone plugged in, the simulator's
    // link) would be missing from the list, or listed without its name.
    SerialPortList = [] {
        Zandrel::UpdateMachineComPorts();
        return GetSerialPortList();
    };
    OpenFieldMappingDialog = [this](const QString &field, const QString &current, const QString &used) {
        return ::OpenFieldMappingDialog(this, field, current, used);
    };

    // FormCreate
    ReadSerialPorts();
    dataDir_ = Zandrel::ProgramPath(QStringLiteral("Data")) + QLatin1Char('/');
    countriesList_ = std::make_unique<TCountriesList>();
    // A list that could not be read is traced, and kept as it is (its save
    // is refused and told).
    QString why;
    if (QFileInfo::exists(dataDir_ + QStringLiteral("Codes.txt"))
        && !countriesList_->LoadFromFile(dataDir_ + QStringLiteral("Codes.txt"), &why))
        CallLogger.Log(QStringLiteral("OptionsForm.FormCreate - ") + why);
    const QString update = dataDir_ + QStringLiteral("Codes_Upd.txt");
    if (QFileInfo::exists(update)) {
        // The update is merged into the list in memory and its file removed, so that the next
        // start does not merge it again. The merged codes reach Codes.txt when the list is next
        // saved.
        countriesList_->MergeFromFile(update);
        QFile::remove(update);
    }
    smsCenterList_ = std::make_unique<TSMSCenterList>();
    if (QFileInfo::exists(dataDir_ + QStringLiteral("SMSCenter.txt"))
        && !smsCenterList_->LoadFromFile(dataDir_ + QStringLiteral("SMSCenter.txt"), &why))
        CallLogger.Log(QStringLiteral("OptionsForm.FormCreate - ") + why);
    // The long words have no duplicates: the first line of a word wins.
    LongWords.clear();
    for (const QString &line : ReadLongWords(dataDir_ + QStringLiteral("LongWords.txt"))) {
        if (!LongWords.contains(line))
            LongWords << line;
    }
    // Empty until the window is shown; FormShow then fills it with a copy of the list in use.
    editedCountriesList_ = std::make_unique<TCountriesList>();

    FillTimeCombos();
    BuildOptionsTree();
    // An editable box's typing line is where a screen reader is: it reads
    // the box's name, which its label gives the box alone.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        if (QLineEdit *line = box->lineEdit(); line && line->accessibleName().isEmpty())
            line->setAccessibleName(box->accessibleName());
    }

    // The connection list and the category mapping: editable through their
    // own editors, started by the window's keys and commands.
    for (QTreeWidget *tree : {ui_->PortsTree, ui_->PBOCategoryMappingTree}) {
        tree->setRootIsDecorated(false);
        // No click or key of the view's own opens an editor. Edits begin in StartEdit, which
        // checks the row and keeps editState_ in step, and the event filter supplies the keys.
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->installEventFilter(this);
    }
    ui_->PortsTree->setColumnWidth(1, 293);
    ui_->PBOCategoryMappingTree->setColumnWidth(0, 120);
    ui_->PBOCategoryMappingTree->setColumnWidth(1, 325);
    portsDelegate_ = new TOptionsTreeDelegate(
        ui_->PortsTree,
        [this](const QModelIndex &index) -> std::unique_ptr<ITreeEdit> {
            const auto *item = dynamic_cast<TPortItem *>(ui_->PortsTree->itemFromIndex(index));
            // Returning no editor keeps a cell read-only. In the connection list just the first
            // column of rows with a code of zero or more can be edited, the same rule StartEdit
            // applies.
            if (!item || index.column() != 0 || item->Row.Code < 0)
                return nullptr;
            return std::make_unique<TPortEdit>(ui_->PortsTree, serialPorts_);
        },
        [this](QTreeWidgetItem *item, bool stored) { TreeEditEnded(ui_->PortsTree, item, stored); });
    ui_->PortsTree->setItemDelegate(portsDelegate_);
    categoryDelegate_ = new TOptionsTreeDelegate(
        ui_->PBOCategoryMappingTree,
        [this](const QModelIndex &) -> std::unique_ptr<ITreeEdit> {
            return std::make_unique<TCategoryMappingEdit>(ui_->PBOCategoryMappingTree);
        },
        [this](QTreeWidgetItem *item, bool stored) { TreeEditEnded(ui_->PBOCategoryMappingTree, item, stored); });
    ui_->PBOCategoryMappingTree->setItemDelegate(categoryDelegate_);
    // The pages' texts (German's are longer) make the window wider than the
    // form was drawn; at that size from the start, it is centred and kept on
    // the screen as the size it shows.
    resize(size().expandedTo(minimumSizeHint()));

    connect(ui_->OkButton, &QPushButton::clicked, this, &TOptionsForm::OkButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &TOptionsForm::CancelButtonClick);
    connect(ui_->HelpButton, &QPushButton::clicked, this, [this] { ShowHelp(OptionsHelpContext); });
    ui_->OkButton->setDefault(true);
    connect(ui_->OptionsTree, &QTreeWidget::currentItemChanged, this, &TOptionsForm::OptionsTreeFocusChanged);

    connect(ui_->PortsTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // Column 0 carries the check box. Without the filling_ test, filling the list would count
        // as the user checking rows and could raise the question about missing ports.
        if (column == 0 && !filling_)
            PortsTreeChecked(item);
    });
    connect(ui_->PortsTree, &QTreeWidget::currentItemChanged, this, &TOptionsForm::UpdatePortButtons);
    connect(ui_->PortsTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        StartEdit(ui_->PortsTree, item, column);
    });
    ui_->PortsTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->PortsTree, &QWidget::customContextMenuRequested, this, &TOptionsForm::ConnectPopupMenuPopup);
    connect(ui_->AddPortButton, &QPushButton::clicked, this, &TOptionsForm::InsertPort);
    connect(ui_->RemovePortButton, &QPushButton::clicked, this, &TOptionsForm::DeleteFocusedPort);
    connect(ui_->RemoveAllPortsButton, &QPushButton::clicked, this, &TOptionsForm::RemoveAllPorts);

    connect(ui_->PBOCategoryMappingTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int column) { StartEdit(ui_->PBOCategoryMappingTree, item, column); });
    connect(ui_->PBOAddGroup, &QPushButton::clicked, this, &TOptionsForm::InsertGroup);
    connect(ui_->PBODeleteGroup, &QPushButton::clicked, this, [this] {
        // Moves the current cell to the group column first. DeleteFocusedCategory only clears the
        // categories when column 1 is current, whereas this button is meant for the whole group.
        if (QTreeWidgetItem *item = ui_->PBOCategoryMappingTree->currentItem())
            ui_->PBOCategoryMappingTree->setCurrentItem(item, 0);
        DeleteFocusedCategory();
    });
    connect(ui_->PBODeleteAllGroups, &QPushButton::clicked, this, &TOptionsForm::DeleteAllGroups);

    // A change of choice toggles two radio buttons and so calls the handler twice. That does no
    // harm, as the handler just reads the present state.
    for (QRadioButton *radio : ui_->PBCityCodeRadio->findChildren<QRadioButton *>())
        connect(radio, &QRadioButton::toggled, this, &TOptionsForm::PBCityCodeRadioClick);
    connect(ui_->UpdateUseProxyCheck, &QCheckBox::toggled, this, &TOptionsForm::UpdateUseProxyCheckClick);
    connect(ui_->AntivirusEdit, &QLineEdit::textChanged, this, &TOptionsForm::AntivirusEditChange);
    connect(ui_->AntivirusBrowseButton, &QToolButton::clicked, this, &TOptionsForm::AntivirusBrowse);
    connect(ui_->ShrinkTrackBar, &QSlider::valueChanged, this, &TOptionsForm::ShrinkTrackBarChange);
    connect(ui_->BeforeMemo, &QPlainTextEdit::textChanged, this, &TOptionsForm::ShrinkTrackBarChange);
    connect(ui_->VowelsEdit, &QLineEdit::textChanged, this, &TOptionsForm::ShrinkTrackBarChange);
    connect(ui_->PunctEdit, &QLineEdit::textChanged, this, &TOptionsForm::ShrinkTrackBarChange);

    // The calendar's colours open their drop-down on a click; every colour
    // starts at its row's default.
    for (TColorButton *button : ui_->CalendarPage->findChildren<TColorButton *>())
        button->SetDropDownOnClick(true);

    // The country page.
    for (QPushButton *button : {ui_->AddCountryBtn, ui_->EditCountryBtn, ui_->AddNetworkBtn, ui_->EditNetworkBtn})
        connect(button, &QPushButton::clicked, this,
                [this, button] { CountryButtonClick(button->property("tag").toInt()); });
    for (QPushButton *button : {ui_->DeleteCountryBtn, ui_->DeleteNetworkBtn})
        connect(button, &QPushButton::clicked, this,
                [this, button] { DeleteCountryBtnClick(button->property("tag").toInt()); });
    // Both signals are needed: a click on the row that is already current changes no row, and a
    // move by keyboard makes no click.
    connect(ui_->MCCList, &QListWidget::itemClicked, this, &TOptionsForm::MCCListClick);
    connect(ui_->MCCList, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            MCCListClick();
    });
    connect(ui_->MNCList, &QListWidget::currentRowChanged, this, &TOptionsForm::UpdateCodeButtons);
    connect(ui_->NB, &QStackedWidget::currentChanged, this, &TOptionsForm::UpdateCodeButtons);
    for (QListWidget *list : {ui_->MCCList, ui_->MNCList})
        list->setItemDelegate(new TCodeListDelegate(list));

    // The Lotus Notes field mapping: one button per row, all alike.
    const QList<QLineEdit *> mappingEdits = FieldMappingEdits();
    for (int row = 0; row < mappingEdits.size(); ++row) {
        // The button is found by name: an edit called FooEdit belongs to FooButton. An edit
        // without such a button is passed over, and the captured row number is the edit's position
        // in the list.
        const QString button = mappingEdits[row]->objectName().replace(QLatin1String("Edit"), QLatin1String("Button"));
        if (auto *speed = findChild<QToolButton *>(button))
            connect(speed, &QToolButton::clicked, this, [this, row] { FieldMappingButtonClick(row); });
    }

    // Comes after the delegates and connections are in place, since showing the model fills the
    // trees and sets off the rules between the controls.
    LoadOptions();
    keepOpen_ = false;
}

// Runs while the controls still exist, because the child widgets go later, in the base class
// destructor. The controls are read once more here, so values left in them by a closed window are
// saved too; this is why Cancel reloads them.
TOptionsForm::~TOptionsForm()
{
    // FormDestroy: whatever the controls hold is kept.
    Guarded("OptionsForm.FormDestroy", [this] {
        TakeModel();
        model_.SaveOptions();
    });
    // The program ends: no box holds it (a log-out among others), but what
    // was not saved is traced.
    QString why;
    if (!countriesList_->SaveToFile(dataDir_ + QStringLiteral("Codes.txt"), &why))
        CallLogger.Log(QStringLiteral("OptionsForm.FormDestroy - ") + why);
    if (!smsCenterList_->SaveToFile(dataDir_ + QStringLiteral("SMSCenter.txt"), &why))
        CallLogger.Log(QStringLiteral("OptionsForm.FormDestroy - ") + why);
    LongWords.clear();
}

// Without a port source the list is read as empty. It is read again at each showing, so the
// connection list can follow ports that come and go.
void TOptionsForm::ReadSerialPorts()
{
    serialPorts_ = TrimSerialPortList(SerialPortList ? SerialPortList() : QStringList());
}

// Both boxes get the same entries, so an item index means the same time in each and OkButtonClick
// can compare indexes. Index 17, for example, gives 17 / 2 = 8 and an odd remainder, so it reads
// "08:30".
void TOptionsForm::FillTimeCombos()
{
    for (QComboBox *combo : {ui_->EditActiveTimeStartsOn, ui_->EditActiveTimeEndsOn}) {
        combo->clear();
        for (int half = 0; half < HalfHourCount; ++half)
            combo->addItem(QStringLiteral("%1:%2").arg(half / 2, 2, 10, QLatin1Char('0')).arg(half % 2 ? 30 : 0, 2, 10,
                                                                                              QLatin1Char('0')));
    }
}

void TOptionsForm::BuildOptionsTree()
{
    QList<QTreeWidgetItem *> nodes;
    for (const TOptionsNode &node : OptionsNodes) {
        // A root is created under the tree widget itself, a child under the node already made for
        // its parent's index.
        auto *item = node.Parent < 0 ? new QTreeWidgetItem(ui_->OptionsTree) : new QTreeWidgetItem(nodes[node.Parent]);
        item->setIcon(0, StandardTreeImage(node.ImageIndex));
        item->setData(0, NodePageRole, QString::fromLatin1(node.Page));
        nodes << item;
    }
    RetranslateNodes();
    ui_->OptionsTree->expandAll();
    ui_->OptionsTree->setCurrentItem(nodes.first());
    // Called by hand because the tree's currentItemChanged is not connected yet when the
    // constructor builds the tree.
    OptionsTreeFocusChanged();
}

// Walks the tree depth first and counts along in OptionsNodes, so no node has to keep its caption.
// Adding, removing or moving a node without the same change in the table would give the nodes
// after it wrong captions.
void TOptionsForm::RetranslateNodes()
{
    int index = 0;
    for (QTreeWidgetItemIterator it(ui_->OptionsTree); *it; ++it, ++index) {
        (*it)->setText(0, OptionsTexts::tr(OptionsNodes[index].Caption));
        (*it)->setData(0, Qt::AccessibleTextRole, (*it)->text(0));
    }
    FitOptionsTree();
}

void TOptionsForm::FitOptionsTree()
{
    // The design width, or more where a caption (a translation, a larger
    // font) would be cut.
    QTreeWidget *tree = ui_->OptionsTree;
    // The width is measured over the rows that are laid out, so collapsed children would be left
    // out of it.
    tree->expandAll();
    tree->resizeColumnToContents(0);
    // With a frame of 1, a column of 200 gives 200 + 2 + 4 = 206, while a column of 150 gives 156
    // and the tree keeps 192.
    tree->setFixedWidth(qMax(192, tree->columnWidth(0) + 2 * tree->frameWidth() + 4));
}

void TOptionsForm::RetranslateHeaders()
{
    ui_->PortsTree->setHeaderLabels({OptionsTexts::tr("Connection Port"), OptionsTexts::tr("Connection type")});
    ui_->PBOCategoryMappingTree->setHeaderLabels({OptionsTexts::tr("Group"), OptionsTexts::tr("Categories")});
}

// Shows the page named by the current node. With no current node, or a name that no page bears,
// the page on view stays.
void TOptionsForm::OptionsTreeFocusChanged()
{
    QTreeWidgetItem *item = ui_->OptionsTree->currentItem();
    if (!item)
        return;
    if (auto *page = ui_->NB->findChild<QWidget *>(item->data(0, NodePageRole).toString()))
        ui_->NB->setCurrentWidget(page);
}

// ---------------------------------------------------------------------------
// Showing, loading, OK and Cancel

void TOptionsForm::showEvent(QShowEvent *event)
{
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Reloading then would throw away what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
        // A fixed dialog, large enough for its pages in the desktop's fonts
        // (known once it is polished for showing).
        setFixedSize(size().expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(event);
}

// Brings the window up to date at each opening. The ports are read before LoadOptions because the
// rows of the connection list are refreshed against them.
void TOptionsForm::FormShow()
{
    CallLogger.Log("TOptionsForm.FormShow - Start");
    ReadSerialPorts();
    CallLogger.Log(QStringLiteral("TOptionsForm.FormShow - GetSerialList = %1").arg(serialPorts_.size()));
    CallLogger.Log("TOptionsForm.FormShow - 1");
    // The country page works on a copy, made anew at each opening. Changes reach the list in use
    // through ApplyCountryList; without that call they are gone at the next showing.
    editedCountriesList_ = std::make_unique<TCountriesList>();
    editedCountriesList_->Assign(countriesList_.get());
    CallLogger.Log("TOptionsForm.FormShow - 2");
    FillCountryList();
    CallLogger.Log("TOptionsForm.FormShow - 3");
    ApplyMainFont();
    CallLogger.Log("TOptionsForm.FormShow - 4");
    LoadOptions();
    CallLogger.Log("TOptionsForm.FormShow - 5");
    RetranslateNodes();
    CallLogger.Log("TOptionsForm.FormShow - 6");
    keepOpen_ = false;
    CallLogger.Log("TOptionsForm.FormShow - End");
}

QString TOptionsForm::MainFontName() const
{
    return mainWindow_ ? mainWindow_->font().family() : font().family();
}

// Takes over just the font family, so each line edit keeps its own size and style. Without a main
// window the fonts stay as they are.
void TOptionsForm::ApplyMainFont()
{
    if (!mainWindow_)
        return;
    const QString family = MainFontName();
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        QFont font = edit->font();
        font.setFamily(family);
        edit->setFont(font);
    }
}

// Replaces whatever the controls hold with the stored options, so edits not yet taken by TakeModel
// are lost. The constructor, each showing, Cancel and a language change rely on this.
void TOptionsForm::LoadOptions()
{
    model_.LoadOptions();
    ShowModel();
}

// Fills the controls from the model without touching the model itself. The steps after the filling
// are called by hand, because a control set to the value it already has sends no change signal.
void TOptionsForm::ShowModel()
{
    filling_ = true;
    ShowOptionValues(*this, model_);
    const TCommonPage &common = model_.Common;
    ui_->PortsTree->setColumnWidth(0, common.PortsDriverWidth);
    ui_->ProxyPasswordEdit->setText(common.ProxyPassword);
    ui_->CommonCheckUpdatesCheck->setEnabled(common.CheckForUpdatesEnabled);
    ui_->ComboWeekStart->setCurrentIndex(model_.Calendar.WeekStartIndex);
    // The check box shows the opposite of the stored flag: LoadNewRecords true leaves it
    // unchecked.
    ui_->CheckLoadAllData->setChecked(!model_.Calendar.LoadNewRecords);
    // Cleared before FillPortsTree, which sets and clears the same flag itself. It is a plain
    // flag, not a counter, so it cannot be held across that call.
    filling_ = false;
    FillPortsTree();
    ShowImportOptions();
    UpdateUseProxyCheckClick();
    AntivirusEditChange();
    ShrinkTrackBarChange();
    // setText leaves the cursor, and with it the view, at the end: a value
    // longer than its box would show its tail. A user reads from the start.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

// Copies the controls into the model's edited values but neither applies nor saves them. The bound
// controls go through the bindings; those named here are read by hand. An editor still open in the
// connection list has to be ended first if its value is to count.
void TOptionsForm::TakeModel()
{
    TakeOptionValues(*this, model_);
    TCommonPage &common = model_.Common;
    common.Ports = PortRowsOf(*ui_->PortsTree);
    common.PortsDriverWidth = ui_->PortsTree->columnWidth(0);
    common.ProxyPassword = ui_->ProxyPasswordEdit->text();
    model_.Calendar.WeekStartIndex = ui_->ComboWeekStart->currentIndex();
}

// The order matters: the model must hold the controls' values before they are applied, and saving
// comes last. The import options are written straight into the object given to the constructor,
// not into the model.
void TOptionsForm::ApplyAndSave()
{
    TakeModel();
    TakeImportOptions();
    model_.ApplyOptions();
    model_.SaveOptions();
}

void TOptionsForm::ApplyCountryList()
{
    // The list in use changes before it is saved. If the file cannot be written, the program still
    // works with the new codes and the user is told why they were not stored.
    countriesList_->Assign(editedCountriesList_.get());
    QString why;
    if (countriesList_->SaveToFile(dataDir_ + QStringLiteral("Codes.txt"), &why))
        return;
    CallLogger.Log(QStringLiteral("OptionsForm.ApplyCountryList - ") + why);
    Ask(QMessageBox::Warning, OptionsTexts::tr("The country and operator codes could not be saved:") + QLatin1Char('\n') + why,
        QMessageBox::Ok);
}

// The start must lie strictly before the end. 09:00 to 17:30 compares 18 with 35 and passes; 09:00
// to 09:00 and a span across midnight such as 22:00 to 06:00 (44 and 12) are refused. The window
// then stays open on the calendar page.
void TOptionsForm::OkButtonClick()
{
    keepOpen_ = !(ui_->EditActiveTimeStartsOn->currentIndex() < ui_->EditActiveTimeEndsOn->currentIndex());
    if (keepOpen_) {
        Ask(QMessageBox::Critical, OptionsTexts::tr("Time of beginning cannot be more time of end!"), QMessageBox::Ok);
        ui_->NB->setCurrentWidget(ui_->CalendarPage);
    }
    // Stores the value of a port picker that is still open, so that the row holds it when
    // TakeModel reads the tree.
    EndTreeEdit(ui_->PortsTree);
    // Every other option takes effect even when the active time failed.
    ApplyAndSave();
    if (!keepOpen_)
        accept();
}

// Open edits are closed before the reload, which rebuilds the trees under them. The reload itself
// is needed although the window closes: the destructor saves what the controls hold, and would
// otherwise save the values the user has just given up.
void TOptionsForm::CancelButtonClick()
{
    keepOpen_ = false;
    CancelTreeEdit(ui_->PortsTree);
    CancelTreeEdit(ui_->PBOCategoryMappingTree);
    LoadOptions();
    reject();
}

void TOptionsForm::keyPressEvent(QKeyEvent *event)
{
    // Esc is the Cancel button; the close box closes without a reload.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButtonClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A language change arrives in two ways. The window message renews the texts set by code, the node
// captions and headers, and reloads the options; Qt's own event renews the texts of the designed
// form. Other window messages are reported as not handled and do not reach QDialog.
bool TOptionsForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        if (message->Msg == WM_LANGUAGE_CHANGED) {
            RetranslateNodes();
            RetranslateHeaders();
            LoadOptions();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::LanguageChange)
        ui_->retranslateUi(this);
    return QDialog::event(event);
}

int TOptionsForm::Ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    // With no message function the answer is NoButton. The questions here compare with Yes, so
    // each then counts as declined and nothing is deleted.
    return MessageBox ? MessageBox(icon, text, buttons) : int(QMessageBox::NoButton);
}

// ---------------------------------------------------------------------------
// Editing the trees

void TOptionsForm::StartEdit(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    if (!item || column < 0)
        return;
    if (tree == ui_->PortsTree) {
        const auto *row = dynamic_cast<TPortItem *>(item);
        if (!row || column != 0 || row->Row.Code < 0)
            return;
    }
    // A row just added keeps esInserted, which tells TreeEditEnded to remove a port row again if
    // its first edit is cancelled.
    if (editState_ == esNone)
        editState_ = esEditing;
    tree->setCurrentItem(item, column);
    tree->editItem(item, column);
    UpdatePortButtons();
}

// Closes an open edit without storing it and returns with the tree settled: TreeEditEnded has run,
// a port row that was only just inserted is gone and editState_ is esNone again. With no edit
// open, it just runs calls already waiting for the tree.
void TOptionsForm::CancelTreeEdit(QTreeWidget *tree)
{
    auto *delegate = tree == ui_->PortsTree ? portsDelegate_ : categoryDelegate_;
    if (QWidget *editor = delegate->Editor()) {
        if (TPropertyEditLink *link = delegate->LinkOf(editor))
            link->CancelEdit();
    }
    // What the cancelled edit left to do is done now, not after.
    QCoreApplication::sendPostedEvents(tree, QEvent::MetaCall);
}

// The storing counterpart of CancelTreeEdit. The commit leads to the delegate's setModelData and
// the closing to its destroyEditor, in that order, so the edit is reported as stored.
void TOptionsForm::EndTreeEdit(QTreeWidget *tree)
{
    auto *delegate = tree == ui_->PortsTree ? portsDelegate_ : categoryDelegate_;
    if (QWidget *editor = delegate->Editor()) {
        // commitData and closeEditor are protected slots of the view, so they are called by name
        // through the meta-object.
        QMetaObject::invokeMethod(tree, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(tree, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::SubmitModelCache));
    }
    // Runs the queued end of the edit now, so the caller finds the rows sorted and the state idle.
    QCoreApplication::sendPostedEvents(tree, QEvent::MetaCall);
}

// Finishes an edit once the view has let go of the editor. A cancelled new port row is deleted; a
// cancelled edit of an older row leaves the row in place, as its state was esEditing. In the
// category tree a new row stays whichever way its edit ended.
void TOptionsForm::TreeEditEnded(QTreeWidget *tree, QTreeWidgetItem *item, bool stored)
{
    // Looks for the pointer among the tree's rows without following it, so an item deleted since
    // the call was queued is recognised and left alone.
    const bool present = item && tree->indexOfTopLevelItem(item) >= 0;
    if (tree == ui_->PortsTree) {
        if (!stored && editState_ == esInserted && present) {
            delete item;
            if (tree->topLevelItemCount() > 0)
                tree->setCurrentItem(tree->topLevelItem(0));
        } else {
            tree->sortItems(0, Qt::AscendingOrder);
        }
    } else {
        tree->sortItems(0, Qt::AscendingOrder);
    }
    editState_ = esNone;
    UpdatePortButtons();
}

// Turns keys pressed in the two trees into commands. Returning true uses the key up; a break hands
// it on to the normal handling, so the tree still moves its selection or checks a row.
bool TOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != ui_->PortsTree && watched != ui_->PBOCategoryMappingTree))
        return QDialog::eventFilter(watched, event);
    const auto *press = static_cast<QKeyEvent *>(event);
    const int key = press->key();
    if (watched == ui_->PortsTree) {
        switch (key) {
        case Qt::Key_Insert:
            InsertPort();
            return true;
        case Qt::Key_Down:
            // Plain Down moves to the next row; just Alt+Down goes on to open the picker, as it
            // would open a combo box.
            if (press->modifiers() != Qt::AltModifier)
                break;
            [[fallthrough]];
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The keys that open a box's list or a cell's editor open a port
            // row's picker, as a double click does; on any other row Enter
            // stays the window's OK.
            auto *row = dynamic_cast<TPortItem *>(ui_->PortsTree->currentItem());
            if (!row || row->Row.Code < 0)
                break;
            CancelTreeEdit(ui_->PortsTree);
            StartEdit(ui_->PortsTree, row, 0);
            return true;
        }
        case Qt::Key_Space: {
            // A custom port's number is edited; any other row keeps the
            // key, which checks it.
            const auto *row = dynamic_cast<TPortItem *>(ui_->PortsTree->currentItem());
            if (!row || !IsCustomPort(row->Row))
                break;
            EditFocusedPort();
            return true;
        }
        case Qt::Key_Delete:
            DeleteFocusedPort();
            return true;
        default:
            break;
        }
    } else {
        switch (key) {
        case Qt::Key_Insert:
            InsertGroup();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is used up here even when no row is current, so in this tree it does not press
            // OK.
            EditFocusedCategory();
            return true;
        case Qt::Key_Delete:
            DeleteFocusedCategory();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The connection list

void TOptionsForm::FillPortsTree()
{
    filling_ = true;
    QTreeWidget &tree = *ui_->PortsTree;
    tree.clear();
    for (const TPortRow &row : model_.Common.Ports) {
        auto *item = new TPortItem(row);
        item->Refresh(serialPorts_);
        tree.addTopLevelItem(item);
        // A stack that is not installed is not offered; infrared that cannot
        // be used is shown greyed.
        if (PortRowStackType(row) && row.StackPorts < 0)
            item->setHidden(true);
        if (row.Code == prIrDA && row.StackPorts < 0)
            item->setDisabled(true);
    }
    tree.sortItems(0, Qt::AscendingOrder);
    filling_ = false;
    // The rows of any earlier edit are gone, so the state starts from idle and the buttons follow
    // it.
    editState_ = esNone;
    UpdatePortButtons();
}

// Carries a check mark over to the row's Enabled flag. A Bluetooth stack for which the finder
// counts exactly zero ports cannot be switched on: the mark is taken back and help is offered.
// Without a finder the mark is accepted as it is.
void TOptionsForm::PortsTreeChecked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<TPortItem *>(item);
    if (!row)
        return;
    const bool checked = row->checkState(0) == Qt::Checked;
    // The signal also comes when something else in the first column changes, such as its text;
    // then the mark and the flag agree and there is nothing to do.
    if (checked == row->Row.Enabled)
        return;
    const int stackType = PortRowStackType(row->Row);
    if (checked && stackType && finder_ && finder_->GetStackPortCount(stackType) == 0) {
        // Taking the mark back changes the item again; the flag keeps that change from calling
        // this handler a second time.
        filling_ = true;
        row->setCheckState(0, Qt::Unchecked);
        filling_ = false;
        row->Row.Enabled = false;
        const QString name = row->text(0);
        const QString text =
            OptionsTexts::tr("No Bluetooth virtual COM ports found for the selected driver: %1.\r"
                             "Do you want to see help topic learning how to add virtual COM ports for %1?")
                .arg(name);
        // The name stands twice in the text, and the one arg call fills both places.
        if (Ask(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            ShowHelp(VirtualPortsHelpContext);
        return;
    }
    row->Row.Enabled = checked;
}

// While any edit is running the three buttons are disabled, whichever tree is being edited, as
// both share editState_. Removal also needs a current custom port whose number lies from
// MinComPort to MaxComPort, both included.
void TOptionsForm::UpdatePortButtons()
{
    const bool idle = editState_ == esNone;
    const auto *row = dynamic_cast<TPortItem *>(ui_->PortsTree->currentItem());
    ui_->AddPortButton->setEnabled(idle);
    ui_->RemoveAllPortsButton->setEnabled(idle);
    ui_->RemovePortButton->setEnabled(idle && row && IsCustomPort(row->Row) && row->Row.Code >= MinComPort &&
                                      row->Row.Code <= MaxComPort);
}

// Adds an enabled row with a free port number and opens its picker at once. Storing the edit keeps
// the row, cancelling it deletes the row.
void TOptionsForm::InsertPort()
{
    // Comes before the free number is sought: an insertion still being edited is removed by this,
    // and its number is free again.
    CancelTreeEdit(ui_->PortsTree);
    TPortRow row;
    row.Code = FirstFreePort(PortRowsOf(*ui_->PortsTree), serialPorts_);
    row.Enabled = true;
    row.PortType = ctBluetoothSerial;
    auto *item = new TPortItem(row);
    filling_ = true;
    item->Refresh(serialPorts_);
    ui_->PortsTree->addTopLevelItem(item);
    filling_ = false;
    ui_->PortsTree->sortItems(0, Qt::AscendingOrder);
    // Must be set before StartEdit, which would otherwise mark the edit as one of an existing row
    // and keep the new row on a cancel.
    editState_ = esInserted;
    StartEdit(ui_->PortsTree, item, 0);
}

void TOptionsForm::EditFocusedPort()
{
    CancelTreeEdit(ui_->PortsTree);
    // Read after the cancel, which may have deleted the row that was current and chosen another.
    auto *row = dynamic_cast<TPortItem *>(ui_->PortsTree->currentItem());
    if (row && IsCustomPort(row->Row))
        StartEdit(ui_->PortsTree, row, 0);
}

// Deletes the current custom port after a question; other kinds of row are left alone without a
// word. The row is looked up after the open edit is cancelled, since that may remove it.
void TOptionsForm::DeleteFocusedPort()
{
    CancelTreeEdit(ui_->PortsTree);
    auto *row = dynamic_cast<TPortItem *>(ui_->PortsTree->currentItem());
    if (!row || !IsCustomPort(row->Row))
        return;
    if (Ask(QMessageBox::Warning, OptionsTexts::tr("Delete %1 from connections list?").arg(row->text(0)),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        delete row;
    UpdatePortButtons();
}

// The menu has no rules of its own: each item copies the enabled state of its button and presses
// that button when chosen. The buttons are therefore brought up to date first.
void TOptionsForm::ConnectPopupMenuPopup(const QPoint &at)
{
    UpdatePortButtons();
    // The popup's items, each named once: the buttons' commands.
    struct TPopupItem
    {
        const char *Name;
        const char *Caption;
        QPushButton *Button;
    };
    const TPopupItem items[] = {
        {"AddCustomPortItem", QT_TRANSLATE_NOOP("TOptionsForm", "Add custom port"), ui_->AddPortButton},
        {"DeleteCustomPortItem", QT_TRANSLATE_NOOP("TOptionsForm", "Delete custom port"), ui_->RemovePortButton},
    };
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ConnectPopupMenu"));
    for (const TPopupItem &item : items) {
        QAction *action = menu.addAction(OptionsTexts::tr(item.Caption));
        action->setObjectName(QString::fromLatin1(item.Name));
        action->setEnabled(item.Button->isEnabled());
        connect(action, &QAction::triggered, item.Button, &QPushButton::click);
    }
    // The position arrives in the coordinates of the viewport, not of the tree with its header and
    // frame.
    menu.exec(ui_->PortsTree->viewport()->mapToGlobal(at));
}

// ---------------------------------------------------------------------------
// The category mapping

void TOptionsForm::InsertGroup()
{
    QTreeWidget *tree = ui_->PBOCategoryMappingTree;
    CancelTreeEdit(tree);
    auto *item = new TCategoryItem(QString(), QString(), true);
    tree->addTopLevelItem(item);
    editState_ = esInserted;
    StartEdit(tree, item, 0);
}

void TOptionsForm::EditFocusedCategory()
{
    QTreeWidget *tree = ui_->PBOCategoryMappingTree;
    CancelTreeEdit(tree);
    // With no current column the edit starts in the group's name. A missing current row is dealt
    // with by StartEdit, which does nothing then.
    StartEdit(tree, tree->currentItem(), tree->currentColumn() < 0 ? 0 : tree->currentColumn());
}

// What is deleted depends on the current column. In column 1 the categories are emptied without a
// question and the group stays; otherwise the whole group goes after a question. The row of
// ignored categories cannot be deleted, but its categories can be emptied.
void TOptionsForm::DeleteFocusedCategory()
{
    QTreeWidget *tree = ui_->PBOCategoryMappingTree;
    CancelTreeEdit(tree);
    auto *row = static_cast<TCategoryItem *>(tree->currentItem());
    if (!row)
        return;
    if (tree->currentColumn() == 1) {
        row->setText(1, QString());
        return;
    }
    if (row->Ignored())
        return;
    if (Ask(QMessageBox::Warning, OptionsTexts::tr("Delete %1 group from group list?").arg(row->Group()),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        delete row;
}

void TOptionsForm::DeleteAllGroups()
{
    QTreeWidget *tree = ui_->PBOCategoryMappingTree;
    CancelTreeEdit(tree);
    if (Ask(QMessageBox::Warning, OptionsTexts::tr("Delete all groups mapping?"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    // Goes from the last row to the first, because removing a row moves those after it up. With
    // the ignored row at 0 and groups at 1 to 3, rows 3, 2 and 1 are deleted in turn and row 0
    // stays.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
        if (!static_cast<TCategoryItem *>(tree->topLevelItem(i))->Ignored())
            delete tree->takeTopLevelItem(i);
    }
}

// ---------------------------------------------------------------------------
// Import options

void TOptionsForm::ShowImportOptions()
{
    // Without import options the controls keep their values, but the bad starts edit must still be
    // shown or hidden to suit the radio buttons.
    if (!importOptions_) {
        PBCityCodeRadioClick();
        return;
    }
    const TImportOptions &options = *importOptions_;
    ui_->PBTransferInvisibleCheck->setChecked(options.TransferInvisible);
    ui_->PBTransferNumbersOnlyCheck->setChecked(options.TransferNumbersOnly);
    const QList<QRadioButton *> radios = ui_->PBCityCodeRadio->findChildren<QRadioButton *>();
    // Brackets is a position among the radio buttons in the order findChildren gives them. A
    // number outside that range leaves the present choice. TakeImportOptions counts in the same
    // order, so moving the buttons in the form changes what a stored number selects.
    if (options.Brackets >= 0 && options.Brackets < radios.size())
        radios[options.Brackets]->setChecked(true);
    ui_->PBBadStartsEdit->setText(JoinBadStarts(options.BadStarts));
    ui_->PBOldPrefixEdit->setText(options.OldP);
    ui_->PBNewPrefixEdit->setText(options.NewP);
    ui_->PBAddPrefixEdit->setText(options.AddP);
    ui_->PBGoodPrefixEdit->setText(options.GoodP);
    FillCategoryTree(*ui_->PBOCategoryMappingTree, options.OutlookMapping);
    // A group's name shows whole, "Ignored categories" in every language.
    FitColumnsWhenShown(ui_->PBOCategoryMappingTree, {0});
    // Called by hand, since choosing the radio button that is already checked sends no signal.
    PBCityCodeRadioClick();
}

// Writes into the caller's object at once. If no radio button is checked, Brackets keeps its
// earlier value.
void TOptionsForm::TakeImportOptions()
{
    if (!importOptions_)
        return;
    TImportOptions &options = *importOptions_;
    options.TransferInvisible = ui_->PBTransferInvisibleCheck->isChecked();
    options.TransferNumbersOnly = ui_->PBTransferNumbersOnlyCheck->isChecked();
    const QList<QRadioButton *> radios = ui_->PBCityCodeRadio->findChildren<QRadioButton *>();
    for (int i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked())
            options.Brackets = i;
    }
    // The prefixes are stored filtered while the edits still show what was typed; the filtered
    // form appears when the options are next shown. The bad starts below are just split and
    // trimmed.
    options.OldP = PhoneNumberCharsOf(ui_->PBOldPrefixEdit->text());
    options.NewP = PhoneNumberCharsOf(ui_->PBNewPrefixEdit->text());
    options.AddP = PhoneNumberCharsOf(ui_->PBAddPrefixEdit->text());
    options.GoodP = PhoneNumberCharsOf(ui_->PBGoodPrefixEdit->text());
    options.BadStarts = SplitBadStarts(ui_->PBBadStartsEdit->text());
    TakeCategoryTree(*ui_->PBOCategoryMappingTree, options.OutlookMapping);
}

// ---------------------------------------------------------------------------
// The rules between controls

void TOptionsForm::PBCityCodeRadioClick()
{
    const bool badStarts = ui_->PBCityCodeBadStartsRadio->isChecked();
    ui_->PBBadStartsEdit->setVisible(badStarts);
    ui_->PBBadStartsLabel->setVisible(badStarts);
}

void TOptionsForm::UpdateUseProxyCheckClick()
{
    ui_->ProxyAddrEdit->setEnabled(ui_->UpdateUseProxyCheck->isChecked());
    // Follows the address edit rather than the check box, so the three fields are enabled or
    // disabled together.
    ui_->ProxyUserEdit->setEnabled(ui_->ProxyAddrEdit->isEnabled());
    ui_->ProxyPasswordEdit->setEnabled(ui_->ProxyAddrEdit->isEnabled());
}

// Shows the path in red when the model reports its file as missing. The normal colour is taken
// from the window, because the edit's own palette may still hold the red of an earlier path.
void TOptionsForm::AntivirusEditChange()
{
    QPalette palette = ui_->AntivirusEdit->palette();
    palette.setColor(QPalette::Text, TOptionsModel::AntivirusFileMissing(ui_->AntivirusEdit->text())
                                         ? QColor(Qt::red)
                                         : this->palette().color(QPalette::Text));
    ui_->AntivirusEdit->setPalette(palette);
}

void TOptionsForm::AntivirusBrowse()
{
    TFileDialogSetup dialog;
    dialog.Kind = TFileDialogSetup::Open;
    dialog.Title = OptionsTexts::tr("Browse for Antivirus program");
    // Programs here carry no extension: every file comes first.
    dialog.Filter =
        OptionsTexts::tr("All files (*.*)|*.*|Executable files (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd");
    dialog.FileName = ui_->AntivirusEdit->text().trimmed();
    dialog.MustExist = true;
    const QStringList chosen = ExecOpenDialog(this, dialog, FileDialog);
    // An empty list means that no file was chosen, and the path stays as it was.
    if (!chosen.isEmpty())
        ui_->AntivirusEdit->setText(chosen.first());
    // Choosing the same path again sends no textChanged, so the colour is checked here in any
    // case.
    AntivirusEditChange();
}

// Renews the shortened sample and both lengths whenever the slider, the text, the vowels or the
// punctuation change. The memo gives line breaks as a single LF, so "a", a break and "b" are 3
// characters there but count as 4 here. The result memo is not connected to this handler, so
// filling it causes no further call.
void TOptionsForm::ShrinkTrackBarChange()
{
    // The texts are measured and shortened with their line breaks as a
    // message carries them (CR LF).
    const QString crlf = QStringLiteral("\r\n");
    const QString before = ui_->BeforeMemo->toPlainText().replace(QLatin1Char('\n'), crlf);
    ui_->SourceTextLengthLabel->setText(OptionsTexts::tr("(Text length: %1)").arg(before.size()));
    const QString after =
        ShrinkSmsText(quint8(ui_->ShrinkTrackBar->value()), before, ui_->VowelsEdit->text(), ui_->PunctEdit->text());
    // Works on a copy, because the length shown below counts each line break of the result as two
    // characters.
    ui_->AfterMemo->setPlainText(QString(after).replace(crlf, QStringLiteral("\n")));
    ui_->DestTextLengthLabel->setText(OptionsTexts::tr("(Text length: %1)").arg(after.size()));
}
