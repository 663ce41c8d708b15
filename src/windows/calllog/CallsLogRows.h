#pragma once
// A row of the call-log grid and what it shows: the cell texts of an event,
// and the order of two rows by a column with the date-time as tie-break.
//
// A row never holds the event itself: a read of the whole phone replaces
// the log's events while rows still stand, so a row keeps the event's id and
// where it stood, and finds it again through the log (CallsLogModel).

#include <QImage>
#include <QString>
#include <QtGlobal>

class TLogEventRecord;

// The grid's columns.
enum : int {
    lcDirection = 0,
    lcKind = 1,
    lcNumber = 2,
    lcPhoto = 3,
    lcRemoteParty = 4,
    lcDescription = 5,
    lcDateTime = 6,
    lcDuration = 7,
    LogColumnCount = 8,
};

struct TLogRecordData
{
    qint32 EventId = 0;
    // The event's position in the log when the row was made; checked
    // against the id before use.
    int LogIndex = -1;
    // The contact whose number matches, by id: the phonebook may be read
    // again under the row.
    bool HasContact = false;
    qint32 ContactId = 0;
    QString Name;
    // The contact's picture fitted into 80 x 80; null without one.
    QImage Photo;
    quint8 Flag = 0;
};

// Line breaks of every kind become one blank each, so a cell stays one line.
QString CleanCellText(const QString &text);
// Kinds 4 and 8: the traffic; kind 5: the message text; others nothing.
QString EventDescription(const TLogEventRecord &event);
// The text of a text column (number, remote party, description, date-time,
// duration); empty for the icon and photo columns. The number column shows
// the contact's name while names are on and the row has one.
QString LogCellText(const TLogEventRecord &event, const TLogRecordData &row, int column, bool showNames);
// -1, 0 or 1 by the column alone (date-time columns are always equal).
int CompareLogCells(const TLogEventRecord &a, const TLogRecordData &rowA, const TLogEventRecord &b,
                    const TLogRecordData &rowB, int column, bool showNames);
// The column's order, equal cells ordered by the events' date-times.
int CompareLogRows(const TLogEventRecord &a, const TLogRecordData &rowA, const TLogEventRecord &b,
                   const TLogRecordData &rowB, int column, bool showNames);

// A number a call or a message can go to: a kind that has one (voice, CSD,
// fax, SMS) and only blanks, "+", digits, "p" and "w" in it. An empty number
// is not one.
bool IsDialableEvent(const TLogEventRecord &event);

// The picture fitted into an 80 x 80 box with its aspect kept; null for a
// picture without width or height.
QImage MakeContactThumbnail(const QImage &picture);
