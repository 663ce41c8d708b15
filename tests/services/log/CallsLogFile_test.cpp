// "Callslog.dat": the format pinned by golden files, damaged and cut files,
// counts that promise more than the file holds, and the service's save
// (written on the cache-save worker while the event loop runs).

#include "services/log/LogPhoneService.h"
#include "services/log/n7650log.h"
#include "platform/UnreadableFiles.h"
#include "support/CacheSaveHold.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray Version2()
{
    return ReadHexTestFile(TestDataPath(QStringLiteral("services/log/version2.hex")));
}

QByteArray Int32(qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&le), 4);
}

class CallsLogGolden : public GoldenTest
{
};

// Each cache loaded and written back: always as version 2.
TEST_P(CallsLogGolden, WritesVersionTwo)
{
    T7650Log log;
    log.LoadFromBytes(ReadHexTestFile(GetParam().input));
    EXPECT_FALSE(log.LoadError);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), log.SaveToBytes(), GoldenForm::Hex));
}

ZANDREL_GOLDEN_ROWS(CallsLogGolden, "services/log", "*.hex");

TEST(CallsLogFile, AnEmptyLogIsTheTagAndACountOfZero)
{
    T7650Log log;
    EXPECT_EQ(log.SaveToBytes(), QByteArray::fromHex("10000000") + "0024002500230032" + QByteArray(4, '\0'));
}

TEST(CallsLogFile, VersionOneLoadsWithZeroCounters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Callslog.dat"));
    WriteFile(path, ReadHexTestFile(TestDataPath(QStringLiteral("services/log/version1.hex"))));
    TLogPhoneService service;
    service.LoadFromDisk(dir.path());
    const T7650Log &log = service.Log();
    ASSERT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.GetEvent(0)->Party, "Anna Virtanen");
    EXPECT_EQ(log.GetEvent(1)->Party, QStringLiteral("J\u00f6rg M\u00fcller"));
    EXPECT_TRUE(log.GetEvent(1)->NotOnPhone);
    EXPECT_EQ(log.GetEvent(1)->BytesSent, 0);
    EXPECT_EQ(log.GetEvent(1)->BytesReceived, 0);
    EXPECT_FALSE(log.Modified);
    // Not modified: the old file stays until a forced save.
    const QByteArray before = ReadTestFile(path);
    EXPECT_TRUE(service.SaveToDisk(dir.path(), false, nullptr));
    EXPECT_EQ(ReadTestFile(path), before);
    EXPECT_TRUE(service.SaveToDisk(dir.path(), true, nullptr));
    EXPECT_TRUE(ReadTestFile(path).startsWith(Int32(16) + "0024002500230032"));
}

TEST(CallsLogFile, ADamagedFileIsSetAsideUnderItsErrName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Callslog.dat"));
    const QByteArray full = Version2();
    WriteFile(path, full.left(full.size() - 3));
    T7650Log log;
    log.Clock = [] { return QDateTime(QDate(2006, 12, 31), QTime(23, 59, 59)); };
    EXPECT_TRUE(log.LoadFromFile(path));
    EXPECT_TRUE(log.LoadError);
    EXPECT_TRUE(log.Modified);
    EXPECT_EQ(log.GetCount(), 2);  // the events before the damage
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Callslog061231235959.err"))));
}

// The phone's load tells the user which caches it set aside: the damaged
// call log is one of them, under the name it is kept as, and a second one
// in the same second takes a name of its own.
TEST(CallsLogFile, ADamagedFileSetAsideIsToldToWhoeverShowsThePhone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Callslog.dat"));
    const QByteArray full = Version2();
    const TSetAsideRecord record;
    for (int load = 0; load < 2; ++load) {
        WriteFile(path, full.left(full.size() - 3));
        T7650Log log;
        log.Clock = [] { return QDateTime(QDate(2006, 12, 31), QTime(23, 59, 59)); };
        EXPECT_TRUE(log.LoadFromFile(path));
    }
    ASSERT_EQ(record.Files().size(), 2);
    EXPECT_EQ(record.Files()[0].FileName, path);
    EXPECT_EQ(record.Files()[0].KeptAs, dir.filePath(QStringLiteral("Callslog061231235959.err")));
    EXPECT_EQ(record.Files()[1].KeptAs, dir.filePath(QStringLiteral("Callslog061231235959_1.err")));
}

