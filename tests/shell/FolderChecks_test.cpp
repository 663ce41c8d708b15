// The folder checks: the question or error for each purpose, drive kind and
// folder state, the drive kinds of the mount table, and the alias proposed
// for a new folder.

#include "shell/FolderChecks.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sentences from which the expected messages are joined. Each ends in a blank so that the next can
// follow directly: N + cont reads "This is a network folder. Continue switch active folder?".
const QString R = QStringLiteral("This is a removable folder. ");
const QString C = QStringLiteral("This folder is on CD-Rom. ");
const QString N = QStringLiteral("This is a network folder. ");
const QString U = QStringLiteral("This folder is not avaliable now. ");
const QString Sometimes = QStringLiteral("Sometimes it may not be available. ");
const QString RO = QStringLiteral("This folder is readonly. ");

enum TState { Present, Missing, ReadOnly };

// One line of the decision table. At most one of Question and Error is set; with both empty the
// folder passes without a word to the user.
struct TCheckRow
{
    TFolderPurpose Purpose;
    TDriveKind Kind;
    TState State;
    // A question (answered both ways), an error (false), or neither (true).
    QString Question;
    QString Error;
};

// The values are the kind, whether the folder exists and whether it is read-only. A missing folder
// counts as read-only too, just as ProbeFolder reports it: Missing gives {kind, false, true},
// ReadOnly {kind, true, true} and Present {kind, true, false}.
TFolderState StateOf(TDriveKind kind, TState state)
{
    return {kind, state != Missing, state != Present};
}

} // namespace

TEST(FolderChecks, EachPurposeKindAndStateAsksOrRefusesAsTheTableSays)
{
    using P = TFolderPurpose;
    using K = TDriveKind;
    const QString cont = QStringLiteral("Continue switch active folder?");
    const QString cant = QStringLiteral("Can't switch to it.");
    const QString add = QStringLiteral("Do you wish to add it to the base anyway?");
    const QString work = QStringLiteral("Are you sure you want make it work folder?");
    const QString unable = QStringLiteral("Unable to set it as work folder.");
    const QString exit = QStringLiteral("Can't save information. Exit without saving?");
    // The purpose decides how strict the check is. In these rows adding a folder asks at most and
    // refuses nothing, not even a missing one. Making a work folder refuses a CD-ROM and a fixed
    // folder that is missing or read-only, but a missing network folder still gets only the
    // question. Leaving unsaved goes by the state and not by the drive: missing and read-only ask,
    // present stays silent.
    const QList<TCheckRow> rows{
        {P::Switch, K::Removable, Present, R + cont, {}},
        {P::Switch, K::Removable, Missing, {}, U},
        {P::Switch, K::CdRom, Present, C + cont, {}},
        {P::Switch, K::CdRom, Missing, {}, C + cant},
        {P::Switch, K::Network, Present, N + cont, {}},
        {P::Switch, K::Network, Missing, {}, U + cant},
        {P::Switch, K::Fixed, Present, {}, {}},
        {P::Switch, K::Fixed, ReadOnly, {}, {}},
        {P::Switch, K::Fixed, Missing, {}, U + cant},
        {P::Add, K::Removable, Missing, R + Sometimes + add, {}},
        {P::Add, K::CdRom, Present, C + Sometimes + add, {}},
        {P::Add, K::Network, Present, N + Sometimes + add, {}},
        {P::Add, K::Fixed, Missing, {}, {}},
        {P::MakeWork, K::Removable, Present, R + Sometimes + work, {}},
        {P::MakeWork, K::CdRom, Present, {}, C + unable},
        {P::MakeWork, K::Network, Missing, N + Sometimes + work, {}},
        {P::MakeWork, K::Fixed, Missing, {}, U + unable},
        {P::MakeWork, K::Fixed, ReadOnly, {}, RO + unable},
        {P::MakeWork, K::Fixed, Present, {}, {}},
        {P::LeaveUnsaved, K::Fixed, Missing, U + exit, {}},
        {P::LeaveUnsaved, K::Network, ReadOnly, RO + exit, {}},
        {P::LeaveUnsaved, K::CdRom, ReadOnly, RO + exit, {}},
        {P::LeaveUnsaved, K::Removable, Present, {}, {}},
        {P::LeaveUnsaved, K::Fixed, Present, {}, {}},
    };
    for (const TCheckRow &row : rows) {
        // Both answers are tried for rows without a question too, where the answer must make no
        // difference.
        for (const bool yes : {true, false}) {
            QStringList asked;
            QStringList errors;
            TFolderCheckPrompts prompts;
            prompts.Ask = [&](const QString &text) {
                asked << text;
                return yes;
            };
            prompts.Error = [&](const QString &text) { errors << text; };
            // The state comes from the row and not from the disk, so the path given to CheckFolder
            // need not exist.
            prompts.Probe = [&](const QString &) { return StateOf(row.Kind, row.State); };
            const bool result = CheckFolder(QStringLiteral("/somewhere"), row.Purpose, prompts);
            const std::string where = "purpose " + std::to_string(int(row.Purpose)) + ", kind "
                                      + std::to_string(int(row.Kind)) + ", state " + std::to_string(row.State)
                                      + (yes ? ", Yes" : ", No");
            // Comparing whole lists also catches a text that is given twice, or a question where
            // only an error is due.
            EXPECT_EQ(asked, row.Question.isEmpty() ? QStringList() : QStringList{row.Question}) << where;
            EXPECT_EQ(errors, row.Error.isEmpty() ? QStringList() : QStringList{row.Error}) << where;
            // A question makes the user's answer the result; without one the folder passes unless
            // there is an error. Making a work folder on a CD-ROM has an error and gives false for
            // Yes and No alike, while a present fixed folder gives true for both.
            const bool expected = !row.Question.isEmpty() ? yes : row.Error.isEmpty();
            EXPECT_EQ(result, expected) << where;
        }
    }
}

