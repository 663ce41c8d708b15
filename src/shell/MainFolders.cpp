// TMainForm's phone-data folders: the folder bar, the "Paths" submenu, the
// switch of the phone list to another folder and the copy of the current
// phone into a quick-list folder. The folder list lives in the phone list
// (TTarnelDirectories) for the run.

#include "shell/Main.h"
#include "ui_Main.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneFolders.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"
#include "options/OptionsModel.h"
#include "shell/FileDialogs.h"
#include "shell/FolderBar.h"
#include "shell/FolderChecks.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/WindowMessages.h"
#include "shell/controls/Wait2.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>

namespace {

IPhoneFolders *PhoneListOf(const TShellServices &services)
{
    return services.Phones ? services.Phones->Folders() : nullptr;
}

bool SameFolder(const QString &a, const QString &b)
{
    return QString::compare(QDir::cleanPath(a), QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

int IndexOfFolder(const TTarnelDirectories &folders, const QString &path)
{
    for (int i = 0; i < folders.Count(); ++i) {
        if (SameFolder(folders.GetItem(i)->Path, path))
            return i;
    }
    return -1;
}

} // namespace

void TMainForm::RefreshKnownPhonesPage()
{
    // A failure there must not stop the clean-up after a switch or a load.
    try {
        if (services_.MyPhonesForm)
            PostToSection(services_.MyPhonesForm(), WM_UPDATE_PHONE_STATUS);
    } catch (...) {
        CallLogger.Log("Exception - MyPhonesForm");
    }
}

bool TMainForm::CheckFolder(const QString &folder, int purpose)
{
    TFolderCheckPrompts prompts;
    prompts.Ask = [this](const QString &text) { return AskWarning(text); };
    prompts.Error = [this](const QString &text) { ShowError(text); };
    prompts.Probe = services_.ProbeFolder;
    return ::CheckFolder(folder, TFolderPurpose(purpose), prompts);
}

bool TMainForm::FocusRootNode()
{
    // The section windows let go of the phones before the tree does.
    TTreeNode *root = PhoneTree->Nodes().RootNode();
    PhoneTree->FocusNode(root);
    if (ChangeNodeTimer->isActive())
        SectionSwitcher->ChangeNodeTimerTimer();
    return PhoneTree->FocusedNode() == root;
}

void TMainForm::EmptyPhoneTree()
{
    SetPhone(nullptr);
    DisableTreeEvents();
    const auto enable = qScopeGuard([this] { EnableTreeEvents(); });
    if (IPhoneList *phones = services_.Phones) {
        for (int i = 0; i < phones->Count(); ++i)
            phones->GetPhone(i)->SetTree(nullptr);
    }
    PhoneTree->Nodes().DeleteChildren(PhoneTree->Nodes().RootNode());
}

void TMainForm::SetUpFolderBar()
{
    connect(ui_->CBBFolders, &QComboBox::activated, this, [this](int entry) { CBBFoldersChange(entry); });
    RefreshFolderList();
}

void TMainForm::CompleteFolderBar()
{
    // Not for the first frame: a delegate makes the combo box build its
    // drop-down list at once, which the frame never shows.
    ui_->CBBFolders->setItemDelegate(new TFolderBarDelegate(ui_->CBBFolders));
}

int TMainForm::CurrentFolderIndex() const
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (!list)
        return -1;
    const TTarnelDirectories &folders = list->Directories();
    for (int i = 0; i < folders.Count(); ++i) {
        if (SameFolder(TTarnelDirectories::PhonesFolderOf(folders.GetItem(i)->Path), list->CurrentDir()))
            return i;
    }
    return -1;
}

void TMainForm::RefreshFolderList()
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (list && ui_->CBBFolders) {
        // Phones arrive and go while the program runs: the counts are
        // taken anew each time the bar is filled.
        TTarnelDirectories &folders = list->Directories();
        folders.CountPhones();
        const int current = CurrentFolderIndex();
        FillFolderBar(ui_->CBBFolders,
                      FolderBarEntries(folders, IndexOfFolder(folders, list->WorkDir()), current,
                                       services_.Phones->Count()),
                      current);
    }
    UpdateFolderMenus();
}