// A damaged file that cannot be set aside (its folder leaves no room for
// the ".err" name) is never written over: the service's save is refused
// with a reason naming the file, which stays as it was.
TEST(CallsLogFile, ADamagedFileThatCannotBeSetAsideIsNotWrittenOver)
{
    QTemporaryDir dir;
    // "Callslog.dat" set aside is 12 bytes longer, a save's temporary 7.
    const QString folder = FolderLeavingNoRoomToSetAside(dir.path(), T7650Log::CacheFileName, 10);
    ASSERT_FALSE(folder.isEmpty());
    const QString path = QDir(folder).filePath(T7650Log::CacheFileName);
    const QByteArray full = Version2();
    const QByteArray damaged = full.left(full.size() - 3);
    WriteFile(path, damaged);
    TLogPhoneService service(nullptr);
    service.LoadFromDisk(folder);
    EXPECT_TRUE(service.Log().LoadError);
    EXPECT_EQ(ReadTestFile(path), damaged);
    for (const bool force : {false, true}) {
        QString error;
        EXPECT_FALSE(service.SaveToDisk(folder, force, &error));
        EXPECT_TRUE(error.contains(T7650Log::CacheFileName)) << error.toStdString();
        EXPECT_EQ(ReadTestFile(path), damaged);
    }
}

TEST(CallsLogFile, AFileCutAtEveryByteLoadsWhatItHolds)
{
    const QByteArray full = Version2();
    int lastCount = 0;
    for (qsizetype size = 0; size < full.size(); ++size) {
        T7650Log log;
        log.LoadFromBytes(full.left(size));
        ASSERT_TRUE(log.LoadError) << size;
        ASSERT_GE(log.GetCount(), lastCount) << size;
        ASSERT_LE(log.GetCount(), 2) << size;
        lastCount = log.GetCount();
    }
    T7650Log log;
    log.LoadFromBytes(full);
    EXPECT_FALSE(log.LoadError);
    EXPECT_EQ(log.GetCount(), 3);
}

// How long refusing them takes is CallsLog_bench's to measure.
TEST(CallsLogFile, CountsAndLengthsBeyondTheDataEndTheLoad)
{
    const QByteArray tag = Int32(16) + "0024002500230032";
    const QByteArray oneEvent = Version2().mid(tag.size() + 4);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int events;
    };
    const Case cases[] = {
        {"count 2^31", tag + QByteArray::fromHex("00000080"), 0},
        {"count 2^31-1", tag + Int32(0x7FFFFFFF) + oneEvent, 3},
        {"string length 2^31-1", tag + Int32(1) + Int32(0x7FFFFFFF) + "0041", 0},
        {"negative string length", tag + Int32(1) + Int32(-4) + "0041", 0},
    };
    for (const Case &c : cases) {
        T7650Log log;
        log.LoadFromBytes(c.bytes);
        EXPECT_TRUE(log.LoadError) << c.name;
        EXPECT_EQ(log.GetCount(), c.events) << c.name;
    }
}

TEST(CallsLogFile, AnotherTagLeavesTheListAlone)
{
    T7650Log log;
    log.LoadFromBytes(Version2());
    ASSERT_EQ(log.GetCount(), 3);
    log.LoadFromBytes(Int32(8) + "00410042" + Int32(0));
    EXPECT_EQ(log.GetCount(), 3);
    EXPECT_FALSE(log.LoadError);
}

