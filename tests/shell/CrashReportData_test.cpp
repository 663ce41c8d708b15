/*
 * Hands exceptions and a hand-filled TCrashEnvironment to the code behind a crash report and
 * checks the verdicts and text lines it gives back. ClassifyException picks silence, an error box
 * or a report, and CrashCustomDataLines writes out the phone, its connection, the language and the
 * machine's state. For the connection the fakes form a chain: the phone hands out its view and the
 * view its serial reader, so a test describes a link by setting plain fields. The trace log is
 * shared by the whole process, so the test that saves it clears it first.
 */
#include "shell/CrashReportData.h"

#include "contacts/exchange/DesktopContactExchange.h"
#include "link/core/StrmPrcs.h"
#include "link/core/TraceLog.h"
#include "link/phone/PhoneSystemView.h"
#include "link/transport/ComReader.h"
#include "platform/Abort.h"
#include "platform/DesktopCalendar.h"
#include "platform/NotesSession.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/ShellFakes.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// The one thing a crash report asks of a phone's system: its link.
class TCrashLinkView : public IPhoneSystemView
{
public:
    // The method is const, which makes Serial const here, while the interface wants a pointer that
    // can be written through; hence the cast. Null stands for a closed link.
    TBasicReader *Link() const override { return HasLink ? const_cast<TComReader *>(&Serial) : nullptr; }
    QString InternalModel() const override { return QString(); }
    const TVolumeInfo *Volume(QChar) const override { return nullptr; }
    bool ScanVolumes() override { return false; }
    QChar MemoryCardLetter() const override { return QChar(); }
    quint32 MemoryCardUniqueId() const override { return 0; }
    QString MemoryCardName() const override { return QString(); }
    bool SetMemoryCardName(const QString &) override { return false; }
    void WatchMemoryCard(TMemoryCardChanged) override {}
    TDateTime PhoneClock() const override { return 0; }
    bool SetPhoneClock(TDateTime) override { return false; }
    int TakeScreenshot() override { return -1; }
    QString ScreenshotPath() const override { return QString(); }

    // Never opened by these tests: they only set its PortNumber and LinkKind to play the device
    // behind the port.
    TComReader Serial;
    bool HasLink = false;
};

// A phone reached over a serial link on a numbered port.
class TPortedFakePhone : public TFakePhone
{
public:
    using TFakePhone::TFakePhone;
    int PortNumber() const override { return Port; }
    TLinkKind LinkKind() const override { return Kind; }
    // The view is a member, so the pointer stays good as long as the phone does, and a change to
    // View shows at the next call.
    IPhoneSystemView *SystemView() override { return &View; }
    int Port = 3;
    TLinkKind Kind = TLinkKind::Serial;
    TCrashLinkView View;
};

// Takes an exception_ptr so that a test can classify an exception without throwing it, even one
// that is no std::exception, such as the int 42.
TExceptionVerdict VerdictOf(const std::exception_ptr &error)
{
    return ClassifyException(error);
}

} // namespace

TEST(CrashReportData, KnownKindsGetTheErrorBoxAbortIsSilentAndTheRestAReport)
{
    const TExceptionVerdict memory = VerdictOf(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(memory.Handling, TExceptionHandling::ErrorBox);
    const TExceptionVerdict create = VerdictOf(std::make_exception_ptr(EFCreateError(S("Cannot create file x"))));
    EXPECT_EQ(create.Handling, TExceptionHandling::ErrorBox);
    // The exception's own message comes first, then a single carriage return and the advice.
    EXPECT_EQ(create.Text, S("Cannot create file x\rPlease check the disk is not full and you have write "
                             "privileges for this directory."));
    EXPECT_EQ(VerdictOf(std::make_exception_ptr(Zandrel::EAbort())).Handling, TExceptionHandling::Silent);
    // The desktop programs' errors are shown as they are.
    for (const std::exception_ptr &desktop :
         {std::make_exception_ptr(Zandrel::ENotesAutomationError(S("Notes: no such view"))),
          std::make_exception_ptr(EDesktopContactsError(S("Notes: no such view"))),
          std::make_exception_ptr(EDesktopCalendarValue("Notes: no such view"))}) {
        const TExceptionVerdict verdict = VerdictOf(desktop);
        EXPECT_EQ(verdict.Handling, TExceptionHandling::ErrorBox);
        EXPECT_EQ(verdict.Text, S("Notes: no such view"));
    }
    // A std::exception of no known kind goes to the report, with its what() as the text.
    const TExceptionVerdict other = VerdictOf(std::make_exception_ptr(std::runtime_error("Test exception. Please ignore...")));
    EXPECT_EQ(other.Handling, TExceptionHandling::CrashReport);
    EXPECT_EQ(other.Text, S("Test exception. Please ignore..."));
    // An int has no what(), so the classifier must cope with a thrown value of any type.
    EXPECT_EQ(VerdictOf(std::make_exception_ptr(42)).Handling, TExceptionHandling::CrashReport);
}

// A language whose every text of the error boxes reads "<de>" and its source.
class CrashTestLanguage : public QTranslator
{
public:
    // A translator that loaded no file counts as empty, and installTranslator then returns false;
    // this override lets the one below be installed.
    bool isEmpty() const override { return false; }
    // The null string for other contexts means "no translation", so Qt goes on to the next
    // translator or the source text. The "<de>" prefix shows which texts went through translation.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return qstrcmp(context, "CrashReportData") == 0 ? S("<de>") + QString::fromUtf8(source) : QString();
    }
};