void TMainForm::UpdateFolderMenus()
{
    // Menus not made yet show the folders as they are made.
    if (!IsComplete())
        return;
    QMenu *copyMenu = Menu("MiFolderCopy");
    QAction *quick = MenuItem("MiFolderQuick");
    if (!copyMenu || !quick)
        return;
    IPhoneFolders *list = PhoneListOf(services_);
    const int current = CurrentFolderIndex();
    const bool other = list && current >= 0 && current != IndexOfFolder(list->Directories(), list->DefaultDir());
    const bool onQuickList = list && list->Directories().GetQuickList(current);
    quick->setVisible(other && !onQuickList);
    MenuItem("MiFolderNQuick")->setVisible(other && onQuickList);
    MenuItem("MiFolderWork")->setVisible(other);
    MenuItem("MiFolderRemove")->setVisible(other);

    // One item per quick-list folder other than the current one; rebuilt
    // only when that list changed, since this runs with every menu update
    // and may run inside an item's own handler.
    QStringList wanted;
    if (list) {
        const TTarnelDirectories &folders = list->Directories();
        for (int i = 0; i < folders.Count(); ++i) {
            if (i != current && folders.GetQuickList(i))
                wanted << folders.GetItem(i)->Path;
        }
    }
    QStringList shown;
    const auto items = copyMenu->actions();
    for (QAction *item : items)
        shown << item->text();
    if (shown != wanted) {
        for (QAction *item : items) {
            copyMenu->removeAction(item);
            item->deleteLater();
        }
        for (const QString &path : wanted) {
            QAction *item = copyMenu->addAction(path);
            connect(item, &QAction::triggered, this, [this, item] { CopyPhoneToFolderClick(item); });
        }
    }
    copyMenu->menuAction()->setVisible(!wanted.isEmpty() && phone_);
}

void TMainForm::CBBFoldersChange(int entry)
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (!list || entry < 0 || entry >= ui_->CBBFolders->count())
        return;
    int folder = ui_->CBBFolders->itemData(entry, FolderIndexRole).toInt();
    // The separator stands for the entry above it.
    if (folder < 0 && entry > 0) {
        ui_->CBBFolders->setCurrentIndex(entry - 1);
        folder = ui_->CBBFolders->itemData(entry - 1, FolderIndexRole).toInt();
    }
    if (const TTarnelDirectory *item = list->Directories().GetItem(folder))
        SetCustomFolder(item->Path);
    PhoneTree->setFocus();
}

void TMainForm::MiFolderAddClick()
{
    const QString title = tr("New folder");
    const QString folder = SelectDirectory(this, title, QString(), services_.FileDialog);
    if (folder.isEmpty())
        return;
    SetCustomFolder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

void TMainForm::SetCustomFolder(const QString &folder)
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (!list || folder.isEmpty() || list->Directories().Busy)
        return;
    TTarnelDirectories &folders = list->Directories();
    if (SameFolder(TTarnelDirectories::PhonesFolderOf(folder), list->CurrentDir()))
        return;

    if (IndexOfFolder(folders, folder) < 0) {
        if (!CheckFolder(folder, 1))
            return;
        QString alias = ProposeFolderAlias(folder);
        if (!WideInputQuery(tr("New folder"), tr("Enter short alias for this directory"), alias,
                            TTarnelDirectories::MaxTextLength)
            || alias.trimmed().isEmpty())
            return;
        folders.Add(folder, alias.trimmed(), false);
    }
    if (!CheckFolder(folder, 0)) {
        RefreshFolderList();
        return;
    }

    CallLogger.Log("SetCustomFolder");
    OptionsModel().DisablePhoneSearch();
    folders.Busy = true;
    const TLoadPhonesProgress oldProgress = list->OnLoadProgress;
    bool busy = false;
    const auto restore = qScopeGuard([&] {
        list->OnLoadProgress = oldProgress;
        RefreshKnownPhonesPage();
        HideWaitForm();
        if (busy)
            EndBusy();
        folders.Busy = false;
        OptionsModel().ApplyConnectionOptions();
        UpdateStatusBar();
    });

    try {
        if (!FocusRootNode()) {
            CallLogger.Log("SetCustomFolder - a section window is busy");
            RefreshFolderList();
            return;
        }
        BeginBusy(true);
        busy = true;
        ShowWaitFormEx(true, false);
        list->OnLoadProgress = LoadPhonesProgressEvent();

        if (!services_.Phones->ExternalDir() && !list->AreAllSaved() && !CheckFolder(folder, 3)) {
            // The question asks whether to go on without saving; a No is the
            // user keeping the unsaved data, so the switch is cancelled and
            // the program goes on where it was.
            RefreshFolderList();
            return;
        }
        const QString work = TTarnelDirectories::PhonesFolderOf(list->WorkDir());
        const QStorageInfo storage(work);
        if (storage.isValid() && storage.bytesAvailable() < 2 * list->GetTempFolderSize()
            && !AskWarning(tr("Not enough free space. You can try save all phones data to another directory") + u'\n'
                           + tr("by clicking \"save to ...\" in context menu of phone.") + u'\n'
                           + tr("In other ways you'll lose phone data.") + u'\n' + tr("Exit anyway?"))) {
            RefreshFolderList();
            return;
        }

        EmptyPhoneTree();
        // The phones are freed with the switch: no departure of theirs may
        // reach the window any more.
        for (int i = 0; i < services_.Phones->Count(); ++i)
            services_.Phones->GetPhone(i)->OnDisconnected = nullptr;
        const bool loadAll = services_.Options && services_.Options->LoadAllDataAtStartup();
        list->SetCurrentDir(TTarnelDirectories::PhonesFolderOf(folder), loadAll);
        FillPhoneTree();
        RefreshFolderList();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("Exception - SetCustomFolder: ") + QString::fromUtf8(error.what()));
        FillPhoneTree();
        RefreshFolderList();
        ShowError(QString::fromUtf8(error.what()));
    }
}

