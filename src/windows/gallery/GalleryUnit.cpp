// The gallery window: its controls, life cycle, settings, the section
// switch's entry points and its registration.

#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "options/OptionTables.h"
#include "options/OptionsModel.h"
#include "link/phone/PhoneSystemView.h"
#include "services/files/GalleryNodes.h"
#include "services/files/n7650files.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/HintInfo.h"
#include "shell/ShellHost.h"
#include "shell/WindowMessages.h"
#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/LinkLabelAccess.h"
#include "ui_GalleryUnit.h"
#include "windows/gallery/GalleryActions.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryFoldersPane.h"
#include "windows/gallery/GalleryHints.h"
#include "windows/gallery/GalleryPie.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTreeEdit.h"
#include "windows/gallery/GalleryWriteReport.h"
#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryFolderPane.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QPointer<TGalleryForm> TheGalleryForm;

constexpr int FoldersHiddenWidth = 50;
constexpr int HeaderHintTimeout = 65000;

} // namespace

TGalleryForm *ActiveGalleryForm()
{
    return TheGalleryForm;
}

TGalleryForm::TGalleryForm(QWidget *parent, IShellHost &host)
    : TSectionParentForm(parent), host_(host), ui_(new Ui::TGalleryForm)
{
    setObjectName(QStringLiteral("GalleryForm"));
    SetCaption(tr("Gallery"));
    auto *pages = new QWidget(ClientPanel());
    ui_->setupUi(pages);
    SetHelpContext(this, GalleryHelpContext);
    pages->setObjectName(QStringLiteral("GalleryPages"));
    auto *layout = new QVBoxLayout(ClientPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    // The window's own status bar has numbered HTML panels.
    StatusBar()->hide();
    // The caption links sit in the caption band, right of the caption.
    AddToCaptionBand(ui_->CaptionLinks);
    FilesToolBar = MainToolBar();
    FilesToolBar->setAccessibleName(tr("Gallery tools"));

    FileList = new TGalleryFileList(this);
    FilesRows = FileList->Rows();
    FilesRows->PictureHint = [this](const TMobileFile &file) {
        if (!ShowPopupImages || file.LocalPath.isEmpty())
            return QImage();
        const QScreen *shown = screen();
        return PictureHintOf(file.LocalPath, shown ? shown->size() : QSize(1024, 768));
    };
    views_ = new TGalleryViewSwitch(this);
    steps_ = new TGalleryPreviewSteps(this);

    FoldersRows = new TGalleryFoldersModel(this);
    ui_->FoldersTree->setModel(FoldersRows);
    ui_->FoldersTree->setTreePosition(fcName);
    ui_->FoldersTree->setColumnHidden(fcHidden, true);
    // The pictures go before the names, in the names' column: the column
    // kept for them stays empty and would only take the names' room.
    ui_->FoldersTree->setColumnHidden(fcIcon, true);
    ui_->FoldersTree->header()->resizeSection(fcHidden, FoldersHiddenWidth);
    ui_->FoldersTree->header()->setStretchLastSection(true);
    FitFoldersPaneToNames(ui_->FoldersSplitter, ui_->FoldersTree, fcName);
    connect(ui_->FoldersTree, &QTreeView::expanded, this,
            [this](const QModelIndex &i) { FoldersExpansionChanged(i, true); });
    connect(ui_->FoldersTree, &QTreeView::collapsed, this,
            [this](const QModelIndex &i) { FoldersExpansionChanged(i, false); });
    connect(ui_->FoldersTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                if (files_)
                    SetCurrentFolder(files_->FindItem(FoldersRows->PathAt(current)));
                UpdateStatusBar();
            });

    for (int panel = 0; panel < 4; ++panel)
        ui_->GalleryStatusBar->AddTextPanel(panel == 3 ? 200 : 160, panel == 3);

    CommonPanelTimer = new QTimer(this);
    CommonPanelTimer->setObjectName(QStringLiteral("CommonPanelTimer"));
    CommonPanelTimer->setSingleShot(true);
    CommonPanelTimer->setInterval(100);
    connect(CommonPanelTimer, &QTimer::timeout, this, &TGalleryForm::CommonPanelTimerTimer);

    CreateActions();
    ConnectFilePanes();
    ConnectPagePanes();
    CreateFolderTreeCommands();
    // The captions' and pages' links are commands: a screen reader follows
    // them as a click does.
    MakeLinkLabelsAccessible(this);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TGalleryForm::ClipboardChanged);

    OnPhoneStatus = [this](IPhone *) { PhoneDataChanged(); };
    TheGalleryForm = this;
}

