/*
 * Turns log events into what the grid's cells show and decides how two rows compare. Comparison
 * uses three layers: CompareLogRows asks CompareLogCells for the column's order, which for text
 * columns compares what LogCellText yields, and an equal result falls back to the events' times.
 * The functions keep no state and change none of their arguments, so the switch for names has to
 * be handed in with each call. Dialling rules and contact thumbnails are worked out here too.
 */
#include "windows/calllog/CallsLogRows.h"

#include "link/core/FileSizeText.h"
#include "services/log/CallsLogTexts.h"
#include "services/log/n7650log.h"
#include "windows/calllog/CallLogFilter.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

constexpr int ThumbnailSide = 80;

// Takes 64 bits so that two durations can be widened before they are subtracted; a narrower
// difference could wrap and turn the order round.
int Sign(qint64 difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int CompareTimes(TDateTime a, TDateTime b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

QString CleanCellText(const QString &text)
{
    QString clean = text;
    // The pair goes first. Were single characters replaced before it, "a\r\nb" would get two
    // blanks instead of one.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breakChar : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        clean.replace(breakChar, QLatin1Char(' '));
    return clean;
}

QString EventDescription(const TLogEventRecord &event)
{
    switch (event.EventType) {
    case lkWiFi:
    case lkGPRS:
        return QCoreApplication::translate("TCallsLogModel", "Traffic in: %1, out: %2")
            .arg(FormatFileSize(quint32(event.BytesReceived)), FormatFileSize(quint32(event.BytesSent)));
    case lkSMS:
        return event.SubjectText;
    default:
        return QString();
    }
}

QString LogCellText(const TLogEventRecord &event, const TLogRecordData &row, int column, bool showNames)
{
    switch (column) {
    case lcNumber:
        return CleanCellText(showNames && !row.Name.isEmpty() ? row.Name : event.Number);
    case lcRemoteParty:
        return CleanCellText(event.Party);
    case lcDescription:
        return CleanCellText(EventDescription(event));
    case lcDateTime:
        return QLocale().toString(DecodeDateTime(event.Time), QLocale::ShortFormat);
    case lcDuration:
        return FormatDuration(event.Duration);
    default:
        return QString();
    }
}

int CompareLogCells(const TLogEventRecord &a, const TLogRecordData &rowA, const TLogEventRecord &b,
                    const TLogRecordData &rowB, int column, bool showNames)
{
    switch (column) {
    case lcDirection:
        return Sign(a.GetDirection() - b.GetDirection());
    case lcKind:
        return Sign(int(a.EventType) - int(b.EventType));
    case lcPhoto:
        return Sign(int(!rowA.Photo.isNull()) - int(!rowB.Photo.isNull()));
    case lcDateTime:
        // Equal on purpose: CompareLogRows then orders by the stored times, not by the local short
        // text, which would sort by its characters.
        return 0;
    case lcDuration:
        return Sign(qint64(a.Duration) - qint64(b.Duration));
    default:
        // Ordinal and case-sensitive, on the wide texts.
        return Sign(LogCellText(a, rowA, column, showNames).compare(LogCellText(b, rowB, column, showNames)));
    }
}

int CompareLogRows(const TLogEventRecord &a, const TLogRecordData &rowA, const TLogEventRecord &b,
                   const TLogRecordData &rowB, int column, bool showNames)
{
    const int byColumn = CompareLogCells(a, rowA, b, rowB, column, showNames);
    return byColumn != 0 ? byColumn : CompareTimes(a.Time, b.Time);
}

bool IsDialableEvent(const TLogEventRecord &event)
{
    switch (event.EventType) {
    case lkVoice:
    case lkCSD:
    case lkFax:
    case lkSMS:
    case lkVoiceToo:
        break;
    default:
        return false;
    }
    // An empty number would pass the character loop below untested, so it is refused here.
    if (event.Number.isEmpty())
        return false;
    for (const QChar c : event.Number) {
        const char16_t u = c.unicode();
        if (!(u == u' ' || u == u'+' || (u >= u'0' && u <= u'9') || u == u'p' || u == u'w'))
            return false;
    }
    return true;
}

QImage MakeContactThumbnail(const QImage &picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QImage();
    const int width = picture.width();
    const int height = picture.height();
    QSize size;
    // The side that fills the box is the one with the larger ratio. For 640 x 480 the ratios are 8
    // and 6, so the width becomes 80 and the height 80 * 480 / 640 = 60. A picture smaller than
    // the box is enlarged by the same sum.
    if (double(width) / ThumbnailSide < double(height) / ThumbnailSide)
        size = QSize(int(qint64(ThumbnailSide) * width / height), ThumbnailSide);
    else
        size = QSize(ThumbnailSide, int(qint64(ThumbnailSide) * height / width));
    // Integer division can bring the short side to zero: 1 x 200 gives 80 * 1 / 200 = 0. Such a
    // picture counts as none.
    if (size.isEmpty())
        return QImage();
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
