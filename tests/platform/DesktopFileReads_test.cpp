// The exchange folders' reads: files too large to be exchange files are
// passed over with a line saying so, values are read no longer than a phone
// field holds, and parsing a folder keeps the event loop turning.

#include "platform/DesktopAddressBook.h"
#include "platform/DesktopContactStore.h"
#include "platform/DesktopFileReads.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesSession.h"
#include "platform/calendar/DesktopCalendarStore.h"
#include "support/OutsideFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Zandrel;

namespace {

const QByteArray kEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:u\r\n"
                          "DTSTAMP:20240101T000000Z\r\nSUMMARY:Small\r\nDTSTART:20240510T100000\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n";
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nN:;Anna;;;\r\nEND:VCARD\r\n";

bool WriteSizedFile(const QString &path, const QByteArray &bytes, qint64 size = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // The rest of a large file is a hole: no test writes megabytes.
    return size < 0 || file.resize(size);
}

} // namespace

TEST(DesktopFileReads, AFileAboveTheLimitIsPassedOverWithALine)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        QString small, large;
        // A file exactly at the limit, padded with NUL bytes, still holds
        // the item (the calendar parser takes no NUL bytes).
        bool edge;
        std::function<std::pair<int, QStringList>(const QString &folder)> open;
    };
    const Case cases[] = {
        {"calendar folder", kEvent, QStringLiteral("a.ics"), QStringLiteral("huge.ics"), false,
         [](const QString &folder) {
             TDesktopCalendarFolder f(folder, dtAppointmentItem, {});
             return std::make_pair(f.Count(), f.Problems());
         }},
        {"contact folder", kCard, QStringLiteral("a.vcf"), QStringLiteral("huge.vcf"), true,
         [](const QString &folder) {
             TDesktopContactFolder f(folder);
             return std::make_pair(f.Count(), f.Problems());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(WriteSizedFile(dir.filePath(c.small), c.content));
        if (c.edge) {
            ASSERT_TRUE(WriteSizedFile(dir.filePath(QStringLiteral("edge") + c.small), c.content, DesktopFileSizeLimit));
        }
        ASSERT_TRUE(WriteSizedFile(dir.filePath(c.large), c.content, DesktopFileSizeLimit + 1));
        const auto [count, problems] = c.open(dir.path());
        EXPECT_EQ(count, c.edge ? 2 : 1);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().contains(c.large)) << problems.first().toStdString();
    }

    // An address-book file that large does not open, and says why.
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("book.vcf"));
    ASSERT_TRUE(WriteSizedFile(huge, kCard, DesktopFileSizeLimit + 1));
    const std::unique_ptr<TDesktopAddressBook> book = TDesktopAddressBook::OpenFile(huge);
    EXPECT_FALSE(book->Active());
    EXPECT_EQ(book->Problems().size(), 1);
    EXPECT_TRUE(book->ErrorString().contains(QStringLiteral("skipped"))) << book->ErrorString().toStdString();
}