TGalleryForm::~TGalleryForm()
{
    CallLogger.Log(QStringLiteral("GalleryForm.FormDestroy"));
    try {
        ui_->FilesPane->StopLoader();
        ui_->ThumbsPane->Loader()->stop();
        ui_->PreviewPane->CancelSchedule();
        FormDestroy();
        LeavePhone();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.FormDestroy - ") + QString::fromUtf8(error.what()));
    }
    CallLogger.Log(QStringLiteral("Exit - GalleryForm.FormDestroy"));
}

void TGalleryForm::CreateActions()
{
    ActionsTable = std::make_unique<TActionTable>(*this, GalleryActionRows(), GalleryActionStyle(),
                                                  QList<QToolBar *>{FilesToolBar});
    ImagesPopupMenu = ActionsTable->Menu("ImagesPopupMenu");
    FoldersPopupMenu = ActionsTable->Menu("FoldersPopupMenu");
    PopupExport = ActionsTable->Menu("PopupExport");
    PopupPrint = ActionsTable->Menu("PopupPrint");
    BtnExport = ActionsTable->DropDownEntry("BtnExport");
    BtnPrint = ActionsTable->DropDownEntry("BtnPrint");
    MiExpSel = ActionsTable->Action("MiExpSel");
    FollowEnabled(*ActionsTable, {{"MiExpSel", false}});
    connect(ImagesPopupMenu, &QMenu::aboutToShow, this, &TGalleryForm::UpdateActionTexts);
    AddPopupMenu = ActionsTable->Menu("AddPopupMenu");
    // The drop-down items carry their location.
    for (QAction *item : AddPopupMenu->actions())
        for (const TActionRow &row : ActionsTable->Rows())
            if (item->objectName() == QLatin1String(row.Name))
                item->setData(row.Tag);
    ConnectCommands();
    InstallDragAndDrop();
}

QAction *TGalleryForm::Action(const char *name) const
{
    return ActionsTable->Action(name);
}

QLabel *TGalleryForm::Label(const char *name) const
{
    return findChild<QLabel *>(QString::fromLatin1(name));
}

// ---- settings ----

void TGalleryForm::LoadSettings()
{
    LoadGallerySettings(settings_);
    QHeaderView *tree = ui_->FoldersTree->header();
    for (int i = 0; i < int(settings_.TreeColumns.size()) && i + 1 < tree->count(); ++i)
        tree->resizeSection(i + 1, settings_.TreeColumns[size_t(i)]);
    // The design's widths need more than the tree has beside the preview:
    // while the user has not sized the names, they take what the counts and
    // sizes leave, and those show without sideways scrolling.
    if (settings_.TreeColumns[fcName - 1] == TGallerySettings().TreeColumns[fcName - 1])
        FillViewWithColumn(ui_->FoldersTree, fcName);
    // The design's widths cut a longer caption ("Dateien gesamt") or a
    // kind's name: while the user has not sized them, they fit what they
    // show when the tree first shows its folders.
    QList<int> unsized;
    for (int column : {fcType, fcTotalFiles, fcTotalSize})
        if (settings_.TreeColumns[size_t(column - 1)] == TGallerySettings().TreeColumns[size_t(column - 1)])
            unsized.append(column);
    FitColumnsWhenShown(ui_->FoldersTree, unsized);
    ui_->FilesPane->RestoreColumnWidths(settings_.Columns);
    FileList->SetOrder(settings_.SortColumn, settings_.SortDirection);
    views_->SetTreeView(settings_.TreeViewMode);
    views_->SetFilesView(settings_.FilesViewMode);
    ui_->PreviewPane->SetWanted(settings_.VisiblePreviewPanel);
    ShowPopupImages = settings_.ShowPopupImages;
    ui_->PreviewPane->setFixedHeight(
        PreviewPanelHeightFor(settings_.PreviewPanelHeight, settings_.VisiblePreviewPanel));
    // The preview shows nothing before it can show a picture.
    ui_->PreviewPane->setVisible(false);
}