void TMainForm::MiFolderQuickClick()
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (!list)
        return;
    list->Directories().SetQuickList(CurrentFolderIndex(), true);
    RefreshFolderList();
}

void TMainForm::MiFolderNQuickClick()
{
    IPhoneFolders *list = PhoneListOf(services_);
    if (!list)
        return;
    list->Directories().SetQuickList(CurrentFolderIndex(), false);
    RefreshFolderList();
}

void TMainForm::MiFolderWorkClick()
{
    IPhoneFolders *list = PhoneListOf(services_);
    const int current = CurrentFolderIndex();
    if (!list || current < 0)
        return;
    const QString path = list->Directories().GetItem(current)->Path;
    if (!CheckFolder(path, 2))
        return;
    list->Directories().SetQuickList(current, true);
    list->SetWorkDir(path);
    OptionsModel().ApplyConnectionOptions();
    RefreshFolderList();
}

void TMainForm::MiFolderRemoveClick()
{
    IPhoneFolders *list = PhoneListOf(services_);
    const int current = CurrentFolderIndex();
    if (!list || current < 0 || current == IndexOfFolder(list->Directories(), list->DefaultDir()))
        return;
    const TTarnelDirectory removed = *list->Directories().GetItem(current);
    if (!AskConfirmation(tr("Do you want delete folder \"%1\"?").arg(removed.Name)))
        return;
    // Removing the work folder makes the default one the work folder again.
    if (SameFolder(removed.Path, list->WorkDir()))
        list->SetWorkDir(list->DefaultDir());
    SetCustomFolder(list->WorkDir());
    // A refused switch keeps the folder, and so its entry.
    if (CurrentFolderIndex() != current || !SameFolder(list->Directories().GetItem(current)->Path, removed.Path))
        list->Directories().Delete(IndexOfFolder(list->Directories(), removed.Path));
    RefreshFolderList();
}

void TMainForm::CopyPhoneToFolderClick(QAction *item)
{
    IPhoneFolders *list = PhoneListOf(services_);
    IPhone *phone = phone_;
    if (!list || !phone || !item || busyCount_ > 0)
        return;
    const QString folder = item->text();
    const QString imei = phone->GetIMEI();
    if (!IsValidIMEI(imei)) {
        ShowError(tr("The phone has no IMEI and cannot be copied."));
        return;
    }
    const QString target = TTarnelDirectories::PhonesFolderOf(folder)
                           + (phone->IsWinCE() ? QStringLiteral("/WindowsMobile/") : QStringLiteral("/Symbian/"))
                           + imei;
    if (QFileInfo::exists(target)
        && !AskBeforeLosingData(tr("There exists same phone in target directory") + u'\n' + u'\t' + folder + u'\n'
                                + u'\n' + tr("Do you want overwrite it?")))
        return;

    CallLogger.Log("CopyPhoneToFolderClick");
    QString failure;
    {
        BeginBusy(false);
        const auto end = qScopeGuard([this] { EndBusy(); });
        const TLoadPhonesProgress oldProgress = list->OnLoadProgress;
        list->OnLoadProgress = LoadPhonesProgressEvent();
        const auto restore = qScopeGuard([&] { list->OnLoadProgress = oldProgress; });
        // The copy is of the phone as it is now, not of an older cache.
        if (!list->SavePhone(*phone)) {
            failure = phone->LastSaveError().isEmpty() ? tr("The phone's data could not be saved.")
                                                       : phone->LastSaveError();
        } else {
            const QString source = phone->GetDataDir();
            // Each file is written whole and compared with its source.
            QString error;
            if (!CopyFolderFiles(source, target, &error))
                failure = error;
            // The copy is settled by no run: its phone's half-made work is
            // this folder's to settle.
            DropUnfinishedLists(target);
        }
        list->Directories().CountPhones();
        RefreshFolderList();
    }
    if (!failure.isEmpty()) {
        CallLogger.Log(QStringLiteral("CopyPhoneToFolderClick failed: ") + failure);
        ShowError(tr("The phone could not be copied to \"%1\": %2").arg(folder, failure));
        return;
    }
    ShowMessageBox(QMessageBox::Information, tr("Phone copied succesfully"), QMessageBox::Ok);
}
