// The page's phones belong to the phone list, which changes between two
// refills only together with a message that refills the page (a phone
// arrived, left or was removed, another data folder was chosen). Column
// widths are kept per user under the program's key, section "My Phones".

#include "shell/MyPhones.h"
#include "shell/ResellerLogo.h"

#include "ui_MyPhones.h"

#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/AboutTexts.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/DesktopHandoff.h"
#include "shell/ShellHost.h"
#include "shell/MainIntf.h"
#include "shell/ModelPictures.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HelpContext.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScopeGuard>

#include <algorithm>

// Lists the phones of `services_.Phones` in a grid beside an about panel and counts them in a
// status bar. The constructor wires the widgets and runs FormCreate; after that a show event or
// WM_UPDATE_PHONE_STATUS leads to FillPhonesGrid, which rebuilds the rows. Page and model call
// each other: AddNode hands a row to the model, which calls back for the row's texts, and later
// for comparisons, pictures and colours. While a refill runs, `idle_` is false and the model is in
// its update state, so a second refill returns at once. Column widths are read once at creation
// and written when the page goes.
QPointer<TMyPhonesForm> MyPhonesForm;

namespace {

const QString SettingsSection = QStringLiteral("My Phones");
// The columns' widths as the page is designed; the picture column keeps its
// width whatever the settings say.
const int DesignWidths[TPhonesGridModel::gcCount] = {34, 184, 180, 150, 120};
const int AboutPanelDesignWidth = 300;
const QColor StoredPhoneColor(128, 128, 128);

// Needs to run while an exception is being handled, since the text comes from the current
// exception. An exception without a message still leaves a usable line, such as
// "TMyPhonesForm.LoadSettings - exception".
void LogFailure(const char *where)
{
    const QString message = Zandrel::CurrentExceptionMessage();
    CallLogger.Log(QStringLiteral("%1.%2 - %3")
                       .arg(QLatin1String("TMyPhonesForm"), QLatin1String(where),
                            message.isEmpty() ? QStringLiteral("exception") : message));
}

} // namespace

// ---- the page ------------------------------------------------------------------

TMyPhonesForm::TMyPhonesForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), host_(host), services_(host.Services()), ui_(std::make_unique<Ui::TMyPhonesForm>())
{
    ui_->setupUi(this);
    SetHelpContext(this, MyPhonesHelpContext);

    // The model becomes a Qt child of the page, so it is still alive when the destructor's body
    // saves the column widths.
    model_ = new TPhonesGridModel(*this);
    ui_->PhonesGrid->setModel(model_);
    // The header has no sections until the model is set, so widths given before setModel would
    // have no effect.
    for (int column = 0; column < TPhonesGridModel::gcCount; ++column)
        ui_->PhonesGrid->setColumnWidth(column, DesignWidths[column]);
    ui_->PhonesGrid->header()->setSectionResizeMode(TPhonesGridModel::gcPicture, QHeaderView::Fixed);
    // Enabling sorting sorts at once by the header's indicator, so the indicator has to name the
    // alias column first.
    ui_->PhonesGrid->header()->setSortIndicator(TPhonesGridModel::gcAlias, Qt::AscendingOrder);
    ui_->PhonesGrid->setSortingEnabled(true);
    // The grid knows only row numbers. A row outside the model becomes a null node, which the
    // handler answers with 1, meaning no match.
    ui_->PhonesGrid->OnIncrementalSearch = [this](const QString &text, int row) {
        return PhonesGridIncrementalSearch(text, model_->Node(row));
    };
    connect(ui_->PhonesGrid, &QAbstractItemView::doubleClicked, this, [this] { PhonesGridDblClick(); });
    // The grid's setModel replaces the selection model, so this connection has to come after it;
    // made earlier it would not reach the one in use.
    connect(ui_->PhonesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PhonesGridFocusChanged(); });

    ui_->PhonesStatusBar->setSizeGripEnabled(false);
    // UpdateStatusBar addresses these panels by position: 0 is the number of phones, 1 the number
    // connected.
    ui_->PhonesStatusBar->AddTextPanel(100);
    ui_->PhonesStatusBar->AddTextPanel(100);
    ui_->PhonesStatusBar->SetPanelText(0, tr("Phones:"));
    ui_->PhonesStatusBar->SetPanelText(1, tr("Connected:"));

    // The picture's size must not drive the layout, because eventFilter sets a newly scaled
    // picture on every resize. With the Ignored policy the label takes the room it is given and
    // can also shrink again.
    ui_->ResellerLogoImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The logos are watched for left clicks, the reseller's logo also for resizing, and Panel2 for
    // resizing alone; eventFilter tells them apart.
    for (QObject *watched : {static_cast<QObject *>(ui_->LogoImage), static_cast<QObject *>(ui_->ResellerLogoImage),
                             static_cast<QObject *>(ui_->Panel2)})
        watched->installEventFilter(this);
    for (THTMLLabel *label : {ui_->WarningLabel, ui_->VersionLabel, ui_->NoticeLabel, ui_->WebEMailLabel}) {
        label->SetLinksActive(true);
        connect(label, &THTMLLabel::LinkClicked, this, [this](const QString &link) { OpenAddress(link); });
    }

    // Comes last because FormCreate uses the model, the status bar's panels and the labels
    // prepared above.
    FormCreate();
}

