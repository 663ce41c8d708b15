// Atomic saves: the old file stays whole whatever fails, and nothing of a
// failed save is left beside it.

#include "platform/AtomicFile.h"

#include "support/FailDevice.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

using namespace Zandrel;

namespace {

// Gives each test a temporary folder of its own in which kept.dat already holds the old contents,
// so that a save always has something to replace or to spare.
class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Old);
    }

    QString Path() const { return dir.filePath(QStringLiteral("kept.dat")); }
    // A file that cannot be opened reads as empty, which equals neither Old nor New, so a lost
    // file fails the comparison.
    QByteArray Contents() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden files are listed too, so that a temporary file left behind under a dotted name is
    // noticed.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    const QByteArray Old = "the old contents\r\n";
    // Longer than the 4096 bytes at which the first failing case below stops, so that save breaks
    // off in the middle.
    const QByteArray New = QByteArray(10000, 'n');
    QTemporaryDir dir;
};

} // namespace

TEST_F(AtomicFileTest, ReplacesTheFileWhenEveryByteWasAccepted)
{
    // The save hands its writer the device to fill; the writer returns whether all went well and
    // puts the cause of a failure in why.
    const auto write = [this](QIODevice &device, QString *why) { return WriteAllTo(device, New, why); };
    EXPECT_EQ(SaveFileAtomically(Path(), write, nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              SaveResult::Saved);
    EXPECT_EQ(Contents(), New);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.dat")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    // The permissions passed to the save must be those of the finished file: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, AFailedSaveKeepsTheOldFileWhole)
{
    // A full disk part-way through, a disk that refuses the final hand-over,
    // and a writer that gives up with an exception.
    const struct
    {
        const char *label;
        FailDevice::Mode mode;
        qint64 limit;
    } cases[] = {
        {"full after 4 KiB", FailDevice::Mode::AfterBytes, 4096},
        {"full at once", FailDevice::Mode::AfterBytes, 0},
        {"refused commit", FailDevice::Mode::AtCommit, FailDevice::Unlimited},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto write = [&](QIODevice &file, QString *why) {
            // The failing device stands between WriteAllTo and the file the save provides. With
            // AfterBytes the write itself is refused; with AtCommit all 10000 bytes are taken and
            // only commit() fails, so both results have to be checked.
            FailDevice disk(c.mode, c.limit, &file);
            if (WriteAllTo(disk, New, why) && disk.commit())
                return true;
            *why = disk.errorString();
            return false;
        };
        QString reason;
        EXPECT_EQ(SaveFileAtomically(Path(), write, &reason), SaveResult::NotWritten);
        EXPECT_EQ(reason, QStringLiteral("No space left on device"));
        EXPECT_EQ(Contents(), Old);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.dat")});
    }

    // By the time of the exception four bytes have been written. The exception must reach the
    // caller, and the unfinished file must still be gone.
    const auto giveUp = [](QIODevice &file, QString *) -> bool {
        file.write("half");
        throw std::runtime_error("given up");
    };
    EXPECT_THROW(SaveFileAtomically(Path(), giveUp), std::runtime_error);
    EXPECT_EQ(Contents(), Old);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.dat")});
}

TEST_F(AtomicFileTest, ADiskThatFillsUpIsReportedWithTheSystemsReason)
{
    // A real file, not a stand-in device: a small write waits in the file's
    // buffer and meets the full disk only at the flush; a large one is taken
    // in part, without an error, and refused at the rest.
    SmallDisk disk(256 * 1024);
    if (!disk.Mounted())
        std::cout << "[ NOTE     ] " << disk.WhyNot().toStdString()
                  << "; only the cap on the size of written files is tried" << std::endl;
    // The first round caps the size of written files and needs no mounted disk; the second runs
    // only where the small disk could be mounted. The system words the two failures differently,
    // hence the two reasons.
    for (const bool realDisk : {false, true}) {
        if (realDisk && !disk.Mounted())
            continue;
        const QString path = realDisk ? QDir(disk.Path()).filePath(QStringLiteral("kept.dat")) : Path();
        const QString reason = realDisk ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(Old);
        old.close();
        if (realDisk) {
            // The space is taken away only after the old contents are written, so that they still
            // fit. Both sizes below exceed the 4096 bytes left.
            ASSERT_TRUE(disk.LeaveFree(4096));
        }
        for (const qsizetype size : {qsizetype(6000), qsizetype(40000)}) {
            SCOPED_TRACE(std::string(realDisk ? "full disk, " : "size cap, ") + std::to_string(size) + " bytes");
            // Held in an optional so that the cap exists only in the first round and can be lifted
            // before the results are checked.
            std::optional<FileSizeLimit> capped;
            if (!realDisk)
                capped.emplace(4096);
            const QByteArray bytes(size, 'n');
            const auto write = [&](QIODevice &device, QString *why) { return WriteAllTo(device, bytes, why); };
            QString why;
            EXPECT_EQ(SaveFileAtomically(path, write, &why), SaveResult::NotWritten);
            capped.reset();
            EXPECT_EQ(why, reason);
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), Old);
            QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
            // The name filler is not counted, so any other extra name in the list points to a
            // leftover of the save.
            files.removeAll(QStringLiteral("filler"));
            EXPECT_EQ(files, QStringList{QStringLiteral("kept.dat")});
        }
    }
}

