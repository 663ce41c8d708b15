/*
 * Leads the user through a backup in a modal wizard whose current step is the index of its page
 * stack. Leaving a page stores its choices in sections_, builds the next page's tree from them and
 * shows the page, and UpdateButtons then works the buttons out afresh. The progress page starts a
 * timer that runs the backup on this same thread, serving events in between, and the outcome picks
 * the finish or the error page. Until then closing is refused; a permitted close saves the history
 * if it changed.
 */
#include "windows/backup/BackupUnit.h"

#include "ui_BackupUnit.h"

#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "platform/ProgramDir.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/ShellServiceHooks.h"
#include "shell/ThemePictures.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HelpContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QBuffer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryFile>

using namespace Zandrel;

namespace {

// Ties a section to its caption and its picture number. The captions are merely marked for
// translation in the table and are translated where they are used.
struct TBackupSectionRow
{
    TBackupSection Section;
    const char *Text;
    int Image;
};

// The order the trees list the sections in.
const TBackupSectionRow BackupSectionRows[] = {
    {TBackupSection::Phonebook, QT_TRANSLATE_NOOP("TBackupForm", "Phonebook"), 2},
    {TBackupSection::Calendar, QT_TRANSLATE_NOOP("TBackupForm", "Calendar"), 3},
    {TBackupSection::ToDoList, QT_TRANSLATE_NOOP("TBackupForm", "To-Do list"), 159},
    {TBackupSection::Messages, QT_TRANSLATE_NOOP("TBackupForm", "Messaging"), 4},
    {TBackupSection::Profiles, QT_TRANSLATE_NOOP("TBackupForm", "Profiles"), 6},
};

// The side picture of each step: what the step works on.
int BackupPagePicture(TBackupPage page)
{
    switch (page) {
    case TBackupPage::Welcome: return tpBackupPhone;
    case TBackupPage::Sections: return tpBackupContents;
    case TBackupPage::File: return tpBackupFile;
    case TBackupPage::Review: return tpBackupBanner;
    case TBackupPage::Progress: return tpBackupRun;
    case TBackupPage::Finish: return TBackupRowModel::DoneImage;
    case TBackupPage::Error: return tpBackupFailed;
    }
    return tpBackupPhone;
}

constexpr int BackupSidePictureSize = 96;

// The section's caption in the trees.
QString BackupSectionCaption(TBackupSection section)
{
    for (const TBackupSectionRow &row : BackupSectionRows) {
        if (row.Section == section)
            return TBackupForm::tr(row.Text);
    }
    // A section missing from the table still gets a readable name, its key.
    return TSections::Key(section);
}

void SetUpTree(QTreeView *tree, TBackupRowModel *model, bool choosing)
{
    tree->setModel(model);
    tree->header()->setStretchLastSection(true);
    // The first column is just wide enough for a check box or done mark; the second takes the
    // rest.
    tree->header()->resizeSection(0, 30);
    // The review and progress trees are for reading, so they take neither selection nor focus.
    if (!choosing) {
        tree->setSelectionMode(QAbstractItemView::NoSelection);
        tree->setFocusPolicy(Qt::NoFocus);
    }
}

// The folder part of a typed name, as the warning names it.
QString FolderPartOf(const QString &text)
{
    // The slash itself is kept: "backups/a.sbk" names the folder "backups/", and a bare "a.sbk"
    // gives an empty text.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : QDir::toNativeSeparators(text.left(slash + 1));
}

// Becomes null by itself when the wizard is destroyed, which lets the next call open a new one.
QPointer<TBackupForm> BackupWizardInstance;

// The history in its stored form, so that two states can be compared byte by byte without a
// changed flag.
QByteArray HistoryBytes(const TPhonesHistory &history)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    history.SaveToStream(&buffer);
    return buffer.data();
}

} // namespace

