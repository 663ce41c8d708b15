#include "services/files/FilesReadStep.h"

#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "platform/Exception.h"
#include "services/files/FilesPhoneService.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

TFilesPhoneService *FilesOf(IPhone *phone)
{
    return dynamic_cast<TFilesPhoneService *>(phone->Service(TPhoneServiceRole::Files));
}

} // namespace

void RegisterFilesReadSteps()
{
    TReadAllStep step;
    step.Step = rasFolders;
    step.Extra = true;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading file information: ");
    // A scan the phone stopped answering in is named in the read's errors,
    // and its listing is not kept as the phone's; the user's stop ends only
    // this step.
    step.Errors = TReadAllStep::CollectFailureOfStep;
    step.Applies = [](IPhone *phone) { return FilesOf(phone) != nullptr; };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        TFilesPhoneService *service = FilesOf(phone);
        if (!service || !service->Root())
            return;
        // The scan has its own page: the bars' window is let go meanwhile.
        progress.LockProgress(false);
        progress.HideProgress();
        progress.BeginFolderScan();
        const auto back = qScopeGuard([&] {
            progress.EndFolderScan();
            progress.LockProgress(true);
        });
        for (const int kind : {pmkImages, pmkSounds, pmkVideos}) {
            // The scan reports its running totals; the page adds what is new.
            int folders = 0;
            int files = 0;
            const bool read =
                service->ReadTree(service->Root(), kind, false, true,
                                  [&](const QString &folder, int scanned, bool &cancel, int, int seen) {
                                      progress.ShowFolderScan(folder, scanned - folders, seen - files);
                                      folders = scanned;
                                      files = seen;
                                      progress.ServeEvents();
                                      cancel = progress.Stopped();
                                  });
            if (progress.Stopped())
                break;
            if (!read)
                throw Zandrel::Exception(QCoreApplication::translate(
                    "TMainForm", "The file information could not be read from the phone."));
        }
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return FilesOf(phone); };
    RegisterReadAllStep(std::move(step));
}