void TGalleryForm::SaveSettings()
{
    QHeaderView *tree = ui_->FoldersTree->header();
    for (int i = 0; i < int(settings_.TreeColumns.size()) && i + 1 < tree->count(); ++i)
        if (!ui_->FoldersTree->isColumnHidden(i + 1))
            settings_.TreeColumns[size_t(i)] = tree->sectionSize(i + 1);
    // Names that only fill the tree are the window's width, not the user's.
    if (ColumnFillsView(ui_->FoldersTree, fcName))
        settings_.TreeColumns[fcName - 1] = TGallerySettings().TreeColumns[fcName - 1];
    ui_->FilesPane->StoreColumnWidths(settings_.Columns);
    settings_.SortColumn = FileList->SortColumn();
    settings_.SortDirection = FileList->SortDirection();
    settings_.TreeViewMode = views_->TreeView();
    settings_.FilesViewMode = views_->FilesView();
    settings_.VisiblePreviewPanel = ui_->PreviewPane->Wanted();
    settings_.PreviewPanelHeight = ui_->PreviewPane->height();
    SaveGallerySettings(settings_);
}

// ---- the section switch ----

void TGalleryForm::UpdateForm()
{
    Reattach();
}

void TGalleryForm::Reattach()
{
    WatchPhone(Phone());
    ui_->FilesPane->ShowSortOrder(FileList->SortColumn(), FileList->SortDirection());
    ApplyFonts();
}

void TGalleryForm::SectionReused(const TSectionTarget &)
{
    reattaching_ = true;
    Reattach();
}

void TGalleryForm::SetSectionTarget(const TSectionTarget &target)
{
    if (target.Phone != Phone()) {
        LeavePhone();
        SetPhone(target.Phone);
        WatchPhone(target.Phone);
    }
    files_ = Phone() ? Phone()->Service<TFileManager>() : nullptr;
    ui_->FolderPane->SetFiles(files_);
    if (FilesRows->Files() != files_)
        FilesRows->SetFiles(files_);
    if (Phone()) {
        const TGalleryView view = GalleryViewOf(*Phone(), target.Node);
        MediaKind = view.MediaKind;
        switch (GalleryViewKind(view, views_->TreeView())) {
        case TGalleryView::GalleryRoot:
            views_->SetPage(gpOverview);
            break;
        case TGalleryView::StorageRoot:
            SetCurrentFolder(view.CurrentFolder);
            views_->SetPage(gpFolderTree);
            break;
        case TGalleryView::Folder:
            SetCurrentFolder(view.CurrentFolder);
            views_->SetPage(gpFiles);
            break;
        }
    }
    if (!reattaching_)
        UpdateView();
    TellSettledUploadsLater();
}

void TGalleryForm::SectionUpdate(const TSectionTarget &)
{
    reattaching_ = false;
    UpdateView();
}

void TGalleryForm::SectionClosing()
{
    ui_->FilesPane->StopLoader();
    ui_->ThumbsPane->Loader()->stop();
    ui_->PreviewPane->CancelSchedule();
    ui_->FolderPane->CancelSchedule();
    TSectionParentForm::SectionClosing();
    LeavePhone();
}

void TGalleryForm::WatchPhone(IPhone *phone)
{
    if (!phone || phone == watchedPhone_)
        return;
    LeavePhone();
    if (IPhoneSystemView *view = phone->SystemView()) {
        // The switch frees the window without closing it: the notice checks
        // that the window is still there, and the window takes it back
        // when it goes or moves to another phone.
        view->WatchMemoryCard([self = QPointer<TGalleryForm>(this)] {
            if (self)
                self->MemoryCardChanged();
        });
        watchedPhone_ = phone;
    }
}

void TGalleryForm::LeavePhone()
{
    if (!watchedPhone_)
        return;
    if (IPhoneSystemView *view = watchedPhone_->SystemView())
        view->WatchMemoryCard({});
    watchedPhone_ = nullptr;
}

