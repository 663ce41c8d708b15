#include "windows/applications/AppInstall.h"

#include "link/core/ModelTables.h"

TInstallDrive ChooseInstallDrive(quint64 packageSize, std::optional<quint64> freeOnC,
                                 std::optional<quint64> freeOnCard)
{
    if (freeOnC && *freeOnC >= 4 * packageSize)
        return TInstallDrive::PhoneDrive;
    if (freeOnCard && *freeOnCard > 2 * packageSize)
        return TInstallDrive::AskCard;
    return TInstallDrive::NoRoom;
}

QString InstallFolderFor(int model, QChar drive, QChar cardLetter)
{
    QString folder;
    if (IsUIQ3Model(model))
        folder = drive == cardLetter ? QStringLiteral(":\\Other") : QStringLiteral(":\\Media files\\Other");
    else if (IsSymbian9Model(model))
        folder = QStringLiteral(":\\Data\\Installed applications");
    else
        folder = QStringLiteral(":\\Nokia\\Installs");
    return drive + folder;
}
