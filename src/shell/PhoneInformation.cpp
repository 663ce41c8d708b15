// The page reads the phone through IPhone; the clock, the drives, the card's
// name and the snapshot through the view of its system that the phone hands
// out (IPhoneSystemView): a phone without one shows none of them. Boxes go
// through the shell's services so that tests can answer them.

#include "shell/PhoneInformation.h"

#include "ui_PhoneInformation.h"

#include "link/core/DateTimeValue.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/core/ProgramFolders.h"
#include "link/core/SafeFileName.h"
#include "link/core/StrF.h"
#include "link/core/TraceLog.h"
#include "link/media/PictureFiles.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "link/transport/ComReader.h"
#include "link/transport/IrReader.h"
#include "options/OptionsModel.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/Wait2.h"
#include "shell/ShellHost.h"
#include "shell/MainIntf.h"
#include "shell/PhoneDrivesModel.h"
#include "shell/PhoneTree.h"
#include "shell/FittedPictures.h"
#include "shell/ModelPictures.h"
#include "shell/SectionSwitch.h"
#include "shell/WebProxy.h"
#include "shell/WindowMessages.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <optional>

// The page now alive, or null. FormCreate sets it, and FormDestroy clears it only while it still
// points at the page going away, so a newer page's entry survives the end of an older one.
QPointer<TPhoneInfoForm> PhoneInfoForm;

