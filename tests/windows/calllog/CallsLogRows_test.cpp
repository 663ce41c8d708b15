// The call-log grid's cell texts, order and dialable numbers.

#include "windows/calllog/CallsLogRows.h"

#include "LogTestEvents.h"
#include "windows/calllog/CallLogFilter.h"

#include "support/TestText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace CallsLogTest;

TEST(CallsLogRows, CellTextsStayOnOneLine)
{
    // The pair "\r\n" turns into one blank, not two, while a single "\n" or "\r" and the Unicode
    // line and paragraph separators give one blank each.
    EXPECT_EQ(CleanCellText(S("a\r\nb\nc\rd\u2028e\u2029f")), S("a b c d e f"));
}

TEST(CallsLogRows, DescriptionsByKind)
{
    // The sizes are written in the default locale, so the C locale is set to make the expected
    // text the same on every machine. It is global to the process and is put back at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    T7650Log log;
    // The reference is used again after more events have been added, so the log has to keep its
    // events in place as it grows.
    TLogEventRecord &gprs = log.AddEvent(MakeEvent({.id = 1, .kind = lkGPRS}));
    gprs.BytesSent = 512;
    gprs.BytesReceived = 100;
    TLogEventRecord &sms = log.AddEvent(MakeEvent({.id = 2, .kind = lkSMS}));
    sms.SubjectText = S("Hello\r\nthere");
    const TLogEventRecord &voice = log.AddEvent(MakeEvent({.id = 3, .kind = lkVoice}));
    const TLogRecordData row;
    // The received bytes come first as "in" and the sent ones as "out"; the two differ so that
    // swapping them would show.
    EXPECT_EQ(LogCellText(gprs, row, lcDescription, false), S("Traffic in: 100 bytes, out: 512 bytes"));
    EXPECT_EQ(LogCellText(sms, row, lcDescription, false), S("Hello there"));
    EXPECT_EQ(LogCellText(voice, row, lcDescription, false), QString());
    QLocale::setDefault(previous);
}

// The traffic text is the window's, in the language in use, sizes and all.
TEST(CallsLogRows, TheTrafficDescriptionIsTranslated)
{
    class TMarkedTranslator : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // Only texts from these two contexts get brackets. For others the null string tells Qt
            // that there is no translation, and the source text is used.
            if (qstrcmp(context, "TCallsLogModel") == 0 || qstrcmp(context, "FileSizeText") == 0)
                return QStringLiteral("[") + QString::fromUtf8(source) + QStringLiteral("]");
            return QString();
        }
        // No translation file is loaded here, so the base class would report the translator as
        // empty and installTranslator() would return false.
        bool isEmpty() const override { return false; }
    };
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    T7650Log log;
    TLogEventRecord &wifi = log.AddEvent(MakeEvent({.id = 1, .kind = lkWiFi}));
    wifi.BytesSent = 512;
    wifi.BytesReceived = 100;
    TMarkedTranslator marked;
    ASSERT_TRUE(QCoreApplication::installTranslator(&marked));
    const QString text = LogCellText(wifi, TLogRecordData(), lcDescription, false);
    QCoreApplication::removeTranslator(&marked);
    QLocale::setDefault(previous);
    // The inner brackets show that the size unit is translated by itself and then put into the
    // sentence, which has been translated as a whole.
    EXPECT_EQ(text, S("[Traffic in: 100 [bytes], out: 512 [bytes]]"));
}

TEST(CallsLogRows, TheNumberColumnShowsTheNameWhileNamesAreOn)
{
    T7650Log log;
    const TLogEventRecord &event = log.AddEvent(MakeEvent({.id = 1, .number = "+491701234567"}));
    TLogRecordData named;
    named.Name = S("Ann");
    const TLogRecordData unnamed;
    EXPECT_EQ(LogCellText(event, named, lcNumber, true), S("Ann"));
    EXPECT_EQ(LogCellText(event, named, lcNumber, false), S("+491701234567"));
    // A row without a name falls back to the number even while names are on, so the cell does not
    // go blank.
    EXPECT_EQ(LogCellText(event, unnamed, lcNumber, true), S("+491701234567"));
}

