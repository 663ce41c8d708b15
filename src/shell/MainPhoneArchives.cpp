// TMainForm's whole-phone archives (".qfp"): saving the current phone into
// one, and loading one as a phone of the list, in place of a known phone of
// the same IMEI when the user agrees.

#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/PhoneArchive.h"
#include "shell/FileDialogs.h"
#include "shell/PhoneRemoval.h"
#include "shell/PhoneTree.h"
#include "shell/controls/Wait2.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {

// "Kestar Tarnel Phone data (.qfp)" with its pattern, in the windows'
// dialog-filter form.
QString PhoneArchiveFilter()
{
    const QString ext = QString::fromLatin1(PhoneArchiveExt);
    return QCoreApplication::translate("TMainForm", "Kestar Tarnel Phone data") + QStringLiteral(" (") + ext
           + QStringLiteral(")|*") + ext;
}

QString PickPhoneArchive(TMainForm &form, bool save, const QString &caption)
{
    TFileDialogSetup dialog;
    dialog.Kind = save ? TFileDialogSetup::Save : TFileDialogSetup::Open;
    dialog.Title = caption;
    dialog.Filter = PhoneArchiveFilter();
    dialog.MustExist = !save;
    dialog.OverwritePrompt = save;
    const QStringList chosen = save ? ExecSaveDialog(&form, dialog, form.Services().FileDialog)
                                    : ExecOpenDialog(&form, dialog, form.Services().FileDialog);
    return chosen.value(0);
}

// The name with the archive's extension in place of any other.
QString WithArchiveExt(const QString &file)
{
    const QFileInfo info(file);
    const QString ext = QString::fromLatin1(PhoneArchiveExt);
    if (info.suffix().isEmpty())
        return file + ext;
    return info.path() + QLatin1Char('/') + info.completeBaseName() + ext;
}

} // namespace

void TMainForm::MiPhoneSaveClick()
{
    IPhone *phone = phone_;
    if (!phone || busyCount_ > 0)
        return;
    const QString chosen = PickPhoneArchive(*this, true, tr("Save phone data to file"));
    if (chosen.isEmpty())
        return;
    const QString file = WithArchiveExt(chosen);
    QString error;
    bool saved = false;
    {
        BeginBusy(false);
        const auto end = qScopeGuard([this] { EndBusy(); });
        try {
            saved = phone->SaveToArchive(file, &error);
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
    }
    if (!saved) {
        CallLogger.Log(QStringLiteral("MiPhoneSaveClick failed: ") + error);
        ShowError(tr("The phone could not be saved to \"%1\": %2").arg(file, error));
    }
    UpdateStatusBar();
}

void TMainForm::MiPhoneLoadClick()
{
    IPhoneList *list = services_.Phones;
    if (!list || busyCount_ > 0 || SectionSwitchRunning)
        return;
    const QString file = PickPhoneArchive(*this, false, tr("Load phone data from file"));
    if (file.isEmpty())
        return;
    // A phone removed a moment ago goes now: what waited for it (queued
    // events) runs first, and its place is needed for the one replaced here.
    if (RemovePhoneTimer->isActive()) {
        ProcessPending();
        phoneRemoval_->FreeRemovedPhone();
    }
    if (!FocusRootNode())
        return;

    CallLogger.Log("MiPhoneLoadClick");
    BeginBusy(true);
    const auto end = qScopeGuard([this] {
        RefreshKnownPhonesPage();
        EndBusy();
        UpdateStatusBar();
    });
    EmptyPhoneTree();
    // The tree is built again on every path, with whichever phones the list
    // holds then.
    const auto refill = qScopeGuard([this] {
        FillPhoneTree();
        RefreshFolderList();
    });

    std::unique_ptr<IPhone> created = list->CreatePhone(QString(), false);
    IPhone *phone = created.get();
    if (!phone)
        return;
    bool declined = false;
    bool asked = false;
    const auto confirmReplace = [&](const QString &imei) {
        asked = true;
        declined = !AskBeforeReplacingPhone(tr("Phone exists in your work directory, overwrite it?"),
                                            list->FindByIMEI(imei));
        return !declined;
    };
    const bool onlyBasic = !(services_.Options && services_.Options->LoadAllDataAtStartup());
    QString error;
    bool loaded = false;
    try {
        loaded = phone->LoadFromArchive(file, onlyBasic, confirmReplace, &error);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!loaded) {
        if (!declined) {
            CallLogger.Log(QStringLiteral("MiPhoneLoadClick failed: ") + error);
            ShowError(tr("The phone could not be loaded from \"%1\": %2").arg(file, error));
        }
        return;
    }

    const int known = list->IndexOfIMEI(phone->GetIMEI());
    if (known >= 0) {
        // A phone kept in memory but never written has no folder: the
        // archive's question did not come.
        if (!asked
            && !AskBeforeReplacingPhone(tr("Phone exists in your work directory, overwrite it?"), list->GetPhone(known)))
            return;
        std::unique_ptr<IPhone> old = list->Delete(known);
        // The phone leaves as a departing phone does: its session ends (the
        // window hands its port back to the finder), and it is freed only
        // later, once nothing that may still name it is left.
        try {
            old->Disconnect();
        } catch (...) {
            CallLogger.Log("MiPhoneLoadClick - disconnect");
        }
        old->OnDisconnected = nullptr;
        old->SetTree(nullptr);
        if (phone_ == old.get())
            SetPhone(nullptr);
        phoneToFree_ = std::move(old);
        RemovePhoneTimer->start();
    }
    list->Add(std::move(created));
}