void TGalleryForm::MemoryCardChanged()
{
    ++MemoryCardChanges;
    // The scan waits on the link, and the switch may free the window meanwhile.
    const QPointer<TGalleryForm> self(this);
    if (IPhoneSystemView *view = Phone() ? Phone()->SystemView() : nullptr)
        view->ScanVolumes();
    if (!self)
        return;
    FollowCardInPhone();
    if (!self)
        return;
    UpdateView();
    // The card's drive and folders have nodes in the main window's tree too.
    if (self)
        RefreshPhoneTree();
}

void TGalleryForm::FollowCardInPhone()
{
    // The rows of a card taken out must not stand for the files of the card
    // put in: the paths are alike (a camera names every card's pictures
    // the same way), and a command acts by path.
    if (!files_ || !files_->FollowMemoryCard())
        return;
    CallLogger.Log("GalleryForm - another memory card is in the phone");
    UpdateView();
    QMetaObject::invokeMethod(this, &TGalleryForm::ReadCardInPhone, Qt::QueuedConnection);
}

void TGalleryForm::ReadCardInPhone()
{
    IPhone *phone = Phone();
    if (!files_ || !phone || !phone->IsConnected() || files_->CardLetter.isNull())
        return;
    // The change is heard inside the link's own poll, and the user's
    // commands come first: the card is read once both are done.
    if (Busy || phone->IsBusy()) {
        QTimer::singleShot(CardReadRetryMs, this, &TGalleryForm::ReadCardInPhone);
        return;
    }
    const QPointer<TGalleryForm> self(this);
    const QString drivePath = QString(files_->CardLetter) + QStringLiteral(":\\");
    if (!files_->FindItem(drivePath))
        files_->ScanDrives(true);
    TFileTreeItem *drive = self && files_ ? files_->FindItem(drivePath) : nullptr;
    if (!drive)
        return;
    Busy = true;
    bool read = false;
    try {
        read = files_->ReadTree(drive, 0, true, false, {});
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ReadCardInPhone - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return;
    Busy = false;
    if (!read)
        CallLogger.Log("GalleryForm - the memory card in the phone could not be read");
    UpdateView();
    if (self)
        RefreshPhoneTree();
}

TFileTreeItem *TGalleryForm::CurrentFolder() const
{
    if (!currentFolder_ || !files_)
        return nullptr;
    if (currentFolder_->isEmpty())
        return files_->Root();
    return files_->FindItem(*currentFolder_);
}

void TGalleryForm::SetCurrentFolder(const TFileTreeItem *item)
{
    if (!item)
        currentFolder_.reset();
    else if (files_ && item == files_->Root())
        currentFolder_ = QString();
    else
        currentFolder_ = item->GetPath();
}

// ---- messages ----

void TGalleryForm::PhoneDataChanged()
{
    if (!Phone())
        return;
    if (!ui_->FilesPane->Grid()->Editing()) {
        try {
            UpdateActionTexts();
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.UpdateActionTexts - ") + QString::fromUtf8(error.what()));
        }
    }
    if (views_->Page() == gpFolderTree)
        FillTreeView();
    else if (views_->Page() == gpOverview)
        UpdateSummary();
    else
        FollowFilesOfFolder();
    UpdatePreviewButtons();
    TellSettledUploadsLater();
}

void TGalleryForm::FollowFilesOfFolder()
{
    // A connection reads again what a lost answer left unsure (a rename,
    // a delete): a row of a name the phone no longer holds must not stay.
    // Rows that still match the tree are left alone, with their focus.
    if (!files_ || ui_->FilesPane->Grid()->Editing() || Busy)
        return;
    TFileTreeItem *folder = CurrentFolder();
    if (!folder)
        folder = files_->Root();
    if (!folder || folder->GetKind() == tikFile)
        return;
    QStringList listed;
    for (const TFileTreeItem *item :
         files_->CollectFilesOfKind(folder, FileModelKind(MediaKind), files_->CardVolumeId))
        listed << item->GetPath();
    QStringList shown;
    for (int row = 0; row < FilesRows->RowCount(); ++row)
        shown << FilesRows->Row(row)->Path;
    listed.sort(Qt::CaseInsensitive);
    shown.sort(Qt::CaseInsensitive);
    if (listed == shown)
        return;
    if (views_->FilesView() == gfvThumbnails)
        FillThumbnails(folder);
    else
        FillFileList();
}

void TGalleryForm::TellSettledUploadsLater()
{
    // Outside the update that found them: the box waits for the user.
    QMetaObject::invokeMethod(this, &TGalleryForm::TellSettledUploads, Qt::QueuedConnection);
}

void TGalleryForm::TellSettledUploads()
{
    if (!files_)
        return;
    const QString text = GallerySettleNotesText(files_->TakeSettleNotes());
    if (!text.isEmpty())
        host_.ShowMessageBox(QMessageBox::Information, text, QMessageBox::Ok);
}

bool TGalleryForm::event(QEvent *event)
{
    const TWindowMessage *message = AsWindowMessage(event);
    if (!message)
        return TSectionParentForm::event(event);
    switch (message->Msg) {
    case WM_HINT_SHOWN:
        if (auto *hint = message->LParam.value<THintInfo *>())
            WMHintShown(*hint);
        return true;
    case WM_OPTIONS_CHANGED: {
        TGallerySettings options;
        LoadGallerySettings(options);
        ShowPopupImages = options.ShowPopupImages;
        return true;
    }
    default:
        return TSectionParentForm::event(event);
    }
}

void TGalleryForm::WMHintShown(THintInfo &hint)
{
    // The grid's header hints are long to read: they stay 65 seconds.
    QHeaderView *header = ui_->FilesPane->Grid()->header();
    if ((hint.HintControl == header || hint.HintControl == header->viewport())
        && header->logicalIndexAt(hint.CursorPos) >= 0)
        hint.HideTimeout = HeaderHintTimeout;
}

void TGalleryForm::ApplyFont()
{
    TSectionParentForm::ApplyFont();
    ApplyFonts();
    if (views_->Shows(gfvDetails)) {
        ui_->FilesPane->FilterStorage();
        ui_->FilesPane->Grid()->viewport()->update();
    }
}

void TGalleryForm::UpdateLanguage()
{
    // The form puts its captions back with blanks where the window writes
    // values: the page on show is said again from what is known, without
    // asking the phone and without losing the place in its lists.
    if (auto *pages = ClientPanel()->findChild<QWidget *>(QStringLiteral("GalleryPages")))
        ui_->retranslateUi(pages);
    FilesToolBar->setAccessibleName(tr("Gallery tools"));
    views_->Retranslate();
    FoldersRows->RetranslateHeader();
    SetCaption(KindCaption());
    if (views_->Page() == gpOverview)
        UpdateSummary();
    else if (views_->Page() == gpFolderTree)
        FillTreeView();
    UpdateActionTexts();
    UpdateStatusBar();
    UpdateCaptionLinks();
}

void TGalleryForm::ApplyFonts()
{
    const QFont font = MainFont();
    ui_->FoldersTree->setFont(font);
    ui_->FoldersTree->header()->setFont(font);
    ui_->FilesPane->ApplyFont(font);
}

void TGalleryForm::ClipboardChanged()
{
    try {
        UpdateActionTexts();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ClipboardChanged - ") + QString::fromUtf8(error.what()));
    }
}

// ---- registration ----

void RegisterGalleryWindow()
{
    RegisterSectionWindow(nkGallery, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return CreateSectionForm<TGalleryForm>(parent, host);
    });
    TSectionRegistration section;
    section.Key = nkGallery;
    section.Trace = {QStringLiteral("Gallery"), QStringLiteral("Gallery - 1"), QStringLiteral("Gallery - reused")};
    section.NodeView = GalleryNodeView;
    section.NodeExpanded = GalleryNodeExpanded;
    section.Drops = GalleryTreeDrops();
    RegisterSection(std::move(section));
    // The memory card's folders show in the tree as the options say.
    FollowOption("Gallery", OptionKey(&TGalleryPage::ShowAllFlashFolders), [](IPhone &phone) {
        phone.UpdatePhoneTree(TTreeChange::Of(phone.Service(TPhoneServiceRole::Files)));
    });
}
