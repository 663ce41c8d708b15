/*
 * Decides where an install package goes on the phone and words what the user is told when it does
 * not get there. Nothing here talks to the phone or opens a box: TAppManForm::InstallFile finds
 * out free space, model and status, passes them in and shows the text it gets back. The texts are
 * looked up in the translation context TAppManForm, so they belong with that window's own.
 */
#include "windows/applications/AppInstall.h"

#include "link/core/ModelTables.h"
#include "link/phone/PhoneErrorTexts.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"

#include <QCoreApplication>

TInstallDrive ChooseInstallDrive(quint64 packageSize, std::optional<quint64> freeOnC,
                                 std::optional<quint64> freeOnCard)
{
    // An empty optional means the free space is not known, and that drive is passed over. For a
    // package of 10 MB, 40 MB free on C is just enough, while exactly 20 MB on the card is not and
    // gives NoRoom.
    if (freeOnC && *freeOnC >= 4 * packageSize)
        return TInstallDrive::PhoneDrive;
    if (freeOnCard && *freeOnCard > 2 * packageSize)
        return TInstallDrive::AskCard;
    return TInstallDrive::NoRoom;
}

QString InstallFolderFor(int model, QChar drive, QChar cardLetter)
{
    QString folder;
    // The order matters for a model that both tests accept: the UIQ 3 folders win.
    if (IsUIQ3Model(model))
        folder = drive == cardLetter ? QStringLiteral(":\\Other") : QStringLiteral(":\\Media files\\Other");
    else if (IsSymbian9Model(model))
        folder = QStringLiteral(":\\Data\\Installed applications");
    else
        folder = QStringLiteral(":\\Nokia\\Installs");
    return drive + folder;
}

QString InstallFailureText(TInstallStep step, int status, const QString &package, const QString &folder)
{
    switch (step) {
    case TInstallStep::Folder:
        // Both names go into one arg call, so a file name such as "a%2.sis" is not itself read as
        // a placeholder.
        return QCoreApplication::translate("TAppManForm",
                                           "Cannot install \"%1\": the folder \"%2\" could not be made on the phone.")
            .arg(package, folder);
    case TInstallStep::Install:
        return QCoreApplication::translate("TAppManForm",
                                           "\"%1\" was written to the phone, but the phone did not start installing it.")
            .arg(package);
    case TInstallStep::Upload:
        break;
    }
    // Only a failed upload gets this far; the texts of the other two steps do not look at status.
    QString reason;
    if (status == fsBadName)
        reason = QCoreApplication::translate(
            "TAppManForm", "A filename cannot contain any of the following characters: \\ / : * ? \" < > |");
    else if (status == fsNoReply)
        reason = QCoreApplication::translate("TAppManForm", "The phone did not answer.");
    else
        reason = SymbianErrorText(-status) + QLatin1Char('.');
    return QCoreApplication::translate("TAppManForm", "Cannot install \"%1\": %2").arg(package, reason);
}

QString InstallLostText(TInstallStep step, const QString &package, const QString &folder)
{
    if (step == TInstallStep::Install)
        return QCoreApplication::translate(
                   "TAppManForm",
                   "Connection lost. \"%1\" is on the phone in \"%2\" and the phone may have begun installing it.")
            .arg(package, folder);
    return QCoreApplication::translate(
               "TAppManForm", "Connection lost. \"%1\" may have been written to \"%2\" on the phone; it was not installed.")
        .arg(package, folder);
}
