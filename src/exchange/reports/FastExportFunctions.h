#pragma once
// What reports show in place of codes: the column titles of each section's
// report, the words for types, directions, states and priorities, size and
// duration texts, and the texts the section cursors and the structured
// export share (recurrence, caller groups, log details, senders). Every text
// that is a word follows the user-interface language.
//
// TFunctions is the table of functions a report layout calls by name, with
// the declaration each layout is written against. Arguments that stand for
// an entry, a message, a contact or a log event are the identities the
// section cursors give (their Event, MSG, Contact and Entry fields); the
// functions find them in the cursors attached to the phone being reported.

#include "link/core/DateTimeValue.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

class T7650AppMan;
class T7650CalendarBasicEntry;
class T7650Messages;
class TBasicMessage;
class TFastExportersList;
class TFileTreeItem;
class TLogEventRecord;
class TMessageData;
class TOneApplication;
class TSymbianCallerGroupList;
class TSymbianPhonebookEntry;

// ---- column titles (an index outside the report's columns: empty) ----
QString GetCLColumnTitle(int column);
QString GetTDColumnTitle(int column);
QString GetCaColumnTitle(int column);
QString GetAMColumnTitle(int column);
QString GetFMColumnTitle(int column);
QString GetPBColumnTitle(int column);
QString GetMSColumnTitle(int column);
QString GetPRColumnTitle(int column);

// ---- codes as words (a code without a word: empty, unless noted) ----
QString GetCL_Type(int eventType);
QString GetCL_Direction(int direction);
QString GetTD_Activity(bool done);
// 1 "High", 2 "Normal", anything else "Low".
QString GetTD_Priority(int priority);
QString GetCa_Kind(int kind);
// Any other kind: "Unknown".
QString GetAM_Kind(int kind);
// Any other storage: "Unknown".
QString GetAm_Storage(int storage);
// One letter per set bit: S R H A F D for 1 2 4 8 16 32.
QString GetFm_Attributes(int attributes);
QString GetMS_State(int state);
QString GetPb_Modifier(int modifier);
QString GET_Pr_RT(int ringType);
QString BoolToStr(bool value, const QString &trueText, const QString &falseText);
QString GetPR_Bool(bool value);
// The section's title, upper-cased and spaced out ("G A L L E R Y").
QString GetReportTitle(int section);
// 1 "January" to 12 "December"; any other number empty.
QString GetMonthName(int month);

// ---- numbers as text ----
// "hh:mm:ss", after "N day(s)" from a whole day on.
QString SecundsToStr(qint64 seconds);
// The size in the largest binary unit with two decimals, a hundredth added
// when the size is not a multiple of ten ("1.51 Kbytes"); with `binary`
// false the bytes in blank-separated groups of three ("1 000 000bytes").
// A negative size (part of it unknown) is shown by its magnitude and "(+)".
QString getsizePostfix(qint64 size, bool binary, const QString &decimalSeparator);
// The same with the user's decimal separator.
QString getsizePostfix(qint64 size, bool binary = true);
// "off" for 0, else the number.
QString KeyVolumeText(int volume);

// ---- texts of an item ----
// "No recurrence", or the rule and its interval, and whether it never ends.
QString RecurrenceText(T7650CalendarBasicEntry &entry);
// The names of the contact's caller groups in the order of its group ids,
// joined with ", "; ids without a group and empty names are left out.
QString CallerGroupNames(const TSymbianCallerGroupList *groups, const TSymbianPhonebookEntry &contact);
// Calls: the direction; packet data: the traffic; short messages: the text.
QString LogEventDetailText(const TLogEventRecord &event);
// A message the phone sends or sent has no sender and a recipient list; a
// received one the reverse.
QString MessageFromText(const TBasicMessage &message);
QString MessageToText(const TBasicMessage &message);
// The message's text as the program holds it: its body, followed by the
// bodies of the parts joined to it; the phone's short description only when
// no body was read.
QString MessageBodyText(const T7650Messages *messages, const TMessageData &entry);
// The bytes of the application's files; negated when one of them is not in
// the phone's file tree.
qint64 ApplicationSize(const T7650AppMan &appMan, const TOneApplication &application);
// The attributes as GetFm_Attributes reads them; 32 for a drive root.
int FileAttributeBits(const TFileTreeItem &node);
// Whether a message's remote party is the contact: every part of the
// contact's name found in it, and nothing else left.
bool MessageMatchesContactName(const QString &details, const TSymbianPhonebookEntry &contact);
// "date time" of an entry's alarm in the user's formats, or "Not set".
QString EntryAlarmText(T7650CalendarBasicEntry &entry);