TMyPhonesForm::~TMyPhonesForm()
{
    // Runs in the destructor's body, while `ui_` and the grid still exist, because SaveSettings
    // reads the widths from the grid.
    FormDestroy();
}

void TMyPhonesForm::FormCreate()
{
    MyPhonesForm = this;
    idle_ = true;
    model_->Clear();
    mainFont_ = host_.MainFont();
    SetProductLabels();
    SetHTMLLabels();
    ShowResellerLogo();
    // Unreadable settings do not keep the page from opening: columns not yet read keep their
    // design widths.
    try {
        LoadSettings();
    } catch (...) {
        LogFailure("LoadSettings");
    }
    ApplyFont();
}

void TMyPhonesForm::FormShow()
{
    FillPhonesGrid();
}

void TMyPhonesForm::FormDestroy()
{
    // FormDestroy can be called directly and is called again by the destructor; the flag makes the
    // second call do nothing.
    if (destroyed_)
        return;
    destroyed_ = true;
    // An exception leaving a destructor would end the program, so a failed save is only logged.
    try {
        SaveSettings();
    } catch (...) {
        LogFailure("SaveSettings");
    }
    // If a newer page has already registered itself, the pointer belongs to that page and must
    // stay.
    if (MyPhonesForm == this)
        MyPhonesForm = nullptr;
}

void TMyPhonesForm::SetProductLabels()
{
    ui_->ZDLLabel1->setText(ProductLabelText());
    ui_->ZDLLabel2->setText(PlatformLabelText());
}

// The order matters: texts give the panel its width, the width decides whether the panel fits, and
// only then can the wrapped labels get their heights.
void TMyPhonesForm::SetHTMLLabels()
{
    ui_->VersionLabel->setText(VersionLabelHtml());
    ui_->WebEMailLabel->setText(WebLinksHtml(BaseUrl(), SupportUrl()));
    ui_->NoticeLabel->setText(NoticeHtml(BaseUrl()));
    ui_->WarningLabel->setText(WarningHtml());
    // An address cannot wrap: the panel widens beyond its design width
    // rather than cut the support link off at both ends.
    ui_->WebEMailLabel->setMinimumWidth(ui_->WebEMailLabel->sizeHint().width());
    // A hint of 260 gives 300, a hint of 340 gives 340. Fixing the width also sets maximumWidth,
    // which ShowAboutPanelIfRoom reads even while the panel is hidden.
    ui_->AboutPanel->setFixedWidth(qMax(AboutPanelDesignWidth, ui_->AboutPanel->minimumSizeHint().width()));
    ShowAboutPanelIfRoom();
    for (THTMLLabel *label : {ui_->WarningLabel, ui_->VersionLabel, ui_->NoticeLabel, ui_->WebEMailLabel})
        label->FitHeightToWidth();
}