// What the user reads in an error box is in the program's language; a
// report's own text (for whoever reads the report) is not.
TEST(CrashReportData, TheErrorBoxesSpeakTheLanguageInUse)
{
    CrashTestLanguage language;
    ASSERT_TRUE(QCoreApplication::installTranslator(&language));
    // Declared after the language, so it runs before the language is destroyed, also when an
    // assertion leaves the test early.
    const auto removeLanguage = qScopeGuard([&language] { QCoreApplication::removeTranslator(&language); });
    EXPECT_EQ(VerdictOf(std::make_exception_ptr(std::bad_alloc())).Text, S("<de>Out of memory"));
    // Only the advice after the carriage return is translated; the message carried by the
    // exception passes unchanged.
    EXPECT_EQ(VerdictOf(std::make_exception_ptr(EFCreateError(S("Cannot create file x")))).Text,
              S("Cannot create file x\r<de>Please check the disk is not full and you have write "
                "privileges for this directory."));
    // This one ends in a report, so its text must come back without the prefix.
    EXPECT_EQ(VerdictOf(std::make_exception_ptr(42)).Text, S("Unknown exception"));
}

TEST(CrashReportData, WithoutAPhoneThePhoneIsNilAndNoConnectionLinesFollow)
{
    QTemporaryDir dir;
    const QString memInfo = dir.filePath(S("meminfo"));
    // Load is the share that is not available: (1000 - 250) / 1000 gives the 75% expected below.
    // Counting from MemFree would give 90%, so the figures tell the two apart.
    WriteFile(memInfo, "MemTotal:       1000 kB\nMemFree: 100 kB\nMemAvailable:    250 kB\n");
    TCrashEnvironment environment;
    environment.LanguageFile = S("Deutsch.lng");
    environment.LanguageEnglishName = S("German");
    environment.LanguageVersion = S("2.6.0");
    environment.LanguageBuild = S("3");
    environment.MemInfoPath = memInfo;
    const QStringList lines = CrashCustomDataLines(environment);
    // Four lines mean that nothing about a connection was put between phone and language. Asserted
    // first because the indexing below relies on it.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], S("Phone = NIL"));
    EXPECT_EQ(lines[1], S("Language = Deutsch.lng (German, version 2.6.0, build 3)"));
    EXPECT_EQ(lines[2], S("Memory load = 75%"));
    // The display differs from machine to machine, so only the start of the line and its two "x"
    // are checked.
    EXPECT_TRUE(lines[3].startsWith(S("Display = "))) << lines[3].toStdString();
    EXPECT_EQ(lines[3].count(QLatin1Char('x')), 2);
}