TBackupForm::TBackupForm(IShellHost &host, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TBackupForm>()), host_(host),
      sectionsModel_(new TBackupRowModel(this)), reviewModel_(new TBackupRowModel(this)),
      progressModel_(new TBackupRowModel(this)), timerBackupStart_(new QTimer(this))
{
    ui_->setupUi(this);
    SetHelpContext(this, BackupHelpContext);
    ui_->BackupImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ShowPagePicture();
    SetUpTree(ui_->TreeSections, sectionsModel_, true);
    SetUpTree(ui_->TreeReview, reviewModel_, false);
    SetUpTree(ui_->TreeProgress, progressModel_, false);

    timerBackupStart_->setObjectName(QStringLiteral("TimerBackupStart"));
    timerBackupStart_->setSingleShot(true);
    timerBackupStart_->setInterval(1000);
    connect(timerBackupStart_, &QTimer::timeout, this, &TBackupForm::TimerBackupStartTimer);

    SaveDialog.Kind = TFileDialogSetup::Save;
    SaveDialog.Title = tr("Select file");
    SaveDialog.Filter = tr("Kestar Backup File (*.sbk)|*.sbk");
    SaveDialog.DefaultExt = QStringLiteral("sbk");
    SaveDialog.OverwritePrompt = true;

    connect(ui_->BtnNext, &QPushButton::clicked, this, &TBackupForm::BtnNextClick);
    connect(ui_->BtnBack, &QPushButton::clicked, this, &TBackupForm::BtnBackClick);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &TBackupForm::reject);
    connect(ui_->BtnSelectAll, &QPushButton::clicked, this, [this] { SelectRows(1); });
    connect(ui_->BtnUnselectAll, &QPushButton::clicked, this, [this] { SelectRows(0); });
    connect(ui_->BtnInvertSelection, &QPushButton::clicked, this, [this] { SelectRows(2); });
    connect(ui_->BtnBrowse, &QPushButton::clicked, this, &TBackupForm::BtnBrowseClick);
    // Ticking a section can enable or disable Next. Adding rows sends no dataChanged, so after a
    // tree is built ShowPage has to bring the buttons up to date.
    connect(sectionsModel_, &QAbstractItemModel::dataChanged, this, &TBackupForm::UpdateButtons);
    connect(ui_->EditFileName, &QComboBox::editTextChanged, this, &TBackupForm::UpdateButtons);
    connect(ui_->EditPassword1, &QLineEdit::textChanged, this, &TBackupForm::UpdateButtons);
    connect(ui_->EditPassword2, &QLineEdit::textChanged, this, &TBackupForm::UpdateButtons);
    connect(ui_->CheckDoNotUsePassword, &QRadioButton::toggled, this, &TBackupForm::UpdateButtons);
    connect(ui_->CheckSpecifyPassword, &QRadioButton::toggled, this, &TBackupForm::UpdateButtons);

    // A failed read does not stop the wizard, and one that gives no reason passes without a
    // message.
    QString historyError;
    if (!history_.LoadFromFile(BackupHistoryFileName(), &historyError) && !historyError.isEmpty())
        host_.ShowMessageBox(QMessageBox::Warning, historyError, QMessageBox::Ok);
    // Taken after the read, so that done() writes the file only when something changed since.
    historyAsRead_ = HistoryBytes(history_);
    ShowPage(TBackupPage::Welcome);
}

TBackupForm::~TBackupForm() = default;

// Has to run before the wizard is shown: without sections_ the trees list no section and Next
// stays disabled on the sections page. The phone is merely pointed to and must outlive its use
// here.
void TBackupForm::SetPhone(IPhone *phone)
{
    phone_ = phone;
    sections_ = std::make_unique<TSections>(phone);
}

TBackupPage TBackupForm::Page() const
{
    // The form's pages must stand in the order of TBackupPage, as the index is converted without a
    // check.
    return TBackupPage(ui_->Pages->currentIndex());
}

void TBackupForm::ShowPage(TBackupPage page)
{
    // The index goes first, since the picture and the buttons are both chosen by Page().
    ui_->Pages->setCurrentIndex(int(page));
    ShowPagePicture();
    UpdateButtons();
}

