#pragma once
// The simulated phone's calendar as data: entries with both identities (the
// numeric ID of the older requests and the UID of the newer ones), their
// texts, dates, alarm, repeat rule and to-do fields, and the phone's to-do
// lists, read from the description's "calendar" section (README.md) or made
// up in bulk for benchmarks. It also keeps what the agent remembers between
// calendar requests within a session: whether the agenda is open, the entry
// being read, the working copy of the entry being written and the position
// in the UID list.
//
// What one phone stores is what its reads serve: an entry written through
// either command set reads back the same through it. The repeat rule is
// kept in the older set's terms (recurrence 1 daily, 2 weekly, 3 monthly by
// date, 4 monthly by weekday, 5 yearly by date, 6 yearly by weekday; days
// with 1-based weekday, day of month, week 1-5 (5 the last), month).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct SimRecDay
{
    int day = -1;     // weekday 1 (Monday) to 7
    int dayNum = -1;  // day of the month 1 to 31
    int week = -1;    // week of the month 1 to 5 (5: the last)
    int month = -1;   // 1 to 12
    int year = -1;
};

struct SimCalendarEntry
{
    quint32 id = 0;
    QByteArray uid;
    int type = 1;  // 1 appointment, 2 to-do, 3 event, 4 anniversary, 5 reminder
    QString text;
    QString location;
    QString notes;
    QDateTime start;
    QDateTime end;
    QDateTime lastModified;
    qint32 displayTime = 0;
    bool isDayNote = false;
    bool hasCategories = false;
    quint32 backgroundColor = 0xFFFFFF;
    // The alarm: the older requests carry whole days before and the minute
    // of the day, the newer ones the minutes before the start.
    bool hasAlarm = false;
    qint32 alarmDaysBefore = 0;
    qint32 alarmMinuteOfDay = 0;
    qint32 alarmMinutesBefore = 0;
    QString alarmSound;
    // The repeat rule.
    bool repeating = false;
    int recurrence = 1;
    int interval = 1;
    QDateTime repStart;
    QDateTime repEnd;
    bool repeatForever = false;
    QList<QDate> exceptions;
    QList<SimRecDay> days;
    // To-do.
    int priority = 2;
    bool crossedOut = false;
    QDateTime crossedOutDate;
    bool dated = true;
    QDateTime dueDate;
    qint32 duration = 0;
    qint32 todoListId = 0;
    // Anniversary.
    bool hasBaseYear = false;
    qint32 baseYear = 0;
    int displayAs = 0;
    // Kept for the desktop's synchronisation.
    qint32 syncCount = 0;
    int syncStatus = 0;
    bool syncDeleted = false;
    QDateTime syncDate;
};

struct SimTodoList
{
    quint32 id = 0;
    QString name;
    int count = 0;
    int sortOrder = 0;
};

// The synthetic entries of "generate": appointments, every third one
// repeating weekly, with notes of a given length.
struct SimCalendarGeneration
{
    int count = 0;
    int notesLength = 200;
    quint32 seed = 1;
};

class SimCalendarBook
{
public:
    // The 4/7 page size when the description names none.
    static constexpr int DefaultPageSize = 50;
    // Characters of a text in one 4/93, 4/95 or 4/97 page.
    static constexpr int TextPageChars = 1000;
    // Entries the 4/85 pages give at a time.
    static constexpr int UidPageSize = 100;

    QList<SimCalendarEntry> entries;
    QList<SimTodoList> todoLists;
    int pageSize = DefaultPageSize;
    // A UIQ 3 phone: it frames writes with 4/321 and 4/323 and keeps an
    // all-day event's end on its last day; other Symbian 9 phones report it
    // on the day after.
    bool uiq3 = false;
    // The status 4/1 and 4/83 answer (the agent also opens with 242).
    quint16 openStatus = 0;
    // 4/87 of these UIDs answers a payload cut short (the entry cannot be
    // read).
    QSet<QByteArray> shortReadUids;
    // The characters of a subject the phone keeps (0: all): a longer one
    // is cut when an entry is stored, as phones with a short field do.
    int subjectLength = 0;
    // The phone drops the blanks that end a subject, a location or notes
    // when it stores an entry, so what reads back is the text in its own
    // form rather than as sent.
    bool dropsTrailingBlanks = false;

    // --- Agent state, not part of the description ----------------------
    bool agendaOpen = false;
    // The entry 4/9 or 4/87 opened for reading.
    std::optional<qsizetype> readEntry;
    // The working copy of the entry 4/31, 4/111 or 4/291 opened for writing:
    // the field requests change it, the commit or save stores it.
    std::optional<SimCalendarEntry> editEntry;
    // Where 4/85 goes on.
    qsizetype uidPosition = 0;

    // The "calendar" section as README.md describes it; absent, null or a
    // list (the older placeholder) give an empty calendar. Throws EPhoneDescription naming the field.
    static SimCalendarBook FromJson(const QJsonValue &section, const QString &where = QStringLiteral("calendar"));

    void Generate(const SimCalendarGeneration &generation);

    qsizetype IndexOfId(quint32 id) const;
    // Numbers every entry anew, from `firstId` on, in list order, as a
    // phone does whose agenda was restored: each keeps its UID, texts and
    // time of its last change.
    void Renumber(quint32 firstId);
    // The entries under the two IDs trade them, as after an agent that
    // saved them back in another order.
    void SwapIds(quint32 a, quint32 b);
    qsizetype IndexOfUid(const QByteArray &uid) const;
    // A new entry ID and UID, unused so far.
    quint32 NewId() const;
    QByteArray NewUid() const;

    // A new session: the agenda is closed, nothing is open.
    void StartSession();
};
