// The contacts service's side of the phone's cache folder: the caller
// groups ("CallerGroups.dat"), the contacts ("PB.dat"), the speed dials as
// last agreed with the phone ("SpeedDials.dat") and the field labels the
// phone reported ("DefLabels.dat"), in the order the phone loads and
// saves them, keyed by the phone's password.

#include "contacts/phone/n7650pbk.h"

#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString FieldLabelsFileName = QStringLiteral("DefLabels.dat");

QString FieldLabelsFile(const QString &folder)
{
    return QDir(folder).filePath(FieldLabelsFileName);
}

// What each speed-dial position was when the phone and the computer last
// agreed on it.
const QString SpeedDialsFileName = QStringLiteral("SpeedDials.dat");

QString SpeedDialsFile(const QString &folder)
{
    return QDir(folder).filePath(SpeedDialsFileName);
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

void T7650Phonebook::SetPassword(const QByteArray &password)
{
    // Contacts and groups are one phone's data: one key for both files.
    SetKeyText(password);
    Groups.SetKeyText(password);
}

void T7650Phonebook::LoadFromDisk(const QString &folder)
{
    // The groups first: a contact keeps only the groups the list knows.
    // Both are the phone's own cache, so they are trusted. A file that
    // cannot be read (a wrong key, damage) is set aside and traced by the
    // loaders, so the next save does not overwrite what may still be
    // recovered; a missing file is a phone with nothing cached yet.
    if (KeepsCallerGroups())
        Groups.LoadFromFolder(folder, true);
    LoadFromFolder(folder, true);
    LoadSpeedDialAgreement(folder);
    LoadCreatesInDoubt(folder);
    // A missing label file leaves the built-in labels.
    bool whole = true;
    if (!LoadFieldLabels(Labels, FieldLabelsFile(folder), &whole))
        UnreadLabelsFile.LoadedNone(FieldLabelsFile(folder));
    else if (!whole)
        UnreadLabelsFile.LoadedInPart(FieldLabelsFile(folder), QStringLiteral("damaged lines"));
    else
        UnreadLabelsFile.LoadedWhole(FieldLabelsFile(folder));
}

bool T7650Phonebook::SaveToDisk(const QString &folder, bool force, QString *error)
{
    // Each file is saved on its own: one that cannot be written (a folder
    // in its place, a full disk) keeps its old copy and does not keep the
    // others from being saved. Every reason is given back.
    QStringList failures;
    if (KeepsCallerGroups()) {
        if (const TCallerGroupsSaveResult groups = Groups.SaveToFolder(folder); !groups)
            failures << groups.Error;
    }
    bool contactsSaved = true;
    if (force || !IsSaved()) {
        QString why;
        contactsSaved = SaveToFolder(folder, &why);
        if (!contactsSaved)
            failures << (why.isEmpty()
                             ? QCoreApplication::translate("T7650Phonebook", "The contacts could not be saved")
                             : why);
    }
    // The cache holds the ids the phone gave: those creates are settled.
    // Not before it was written.
    if (contactsSaved) {
        CreatesFolder = folder;
        ForgetSettledCreates();
    }
    if (QString why; !SaveSpeedDialAgreement(folder, &why))
        failures << why;
    QString refused;
    if (!UnreadLabelsFile.MayWrite(
            FieldLabelsFile(folder),
            QCoreApplication::translate("T7650Phonebook",
                                        "\"%1\" could not be read and is kept; the field labels were not "
                                        "saved."),
            &refused))
        failures << refused;
    else if (!SaveFieldLabels(Labels, FieldLabelsFile(folder)))
        failures << QCoreApplication::translate("T7650Phonebook", "\"%1\" could not be written")
                        .arg(FieldLabelsFileName);
    if (failures.isEmpty())
        return true;
    return Fail(error, failures.join(u'\n'));
}

void T7650Phonebook::LoadSpeedDialAgreement(const QString &folder)
{
    // The contacts' cache keeps where each position is bound, not whether
    // that is the phone's: a position bound otherwise than agreed is the
    // user's change, still to be written.
    QByteArrayList lines;
    try {
        LoadStringListFromCacheFile(SpeedDialsFile(folder), KeyText(), &lines);
    } catch (const Zandrel::Exception &e) {
        // Nothing agreed is known: the next read of the positions takes
        // the phone's where the user marked nothing.
        CallLogger.Log(QStringLiteral("%1 not read: %2").arg(SpeedDialsFileName, e.Message()));
        lines.clear();
    }
    SpeedDialAgreement.FromLines(lines);
    for (const int position : SpeedDialAgreement.ChangedPositions(*this))
        MarkSpeedDialChanged(position);
}

bool T7650Phonebook::SaveSpeedDialAgreement(const QString &folder, QString *error)
{
    const QByteArrayList lines = SpeedDialAgreement.ToLines();
    try {
        SaveStringListToCacheFile(&lines, SpeedDialsFile(folder), KeyText());
    } catch (const Zandrel::Exception &e) {
        return Fail(error,
                    QCoreApplication::translate("T7650Phonebook", "\"%1\" could not be written: %2")
                        .arg(SpeedDialsFileName, e.Message()));
    }
    return true;
}

bool T7650Phonebook::IsModified() const
{
    return TSymbianPhonebook::IsModified() || Groups.IsModified();
}
