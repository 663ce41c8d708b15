// The files behind the phone-information page's screen snapshot: the
// applications service downloads the agent's "icon.mbm" into the phone's
// cache folder, and the MBM reader gives its first picture.

#include "shell/PhoneInformation.h"

#include "link/media/MbmReader.h"
#include "link/phone/Phone.h"
#include "services/applications/ApplicationsPhoneService.h"

TPhoneSnapshotFiles PhoneSessionSnapshotFiles()
{
    TPhoneSnapshotFiles files;
    files.DownloadToCache = [](IPhone *phone, const QString &phonePath,
                               const TPhoneSnapshotFiles::TProgress &progress) -> QString {
        T7650AppMan *applications = phone ? PhoneApplications(*phone) : nullptr;
        if (!applications)
            return QString();
        // The transfer counts parts; the page's bar shows them.
        const TFilePartProgress partProgress = [&progress](const QString &fileName, qint32 part, qint32 partCount,
                                                           quint8, bool &cancel) {
            if (progress)
                cancel = progress(fileName, part, partCount);
        };
        QString local;
        return applications->DownloadToCache(phonePath, local, partProgress) ? local : QString();
    };
    files.ReadFirstFrame = [](const QString &fileName) {
        TMbmImage image;
        if (!image.LoadFromFile(fileName))
            return QImage();
        const TMbmFrame *first = image.GetFrame(0);
        return first ? first->Image : QImage();
    };
    return files;
}