// A FIFO in an exchange folder, or a link to one, waits for a writer that
// never comes: the folder's reading, and the program's exit behind it, would
// wait for good. Each is passed over with a line, the other files read. The
// folders are read in a child process that a bound ends.
TEST(DesktopFileReads, AnythingButARegularFileIsPassedOverWithALine)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        QString suffix;
        std::function<std::pair<int, QStringList>(const QString &folder)> open;
    };
    const Case cases[] = {
        {"calendar folder", kEvent, QStringLiteral(".ics"),
         [](const QString &folder) {
             TDesktopCalendarFolder f(folder, dtAppointmentItem, {});
             return std::make_pair(f.Count(), f.Problems());
         }},
        {"calendar selection", kEvent, QStringLiteral(".ics"),
         [](const QString &folder) {
             TDesktopCalendarFolder f(folder, dtAppointmentItem, {}, QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), true);
             return std::make_pair(f.Count(), f.Problems());
         }},
        {"contact folder", kCard, QStringLiteral(".vcf"),
         [](const QString &folder) {
             TDesktopContactFolder f(folder);
             return std::make_pair(f.Count(), f.Problems());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(WriteSizedFile(folder + QStringLiteral("/a") + c.suffix, c.content));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString linked = folder + QStringLiteral("/linked") + c.suffix;
        const QString bare = folder + QStringLiteral("/bare") + c.suffix;
        ASSERT_TRUE(QFile::link(fifo, linked));
        ASSERT_EQ(::mkfifo(QFile::encodeName(bare).constData(), 0600), 0);
        // A read of these few files takes well under a second.
        constexpr unsigned BoundSeconds = 30;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                ::alarm(BoundSeconds);
                const auto read = c.open(folder);
                const int count = read.first;
                const QStringList &problems = read.second;
                const bool told = problems.filter(QDir::toNativeSeparators(linked)).size() == 1;
                if (count != 1 || !told || problems.size() > 2)
                    std::fprintf(stderr, "%d items; %s\n", count, qPrintable(problems.join('\n')));
                std::_Exit(count == 1 && told && problems.size() <= 2 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    QStringList problems;
    EXPECT_EQ(ReadDesktopFile(QStringLiteral("/dev/null"), problems), std::nullopt);
    EXPECT_EQ(problems.size(), 1);
}

TEST(DesktopFileReads, AValueIsReadNoLongerThanAPhoneFieldHolds)
{
    QTemporaryDir dir;
    const QString note(5000, QLatin1Char('n'));
    ASSERT_TRUE(WriteSizedFile(dir.filePath(QStringLiteral("a.vcf")),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nN:;Anna;;;\r\nNOTE:" + note.toLatin1()
                              + "\r\nEND:VCARD\r\n"));
    const QString description(40000, QLatin1Char('d'));
    QByteArray event = kEvent;
    event.replace("SUMMARY:Small\r\n", "SUMMARY:Small\r\nDESCRIPTION:" + description.toLatin1() + "\r\n");
    ASSERT_TRUE(WriteSizedFile(dir.filePath(QStringLiteral("a.ics")), event));

    TDesktopContactFolder contacts(dir.path());
    ASSERT_EQ(contacts.Count(), 1);
    EXPECT_EQ(contacts.Item(1)->Text(QStringLiteral("Body")).size(), DesktopContactValueLimit);
    EXPECT_EQ(contacts.Item(1)->Text(QStringLiteral("FirstName")), QStringLiteral("Anna"));
    const std::unique_ptr<TDesktopAddressBook> book =
        TDesktopAddressBook::OpenFile(dir.filePath(QStringLiteral("a.vcf")));
    ASSERT_EQ(book->Count(), 1);
    EXPECT_EQ(book->Record(0)->Lines(QStringLiteral("Comment")).join(QString()).size(), DesktopContactValueLimit);

    TDesktopCalendarFolder calendar(dir.path(), dtAppointmentItem, {});
    ASSERT_EQ(calendar.Count(), 1);
    EXPECT_EQ(calendar.Item(1)->Body().size(), DesktopCalendarTextLimit);
    EXPECT_EQ(calendar.Item(1)->Subject(), QStringLiteral("Small"));

    // A cut never parts a surrogate pair.
    const QString pairs = QString(3, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600\U0001F600");
    EXPECT_EQ(BoundedDesktopValue(pairs, 4), QStringLiteral("aaa"));
    EXPECT_EQ(BoundedDesktopValue(pairs, 5), pairs.left(5));
    EXPECT_EQ(BoundedDesktopValue(pairs, 100), pairs);
}

// The folders parse on a worker: what the event loop has to do meanwhile
// (here a timer due at once) is done before the folder is open.
TEST(DesktopFileReads, OpeningAFolderKeepsTheEventLoopTurning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteSizedFile(dir.filePath(QStringLiteral("a.ics")), kEvent));
    ASSERT_TRUE(WriteSizedFile(dir.filePath(QStringLiteral("a.vcf")), kCard));
    const std::function<void()> opens[] = {
        [&] { TDesktopCalendarFolder(dir.path(), dtAppointmentItem, {}); },
        [&] { TDesktopContactFolder{dir.path()}; },
        [&] { TDesktopAddressBook::OpenFile(dir.filePath(QStringLiteral("a.vcf"))); },
    };
    for (const auto &open : opens) {
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        open();
        EXPECT_TRUE(served);
        QCoreApplication::processEvents();
    }
}

// Every file from outside is opened without waiting on what is no file: the
// open itself, and the Notes database file the desktop notes are read from.
TEST(OutsideFiles, WhatIsNoFileIsRefusedAtOnceWithAWord)
{
    const struct
    {
        const char *label;
        QString name;
        std::function<QString(const QString &path)> read;
    } readers[] = {
        {"the open", QStringLiteral("any.txt"),
         [](const QString &path) {
             QFile file(path);
             QString why;
             return OpenOutsideFileForReading(file, &why) ? QString() : why;
         }},
        {"Notes database", QStringLiteral("names.nsf"),
         [](const QString &path) {
             try {
                 ReadNotesDatabaseFile(path);
             } catch (const ENotesAutomationError &e) {
                 return e.Message();
             }
             return QString();
         }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.label);
        ExpectNoFileRefusedAtOnce(reader.read, reader.name);
    }

    // A plain file opens; a missing one says why in the system's words.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(WriteSizedFile(plain, "text"));
    QFile file(plain);
    QString why;
    ASSERT_TRUE(OpenOutsideFileForReading(file, &why)) << why.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("text"));
    QFile missing(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_FALSE(OpenOutsideFileForReading(missing, &why));
    EXPECT_EQ(why, QStringLiteral("No such file or directory"));
}