TEST_F(AtomicFileTest, AFileThatCannotBeMadeIsReported)
{
    QString reason;
    const auto write = [this](QIODevice &device, QString *why) { return WriteAllTo(device, New, why); };
    // The folder gone does not exist, so no file can be created in it. This gives NotOpened,
    // unlike a failure during writing, which gives NotWritten.
    EXPECT_EQ(SaveFileAtomically(dir.filePath(QStringLiteral("gone/x.dat")), write, &reason), SaveResult::NotOpened);
    EXPECT_FALSE(reason.isEmpty());
}

TEST(FailDevice, AcceptsUpToItsLimitThenRefuses)
{
    // With room for 10 bytes, the first write takes 6 and the second only 4 of its 6. After the
    // refused write commit() must fail as well.
    FailDevice disk(10);
    EXPECT_EQ(disk.write("123456"), 6);
    EXPECT_EQ(disk.write("7890ab"), 4); // a short write first
    EXPECT_EQ(disk.write("c"), -1);     // then none
    EXPECT_EQ(disk.Written(), QByteArray("1234567890"));
    EXPECT_TRUE(disk.Failed());
    EXPECT_FALSE(disk.commit());
    EXPECT_FALSE(WriteAllTo(disk, "x"));

    // In this mode every write succeeds, so a caller that ignores commit() would take the data as
    // saved.
    FailDevice flush(FailDevice::Mode::AtCommit);
    EXPECT_TRUE(WriteAllTo(flush, QByteArray(100000, 'x')));
    EXPECT_FALSE(flush.commit());
    EXPECT_FALSE(flush.errorString().isEmpty());
}

// A save over a name that is a symbolic link replaces the link with the file
// it writes: whatever the link leads to (another folder's file, a link that
// leads nowhere) is neither written nor made. A failed save keeps the link
// as it was, and leaves nothing beside it.
TEST_F(AtomicFileTest, ALinkInThePlaceOfTheFileIsReplacedNeverWrittenThrough)
{
    // A second folder keeps the link's target apart from the saved file, so that a stray file in
    // either place shows up.
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("theirs.txt"));
    const QByteArray theirs = "someone else's file\n";
    const struct
    {
        const char *label;
        bool targetExists;
    } cases[] = {
        {"link to a file elsewhere", true},
        {"link that leads nowhere", false},
    };
    const auto write = [this](QIODevice &device, QString *why) { return WriteAllTo(device, New, why); };
    const auto fail = [](QIODevice &device, QString *why) {
        device.write("half");
        *why = QStringLiteral("given up");
        return false;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(target);
        // Clears the file from SetUp or from the previous round, since QFile::link does not
        // overwrite an existing name. Removing a link leaves its target alone, so the target is
        // removed separately.
        QFile::remove(Path());
        if (c.targetExists) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(theirs);
        }
        ASSERT_TRUE(QFile::link(target, Path()));
        // Tells a missing target (nullopt) from an empty one, so a save that merely created the
        // target would be caught.
        const auto targetNow = [&]() -> std::optional<QByteArray> {
            QFile file(target);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return file.readAll();
        };
        const std::optional<QByteArray> before = targetNow();

        QString reason;
        // The failing save has to come first: the successful one below replaces the link, and
        // there would be none left to keep.
        EXPECT_EQ(SaveFileAtomically(Path(), fail, &reason), SaveResult::NotWritten);
        EXPECT_EQ(reason, QStringLiteral("given up"));
        EXPECT_TRUE(QFileInfo(Path()).isSymLink());
        EXPECT_EQ(targetNow(), before);
        // QDir::System is needed for the second case, because a link that leads nowhere is
        // otherwise left out of the listing.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept.dat")});

        EXPECT_EQ(SaveFileAtomically(Path(), write, &reason, QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                  SaveResult::Saved)
            << reason.toStdString();
        EXPECT_EQ(targetNow(), before);
        struct stat st {};
        // lstat looks at the name itself, where stat would follow a link and report the mode of
        // its target.
        ASSERT_EQ(::lstat(QFile::encodeName(Path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const QFileInfo saved(Path());
        // isFile() follows links and would also be true for a link to a file, so both checks are
        // needed.
        EXPECT_FALSE(saved.isSymLink());
        EXPECT_TRUE(saved.isFile());
        EXPECT_EQ(Contents(), New);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.dat")});
        // In the second case the outside folder must still be empty: the save did not create the
        // file the link named.
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
                  c.targetExists ? QStringList{QStringLiteral("theirs.txt")} : QStringList());
    }
}