namespace {

const QString CustomPictureFile = QStringLiteral("PhoneImage.jpg");
const QColor RefreshHoverColor(255, 255, 144);
// Milliseconds between two redraws of the shown clock. A redraw only computes from the PC's clock;
// it does not read the phone.
constexpr int ClockInterval = 10000;
// The snapshot's scroll box, when the picture does not fit the page.
constexpr int ScrollBoxWidth = 214;
constexpr int ScrollBoxHeight = 166;
constexpr double ClockTolerance = 0.05; // days (72 minutes)

// One set of functions for the whole program, built from the session's own on first use.
// SetPhoneSnapshotFiles assigns into this same object, so a reference got earlier from
// PhoneSnapshotFiles sees the replacement too.
TPhoneSnapshotFiles &SnapshotFiles()
{
    static TPhoneSnapshotFiles files = PhoneSessionSnapshotFiles();
    return files;
}

void Trace(const QString &text)
{
    CallLogger.Log(text);
}

// Works on a copy of the widget's palette and changes one role, so its other colours stay as they
// are.
void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

void SetPhoneSnapshotFiles(TPhoneSnapshotFiles files)
{
    SnapshotFiles() = std::move(files);
}

const TPhoneSnapshotFiles &PhoneSnapshotFiles()
{
    return SnapshotFiles();
}

// ---- the page ------------------------------------------------------------------

TPhoneInfoForm::TPhoneInfoForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), host_(host), services_(host.Services()), ui_(std::make_unique<Ui::TPhoneInfoForm>())
{
    ui_->setupUi(this);
    SetHelpContext(this, PhoneInfoHelpContext);

    // All three timers fire once per start. The clock's handler starts its own timer again when it
    // has finished, so ticks cannot pile up behind a slow one.
    PhoneTimeTimer = new QTimer(this);
    PhoneTimeTimer->setInterval(ClockInterval);
    PhoneTimeTimer->setSingleShot(true);
    EditTimer = new QTimer(this);
    EditTimer->setInterval(200);
    EditTimer->setSingleShot(true);
    // UpdateInfo starts this timer each time it runs, and starting a running timer begins its
    // second anew. Several updates in quick succession therefore end in a single scan of the
    // drives.
    FillDrivesTreeTimer = new QTimer(this);
    FillDrivesTreeTimer->setInterval(1000);
    FillDrivesTreeTimer->setSingleShot(true);
    connect(PhoneTimeTimer, &QTimer::timeout, this, [this] { PhoneTimeTimerTimer(); });
    connect(EditTimer, &QTimer::timeout, this, [this] { EditTimerTimer(); });
    connect(FillDrivesTreeTimer, &QTimer::timeout, this, [this] { FillDrivesTreeTimerTimer(); });

    // The picture column places its children itself (PhoneImagePanelResize).
    ui_->PhoneImagePanel->setFocusPolicy(Qt::ClickFocus);
    ui_->PhoneImagePanel->setBackgroundRole(QPalette::Base);
    ui_->PhoneImagePanel->installEventFilter(this);
    ui_->CaptionPanel->setBackgroundRole(QPalette::Highlight);
    SetTextColor(ui_->RefreshInfoLabel, RefreshHoverColor);
    ui_->RefreshInfoLabel->installEventFilter(this);
    // These widgets have no handlers of their own here: the alias's keys and loss of focus, and
    // the underline of the two labels, are dealt with in eventFilter.
    for (QWidget *watched : {static_cast<QWidget *>(ui_->AliasEdit), static_cast<QWidget *>(ui_->PhoneTimeEdit),
                             static_cast<QWidget *>(ui_->NetworkEdit)})
        watched->installEventFilter(this);
    ui_->NetworkEdit->SetActive(false);
    // The clock label starts inactive. PhoneTimeTimerTimer makes it active when there is an offset
    // to correct, and SyncPhoneTimeButtonClick ignores clicks until then.
    ui_->PhoneTimeEdit->SetActive(false);

    DrivesModel = new TPhoneDrivesModel(this);
    // Reads Phone afresh on every call, so the model follows a change of phone without a new
    // lookup. With no phone, or a phone without a system view, it answers nullptr and the model
    // finds no drives.
    DrivesModel->SetLookup([this](QChar letter) -> const TVolumeInfo * {
        const IPhoneSystemView *view = Phone ? Phone->SystemView() : nullptr;
        return view ? view->Volume(letter) : nullptr;
    });
    DrivesModel->CanRename = [this](QChar letter) { return DrivesTreeEditing(letter); };
    DrivesModel->OnNewText = [this](QChar letter, const QString &text) { DrivesTreeNewText(letter, text); };
    ui_->DrivesTree->setModel(DrivesModel);
    const int widths[TPhoneDrivesModel::dcCount] = {473, 150, 100, 150};
    for (int column = 0; column < TPhoneDrivesModel::dcCount; ++column)
        ui_->DrivesTree->setColumnWidth(column, widths[column]);
    ui_->DrivesTree->header()->setMinimumSectionSize(50);
    // A tree view's header stretches its last column by default. That is turned off so that the
    // drive column alone takes up the spare width; its figure in the list above gives way to the
    // Stretch mode.
    ui_->DrivesTree->header()->setStretchLastSection(false);
    ui_->DrivesTree->header()->setSectionResizeMode(TPhoneDrivesModel::dcDrive, QHeaderView::Stretch);
    // No row looks selected: the selection colours are the window's.
    QPalette palette = ui_->DrivesTree->palette();
    // Both groups are changed, otherwise the selection would show up again as soon as the window
    // gained or lost the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    ui_->DrivesTree->setPalette(palette);
    connect(ui_->DrivesTree, &QAbstractItemView::doubleClicked, this, [this] { DrivesTreeDblClick(); });

    connect(ui_->PhoneTimeEdit, &THoverLabel::clicked, this, [this] { SyncPhoneTimeButtonClick(); });
    connect(ui_->PictureSelectLabel, &THoverLabel::clicked, this, [this] { PictureSelectLabelClick(); });
    connect(ui_->PictureDeleteLabel, &THoverLabel::clicked, this, [this] { PictureDeleteLabelClick(); });
    connect(ui_->PictureLoadFromSiteLabel, &THoverLabel::clicked, this, [this] { PictureLoadFromSiteLabelClick(); });
    connect(ui_->LbSnapShot, &THoverLabel::clicked, this, [this] { LbSnapShotClick(); });
    connect(ui_->LBSaveSceenShot, &THoverLabel::clicked, this, [this] { ImSnapShotClick(); });
    connect(ui_->LbScreenShotAsPhone, &THoverLabel::clicked, this, [this] { LbScreenShotAsPhoneClick(); });

    // The two dialogs are kept as replaceable functions. An empty string from this one means that
    // nothing was chosen, and PictureSelectLabelClick then stops.
    SelectPictureDialog = [](QWidget *owner) {
        QFileDialog dialog(owner, tr("Select phone picture"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(tr("Pictures (*.bmp *.gif *.jpg *.jpeg *.png)"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    SnapShotSaveDialog = [](QWidget *owner, QString &fileName, int &filterIndex) {
        const QStringList filters = {tr("Windows bitmap (*.bmp)"), tr("GIF image (*.gif)"), tr("Jpeg image (*.jpg)")};
        QFileDialog dialog(owner, tr("Save screenshot ..."));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().first();
        // The index counts from 1 in the order of the filters: bitmap 1, GIF 2, Jpeg 3.
        // SaveScreenshot picks its extension by the same order, so the two lists must change
        // together. A filter that is not in the list gives -1 + 1 = 0, which SaveScreenshot
        // refuses.
        filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    };

    // Has to come last: it clears the drives model and sets fonts on widgets, so both must exist
    // by now.
    FormCreate();
}

TPhoneInfoForm::~TPhoneInfoForm()
{
    FormDestroy();
}

// Sets the page's starting state. It can also read the picture mapping from the pictures folder,
// one "model=picture" pair a line; without that file the list stays empty and DefaultPictureName
// goes by the model's text alone.
void TPhoneInfoForm::FormCreate()
{
    PhoneInfoForm = this;
    Screenshot = QImage();
    idle_ = true;
    PictureMapping.clear();
    QFile mapping(PicturesFolder() + QStringLiteral("mapping.dat"));
    if (mapping.open(QIODevice::ReadOnly)) {
        const QString text = Zandrel::AnsiCodec::toUnicode(mapping.readAll());
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Trimming also takes off the carriage return that a file with Windows line ends
            // leaves after the split at line feeds.
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                PictureMapping.append(trimmed);
        }
    }
    mainFont_ = host_.MainFont();
    ApplyFont();
    DrivesModel->Clear();
    ui_->PanScreenShotImage->hide();
    ui_->LBSaveSceenShot->setEnabled(false);
    ui_->LbScreenShotAsPhone->setEnabled(false);
    ApplyProxySettings();
}

void TPhoneInfoForm::FormShow()
{
    ShowPhoneInfo();
}

void TPhoneInfoForm::FormDestroy()
{
    // Makes a second call do nothing, so the destructor can run this after an earlier explicit
    // call.
    if (destroyed_)
        return;
    destroyed_ = true;
    Screenshot = QImage();
    // PhoneKnown comes first because Phone may point at a phone that has since left the list, and
    // asking that one for its view would touch a dead object. The empty handler takes the place of
    // the one ShowPhoneInfo set.
    if (IPhoneSystemView *view = PhoneKnown() ? Phone->SystemView() : nullptr)
        view->WatchMemoryCard({});
    // A download waiting in its loop is released.
    for (IWebGet *web : std::as_const(runningDownloads_))
        web->Abort(true);
    PictureMapping.clear();
    FillDrivesTreeTimer->stop();
    PhoneTimeTimer->stop();
    if (PhoneInfoForm == this)
        PhoneInfoForm = nullptr;
}

// Tells whether Phone may still be used after a wait during which phones could come and go. It
// compares pointers with the list's entries and does not look into Phone itself. Without a phone
// list, a set pointer counts as known.
bool TPhoneInfoForm::PhoneKnown() const
{
    if (!Phone)
        return false;
    if (!services_.Phones)
        return true;
    for (int i = 0; i < services_.Phones->Count(); ++i) {
        if (services_.Phones->GetPhone(i) == Phone)
            return true;
    }
    return false;
}

// The PC's time as a number of days, from the services when they supply a clock. Differences
// between two such values are in days too, the unit of ClockOffset and ClockTolerance.
double TPhoneInfoForm::Now() const
{
    return EncodeDateTime(services_.CurrentTime ? services_.CurrentTime() : QDateTime::currentDateTime());
}

QScrollArea *TPhoneInfoForm::ScreenShotScrollBox() const
{
    return scrollBox_.data();
}

QString TPhoneInfoForm::PicturesFolder()
{
    return PicturesDir();
}

// Empty when there is no phone or it has no data folder. Callers test for that before they write
// or delete, since an empty path names no file of this phone.
QString TPhoneInfoForm::CustomPicturePath() const
{
    const QString folder = Phone ? Phone->GetDataDir() : QString();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + CustomPictureFile;
}

void TPhoneInfoForm::SetCaption()
{
    // Alias and model are the user's and the phone's texts, shown as markup.
    ui_->PhoneInfoLabel->setText(HTMLEscapeW(Phone->GetAlias() + QStringLiteral(" - ") + Phone->GetPhoneModel()));
}

// ---- showing a phone -----------------------------------------------------------

void TPhoneInfoForm::ShowPhoneInfo()
{
    if (!Phone)
        return;
    Trace(QStringLiteral("PhoneInfoForm.FormShow"));
    SetCaption();
    if (IPhoneSystemView *view = Phone->SystemView()) {
        // The phone may outlive the page: the handler checks that it is still there.
        view->WatchMemoryCard([self = QPointer<TPhoneInfoForm>(this)] {
            if (self)
                self->MemoryCardChanged();
        });
    }
    LoadPhonePicture();
    UpdateInfo();
    // Drops the snapshot of the phone shown before, and with it the labels that act on it.
    ShowScreenshot(QImage());
    Trace(QStringLiteral("Exit - PhoneInfoForm.FormShow"));
}

void TPhoneInfoForm::MemoryCardChanged()
{
    UpdateInfo();
}

// A null string means "leave the label alone", and both callers test for it with isNull before
// setting the text. A connected phone without a transport counts as linked by ActiveSync if it
// runs Windows CE, and as not connected otherwise.
QString TPhoneInfoForm::ConnectionText(bool connected, bool winCE, const TBasicReader *transport)
{
    const QString via = tr("Connected via");
    if (!connected)
        return tr("Not connected");
    if (!transport)
        return winCE ? via + tr(" ActiveSync") : tr("Not connected");
    if (dynamic_cast<const TIrReader *>(transport))
        return via + tr(" IrDA");
    if (const auto *serial = dynamic_cast<const TComReader *>(transport)) {
        // Here a COM number stands for any serial device, not only a
        // Bluetooth stack's port: the device it reached names the link.
        const QString port = QString::number(serial->PortNumber);
        switch (SerialLinkNameOf(serial->PortNumber, serial->LinkKind)) {
        case TSerialLinkName::Usb:
            return via + tr(" USB");
        case TSerialLinkName::ComPort:
            return via + tr(" COM") + port;
        case TSerialLinkName::BluetoothPort:
            return via + tr(" Bluetooth (COM") + port + QLatin1Char(')');
        }
    }
    // A link of another kind leaves the text as it was.
    return QString();
}

// Fills the page from the phone: texts first, then the clock offset, then the clock itself, while
// the drives follow a second later by timer. An exception on the way is traced and goes no
// further, so the fields after the failing one keep their old contents, and the guard still sets
// idle_ back.
void TPhoneInfoForm::UpdateInfo()
{
    if (!Phone)
        return;
    Trace(QStringLiteral("PhoneInfoForm.UpdateInfo"));
    idle_ = false;
    const auto idle = qScopeGuard([this] { idle_ = true; });
    try {
        IPhoneSystemView *view = Phone->SystemView();
        TBasicReader *transport = view ? view->Link() : nullptr;
        const bool connected = Phone->IsConnected();
        if (const QString text = ConnectionText(connected, Phone->IsWinCE(), transport); !text.isNull())
            ui_->ConnectionInfoLabel->setText(text);
        Trace(QStringLiteral("PhoneInfoForm.UpdateInfo - 1"));

        ui_->AliasEdit->setText(Phone->GetAlias());
        ui_->ModelNameEdit->setText(view ? view->InternalModel() : QString());
        ui_->ImeiEdit->setText(Phone->GetIMEI());
        ui_->SWRevisionEdit->setText(Phone->GetSW() + QStringLiteral(" (") + Phone->GetSWDate() + QLatin1Char(')'));
        ui_->NetworkEdit->setText(view ? Phone->GetNetworkText() : QString());
        Trace(QStringLiteral("PhoneInfoForm.UpdateInfo - 2"));

        ui_->LbSnapShot->setEnabled(connected);
        // The clock is read only over a link that nothing else is using. When it is busy, the
        // offset measured earlier stays in force.
        if (connected && view && transport && !transport->Busy) {
            // PC time minus phone time, so a phone that is behind gives a positive offset. With
            // the PC at 10:30 and the phone at 10:00 it is 30 / 1440, about 0.021 days, and Now()
            // - ClockOffset gives 10:00 again.
            Guarded("PhoneInfoForm.UpdateInfo - PhoneClock", [&] { ClockOffset = Now() - view->PhoneClock(); });
        }
        Trace(QStringLiteral("PhoneInfoForm.UpdateInfo - 3"));
        // The colour and the clock text both depend on ClockOffset, so they come after the
        // measurement.
        ShowClockColor();
        PhoneTimeTimerTimer();
        FillDrivesTreeTimer->start();
        ui_->PhoneInfoPanel->setEnabled(!Phone->IsLocked());
    } catch (...) {
        Trace(QStringLiteral("Exception - PhoneInfoForm.UpdateInfo - ") + Zandrel::CurrentExceptionMessage());
    }
    Trace(QStringLiteral("Exit - PhoneInfoForm.UpdateInfo"));
}

// ---- the clock -------------------------------------------------------------------

void TPhoneInfoForm::ShowClockColor()
{
    SetTextColor(ui_->PhoneTimeEdit, qAbs(ClockOffset) <= ClockTolerance ? QColor(0, 0, 255) : QColor(255, 0, 0));
}

void TPhoneInfoForm::ApplyHover(THoverLabel *label, bool active)
{
    label->SetActive(active);
    // The underline must go here as well: eventFilter changes it only while the label is active,
    // so a label switched off under the mouse would keep its underline after the mouse had left.
    if (!active) {
        QFont font = label->font();
        font.setUnderline(false);
        label->setFont(font);
    }
}

// Redraws the phone's clock. The timer calls it, and so do UpdateInfo, the time synchronisation
// and the language change. Stopping the timer first and starting it at the end leaves one pending
// tick whoever called.
void TPhoneInfoForm::PhoneTimeTimerTimer()
{
    if (!Phone)
        return;
    const bool wasIdle = idle_;
    idle_ = false;
    PhoneTimeTimer->stop();
    try {
        if (Phone->IsConnected() && Phone->SystemView()) {
            // The clock runs on the PC's, shifted by the measured offset.
            const QDateTime shown = DecodeDateTime(Now() - ClockOffset);
            const QLocale locale;
            ui_->PhoneTimeEdit->setText(locale.toString(shown.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                                   + locale.toString(shown.time(), QLocale::ShortFormat));
            const int model = Phone->GetModelNumber();
            // The label can be clicked only when there is a difference to correct and the model is
            // of neither of the two excluded kinds.
            ApplyHover(ui_->PhoneTimeEdit, qAbs(ClockOffset) > 0 && !IsUIQ3Model(model) && !IsGeneration3Model(model));
        } else {
            ui_->PhoneTimeEdit->clear();
            ApplyHover(ui_->PhoneTimeEdit, false);
        }
    } catch (...) {
        TraceCaughtException("PhoneInfoForm.PhoneTimeTimerTimer");
    }
    // Stands after the catch block so that a tick which failed is still followed by the next one.
    PhoneTimeTimer->start(ClockInterval);
    // Puts back the earlier value instead of true, because UpdateInfo calls this while it is
    // itself still at work and sets idle_ to true only at its own end.
    idle_ = wasIdle;
}

// Measures the offset, asks the user, sets the phone's time through the shell and redraws the
// clock. Each box runs its own event loop, in which the page or the phone can go away, so both are
// checked again before they are used.
void TPhoneInfoForm::SyncPhoneTimeButtonClick()
{
    IPhoneSystemView *view = Phone ? Phone->SystemView() : nullptr;
    if (!view || !Phone->IsConnected() || !view->Link() || !ui_->PhoneTimeEdit->Active()
        || IsUIQ3Model(Phone->GetModelNumber()))
        return;
    // Measured anew so that the question quotes the phone's time of this moment and not one
    // derived from an older reading.
    Guarded("PhoneInfoForm.SyncPhoneTime - PhoneClock", [&] { ClockOffset = Now() - view->PhoneClock(); });
    const QString format = QStringLiteral("dd MMMM yyyy hh:mm");
    const QLocale locale;
    const QString question = tr("Current phone date/time is \"%1\". So you want to set it to \"%2\"?")
                                 .arg(locale.toString(DecodeDateTime(Now() - ClockOffset), format),
                                      locale.toString(DecodeDateTime(Now()), format));
    QPointer<TPhoneInfoForm> self(this);
    if (Box(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes || !self)
        return;
    const bool wasIdle = idle_;
    idle_ = false;
    // Captures the guarded pointer and not this alone, since the guard also runs on the returns
    // taken because the page is gone.
    const auto idle = qScopeGuard([self, wasIdle] {
        if (self)
            self->idle_ = wasIdle;
    });
    // The link may have gone while the question showed.
    TBasicReader *transport = PhoneKnown() ? view->Link() : nullptr;
    // The view was fetched before the question. It is asked for its link only once PhoneKnown has
    // found the phone still in the list; otherwise the transport is null and the work ends here.
    if (!transport)
        return;
    if (transport->Busy) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        return;
    }
    // No clock tick should fall into the synchronisation. The call of PhoneTimeTimerTimer at the
    // end starts the timer again.
    PhoneTimeTimer->stop();
    const bool synchronized = host_.SyncPhoneTime(Phone);
    if (!self)
        return;
    if (synchronized)
        Box(QMessageBox::Information, tr("Phone's time was successfully synchronized"), QMessageBox::Ok);
    else
        ShowError(tr("Error synchronizing phone's time"));
    if (!self)
        return;
    ClockOffset = 0;
    ShowClockColor();
    PhoneTimeTimerTimer();
}

// ---- the drives -------------------------------------------------------------------

void TPhoneInfoForm::FillDrivesTreeTimerTimer()
{
    FillDrivesTreeTimer->stop();
    FillDrivesTree();
}

// Scans the phone's volumes and then rebuilds the rows. The snapshot label is off during the scan
// and comes back only when the scan has ended with the page and the phone still there and the
// phone connected; the early returns leave it off.
void TPhoneInfoForm::FillDrivesTree()
{
    ui_->LbSnapShot->setEnabled(false);
    if (!Phone)
        return;
    IPhoneSystemView *view = Phone->SystemView();
    if (!view) {
        DrivesModel->Clear();
        return;
    }
    const bool wasIdle = idle_;
    idle_ = false;
    QPointer<TPhoneInfoForm> self(this);
    const auto idle = qScopeGuard([self, wasIdle] {
        if (self)
            self->idle_ = wasIdle;
    });
    view->ScanVolumes();
    if (!self || !PhoneKnown())
        return;
    // Must follow the scan: Refill keeps the letters that have a record at this moment, and the
    // scan is what renews the records.
    DrivesModel->Refill();
    ui_->LbSnapShot->setEnabled(Phone->IsConnected());
}

void TPhoneInfoForm::DrivesTreeDblClick()
{
    // The editor opens a fifth of a second later, when the double click has been fully handled,
    // and not from within it.
    EditTimer->start();
}

void TPhoneInfoForm::EditTimerTimer()
{
    EditTimer->stop();
    const QModelIndex current = ui_->DrivesTree->currentIndex();
    // Whichever column was clicked, the name in the drive column is what gets edited. Whether an
    // editor opens is up to the model's flags, which ask DrivesTreeEditing in turn.
    if (current.isValid())
        ui_->DrivesTree->edit(current.siblingAtColumn(TPhoneDrivesModel::dcDrive));
}

// The letter plays no part here because the model has already limited renaming to the memory
// card's media type before it asks.
bool TPhoneInfoForm::DrivesTreeEditing(QChar) const
{
    return Phone && Phone->IsConnected() && Phone->SystemView() && !IsSymbian9Model(Phone->GetModelNumber());
}

void TPhoneInfoForm::DrivesTreeNewText(QChar letter, const QString &text)
{
    // Asked again at the moment of use. It also ensures that Phone and its system view are there
    // for the call below.
    if (!DrivesTreeEditing(letter))
        return;
    // Trimming comes before the cut, so what it removes does not use up any of the 11 characters.
    // "HOLIDAYPHOTOS" becomes "HOLIDAYPHOT".
    const QString name = TrimControlsW(text).left(11);
    // The phone's record takes the name when the phone does.
    Phone->SystemView()->SetMemoryCardName(name);
}

// ---- the alias ---------------------------------------------------------------------

void TPhoneInfoForm::CommitAlias(bool moveFocus)
{
    if (!Phone)
        return;
    const QString alias = TrimControlsW(ui_->AliasEdit->text());
    if (alias.isEmpty())
        return;
    // Has to precede SetCaption, which reads the alias back from the phone.
    Phone->SetAlias(alias);
    SetCaption();
    Phone->UpdatePhoneTree();
    host_.Tree().viewport()->update();
    host_.Tree().SortPhoneTree();
    // Taking the focus away sends the field a FocusOut, so AliasEditExit runs during this call, by
    // which time the new alias is already stored.
    if (moveFocus)
        ui_->PhoneImagePanel->setFocus();
}

void TPhoneInfoForm::AliasEditKeyPress(int key)
{
    if (!Phone)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CommitAlias(true);
    } else if (key == Qt::Key_Escape) {
        // Escape puts back the stored alias, so the loss of focus that follows finds nothing to
        // save.
        ui_->AliasEdit->setText(Phone->GetAlias());
        ui_->AliasEdit->setModified(false);
    }
}

void TPhoneInfoForm::AliasEditExit()
{
    if (!Phone)
        return;
    // Enter moves the focus here too: what it stored is not stored again.
    if (TrimControlsW(ui_->AliasEdit->text()) != Phone->GetAlias())
        CommitAlias(false);
    // Runs whether or not something was stored, so the field ends up showing what the phone object
    // holds, without the spaces or the blank text that may have been typed.
    ui_->AliasEdit->setText(Phone->GetAlias());
}

// ---- the picture -------------------------------------------------------------------

QImage TPhoneInfoForm::ModelFamilyDrawing(qint32 modelNumber)
{
    const int index = ModelImageIndex(modelNumber);
    if (index < 0)
        return {};
    const QPixmap drawing = ModelsImageList().value(index);
    if (drawing.isNull())
        return {};
    // The list's drawings are made for a grid row: twice their size suits
    // the picture column.
    return drawing.toImage().scaled(drawing.size() * FamilyDrawingScale, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
}

// Derives the file name of a model's picture. "X-100 b" becomes the key "X-100b" and, without a
// mapping, "x100b.gif"; a line "X-100b=X 200" turns it into "x200.gif".
QString TPhoneInfoForm::DefaultPictureName(const QString &model) const
{
    QString key = model;
    key.remove(QLatin1Char(' '));
    for (const QString &line : PictureMapping) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // At this point the key has lost its spaces but not its hyphens, so the left side of a
        // mapping line must be written the same way. Case does not matter. The first matching line
        // ends the search, even when its value is empty and the key stays as it was.
        if (equals > 0 && QString::compare(line.left(equals), key, Qt::CaseInsensitive) == 0) {
            const QString value = line.mid(equals + 1);
            if (!value.isEmpty())
                key = value;
            break;
        }
    }
    key.remove(QLatin1Char('-'));
    QString name = key.toLower() + QStringLiteral(".gif");
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('-'));
    name.remove(QLatin1Char('_'));
    // Model texts and mapping values come from outside: one component of
    // the pictures folder, and of the web folder's address.
    return SafeFileName(name);
}

// Shows the user's own picture if there is one, else the file for the model, else the family's
// drawing. False means that a file was there but could not be read, and two of the callers delete
// their file on that answer. No phone, or no picture at all, still counts as true.
bool TPhoneInfoForm::LoadPhonePicture()
{
    ui_->PhoneImage->clear();
    if (!Phone)
        return true;
    QImage picture;
    bool valid = true;
    const QString custom = CustomPicturePath();
    if (!custom.isEmpty() && QFileInfo(custom).isFile()) {
        // The label's visibility also serves as a mark that a custom picture is in use;
        // PictureLoadFromSiteLabelClick goes by it.
        ui_->PictureDeleteLabel->show();
        QImageReader reader(custom);
        picture = reader.read();
        if (picture.isNull()) {
            ShowError(tr("Error loading picture %1").arg(custom) + QStringLiteral(":\n") + reader.errorString());
            return false;
        }
    } else {
        ui_->PictureDeleteLabel->hide();
        PictureName = DefaultPictureName(Phone->GetPhoneModel());
        const QString path = PicturesFolder() + PictureName;
        if (!QFileInfo(path).isFile()) {
            // No picture of the model itself: its family's drawing, as the
            // known-phones page shows it, rather than an empty column.
            picture = ModelFamilyDrawing(Phone->GetModelNumber());
        } else if (!LoadBitmapFromFile(picture, path)) {
            picture = QImage();
            valid = false;
        }
    }
    ui_->PhoneImage->setPixmap(QPixmap::fromImage(picture));
    // Keeps the column between 140 and 200 pixels wide. No picture has width 0, which is raised to
    // 120 and gives a panel of 140 with labels of 130; a picture 300 wide is held to 180 and gives
    // 200.
    const int width = qBound(120, picture.width(), 180);
    ui_->PhoneImagePanel->setFixedWidth(width + 20);
    for (QWidget *label : {static_cast<QWidget *>(ui_->PictureLoadFromSiteLabel),
                           static_cast<QWidget *>(ui_->PictureSelectLabel),
                           static_cast<QWidget *>(ui_->PictureDeleteLabel)})
        label->setFixedWidth(ui_->PhoneImagePanel->width() - 10);
    ui_->PhoneImage->resize(ui_->PhoneImagePanel->width(), qBound(250, picture.height(), 400));
    // Called directly because a picture of another height may leave the panel's own size
    // unchanged, and then no resize event would come to place the children.
    PhoneImagePanelResize();
    return valid;
}

// Centres the picture and puts the panel with the labels at the bottom. In a panel 600 high, a
// picture of 250 starts at (600 - 250) / 2 = 175. One that is as high as the panel or higher
// starts at 1 and runs past the lower edge.
void TPhoneInfoForm::PhoneImagePanelResize()
{
    const int panelHeight = ui_->PhoneImagePanel->height();
    const int imageHeight = ui_->PhoneImage->height();
    ui_->PhoneImage->setGeometry(0, imageHeight < panelHeight ? (panelHeight - imageHeight) / 2 : 1,
                                 ui_->PhoneImagePanel->width(), imageHeight);
    ui_->LoadPicturePanel->adjustSize();
    const int panelTop = qMax(0, panelHeight - ui_->LoadPicturePanel->height());
    ui_->LoadPicturePanel->setGeometry(0, panelTop, ui_->PhoneImagePanel->width(), ui_->LoadPicturePanel->height());
}

// Makes an image the phone's custom picture by way of its file: it is saved first and then shown
// by LoadPhonePicture, so the page displays what later visits will load.
void TPhoneInfoForm::SetPhonePicture(const QImage &bitmap)
{
    if (!Phone)
        return;
    const QString path = CustomPicturePath();
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A picture that could not be kept is said so, not passed over.
    if (!SaveGraphicToFile(bitmap, path)) {
        ShowError(tr("Error saving picture %1").arg(path));
        return;
    }
    if (!LoadPhonePicture()) {
        ShowError(tr("Error loading picture %1").arg(path));
        // A custom file that cannot be read back would take precedence on every later load, so it
        // is removed and the model's own picture gets its turn again.
        QFile::remove(path);
    }
}

void TPhoneInfoForm::PictureSelectLabelClick()
{
    if (!Phone || !SelectPictureDialog)
        return;
    const QString file = SelectPictureDialog(this);
    if (file.isEmpty())
        return;
    QImage picture;
    if (LoadBitmapFromFile(picture, file))
        SetPhonePicture(picture.convertToFormat(QImage::Format_ARGB32));
}

void TPhoneInfoForm::PictureDeleteLabelClick()
{
    if (!Phone)
        return;
    if (Box(QMessageBox::Question, tr("Delete the custom phone picture and try to load the default one?"),
            QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    if (const QString path = CustomPicturePath(); !path.isEmpty())
        QFile::remove(path);
    // With the custom file gone, this falls through to the model's picture or the family's
    // drawing, and hides the delete label.
    LoadPhonePicture();
}

QString TPhoneInfoForm::WebFolder() const
{
    QString base = services_.BaseUrl ? services_.BaseUrl() : DefaultBaseUrl();
    // Takes off all trailing slashes, so the folder follows after exactly one, however the base
    // address was written.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/phone_images/");
}

// Fetches the model's picture into the pictures folder and shows it. The custom picture has to go
// first, after a question, because LoadPhonePicture would otherwise prefer it to the one just
// fetched.
void TPhoneInfoForm::PictureLoadFromSiteLabelClick()
{
    if (!Phone)
        return;
    QPointer<TPhoneInfoForm> self(this);
    // isHidden reads the label's own state as LoadPhonePicture left it. isVisible would also
    // depend on whether the page itself is on screen.
    if (!ui_->PictureDeleteLabel->isHidden()) {
        if (Box(QMessageBox::Question, tr("Delete the custom phone picture and try to load the default picture from the web?"),
                QMessageBox::Ok | QMessageBox::Cancel)
                != QMessageBox::Ok
            || !self)
            return;
        if (const QString path = CustomPicturePath(); !path.isEmpty())
            QFile::remove(path);
    }
    // Worked out again here, because LoadPhonePicture does not set the name while a custom picture
    // is shown.
    PictureName = DefaultPictureName(Phone->GetPhoneModel());
    idle_ = false;
    const auto idle = qScopeGuard([self] {
        if (self)
            self->idle_ = true;
    });
    // Only the web address needs the name percent-encoded; the file on disk below gets it
    // unchanged.
    const QString address = WebFolder() + QString::fromLatin1(QUrl::toPercentEncoding(PictureName));
    const QString target = PicturesFolder() + PictureName;
    QString errorText;
    const TWebCopyResult result = DownloadPicture(address, target, errorText);
    if (!self)
        return;
    // Whatever the outcome, the picture is loaded again afterwards. After a failure or a skipped
    // download that shows what the folder already holds.
    switch (result) {
    case TWebCopyResult::NoConnection:
        ShowError(tr("No Internet connection is available"));
        break;
    case TWebCopyResult::Cancelled:
        ShowError(tr("Web copying process has been cancelled"));
        break;
    case TWebCopyResult::NotFound:
        ShowError(tr("URL not found: %1").arg(address));
        break;
    case TWebCopyResult::Failed:
        ShowError(tr("An error occured when copying from Web: %1").arg(errorText));
        break;
    case TWebCopyResult::Done:
    case TWebCopyResult::Skipped:
        break;
    }
    if (!self)
        return;
    // What the site sent is kept only when it is a picture.
    if (!LoadPhonePicture()) {
        ShowError(tr("Error loading picture %1").arg(target));
        QFile::remove(target);
    }
}

// Runs one download to its end and returns only then, although the event loop keeps the rest of
// the program alive. The target is written after the whole reply has arrived. errorText is filled
// in only for some failures, and the caller shows it only with Failed.
TPhoneInfoForm::TWebCopyResult TPhoneInfoForm::DownloadPicture(const QString &address, const QString &target,
                                                                QString &errorText)
{
    QPointer<TPhoneInfoForm> self(this);
    if (QFileInfo::exists(target)) {
        if (Box(QMessageBox::Question, tr("Do you want to overwrite %1?").arg(QFileInfo(target).fileName()),
                QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes
            || !self)
            return TWebCopyResult::Skipped;
    }
    // A getter for each download, through the proxy of the moment: the web
    // module loads with the first one.
    const std::unique_ptr<IWebGet> web = MakeWebGet(proxy_);
    // The list holds plain pointers so that FormDestroy can abort a download in progress; web
    // remains the owner. The guard below is declared after web and so runs before web is
    // destroyed, which means the list does not keep a dead pointer.
    runningDownloads_.append(web.get());
    const auto forget = qScopeGuard([this, self, web = web.get()] {
        if (self)
            runningDownloads_.removeOne(web);
    });
    // The dialog is a child of the page and dies with it, hence the guarded pointer, which the
    // progress callback tests before each use.
    QPointer<QProgressDialog> progress = new QProgressDialog(this);
    progress->setWindowTitle(tr("Downloading"));
    progress->setLabelText(address);
    // Without these two settings the dialog would reset and close itself as soon as the value
    // reached the maximum, possibly before the reply had been delivered.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // An empty range shows a busy bar. The real range is set once a total size is known.
    progress->setRange(0, 0);
    progress->setMinimumDuration(0);
    bool cancelled = false;
    std::optional<TWebReply> answer;
    // Should the reply arrive while Start is still running, quit has no effect on a loop that has
    // not begun. That is why the loop is entered only while answer is empty; otherwise it would
    // wait for a quit that had already passed.
    QEventLoop loop;
    TWebRequest request;
    request.Url = QUrl(address);
    web->Start(
        request,
        [progress](qint64 received, qint64 total) {
            if (progress && total > 0) {
                // The dialog counts in int while the sizes are 64-bit, so both figures are capped
                // at INT_MAX instead of wrapping into negative numbers.
                progress->setRange(0, int(qMin<qint64>(total, INT_MAX)));
                progress->setValue(int(qMin<qint64>(received, INT_MAX)));
            }
        },
        [&answer, &loop](const TWebReply &reply) {
            answer = reply;
            loop.quit();
        });
    connect(progress, &QProgressDialog::canceled, this, [&web, &cancelled] {
        // Set before the abort, so that whatever answer the abort brings, the result is Cancelled.
        cancelled = true;
        web->Abort(true);
    });
    progress->show();
    // The event queue keeps running while the picture comes.
    if (!answer)
        loop.exec();
    if (!self)
        return TWebCopyResult::Cancelled;
    // Closes the dialog before the outcome is sorted, which covers all the returns below. If the
    // dialog is already gone the pointer is null, and deleting null does nothing.
    delete progress.data();
    if (cancelled || !answer)
        return TWebCopyResult::Cancelled;
    switch (answer->Outcome) {
    case TWebReply::Done:
        break;
    case TWebReply::NotFound:
        return TWebCopyResult::NotFound;
    case TWebReply::NoConnection:
        return TWebCopyResult::NoConnection;
    case TWebReply::Cancelled:
        return TWebCopyResult::Cancelled;
    case TWebReply::TooLarge:
    case TWebReply::Failed:
        errorText = answer->ErrorText;
        return TWebCopyResult::Failed;
    }
    // The pictures folder may not exist before the first download.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (Zandrel::SaveFileAtomically(target, [&answer](QIODevice &file, QString *why) {
            return Zandrel::WriteAllTo(file, answer->Body, why);
        }, &errorText) != Zandrel::SaveResult::Saved)
        return TWebCopyResult::Failed;
    return TWebCopyResult::Done;
}

// Read when the page is created and again on WM_OPTIONS_CHANGED. A new proxy applies from the next
// download on, since each download makes its getter from the value it finds at its start.
void TPhoneInfoForm::ApplyProxySettings()
{
    proxy_ = WebProxy(OptionsModel().ProxySettings());
}

// ---- the snapshot ----------------------------------------------------------------

void TPhoneInfoForm::LbSnapShotClick()
{
    if (!Phone)
        return;
    QPointer<TPhoneInfoForm> self(this);
    // The drives scan is held back so that it does not fall into the middle of the screenshot. If
    // it was pending, the guard starts it again at the end.
    const bool drivesTimer = FillDrivesTreeTimer->isActive();
    FillDrivesTreeTimer->stop();
    const TShellRef shell(host_);
    shell->BeginBusy(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool shown = false;
    // Undoes the busy state, the cursor and the wait form on every return. Unless a new frame was
    // shown, it also clears the previous snapshot, so an old picture is not mistaken for the
    // result of this attempt. The page and the shell are tested because either may be gone by
    // then.
    const auto end = qScopeGuard([&] {
        if (self && !shown)
            ShowScreenshot(QImage());
        HideWaitForm();
        QApplication::restoreOverrideCursor();
        if (shell)
            shell->EndBusy();
        if (self && drivesTimer)
            FillDrivesTreeTimer->start();
    });
    IPhoneSystemView *view = Phone->SystemView();
    if (!Phone->IsConnected() || !view)
        return;
    if (WaitForm2) {
        WaitForm2->SetFullPosition(0);
        WaitForm2->SetFullText(tr("Getting screenshot ..."));
    }
    ShowWaitFormEx(false, false);
    const int result = view->TakeScreenshot();
    // The page or the phone may have gone during the call; the view belongs to the phone and must
    // not be used after that.
    if (!self || !PhoneKnown())
        return;
    if (result != 0) {
        Box(QMessageBox::Information, tr("Can't get screenshot"), QMessageBox::Ok);
        return;
    }
    if (WaitForm2)
        WaitForm2->SetFullText(tr("Reading screenshot from phone ..."));
    const TPhoneSnapshotFiles &files = PhoneSnapshotFiles();
    if (!files.DownloadToCache)
        return;
    // Carries the copying progress to the wait form and returns its Cancelled state. Before the
    // first bytes, or without a wait form, it answers false.
    const TPhoneSnapshotFiles::TProgress progress = [](const QString &text, qint64 position, qint64 maximum) {
        if (position <= 0 || !WaitForm2)
            return false;
        WaitForm2->SetFullText(text);
        WaitForm2->SetFullMax(int(qMin<qint64>(maximum, INT_MAX)));
        WaitForm2->SetFullPosition(int(qMin<qint64>(position, INT_MAX)));
        return WaitForm2->Cancelled;
    };
    const QString local = files.DownloadToCache(Phone, view->ScreenshotPath(), progress);
    if (!self)
        return;
    if (local.isEmpty() || !QFileInfo::exists(local))
        return;
    const QImage frame = files.ReadFirstFrame ? files.ReadFirstFrame(local) : QImage();
    // The frame is in memory by now, so the local copy can go whether or not it could be read.
    QFile::remove(local);
    if (!frame.isNull()) {
        ShowScreenshot(frame);
        shown = true;
    }
}

// Shows a snapshot, or clears the area when given a null image. The label moves between its panel
// and a scroll box made only for a picture too large for the page, and each call starts by undoing
// the previous arrangement.
void TPhoneInfoForm::ShowScreenshot(const QImage &bitmap)
{
    if (scrollBox_) {
        // A scroll area deletes its widget along with itself. The label belongs to the form and is
        // used again, so it is taken out and given back to the panel before the box is deleted.
        scrollBox_->takeWidget();
        ui_->ImScreenShot->setParent(ui_->Panel4);
        delete scrollBox_.data();
    }
    if (!bitmap.isNull()) {
        const QPoint at = ui_->Panel4->mapTo(this, QPoint(0, 0));
        // Compares the picture's far edges with the page. With the panel at (300, 200) on a page
        // of 800 by 500, a picture of 240 by 320 would end at 520, below the page, and gets the
        // scroll box.
        if (at.x() + bitmap.width() > width() || at.y() + bitmap.height() > height()) {
            scrollBox_ = new QScrollArea(ui_->Panel4);
            scrollBox_->setObjectName(QStringLiteral("ScreenShotScrollBox"));
            scrollBox_->setWidget(ui_->ImScreenShot);
        }
    }
    Screenshot = bitmap;
    ui_->ImScreenShot->setPixmap(QPixmap::fromImage(Screenshot));
    ui_->ImScreenShot->resize(Screenshot.isNull() ? QSize(1, 1) : Screenshot.size());
    if (scrollBox_) {
        ui_->ImScreenShot->move(0, 0);
        ui_->Panel4->setFixedSize(ScrollBoxWidth, ScrollBoxHeight);
        scrollBox_->setGeometry(0, 0, ScrollBoxWidth, ScrollBoxHeight);
        scrollBox_->show();
    } else {
        ui_->ImScreenShot->move(5, 5);
        // Leaves a margin of 5 pixels on each side: a picture of 176 by 220 makes a panel of 186
        // by 230.
        ui_->Panel4->setFixedSize(ui_->ImScreenShot->size() + QSize(10, 10));
    }
    // Changing a widget's parent hides it, so the label has to be shown again after either
    // arrangement.
    ui_->ImScreenShot->show();
    const bool any = !Screenshot.isNull();
    ui_->PanScreenShotImage->setVisible(any);
    ui_->LbScreenShotAsPhone->setEnabled(any);
    ui_->LBSaveSceenShot->setEnabled(any);
}

void TPhoneInfoForm::ImSnapShotClick()
{
    if (Screenshot.isNull() || !SnapShotSaveDialog)
        return;
    QString fileName;
    int filterIndex = 0;
    if (SnapShotSaveDialog(this, fileName, filterIndex))
        SaveScreenshot(Screenshot, fileName, filterIndex);
}

// Writes the image under the extension that belongs to the filter, counted from 1. It answers
// false for an index outside 1 to 3, an empty name, a refused overwrite or a failed save.
bool TPhoneInfoForm::SaveScreenshot(const QImage &bitmap, const QString &fileName, int filterIndex)
{
    static const char *const extensions[] = {".bmp", ".gif", ".jpg"};
    if (filterIndex < 1 || filterIndex > 3 || fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    // The chosen filter decides the extension, and a typed one is replaced. With filter 3,
    // "shot.old.png" becomes "shot.old.jpg" and plain "shot" becomes "shot.jpg".
    const QString base = info.suffix().isEmpty() ? fileName : info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString name = base + QLatin1String(extensions[filterIndex - 1]);
    // The question is about the final name, which can differ from the one picked in the dialog
    // once the extension has been replaced.
    if (QFileInfo::exists(name)
        && Box(QMessageBox::Question, tr("File already exists. Overwrite it?"), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    // A snapshot that could not be written is said so, not passed over.
    if (!SaveGraphicToFile(bitmap, name)) {
        ShowError(tr("Error saving picture %1").arg(name));
        return false;
    }
    return true;
}

void TPhoneInfoForm::LbScreenShotAsPhoneClick()
{
    const QImage fitted = CreateFittedBitmap(Screenshot, 130, 270);
    // A null result leaves the phone's present picture as it is. Otherwise the snapshot goes the
    // same way as a picture chosen from disk.
    if (!fitted.isNull())
        SetPhonePicture(fitted);
}

// ---- refresh, fonts, boxes ---------------------------------------------------------

void TPhoneInfoForm::RefreshInfoLabelClick()
{
    UpdateInfo();
}

// Takes over only the family of the main font; size and weight stay as the form set them for each
// widget.
void TPhoneInfoForm::ApplyFont()
{
    const QString family = mainFont_.family();
    for (QWidget *widget :
         {static_cast<QWidget *>(ui_->PhoneInfoLabel), static_cast<QWidget *>(ui_->AliasEdit),
          static_cast<QWidget *>(ui_->PhoneTimeEdit), static_cast<QWidget *>(ui_->PictureLoadFromSiteLabel),
          static_cast<QWidget *>(ui_->PictureSelectLabel), static_cast<QWidget *>(ui_->PictureDeleteLabel),
          static_cast<QWidget *>(ui_->DrivesTree), static_cast<QWidget *>(ui_->DrivesTree->header()),
          static_cast<QWidget *>(ui_->NetworkEdit)}) {
        QFont font = widget->font();
        font.setFamily(family);
        widget->setFont(font);
    }
}

int TPhoneInfoForm::Box(int icon, const QString &text, int buttons)
{
    if (services_.MessageBox)
        return services_.MessageBox(this, icon, text, buttons);
    QMessageBox box(QMessageBox::Icon(icon), windowTitle(), text, QMessageBox::StandardButtons(buttons), this);
    box.exec();
    // Gives NoButton when the box closed without a button. Callers compare the answer with Yes or
    // Ok, so that counts as a refusal.
    return box.clickedButton() ? int(box.standardButton(box.clickedButton())) : int(QMessageBox::NoButton);
}

void TPhoneInfoForm::ShowError(const QString &text)
{
    if (services_.ShowError)
        services_.ShowError(this, text);
    else
        Box(QMessageBox::Critical, text, QMessageBox::Ok);
}

// ---- events --------------------------------------------------------------------------

void TPhoneInfoForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's captions, then the phone's values over the blanks the form
    // puts back, in words of the new language. Nothing is asked of the phone.
    ui_->retranslateUi(this);
    if (!Phone)
        return;
    // The drive texts are translated when the view asks for them, so the model's reset at the end
    // is what brings them up in the new language.
    Guarded("PhoneInfoForm.Retranslate", [this] {
        SetCaption();
        IPhoneSystemView *view = Phone->SystemView();
        const QString connection =
            ConnectionText(Phone->IsConnected(), Phone->IsWinCE(), view ? view->Link() : nullptr);
        if (!connection.isNull())
            ui_->ConnectionInfoLabel->setText(connection);
        ui_->NetworkEdit->setText(view ? Phone->GetNetworkText() : QString());
        PhoneTimeTimerTimer();
        // The volumes as last read.
        DrivesModel->Refill();
    });
}

// Handles the messages the shell sends to its windows and returns true for those it has dealt
// with. Anything that is not such a message goes on to QWidget.
bool TPhoneInfoForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        switch (message->Msg) {
        case WM_UPDATE_PHONE_STATUS:
            if (Phone) {
                Guarded("PhoneInfoForm.UpdateInfo", [this] { UpdateInfo(); });
                const bool connected = Phone->IsConnected();
                ui_->RefreshInfoLabel->setEnabled(connected);
                ui_->RefreshInfoLabel->setCursor(connected ? Qt::PointingHandCursor : Qt::ArrowCursor);
            }
            return true;
        case WM_MAIN_FONT_CHANGED:
            // The message may carry the new font itself; if its parameter holds another type, the
            // font is fetched from the host.
            if (message->LParam.metaType() == QMetaType::fromType<QFont>())
                mainFont_ = message->LParam.value<QFont>();
            else
                mainFont_ = host_.MainFont();
            ApplyFont();
            return true;
        // Counted as handled without further work, because changeEvent renews the texts when Qt
        // reports the language change.
        case WM_LANGUAGE_CHANGED:
            return true;
        case WM_OPTIONS_CHANGED:
            ApplyProxySettings();
            return true;
        default:
            return false;
        }
    }
    return QWidget::event(event);
}

// Watches the widgets registered in the constructor. It returns true, which stops the event, only
// for Enter and Escape in the alias field; all other events of the watched widgets still reach
// them.
bool TPhoneInfoForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == ui_->PhoneImagePanel && type == QEvent::Resize) {
        PhoneImagePanelResize();
        return false;
    }
    if (watched == ui_->RefreshInfoLabel) {
        if (type == QEvent::Enter)
            SetTextColor(ui_->RefreshInfoLabel, palette().color(QPalette::Window));
        else if (type == QEvent::Leave)
            SetTextColor(ui_->RefreshInfoLabel, RefreshHoverColor);
        else if (type == QEvent::MouseButtonRelease && ui_->RefreshInfoLabel->isEnabled()
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            RefreshInfoLabelClick();
        return false;
    }
    if (watched == ui_->AliasEdit) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                AliasEditKeyPress(key);
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            AliasEditExit();
        }
        return false;
    }
    if (watched == ui_->PhoneTimeEdit || watched == ui_->NetworkEdit) {
        // The cast relies on the test above: these two watched widgets are both hover labels. They
        // are underlined only while active, that is, while a click on them has an effect.
        auto *label = static_cast<THoverLabel *>(watched);
        if ((type == QEvent::Enter || type == QEvent::Leave) && label->Active()) {
            QFont font = label->font();
            font.setUnderline(type == QEvent::Enter);
            label->setFont(font);
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TPhoneInfoForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show made by the program loads the phone's data anew.
    if (!event->spontaneous())
        FormShow();
}

// ---- registration ----------------------------------------------------------------------

void RegisterPhoneInfoForm()
{
    // Registers only a way to make the page. The page itself is built when the shell calls the
    // function, and belongs to the parent passed in.
    RegisterSectionWindow(TSectionSwitcher::skPhoneInfo, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return new TPhoneInfoForm(host, parent);
    });
}
