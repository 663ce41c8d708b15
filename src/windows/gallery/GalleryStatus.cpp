// The gallery window's texts that follow the selection and the phone: the
// status bar with the thumbnail loader's progress, the overview page, the
// buttons and menu items, and the export and print menus.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/gallery/GalleryActions.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryPie.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace {

// A remembered path is not enough, since the file may have been removed from the disk in the
// meantime; its existence is asked for at each call.
bool HasLocalCopy(const TMobileFile *file)
{
    return file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
}

bool ClipboardHoldsPicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// The thumbnail loader's progress panel while it has work.
constexpr int ProgressPanelWidth = 150;

// Changes one role in a copy of the label's own palette, so its other colours stay as they are.
void SetLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Adds up the listed rows by drive, then fills panels 1 to 3. Panel 0 is written by
// ApplyActionStates, except on the folder tree page, where this method blanks it for media kinds 0
// to 2.
void TGalleryForm::UpdateStatusBar()
{
    qint64 phoneCount = 0;
    qint64 phoneSize = 0;
    qint64 cardCount = 0;
    qint64 cardSize = 0;
    try {
        // Without a file manager the loop does not run and the four sums stay zero.
        for (int row = 0; files_ && row < FilesRows->RowCount(); ++row) {
            const TMobileFile *file = FilesRows->FileAt(row);
            if (!file)
                continue;
            // ROM files count as phone memory; files on a drive of another kind enter neither sum.
            switch (files_->GetDriveKind(file->Path)) {
            case dkPhoneMemory:
            case dkROM:
                ++phoneCount;
                phoneSize += file->Size;
                break;
            case dkMemoryCard:
                ++cardCount;
                cardSize += file->Size;
                break;
            default:
                break;
            }
        }
    } catch (const std::exception &error) {
        // The rest still runs after an exception, with the sums reached so far.
        CallLogger.Log(QStringLiteral("GalleryForm.UpdateStatusBar - ") + QString::fromUtf8(error.what()));
    }
    // The folder tree page shows one media kind over the whole tree, from the file manager's
    // totals, and not the rows listed. With a media kind outside 0 to 2 it falls back to the phone
    // and card sums.
    if (views_->Page() == gpFolderTree && files_ && MediaKind >= 0 && MediaKind <= 2) {
        const int kind = FileModelKind(MediaKind);
        const TMediaTotals totals = files_->GetMediaTotals(files_->Root(), files_->CardVolumeId);
        ui_->GalleryStatusBar->SetPanelText(0, QString());
        ui_->GalleryStatusBar->SetPanelText(1, TotalFilesText(totals.CountOf(kind)));
        ui_->GalleryStatusBar->SetPanelText(2, TotalSizeStatusText(totals.SizeOf(kind)));
    } else {
        ui_->GalleryStatusBar->SetPanelText(1, PhoneMemoryText(phoneCount, phoneSize));
        ui_->GalleryStatusBar->SetPanelText(2, FlashCardText(cardCount, cardSize));
    }
    const TFileTreeItem *folder = CurrentFolder();
    // No folder, an item without an entry and the root itself all end in the root text.
    if (folder && folder->Entry() && files_ && folder != files_->Root())
        ui_->GalleryStatusBar->SetPanelText(3, NodeStatusText(folder->GetKind(), folder->GetPath()));
    else
        ui_->GalleryStatusBar->SetPanelText(3, NodeStatusText(tikRoot, QString()));
}