void TBackupForm::ShowPagePicture()
{
    QPixmap side = ThemePixmap(BackupPagePicture(Page()), BackupSidePictureSize);
    // A picture the theme has only in smaller sizes is drawn as large as the
    // others, so that the page beside it does not jump from step to step.
    if (!side.isNull() && side.deviceIndependentSize().toSize() != QSize(BackupSidePictureSize, BackupSidePictureSize))
        side = side.scaled(QSize(BackupSidePictureSize, BackupSidePictureSize) * side.devicePixelRatio(),
                           Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ui_->BackupImage->setPixmap(side);
}

bool TBackupForm::PasswordsOK() const
{
    return BackupPasswordsOK(ui_->CheckSpecifyPassword->isChecked(), ui_->EditPassword1->text(),
                             ui_->EditPassword2->text());
}

// Serves as the slot for every input that matters to the buttons, and works from the widgets'
// present state, so it may be called at any time and more often than needed.
void TBackupForm::UpdateButtons()
{
    TBackupSnapshot snapshot;
    snapshot.Page = Page();
    snapshot.AnySectionChecked = sectionsModel_->AnyChecked();
    snapshot.FileNameGiven = !ui_->EditFileName->currentText().isEmpty();
    snapshot.PasswordsOK = PasswordsOK();
    const TBackupButtons buttons = BackupButtons(snapshot);
    ui_->BtnBack->setVisible(buttons.BackVisible);
    ui_->BtnNext->setVisible(buttons.NextVisible);
    ui_->BtnNext->setEnabled(buttons.NextEnabled);
    ui_->BtnCancel->setVisible(buttons.CancelVisible);
    ui_->BtnCancel->setText(buttons.CancelIsFinish ? tr("Finish") : tr("Cancel"));
    // Text left in the password boxes does no harm once "no password" is chosen, as the password
    // rule then ignores it.
    const bool usePassword = ui_->CheckSpecifyPassword->isChecked();
    ui_->EditPassword1->setEnabled(usePassword);
    ui_->EditPassword2->setEnabled(usePassword);
}

TBackupRowModel *TBackupForm::ModelOf(QTreeView *tree) const
{
    if (tree == ui_->TreeReview)
        return reviewModel_;
    if (tree == ui_->TreeProgress)
        return progressModel_;
    return sectionsModel_;
}

// Fills one tree and empties the other two. The check marks come from sections_, not from the old
// rows, so marks the user has just set must be stored with ReadChecks before a tree is rebuilt.
// With checkedOnly, unflagged sections are left out; with headers, the file name and the password
// note follow the sections.
void TBackupForm::BuildTree(QTreeView *tree, bool checkedOnly, bool headers)
{
    sectionsModel_->Clear();
    reviewModel_->Clear();
    progressModel_->Clear();
    TBackupRowModel *model = ModelOf(tree);
    // ReadChecks needs to know whether the sections tree is the one now filled.
    builtModel_ = model;
    const bool choosing = model == sectionsModel_;
    if (headers)
        model->Add({tr("Information to backup:"), -1, std::nullopt, TBackupRow::Header, false, std::nullopt});
    for (const TBackupSectionRow &section : BackupSectionRows) {
        if (!sections_ || !sections_->Offered(section.Section))
            continue;
        const bool flag = sections_->Flag(section.Section);
        if (checkedOnly && !flag)
            continue;
        TBackupRow row{tr(section.Text), section.Image, section.Section, TBackupRow::Section, false, std::nullopt};
        // Elsewhere Checked stays empty, so the review and progress rows show no box.
        if (choosing)
            row.Checked = flag;
        model->Add(row);
    }
    if (headers) {
        model->Add({tr("Backup file name: "), -1, std::nullopt, TBackupRow::Header, false, std::nullopt});
        model->Add({ui_->EditFileName->currentText(), -1, std::nullopt, TBackupRow::FileName, false, std::nullopt});
        if (ui_->CheckSpecifyPassword->isChecked())
            model->Add({tr("Backup is password-protected"), -1, std::nullopt, TBackupRow::Header, false, std::nullopt});
    }
}

// Stores the tree's marks in sections_. The flags are cleared first, so a section that is not
// listed ends up off; if another tree was built last, they all stay cleared, which is why this is
// called on leaving the sections page alone.
void TBackupForm::ReadChecks()
{
    if (!sections_)
        return;
    sections_->ClearAll();
    if (builtModel_ != sectionsModel_)
        return;
    for (const TBackupSectionRow &section : BackupSectionRows) {
        const int row = sectionsModel_->RowOf(section.Section);
        if (row >= 0)
            sections_->SetFlag(section.Section, sectionsModel_->Row(row).Checked.value_or(false));
    }
}

// The codes are 0 for none, 1 for all and 2 for inverting; with marks on, off, on, code 2 gives
// off, on, off.
void TBackupForm::SelectRows(int how)
{
    for (int row = 0; row < sectionsModel_->Count(); ++row) {
        const bool checked = sectionsModel_->Row(row).Checked.value_or(false);
        sectionsModel_->SetChecked(row, how == 2 ? !checked : how == 1);
    }
    UpdateButtons();
}

// Prepares the name box on the way to the file page. A name already typed is kept; a blank one
// becomes the phone's model in the backups folder, so a model with the safe name "X1" gives "My
// Phones Backups/X1.sbk" under the documents folder. The list offers this phone's earlier backups,
// found by its IMEI.
void TBackupForm::DefaultBackupFileName()
{
    QComboBox *box = ui_->EditFileName;
    QString name = box->currentText();
    if (name.trimmed().isEmpty() && phone_) {
        name = QDir(Zandrel::DocumentsDir()).filePath(QStringLiteral("My Phones Backups/") + SafeFileName(phone_->GetPhoneModel())
                                        + QStringLiteral(".sbk"));
    }
    QStringList earlier;
    if (phone_) {
        if (const TPhoneHistory *entry = history_.FindByIMEI(phone_->GetIMEI())) {
            for (int i = 0; i < entry->Count(); ++i) {
                // Backups that were since moved or deleted are not offered.
                if (QFileInfo::exists(entry->Items(i)->FileName()))
                    earlier << entry->Items(i)->FileName();
            }
        }
    }
    // Refilling the box passes through an empty text and a selected first item. The name was read
    // beforehand, and with the signals held back the buttons are updated once, at the end.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(earlier);
    box->setCurrentIndex(-1);
    box->setEditText(name);
    // Without earlier backups there is nothing to drop down.
    box->setStyleSheet(earlier.isEmpty() ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }")
                                         : QString());
    UpdateButtons();
}