TEST(CrashReportData, APhoneOnAPortGivesItsConnectionAndTheStatusText)
{
    TEventLog log;
    TPortedFakePhone phone(log, S("123456789012345"));
    TCrashEnvironment environment;
    // The environment keeps a pointer, so what the loop below changes in the phone is seen by the
    // next call without filling the environment again.
    environment.Phone = &phone;
    environment.ConnectionStatusText = "COM3: connected\r";
    environment.LanguageFile = S("English.ntv.lng");
    using Zandrel::SerialLinkKind;
    // The device kind decides when the link can tell it: Usb on port 5 gives "USB" without a port,
    // Serial on port 1 gives "COM1". With an unknown device the port decides: 3 is taken for
    // Bluetooth, 0 for USB. IrDA and None are settled by the phone's link kind.
    const struct
    {
        IPhone::TLinkKind kind;
        int port;
        bool hasLink;
        // Has no effect in rows without a link, since the view then hands out no reader to ask.
        SerialLinkKind device;
        QString expected;
    } rows[] = {
        // A closed link cannot tell its device.
        {IPhone::TLinkKind::Serial, 3, false, SerialLinkKind::Unknown, S("Connection = Bluetooth (COM3)")},
        {IPhone::TLinkKind::Serial, 3, true, SerialLinkKind::Unknown, S("Connection = Bluetooth (COM3)")},
        {IPhone::TLinkKind::Serial, 4, true, SerialLinkKind::Bluetooth, S("Connection = Bluetooth (COM4)")},
        {IPhone::TLinkKind::Serial, 5, true, SerialLinkKind::Usb, S("Connection = USB")},
        {IPhone::TLinkKind::Serial, 1, true, SerialLinkKind::Serial, S("Connection = COM1")},
        {IPhone::TLinkKind::Serial, 0, false, SerialLinkKind::Unknown, S("Connection = USB")},
        {IPhone::TLinkKind::Serial, 0, true, SerialLinkKind::Usb, S("Connection = USB")},
        {IPhone::TLinkKind::IrDA, 0, false, SerialLinkKind::Unknown, S("Connection = IrDA")},
        {IPhone::TLinkKind::None, -1, false, SerialLinkKind::Unknown, S("Connection = UNKNOWN")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        phone.Kind = row.kind;
        phone.Port = row.port;
        phone.View.HasLink = row.hasLink;
        // The reader gets the same port as the phone, so a row describes one consistent
        // connection.
        phone.View.Serial.PortNumber = row.port;
        phone.View.Serial.LinkKind = row.device;
        const QStringList lines = CrashCustomDataLines(environment);
        // At least five, because the lines that follow the language are not this test's concern.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], S("Phone = Nokia 6600"));
        EXPECT_EQ(lines[1], row.expected);
        EXPECT_EQ(lines[2], S("Connection Info:"));
        // The status text is passed on as it is, with its trailing carriage return.
        EXPECT_EQ(lines[3], S("COM3: connected\r"));
        // English name, version and build were left unset, so no brackets follow the file name.
        EXPECT_EQ(lines[4], S("Language = English.ntv.lng"));
    }
}

// With 50 of 200 kB available, 150 are in use, which is 75%. A missing figure, or a total of zero
// that could not be divided by, gives -1 instead of a percentage.
TEST(CrashReportData, MemoryLoadNeedsBothTotals)
{
    EXPECT_EQ(MemoryLoadPercent("MemTotal: 200 kB\nMemAvailable: 50 kB\n"), 75);
    EXPECT_EQ(MemoryLoadPercent("MemTotal: 200 kB\n"), -1);
    EXPECT_EQ(MemoryLoadPercent("MemTotal: 0 kB\nMemAvailable: 0 kB\n"), -1);
    EXPECT_EQ(MemoryLoadPercent(""), -1);
}

TEST(CrashReportData, TheTraceFileHoldsTheTraceAndReplacesAnOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("CallLogger.log"));
    WriteFile(path, "old trace that is much longer than the new one\r\n");
    // Other tests of the same process may have logged already; without this their lines would land
    // in the file too.
    CallLogger.Clear();
    CallLogger.Log("Contacts read");
    ASSERT_TRUE(SaveCallLoggerFile(path));
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.contains("Contacts read")) << written.toStdString();
    // A trace appended to the old file would still contain these words.
    EXPECT_FALSE(written.contains("old trace"));
    QString error;
    // The folder "missing" does not exist, so the file cannot be created: the call returns false
    // and puts the reason in the optional second argument.
    EXPECT_FALSE(SaveCallLoggerFile(dir.filePath(S("missing/CallLogger.log")), &error));
    EXPECT_FALSE(error.isEmpty());
}