// ---- what the windows lend the report layouts ----
// The calendar window's monthly report, while that window exists.
class IReportCalendarSide
{
public:
    virtual ~IReportCalendarSide();
    virtual void ReportDayData(int dayNumber) = 0;
    virtual void PrepareMonthlyReport() = 0;
};
// The call-log window's matching of events to contacts.
class IReportCallLogSide
{
public:
    virtual ~IReportCallLogSide();
    virtual bool EventMatchesContact(const TSymbianPhonebookEntry *contact, const TLogEventRecord &event) const = 0;
    virtual int CountContactEvents(const TSymbianPhonebookEntry *contact) const = 0;
};
// What a window's side reaches of the report being prepared: its script
// variables and the record counts of the datasets the window supplies.
class IReportScriptHost
{
public:
    virtual ~IReportScriptHost();
    virtual void SetVariable(const QString &name, const QVariant &value) = 0;
    virtual QVariant Variable(const QString &name) const = 0;
    virtual void SetRecordCount(const QString &dataset, int count) = 0;
};
// Set by the report module while it prepares a report; null otherwise.
void SetReportScriptHost(IReportScriptHost *host);
IReportScriptHost *ReportScriptHost();

// A window sets itself when it is made and null when it goes.
void SetReportCalendarSide(IReportCalendarSide *side);
void SetReportCallLogSide(IReportCallLogSide *side);
IReportCalendarSide *ReportCalendarSide();
IReportCallLogSide *ReportCallLogSide();

// ---- the functions of the report layouts ----
class TFunctions
{
public:
    using TFunction = std::function<QVariant(TFunctions &self, const QVariantList &arguments)>;
    struct TEntry
    {
        QString Declaration;
        QString Category;
        QString Description;
        TFunction Function;
        // The called name, upper-cased.
        QString Name;
    };

    // Reads the cursors of `cursors` (the program's by default).
    explicit TFunctions(TFastExportersList *cursors = nullptr);

    const std::vector<TEntry> &Functions() const { return functions_; }
    // The function of that name (any case) run with the arguments; a name
    // not in the table gives "Function not defined in TFunctions.CallMethod".
    QVariant CallMethod(const QString &name, const QVariantList &arguments);

    // The objects behind identities, in the attached cursors; null when none.
    T7650CalendarBasicEntry *CalendarEntry(qint32 identity) const;
    const TBasicMessage *Message(qint32 identity) const;
    const TSymbianPhonebookEntry *Contact(qint32 identity) const;
    const TLogEventRecord *LogEvent(qint32 identity) const;

    // The scripted functions that read the cursors.
    QString GetCA_Alarm(qint32 entry) const;
    QString Get_SMS_FromText(qint32 message) const;
    QString GetPb_Number(qint32 contact, int modifier, int index) const;
    QString GetPb_Field(qint32 contact, int modifier, int index) const;
    bool FiltMsgByCont(qint32 contact, qint32 message) const;
    int FiltMsgContCount(qint32 contact) const;
    bool Events4ContactNoPB() const;
    int DrawEvents4Contact(qint32 contact, qint32 event) const;
    int Draw4ContactEventsCnt(qint32 contact) const;

private:
    void Add(const char *declaration, const char *category, const char *description, TFunction function);

    TFastExportersList &cursors_;
    std::vector<TEntry> functions_;
    QHash<QString, size_t> byName_;
};