QString TMyPhonesForm::BaseUrl() const
{
    // The host may leave this callback empty; calling an empty std::function would throw, so the
    // built-in address takes its place.
    return services_.BaseUrl ? services_.BaseUrl() : DefaultBaseUrl();
}

QString TMyPhonesForm::SupportUrl() const
{
    return services_.SupportUrl ? services_.SupportUrl() : DefaultSupportUrl();
}

void TMyPhonesForm::ShowResellerLogo()
{
    const QPixmap logo = ReadResellerLogo();
    // The unscaled picture is kept so that each resize scales from the original and not from an
    // already reduced copy, which would lose detail every time.
    resellerLogo_ = logo;
    if (logo.isNull()) {
        ui_->ResellerLogoPanel->hide();
        return;
    }
    ui_->ResellerLogoPanel->show();
    // Before the first layout the label may have no area, and scaling to an empty size gives a
    // null pixmap; one pixel each way is the least asked for. With room for 200 x 50, a 400 x 200
    // logo becomes 100 x 50.
    const QSize room = ui_->ResellerLogoImage->contentsRect().size().expandedTo(QSize(1, 1));
    ui_->ResellerLogoImage->setPixmap(logo.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- filling -----------------------------------------------------------------

void TMyPhonesForm::FillPhonesGrid()
{
    // Reading a phone's texts may run a request. Should a refill message be handled meanwhile, it
    // ends here instead of clearing the rows that the outer refill is still adding.
    if (model_->InUpdate())
        return;
    // The focus stays on its phone when the phone is still there afterwards.
    const QModelIndex current = ui_->PhonesGrid->currentIndex();
    const PhoneNodeData *focused = current.isValid() ? model_->Node(current.row()) : nullptr;
    // Clear frees the row that `focused` points to, so only the phone's address is carried over.
    // It is compared later and not dereferenced, so it does no harm if that phone has left the
    // list.
    const IPhone *focusedPhone = focused ? focused->Phone : nullptr;
    const int focusedColumn = current.isValid() ? current.column() : TPhonesGridModel::gcAlias;

    bool completed = false;
    model_->BeginUpdate();
    idle_ = false;
    {
        // The guard ends the update on failure too: the rows added so far are sorted and shown,
        // and the model does not stay in its reset state with later refills turned away.
        const auto done = qScopeGuard([this] {
            idle_ = true;
            model_->EndUpdate();
        });
        try {
            model_->Clear();
            if (IPhoneList *phones = services_.Phones) {
                // The count is asked again on each pass, and empty places in the list get no row.
                for (int i = 0; i < phones->Count(); ++i) {
                    if (IPhone *phone = phones->GetPhone(i))
                        AddNode(phone);
                }
            }
            completed = true;
        } catch (...) {
            LogFailure("FillPhonesGrid");
        }
    }
    // Has to follow EndUpdate, since the reset drops the current index and rows have their sorted
    // places only then. Without a phone focused before, RowOf gives -1 and no focus is set.
    if (const int row = model_->RowOf(focusedPhone); row >= 0)
        ui_->PhonesGrid->setCurrentIndex(model_->index(row, focusedColumn));
    // After a failed refill the status bar keeps its previous counts.
    if (completed)
        UpdateStatusBar();
    ShowAboutPanelIfRoom();
}

PhoneNodeData *TMyPhonesForm::AddNode(IPhone *phone)
{
    // ImageIndex starts at -1, so a mobile device's row simply has no picture. The model asks
    // PhonesGridGetText for the texts while it adds the row.
    PhoneNodeData data;
    data.Phone = phone;
    // The picture comes from the model number that the phone's system
    // service holds; a mobile device has no such service.
    if (phone && !phone->IsWinCE())
        data.ImageIndex = ModelImageIndex(phone->GetModelNumber());
    return model_->Add(data);
}

PhoneNodeData *TMyPhonesForm::AddPhoneNode(IPhone *phone)
{
    // Being static, it works on whichever page is registered in MyPhonesForm.
    return MyPhonesForm ? MyPhonesForm->AddNode(phone) : nullptr;
}

PhoneNodeData *TMyPhonesForm::NodeData(int row) const
{
    return model_->Node(row);
}

int TMyPhonesForm::NodeCount() const
{
    return model_->rowCount();
}

void TMyPhonesForm::UpdateStatusBar()
{
    // The numbers come from the phone list and not from the rows, so they can be renewed without a
    // refill, as on a language change. Three phones with one connected give 3 and 1; without a
    // list both are 0.
    int count = 0;
    int connected = 0;
    if (IPhoneList *phones = services_.Phones) {
        count = phones->Count();
        for (int i = 0; i < count; ++i) {
            if (IPhone *phone = phones->GetPhone(i); phone && phone->IsConnected())
                ++connected;
        }
    }
    const QString number = QStringLiteral("<font color=\"clBlue\">%1</font>");
    ui_->PhonesStatusBar->SetPanelText(0, tr("Phones: ") + number.arg(count));
    ui_->PhonesStatusBar->SetPanelText(1, tr("Connected: ") + number.arg(connected));
    FitStatusBarPanels(ui_->PhonesStatusBar);
}

// ---- the grid's handlers -------------------------------------------------------

int TMyPhonesForm::PhonesGridGetImageIndex(const PhoneNodeData *node, int column) const
{
    return node && column == TPhonesGridModel::gcPicture ? node->ImageIndex : -1;
}

QString TMyPhonesForm::PhonesGridGetText(const PhoneNodeData *node, int column) const
{
    if (!node || !node->Phone)
        return {};
    IPhone *phone = node->Phone;
    // Add calls this for each cell during a refill. A phone that fails gets an empty cell; if the
    // exception went further, it would end FillPhonesGrid's loop and leave out the remaining
    // phones.
    try {
        switch (column) {
        case TPhonesGridModel::gcAlias:
            return phone->GetAlias();
        case TPhonesGridModel::gcModel:
            // The second name follows in brackets: "A" and "B" give "A (B)". The firmware column
            // joins version and date the same way.
            return phone->GetPhoneModel() + QStringLiteral(" (") + phone->GetModel() + QLatin1Char(')');
        case TPhonesGridModel::gcFirmware:
            return phone->GetSW() + QStringLiteral(" (") + phone->GetSWDate() + QLatin1Char(')');
        case TPhonesGridModel::gcIMEI:
            return phone->GetIMEI();
        default:
            return {};
        }
    } catch (...) {
        LogFailure("PhonesGridGetText");
        return {};
    }
}

int TMyPhonesForm::PhonesGridCompareNodes(const PhoneNodeData *a, const PhoneNodeData *b, int column) const
{
    // Nodes without a phone count as equal to any other, and the model's stable sort then keeps
    // their order.
    if (!a || !b || !a->Phone || !b->Phone)
        return 0;
    // Compares the texts stored when the rows were added, so sorting sends no requests to the
    // phones.
    return WideCompareText(model_->CellText(a, column), model_->CellText(b, column));
}

QColor TMyPhonesForm::PhonesGridPaintText(const PhoneNodeData *node) const
{
    // The connection state is asked on each call, not stored in the row. An invalid colour leaves
    // the grid its own.
    if (node && node->Phone && !node->Phone->IsConnected())
        return StoredPhoneColor;
    return {};
}

void TMyPhonesForm::PhonesGridDblClick()
{
    const QModelIndex current = ui_->PhonesGrid->currentIndex();
    // Only the alias acts as a link to the phone; double clicks in other columns do nothing.
    if (!current.isValid() || current.column() != TPhonesGridModel::gcAlias)
        return;
    const PhoneNodeData *node = model_->Node(current.row());
    if (!node || !node->Phone)
        return;
    TTreeNode *treeNode = node->Phone->Nodes().PhoneNode;
    const TNodeTree &tree = host_.Tree().Nodes();
    // Contains comes first, so the level is read only for a node that the tree really holds.
    // Phones without a node, or with one at another level than 1, are ignored.
    if (!tree.Contains(treeNode) || tree.GetNodeLevel(treeNode) != 1)
        return;
    // The selection switches to the phone's page, which frees this one.
    host_.SelectNodeLater(treeNode);
}

int TMyPhonesForm::PhonesGridIncrementalSearch(const QString &text, const PhoneNodeData *node) const
{
    // Any value but 0 means no match, so a missing node is passed over by the search.
    if (!node || !node->Phone)
        return 1;
    const QString alias = node->Phone->GetAlias();
    // Cutting both to the shorter length turns the comparison into a prefix test: "off" against
    // "Office" compares "off" with "Off", ignoring case, and gives 0.
    const qsizetype length = qMin(text.size(), alias.size());
    return QString::compare(text.left(length), alias.left(length), Qt::CaseInsensitive);
}

void TMyPhonesForm::PhonesGridFocusChanged()
{
    FitStatusBarPanels(ui_->PhonesStatusBar);
}

void TMyPhonesForm::LogoImageClick()
{
    OpenAddress(BaseUrl());
}

void TMyPhonesForm::ResellerLogoImageClick()
{
    OpenAddress(BaseUrl());
}

void TMyPhonesForm::OpenAddress(const QString &address)
{
    QString refusal;
    // A refused address is only logged; the page shows no message.
    if (!OpenURL(address, &refusal))
        CallLogger.Log(QStringLiteral("TMyPhonesForm - OpenURL - %1").arg(refusal));
}

// ---- fonts and settings --------------------------------------------------------

void TMyPhonesForm::ApplyFont()
{
    // Takes over only family and size, so a widget keeps other traits of its font, such as bold. A
    // font sized in pixels reports a point size of -1, and then the widget's own size stays.
    auto take = [this](QWidget *widget) {
        QFont font = widget->font();
        font.setFamily(mainFont_.family());
        if (mainFont_.pointSize() > 0)
            font.setPointSize(mainFont_.pointSize());
        widget->setFont(font);
    };
    take(ui_->PhonesGrid);
    take(ui_->PhonesGrid->header());
    take(ui_->PhonesStatusBar);
    // The panels' texts have another width in the new font.
    FitStatusBarPanels(ui_->PhonesStatusBar);
}

void TMyPhonesForm::LoadSettings()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    const int columns = model_->columnCount();
    // Without a stored count all columns are tried, and each missing width falls back to the
    // column's present one.
    const int stored = ini.ReadInteger(SettingsSection, QStringLiteral("ColumnCount"), columns);
    // Both limits count: a stored 3 reads Width1 and Width2, while a stored 9 still stops at
    // column 4, the last one. Column 0 is left out because its width is fixed.
    for (int i = 1; i < stored && i < columns; ++i) {
        const int width =
            ini.ReadInteger(SettingsSection, QStringLiteral("Width%1").arg(i), ui_->PhonesGrid->columnWidth(i));
        // A width of nothing would hide the column for good.
        if (width > 0)
            ui_->PhonesGrid->setColumnWidth(i, width);
    }
    // Beside the about panel a small screen leaves less than the design
    // widths: columns the user has not sized give up what their texts do
    // not need, so that every column shows.
    QList<int> designed;
    for (int column = TPhonesGridModel::gcAlias; column < TPhonesGridModel::gcCount; ++column) {
        // A width equal to the design width is taken as not chosen by the user. Alias at 184 may
        // shrink, alias at 200 is left as it is.
        if (ui_->PhonesGrid->columnWidth(column) == DesignWidths[column])
            designed.append(column);
    }
    ShrinkColumnsToView(ui_->PhonesGrid, designed);
}

void TMyPhonesForm::SaveSettings()
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    const int columns = model_->columnCount();
    // LoadSettings uses this count as the limit for the widths it reads back.
    ini.WriteInteger(SettingsSection, QStringLiteral("ColumnCount"), columns);
    // A column narrowed for a small screen keeps the width it grows back to.
    for (int i = 1; i < columns; ++i)
        ini.WriteInteger(SettingsSection, QStringLiteral("Width%1").arg(i), ChosenColumnWidth(ui_->PhonesGrid, i));
    ini.WriteInteger(SettingsSection, QStringLiteral("Width0"), ui_->PhonesGrid->columnWidth(0));
    QString error;
    // UpdateFile reports failure by its result and not by an exception, so FormDestroy's catch
    // would not see it.
    if (!ini.UpdateFile(&error))
        CallLogger.Log(QStringLiteral("TMyPhonesForm.SaveSettings - %1").arg(error));
}