// True when the box offers no earlier backups and so works as a simple edit field.
bool TBackupForm::FileNameIsPlainEdit() const
{
    return ui_->EditFileName->count() == 0;
}

// Tests by really creating a file, which also catches refusals that file attributes do not show. A
// blank name counts as read-only, so Next cannot go on with one.
bool TBackupForm::FolderIsReadOnly(const QString &fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return true;
    // The backup makes missing folders: the nearest one that exists must
    // take a new file.
    QFileInfo folder(QFileInfo(name).absolutePath());
    // For "D:/a/b/x.sbk" with only "D:/a" present, the search starts at "D:/a/b" and moves up
    // once. The last two conditions end it at a root, or where a folder is its own parent, for
    // instance when the drive is missing.
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    // A plain file in the folder's place cannot take the backup.
    if (!folder.isDir())
        return true;
    // The probe file is deleted again when this object goes out of scope.
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral("~XXXXXX")));
    return !probe.open();
}

void TBackupForm::BtnBrowseClick()
{
    const QString name = ui_->EditFileName->currentText().trimmed();
    // A name in an unusable folder is not passed on; the dialog then starts from the name it was
    // last given.
    if (!name.isEmpty() && !FolderIsReadOnly(name))
        SaveDialog.FileName = name;
    const QStringList chosen = ExecSaveDialog(this, SaveDialog, host_.Services().FileDialog);
    // An empty answer leaves the typed name as it was.
    if (!chosen.isEmpty())
        ui_->EditFileName->setEditText(chosen.first());
    UpdateButtons();
}

void TBackupForm::MarkDone(TBackupSection section)
{
    // A section without a row gives -1, which the model ignores.
    progressModel_->MarkDone(progressModel_->RowOf(section));
}

void TBackupForm::BtnNextClick()
{
    switch (Page()) {
    case TBackupPage::Welcome:
        BuildTree(ui_->TreeSections, false, false);
        ShowPage(TBackupPage::Sections);
        break;
    case TBackupPage::Sections:
        // The marks must be stored now, because building the review tree later empties the
        // sections tree.
        ReadChecks();
        DefaultBackupFileName();
        ShowPage(TBackupPage::File);
        break;
    case TBackupPage::File: {
        const QString text = ui_->EditFileName->currentText();
        // Checked before the review is built; on failure the wizard stays on this page with the
        // name still in the box.
        if (FolderIsReadOnly(text)) {
            host_.ShowMessageBox(QMessageBox::Warning,
                                 tr("Folder \"%1\" is readonly!\r\nPlease choose another folder for backup.")
                                     .arg(FolderPartOf(text.trimmed())),
                                 QMessageBox::Ok);
            break;
        }
        BuildTree(ui_->TreeReview, true, true);
        ShowPage(TBackupPage::Review);
        // The file's whole path, scrolled to when wider than the page.
        FitColumnsToContents(ui_->TreeReview, {1});
        break;
    }
    case TBackupPage::Review:
        BuildTree(ui_->TreeProgress, true, false);
        ShowPage(TBackupPage::Progress);
        // The delay lets the event loop paint the progress page before the backup occupies this
        // thread.
        timerBackupStart_->start();
        break;
    case TBackupPage::Finish:
    case TBackupPage::Error:
        accept();
        break;
    case TBackupPage::Progress:
        break;
    }
}

void TBackupForm::BtnBackClick()
{
    switch (Page()) {
    case TBackupPage::Sections:
        // Stored so that the next step forward, which rebuilds the tree, shows the same marks.
        ReadChecks();
        ShowPage(TBackupPage::Welcome);
        break;
    case TBackupPage::File:
        // The review may have emptied this tree in the meantime, so it is rebuilt from the stored
        // flags.
        BuildTree(ui_->TreeSections, false, false);
        ShowPage(TBackupPage::Sections);
        break;
    case TBackupPage::Review:
        ShowPage(TBackupPage::File);
        break;
    default:
        break;
    }
}