// The file system type comes before the removable flag: "nfs4" marked removable is still a network
// drive, and "udf" without the flag is still a CD-ROM. The flag tells in the "vfat" row, which is
// neither of these.
TEST(FolderChecks, MountTableKindsMapToDriveKinds)
{
    const struct
    {
        const char *type;
        bool removable;
        TDriveKind kind;
    } rows[]{
        {"nfs", false, TDriveKind::Network},     {"nfs4", true, TDriveKind::Network},
        {"cifs", false, TDriveKind::Network},    {"smb3", false, TDriveKind::Network},
        {"fuse.sshfs", false, TDriveKind::Network}, {"iso9660", true, TDriveKind::CdRom},
        {"udf", false, TDriveKind::CdRom},       {"vfat", true, TDriveKind::Removable},
        {"ext4", false, TDriveKind::Fixed},      {"tmpfs", false, TDriveKind::Fixed},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DriveKindOf(QString::fromLatin1(row.type), row.removable), row.kind) << row.type;
}

TEST(FolderChecks, ProbeFindsAWritableFolderAndAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TFolderState here = ProbeFolder(dir.path());
    EXPECT_TRUE(here.Exists);
    EXPECT_FALSE(here.ReadOnly);
    // The probe's temporary file is gone again.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // Only the last part of this path is missing. The folder above it is the one just probed,
    // which is why the two kinds can be compared.
    const TFolderState gone = ProbeFolder(dir.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(gone.Exists);
    EXPECT_TRUE(gone.ReadOnly);
    // A missing folder is on the drive of the folder above it.
    EXPECT_EQ(gone.Kind, here.Kind);
}

// The alias is normally the last name in the path, with a trailing slash ignored. A network folder
// that is itself the mount point takes the last part of its device: "/mnt/office/" on
// "//server/share" gives "Net_share", but "/mnt/office/Data/" below it gives plain "Data". A
// removable mount point keeps its folder name, and "/", which has no name, gives "Root".
TEST(FolderChecks, AliasIsTheLastNameRootOrTheNetworkShare)
{
    const struct
    {
        const char *folder;
        // Written without a trailing slash, while the folder may have one, so the two have to be
        // recognised as the same place in both spellings.
        const char *mountRoot;
        TDriveKind kind;
        const char *device;
        const char *alias;
    } rows[]{
        {"/home/me/Phones/", "/", TDriveKind::Fixed, "/dev/sda1", "Phones"},
        {"/", "/", TDriveKind::Fixed, "/dev/sda1", "Root"},
        {"/media/me/CARD/", "/media/me/CARD", TDriveKind::Removable, "/dev/sdb1", "CARD"},
        {"/mnt/office/", "/mnt/office", TDriveKind::Network, "//server/share", "Net_share"},
        {"/mnt/nfs", "/mnt/nfs", TDriveKind::Network, "server:/export/phones", "Net_phones"},
        {"/mnt/office/Data/", "/mnt/office", TDriveKind::Network, "//server/share", "Data"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ProposeFolderAlias(QString::fromLatin1(row.folder), QString::fromLatin1(row.mountRoot), row.kind,
                                     QString::fromLatin1(row.device)),
                  QString::fromLatin1(row.alias))
            << row.folder;
}