// ---- events --------------------------------------------------------------------

bool TMyPhonesForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        return HandleWindowMessage(
            [&] {
                // The result tells whether the message was handled here; an exception in a case is
                // logged by the second function.
                switch (message->Msg) {
                case WM_UPDATE_PHONE_STATUS:
                    FillPhonesGrid();
                    return true;
                case WM_MAIN_FONT_CHANGED:
                    // The message may come without a font, or with something else in LParam; the
                    // host is asked then.
                    if (message->LParam.metaType() == QMetaType::fromType<QFont>())
                        mainFont_ = message->LParam.value<QFont>();
                    else
                        mainFont_ = host_.MainFont();
                    ApplyFont();
                    return true;
                case WM_LANGUAGE_CHANGED:
                    // Has to run first, because it writes the form's designed texts back; the
                    // calls below then set again what is computed in code. The rows keep their
                    // texts, since no refill happens here.
                    ui_->retranslateUi(this);
                    model_->Retranslate();
                    SetProductLabels();
                    SetHTMLLabels();
                    UpdateStatusBar();
                    return true;
                default:
                    return false;
                }
            },
            [] { LogFailure("message"); });
    }
    return QWidget::event(event);
}

bool TMyPhonesForm::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as other events are not QMouseEvent objects.
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease
                             && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (watched == ui_->LogoImage && leftRelease) {
        LogoImageClick();
        return true;
    }
    if (watched == ui_->ResellerLogoImage) {
        if (leftRelease) {
            ResellerLogoImageClick();
            return true;
        }
        // Scales the kept original to the new room. The label's Ignored size policy keeps the new
        // picture from causing another resize through the layout.
        if (event->type() == QEvent::Resize && !resellerLogo_.isNull()) {
            const QSize room = ui_->ResellerLogoImage->contentsRect().size().expandedTo(QSize(1, 1));
            ui_->ResellerLogoImage->setPixmap(resellerLogo_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        // The event goes on to the label, which still has to handle its own resize.
        return false;
    }
    if (watched == ui_->Panel2 && event->type() == QEvent::Resize) {
        // The labels wrap, so another panel width means another number of lines and another
        // height.
        for (THTMLLabel *label : {ui_->WarningLabel, ui_->VersionLabel, ui_->NoticeLabel, ui_->WebEMailLabel})
            label->FitHeightToWidth();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TMyPhonesForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they cause no refill.
    if (!event->spontaneous())
        FormShow();
}

void TMyPhonesForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ShowAboutPanelIfRoom();
}

// The phones come first: on a small screen the about panel (its texts are
// in Help > About too) gives way while the grid beside it could not show
// each column whole, and comes back when there is room again.
void TMyPhonesForm::ShowAboutPanelIfRoom()
{
    // Reckons with the panel's fixed width whether it is visible or not, so the answer does not
    // flip when the panel is hidden. With 1000 pixels, a panel of 300 and a spacing of 6, room is
    // 694; rows needing 668 fit and the panel shows. At 960 room is 654 and it hides.
    const int room = ui_->ClientLayout->contentsRect().width() - ui_->AboutPanel->maximumWidth()
                     - ui_->ClientLayout->spacing();
    ui_->AboutPanel->setVisible(room >= WholeRowsWidth(ui_->PhonesGrid));
}

// ---- registration --------------------------------------------------------------

void RegisterMyPhonesForm()
{
    // No page is made here. The function creates a new one each time it is called, and the page
    // then registers itself in MyPhonesForm.
    RegisterSectionWindow(TSectionSwitcher::skMyPhones, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return new TMyPhonesForm(host, parent);
    });
}