// A file under the call log's name that is no call log is never written
// over by a save: it is set aside like a damaged one, and where it cannot
// be, the save is refused and the file stays as it was.
TEST(CallsLogFile, AFileThatIsNoCallLogIsSetAsideBeforeASaveWritesOverIt)
{
    const QByteArray foreign = Int32(8) + "00410042" + Int32(0);
    QTemporaryDir dir;
    const QString roomy = dir.filePath(QStringLiteral("roomy"));
    const QString cramped = FolderLeavingNoRoomToSetAside(dir.path(), T7650Log::CacheFileName, 10);
    ASSERT_FALSE(cramped.isEmpty());
    ASSERT_TRUE(QDir().mkpath(roomy));
    for (const QString &folder : {roomy, cramped}) {
        SCOPED_TRACE(folder.size());
        const QString path = QDir(folder).filePath(T7650Log::CacheFileName);
        WriteFile(path, foreign);
        TLogPhoneService service(nullptr);
        service.LoadFromDisk(folder);
        QString error;
        const bool saved = service.SaveToDisk(folder, true, &error);
        const QStringList kept = QDir(folder).entryList({QStringLiteral("Callslog*.err")}, QDir::Files);
        if (folder == roomy) {
            EXPECT_TRUE(saved) << error.toStdString();
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(ReadTestFile(QDir(folder).filePath(kept.first())), foreign);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(error.contains(T7650Log::CacheFileName)) << error.toStdString();
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(ReadTestFile(path), foreign);
        }
    }
}

TEST(CallsLogFile, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    T7650Log log;
    log.LoadFromBytes(Version2());
    FailDevice device(40);
    EXPECT_THROW(log.SaveToStream(device), std::exception);

    // The cache's place is a folder: the save fails and says so.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Callslog.dat")));
    TLogPhoneService service;
    service.Log().LoadFromBytes(Version2());
    QString error;
    EXPECT_FALSE(service.SaveToDisk(dir.path(), true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Callslog.dat"))) << error.toStdString();
}

TEST(CallsLogFile, TheLogSurvivesASaveAndARestart)
{
    QTemporaryDir dir;
    {
        TLogPhoneService service;
        service.Log().LoadFromBytes(Version2());
        service.Log().Modified = true;
        ASSERT_TRUE(service.SaveToDisk(dir.path(), false, nullptr));
    }
    TLogPhoneService again;
    again.LoadFromDisk(dir.path());
    ASSERT_EQ(again.Log().GetCount(), 3);
    EXPECT_EQ(again.Log().GetEvent(2)->BytesReceived, 2048);
    EXPECT_EQ(again.Log().SaveToBytes(), Version2());
}

TEST(CallsLogFile, AChangeWhileTheFileIsWrittenStaysToBeSaved)
{
    QTemporaryDir dir;
    TLogPhoneService service;
    service.Log().LoadFromBytes(Version2());
    // The user clears the list while the file waits to be written.
    TCacheSaveHold hold;
    bool saving = false;
    bool clearedDuringTheSave = false;
    const QObject test;
    QTimer::singleShot(0, &test, [&] {
        clearedDuringTheSave = saving;
        service.Log().ClearEvents();
        service.Log().Modified = true;
        hold.Release();
    });
    saving = true;
    QString error;
    ASSERT_TRUE(service.SaveToDisk(dir.path(), true, &error)) << error.toStdString();
    saving = false;
    EXPECT_TRUE(clearedDuringTheSave);
    // The file holds the events as they were when the save began.
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("Callslog.dat"))), Version2());
    EXPECT_EQ(service.Log().GetCount(), 0);
    EXPECT_TRUE(service.Log().Modified);
}

TEST(CallsLogFile, ASaveTheLogDoesNotOutliveStillWritesTheFileWhole)
{
    // The log goes (its phone is closed, the program ends) while its file
    // waits to be written.
    QTemporaryDir dir;
    auto service = std::make_unique<TLogPhoneService>();
    service->Log().LoadFromBytes(Version2());
    TCacheSaveHold hold;
    const QObject test;
    QTimer::singleShot(0, &test, [&] {
        service.reset();
        hold.Release();
    });
    TLogPhoneService *const saving = service.get();
    QString error;
    EXPECT_TRUE(saving->SaveToDisk(dir.path(), true, &error)) << error.toStdString();
    Zandrel::WaitForPendingCacheSaves();
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("Callslog.dat"))), Version2());
}

} // namespace