// Fills the overview page from what the phone's system view holds at the moment and does not scan
// by itself; CommonPanelTimerTimer scans first and then calls this. Without a phone or a system
// view the sizes read zero and the card reads as not installed.
void TGalleryForm::UpdateSummary()
{
    IPhone *phone = Phone();
    IPhoneSystemView *system = phone ? phone->SystemView() : nullptr;
    // Decides only whether the card's labels and pie are visible. Their texts are set further down
    // even while they are hidden.
    const bool flashShown = phone && IsNotModel7650(phone->GetModelNumber());
    for (const char *name : {"lbFlashCard", "lbFlashCapacity", "lbFlashFree", "lbFlashUsed"})
        Label(name)->setVisible(flashShown);
    ui_->FlashGraph->setVisible(flashShown);

    Label("lbLocalDisk")->setText(LocalDiskText(QStringLiteral("C:")));
    const QChar cardLetter = system ? system->MemoryCardLetter() : QChar();
    QLabel *flash = Label("lbFlashCard");
    // A null letter stands for no card. The colour is set in both cases, because the label may
    // still be red from an earlier call made without a card.
    const QString driveText = cardLetter.isNull() ? NotInstalledText() : QString(cardLetter) + QLatin1Char(':');
    SetLabelColor(flash, cardLetter.isNull() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    const QString volumeName = system ? system->MemoryCardName() : QString();
    flash->setText(FlashCardCaption(volumeName, driveText));

    const auto showDrive = [&](QChar letter, const char *capacity, const char *free, const char *used,
                               TGalleryPie *pie) {
        // A volume that is not found counts as size 0 and free 0, for which UsedPercent returns 0
        // without dividing.
        const TVolumeInfo *volume = system && !letter.isNull() ? system->Volume(letter) : nullptr;
        const qint64 size = volume ? qint64(volume->Size) : 0;
        const qint64 freeSpace = volume ? qint64(volume->FreeSpace) : 0;
        Label(capacity)->setText(CapacityText(size));
        Label(free)->setText(FreeText(freeSpace));
        Label(used)->setText(UsedText(size, freeSpace));
        pie->SetPercent(UsedPercent(size, freeSpace));
    };
    showDrive(QLatin1Char('C'), "lbLocalCapacity", "lbLocalFree", "lbLocalUsed", ui_->DiskGraph);
    showDrive(cardLetter, "lbFlashCapacity", "lbFlashFree", "lbFlashUsed", ui_->FlashGraph);

    static const char *const counts[3][2] = {
        {"lbImagesCount", "lbImagesSize"}, {"lbMelodiesCount", "lbMelodiesSize"}, {"lbVideosCount", "lbVideosSize"}};
    const TMediaTotals totals = files_ ? files_->GetMediaTotals(files_->Root(), files_->CardVolumeId) : TMediaTotals();
    // The totals number the kinds from 1 and the text functions from 0, hence kind + 1: images are
    // 0 for MediaCountText but 1 for CountOf.
    for (int kind = 0; kind < 3; ++kind) {
        Label(counts[kind][0])->setText(MediaCountText(kind, totals.CountOf(kind + 1)));
        Label(counts[kind][1])->setText(MediaSizeText(totals.SizeOf(kind + 1)));
    }
}

// Rescans the phone's volumes and refreshes the overview. On another page or without a phone it
// returns and does not start the timer again.
void TGalleryForm::CommonPanelTimerTimer()
{
    IPhone *phone = Phone();
    if (views_->Page() != gpOverview || !phone)
        return;
    // A phone operation holds the link: try again after it.
    if (phone->IsBusy()) {
        CommonPanelTimer->start();
        return;
    }
    // A card found or gone reaches MemoryCardChanged, which shows it. The
    // scan waits on the link, and the switch may free the window meanwhile.
    const QPointer<TGalleryForm> self(this);
    if (IPhoneSystemView *system = phone->SystemView())
        system->ScanVolumes();
    // self comes first, because views_ is a member and must not be touched once the window is
    // gone. The page is asked again since it may have changed during the scan.
    if (self && views_->Page() == gpOverview)
        UpdateSummary();
}

// Gathers what the states of buttons and menu items depend on into one value, which
// UpdateActionTexts passes to GalleryActionStates. A new condition for an action needs its field
// filled here.
TGalleryActionSnapshot TGalleryForm::ActionSnapshot() const
{
    TGalleryActionSnapshot s;
    IPhone *phone = Phone();
    s.Connected = phone && phone->IsConnected();
    s.Busy = Busy;
    s.MediaKind = MediaKind;
    s.FilesViewMode = views_->FilesView();
    const TFileTreeItem *folder = CurrentFolder();
    // No current folder is treated like the root.
    s.AtRoot = !folder || (files_ && folder == files_->Root());
    s.HasNewFolderParent = folderCommands_.NewFolderParent() != nullptr;
    const int focused = FocusedFileRow();
    const TFileRec *rec = FilesRows->Row(focused);
    const TMobileFile *file = FilesRows->FileAt(focused);
    s.HasFocused = FilesRows->ItemAt(focused) != nullptr;
    s.HasFile = file != nullptr;
    s.LocalCopy = HasLocalCopy(file);
    s.FocusedReadOnly = file && file->IsReadOnly;
    s.SoundFormat = rec ? rec->SoundFormat : 0;
    s.FocusedIndex = focused;
    s.Count = FilesRows->RowCount();
    const QList<int> selected = SelectedRows();
    s.SelCount = int(selected.size());
    QList<const TMobileFile *> all;
    all.reserve(s.Count);
    // One pass over all rows, with a null entry in the list for a row without a file, so the list
    // has one entry per row. Each flag stays true once a row has set it.
    for (int row = 0; row < s.Count; ++row) {
        const TMobileFile *rowFile = FilesRows->FileAt(row);
        all.append(rowFile);
        const bool local = HasLocalData(*FilesRows->Row(row), rowFile, MediaKind);
        s.AnyLocalAll = s.AnyLocalAll || local;
        s.UnreadAll = s.UnreadAll || (rowFile && NeedsReading(rowFile));
    }
    for (int row : selected) {
        const TMobileFile *rowFile = FilesRows->FileAt(row);
        s.AnyLocalSelected = s.AnyLocalSelected || HasLocalData(*FilesRows->Row(row), rowFile, MediaKind);
        s.UnreadSelected = s.UnreadSelected || (rowFile && NeedsReading(rowFile));
    }
    s.AllReadOnly = AllFilesReadOnly(s.AtRoot, all);
    s.VisiblePreviewPanel = ui_->PreviewPane->Wanted();
    try {
        // An exception from the clipboard costs only this one field; the model flags below are
        // still filled.
        s.ClipboardHasPicture = ClipboardHoldsPicture();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ClipboardChanged - ") + QString::fromUtf8(error.what()));
    }
    const int model = phone ? phone->GetModelNumber() : 0;
    s.Model7650 = phone && !IsNotModel7650(model);
    s.UIQ = IsUIQModel(model);
    s.Model9x00Or77x0 = IsModel9x00Or77x0(model);
    return s;
}

// The commands are greyed while the window is busy: whatever brought their
// states up to date meanwhile (a timer inside a dialog's loop) left them
// greyed, so the end of the busy spell brings them up to date again.
void TGalleryForm::SetBusy(bool busy)
{
    // The flag is not a counter: the first SetBusy(false) ends the busy spell, however many times
    // SetBusy(true) was called before it.
    if (Busy == busy)
        return;
    Busy = busy;
    if (!busy)
        UpdateActionTexts();
}

// Takes a fresh snapshot, works out the states and applies them in one go. Without a phone or a
// file manager the actions keep the state they had.
void TGalleryForm::UpdateActionTexts()
{
    if (!Phone() || !files_)
        return;
    ApplyActionStates(GalleryActionStates(ActionSnapshot()));
}

// Puts the computed states into the actions, the toolbar and the status bar. An empty caption or
// hint and a negative image index mean "leave it", so the text or icon of an earlier call stays.
void TGalleryForm::ApplyActionStates(const TGalleryActionStates &a)
{
    // Both lambdas hold the states by reference, so they are valid only during this call and must
    // not be stored.
    ActionsTable->FollowRules([this, &a](int rule) { return std::optional<bool>(GalleryRuleEnabled(a, rule, Busy)); },
                              [&a](int rule) { return std::optional<bool>(GalleryRuleVisible(a, rule)); });
    const auto caption = [this](const char *name, const QString &text) {
        if (!text.isEmpty())
            Action(name)->setText(text);
    };
    const auto hint = [this](const char *name, const QString &text) {
        if (text.isEmpty())
            return;
        QAction *action = Action(name);
        action->setToolTip(text);
        // An action that is not on the toolbar has no widget there, and then only its tooltip
        // changes.
        if (QWidget *button = FilesToolBar->widgetForAction(action))
            button->setAccessibleName(text);
    };
    caption("ReadCurrentFileItem", a.ReadCurrentCaption);
    caption("ReadSelectedFilesItem", a.ReadSelectedCaption);
    caption("ReadAllFilesItem", a.ReadAllCaption);
    caption("SaveItem", a.SaveCaption);
    caption("SaveAllItem", a.SaveAllCaption);
    hint("AddButton", a.AddHint);
    hint("DeleteButton", a.DeleteHint);
    hint("DeleteAllButton", a.DeleteAllHint);
    hint("SaveButton", a.SaveHint);
    const std::pair<const char *, int> images[] = {
        {"AddButton", a.AddImage}, {"DeleteButton", a.DeleteImage}, {"DeleteAllButton", a.DeleteAllImage}};
    for (const auto &[name, index] : images)
        if (index >= 0)
            Action(name)->setIcon(GalleryImage(index));
    // With a menu the button is split: its main part still triggers the action and the arrow opens
    // the menu. Otherwise the menu is taken off the action again.
    if (auto *add = qobject_cast<QToolButton *>(FilesToolBar->widgetForAction(Action("AddButton")))) {
        Action("AddButton")->setMenu(a.AddDropDown ? AddPopupMenu : nullptr);
        add->setPopupMode(a.AddDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
    if (views_->Page() != gpFolderTree)
        ui_->GalleryStatusBar->SetPanelText(0, a.Position);
}


void TGalleryForm::BuildReportMenus()
{
    // The leading :: picks the free function; the bare name would mean this method.
    const TReportMenusOffered offered = ::BuildReportMenus(
        this, {PopupExport, MiExpSel->menu(), PopupPrint}, {rsFiles},
        [this](bool selectedOnly, const void *report, ReportSectionId section, TReportSource &source) {
            ReportCallback(selectedOnly, report, section, source);
        });
    // Export and Print offer what the report module put into their menus.
    FollowEnabled(*ActionsTable, {{"BtnExport", offered.Exports},
                                  {"BtnPrint", offered.Prints},
                                  {"MiExpSel", offered.ExportsSelected}});
}

// Runs through the lambda given to the report menus. The filter reads the selection when an item
// is tested, not when the source is filled.
void TGalleryForm::ReportCallback(bool selectedOnly, const void *, ReportSectionId, TReportSource &source) const
{
    source.Phone = Phone();
    source.SortKeys.clear();
    // The filter is kept in the source and may outlive the window. The guarded pointer then turns
    // null and every item is refused.
    const QPointer<const TGalleryForm> self(this);
    source.Filter = [self, selectedOnly](const void *item) {
        return self && self->ExportRowFilter(static_cast<const TFileTreeItem *>(item), selectedOnly);
    };
}

// Decides whether a report takes an item: its media kind has to fit the current view, and its path
// has to be among the selected or the listed rows.
bool TGalleryForm::ExportRowFilter(const TFileTreeItem *item, bool selectedOnly) const
{
    if (!item || !files_)
        return false;
    const int kind = files_->GetFileMediaKind(item);
    // Media kind 3 takes the whole range from pmkImages to pmkVideos; any other value takes just
    // its own kind.
    if (MediaKind == 3 ? (kind < pmkImages || kind > pmkVideos) : kind != FileModelKind(MediaKind))
        return false;
    const QList<int> selected = SelectedRows();
    const auto holds = [&](int row) {
        const TFileRec *rec = FilesRows->Row(row);
        return rec && SamePath(rec->Path, item->GetPath());
    };
    // A single selected row does not narrow a report unless selectedOnly is set. Of 10 listed rows
    // with 1 selected all 10 can pass, with 3 selected only those 3. selectedOnly with an empty
    // selection lets nothing through.
    if (selectedOnly || selected.size() > 1)
        return std::any_of(selected.begin(), selected.end(), holds);
    for (int row = 0; row < FilesRows->RowCount(); ++row)
        if (holds(row))
            return true;
    return false;
}

// Shows the loader's progress and hides the panel when the work is done. A max of -1 keeps the
// maximum set before, so a caller can report the position alone.
void TGalleryForm::ShowThumbProgress(int position, int max)
{
    ProgressPanel->setMinimum(0);
    if (max != -1 && max != ProgressPanel->maximum()) {
        ProgressPanel->setFixedWidth(ProgressPanelWidth);
        ProgressPanel->setMaximum(std::max(max, 0));
    }
    // From here max is the bar's own maximum, whether just set or kept from before. With a maximum
    // of 20, position 19 is shown, while position 20 resets the value and hides the panel. A
    // maximum of 0 hides it at position 0.
    max = ProgressPanel->maximum();
    if (position < max) {
        ProgressPanel->setVisible(true);
        ProgressPanel->setValue(max > 0 ? position : 0);
    } else {
        ProgressPanel->setValue(0);
        ProgressPanel->setVisible(false);
    }
}