TEST(CallsLogRows, EqualCellsOrderByDateTime)
{
    T7650Log log;
    const QDateTime noon(QDate(2006, 3, 1), QTime(12, 0));
    // Apart from the id, this event differs from the next one only in its time. It is added first,
    // so keeping the order of insertion would give the wrong result.
    const TLogEventRecord &later = log.AddEvent(
        MakeEvent({.id = 1, .kind = lkSMS, .number = "b", .time = noon.addSecs(60), .duration = 5, .party = "x"}));
    const TLogEventRecord &earlier =
        log.AddEvent(MakeEvent({.id = 2, .kind = lkSMS, .number = "b", .time = noon, .duration = 5, .party = "x"}));
    // This event is the latest of the three but lower in number, kind and duration. A result of -1
    // therefore has to come from the column compared, since the time alone would give 1.
    const TLogEventRecord &lower = log.AddEvent(
        MakeEvent({.id = 3, .kind = lkVoice, .number = "B", .time = noon.addSecs(120), .duration = 1, .party = "X"}));
    const TLogRecordData row;
    // The two events tie in each column but the date, so the time has to decide there, and
    // swapping the arguments has to turn the sign round.
    for (int column = 0; column < LogColumnCount; ++column) {
        EXPECT_EQ(CompareLogRows(earlier, row, later, row, column, false), -1) << column;
        EXPECT_EQ(CompareLogRows(later, row, earlier, row, column, false), 1) << column;
    }
    // Texts compare ordinally with case: "B" before "b".
    EXPECT_EQ(CompareLogRows(lower, row, earlier, row, lcNumber, false), -1);
    EXPECT_EQ(CompareLogRows(lower, row, earlier, row, lcKind, false), -1);
    EXPECT_EQ(CompareLogRows(lower, row, earlier, row, lcDuration, false), -1);
    EXPECT_EQ(CompareLogRows(lower, row, earlier, row, lcDateTime, false), 1);
}

TEST(CallsLogRows, OnlyAKindWithANumberToItIsDialable)
{
    // Blanks, a leading plus and the small letters p and w are accepted within a number; a dash, a
    // capital P or no number at all is not. The last two cases have a good number and fail by
    // their kind alone.
    struct TCase
    {
        quint8 kind;
        const char *number;
        bool dialable;
    } const cases[] = {
        {lkVoice, "+49 170 1234567p12w3", true}, {lkSMS, "0170123", true},  {lkVoiceToo, "1", true},
        {lkVoice, "", false},                    {lkVoice, "12-34", false}, {lkVoice, "12P3", false},
        {lkGPRS, "123", false},                  {lkWiFi, "123", false},
    };
    T7650Log log;
    for (const TCase &c : cases) {
        const TLogEventRecord &event = log.AddEvent(MakeEvent({.kind = c.kind, .number = c.number}));
        EXPECT_EQ(IsDialableEvent(event), c.dialable) << int(c.kind) << " " << c.number;
    }
}

TEST(CallsLogRows, ThumbnailsTouchTheirBox)
{
    // The longer side becomes 80 and the other follows in proportion: 160 by 40 is halved to 80 by
    // 20, while 30 by 60 is enlarged to 40 by 80.
    EXPECT_EQ(MakeContactThumbnail(QImage(160, 40, QImage::Format_RGB32)).size(), QSize(80, 20));
    EXPECT_EQ(MakeContactThumbnail(QImage(30, 60, QImage::Format_RGB32)).size(), QSize(40, 80));
    // A contact without a picture gives a null image, which is passed on as null and not scaled.
    EXPECT_TRUE(MakeContactThumbnail(QImage()).isNull());
}