// Runs the backup and reports the outcome. The labels are filled before the page is switched, and
// leaving the progress page is also what makes closing possible again.
void TBackupForm::TimerBackupStartTimer()
{
    timerBackupStart_->stop();
    const bool made = CreateBackupFile();
    ui_->LabelErrorReason->setText(made ? QString() : lastError_);
    // The user learns which sections hold older data than the phone has now.
    ui_->LabelEarlierReads->setText(made ? earlierReads_.join(QLatin1Char('\n')) : QString());
    ui_->LabelEarlierReads->setVisible(made && !earlierReads_.isEmpty());
    ShowPage(made ? TBackupPage::Finish : TBackupPage::Error);
}

bool TBackupForm::CreateBackupFile()
{
    // ServeEvents lets clicks and close requests through during the work; this flag makes the
    // closing methods refuse them.
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TBackupJob job;
    job.Phone = phone_;
    job.Sections = sections_.get();
    job.FileName = ui_->EditFileName->currentText();
    if (ui_->CheckSpecifyPassword->isChecked())
        job.Password = ui_->EditPassword1->text();
    // The job works on the wizard's own history, and done() later sees from its bytes whether
    // there is anything to save.
    job.History = &history_;
    job.SectionDone = [this](TBackupSection section) { MarkDone(section); };
    earlierReads_.clear();
    job.FromEarlierRead = [this](TBackupSection section, const QDateTime &readAt) {
        const QString when = QLocale().toString(readAt.toLocalTime(), QLocale::ShortFormat);
        earlierReads_ << tr("%1: from the read of %2").arg(BackupSectionCaption(section), when);
    };
    // Without this the done marks would not be painted until the whole backup was over.
    job.ServeEvents = [] { QCoreApplication::processEvents(); };
    bool made = false;
    lastError_.clear();
    try {
        made = Zandrel::CreateBackupFile(job, &lastError_);
    } catch (...) {
        lastError_ = CurrentExceptionMessage();
        CallLogger.Log(QStringLiteral("Backup failed: ") + lastError_);
    }
    if (job.Password)
        job.Password->fill(QLatin1Char('\0'));
    QApplication::restoreOverrideCursor();
    running_ = false;
    return made;
}

bool TBackupForm::ClosingRefused() const
{
    // Also before the start timer fired: a hidden wizard would still start
    // the backup.
    return running_ || Page() == TBackupPage::Progress;
}

// Esc and the Cancel button both end here, and neither may take the wizard away from a running
// backup.
void TBackupForm::reject()
{
    if (ClosingRefused())
        return;
    QDialog::reject();
}

// Accepting and rejecting both pass through here, which makes it the one place to save the
// history. A failed save is reported if it has a reason, but does not keep the wizard open.
void TBackupForm::done(int result)
{
    if (ClosingRefused())
        return;
    if (HistoryBytes(history_) != historyAsRead_) {
        QString why;
        if (history_.SaveToFile(BackupHistoryFileName(), &why))
            historyAsRead_ = HistoryBytes(history_);
        else if (!why.isEmpty())
            host_.ShowMessageBox(QMessageBox::Warning, why, QMessageBox::Ok);
    }
    QDialog::done(result);
}

void TBackupForm::closeEvent(QCloseEvent *event)
{
    // Catches the window frame's close button and close requests from the system.
    if (ClosingRefused()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ExecuteBackupWizard(IShellHost &host, QWidget *owner, IPhone *phone)
{
    // The wizard's own event loop could bring a second request while it is open; that one is
    // dropped.
    if (BackupWizardInstance)
        return;
    try {
        auto wizard = std::make_unique<TBackupForm>(host, owner);
        BackupWizardInstance = wizard.get();
        // The phone is set before exec, since the first step forward already asks which sections
        // it offers.
        wizard->SetPhone(phone);
        wizard->exec();
    } catch (...) {
        CallLogger.Log(QStringLiteral("The backup wizard could not open: ") + CurrentExceptionMessage());
    }
}

// Repeated calls register the hook once. The main form serves both as the wizard's host and as its
// parent window.
void RegisterBackupWizard()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterShellServiceHook([](TShellServices &services) {
        services.ExecuteBackupWizard = [](TMainForm &form, IPhone *phone) { ExecuteBackupWizard(form, &form, phone); };
    });
}
