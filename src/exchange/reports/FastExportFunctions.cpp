// The functions of the report layouts, called by name, and what they read
// of the attached cursors.

#include "exchange/reports/FastExportFunctions.h"

#include "contacts/model/PhonebookEntry.h"
#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/FastExporter.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/log/n7650log.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Holds a plain pointer and owns nothing: the setters below overwrite it without deleting what was
// there. A window that registers itself must therefore set null before it is destroyed, or the
// next report call would go through a dangling pointer.
IReportCalendarSide *CalendarSide = nullptr;
IReportScriptHost *ScriptHost = nullptr;
IReportCallLogSide *CallLogSide = nullptr;

// The called name of a declaration: the word after "function" or
// "procedure".
QString DeclaredName(const QString &declaration)
{
    // Case is ignored because the table spells the keyword as "function", "Function" and
    // "Procedure". The capture ends at the first character that is not a word character, so it
    // works with and without a parameter list: "Function Events4ContactNoPB : Boolean;" gives
    // Events4ContactNoPB.
    static const QRegularExpression word(QStringLiteral("^\\s*(?:function|procedure)\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Upper case is the key form that CallMethod looks up. A declaration that does not match the
    // pattern gives an empty name.
    return word.match(declaration).captured(1).toUpper();
}

QVariant Text(const QString &text)
{
    return QVariant(text);
}

// Reads a missing argument as 0, because QVariantList::value() gives an invalid QVariant past the
// end instead of failing. Text that is no number also becomes 0, so a short or wrong argument list
// never stops a report here.
int IntArg(const QVariantList &arguments, int index)
{
    return arguments.value(index).toInt();
}

// A missing argument reads as false, so a parameter whose default is True has to check the
// argument count itself, as getsizePostfix does below.
bool BoolArg(const QVariantList &arguments, int index)
{
    return arguments.value(index).toBool();
}

QString TextArg(const QVariantList &arguments, int index)
{
    return arguments.value(index).toString();
}

// The fields of the contact at a location, in field order.
const TSymbianPhoneNumber *FieldAtLocation(const TSymbianPhonebookEntry *contact, int location, int index)
{
    // Contact() gives null for an identity it cannot find, and the callers hand that straight in,
    // so the check belongs here.
    if (!contact || index < 0)
        return nullptr;
    const TSymbianPhoneNumberList &fields = contact->Fields();
    int seen = 0;
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        // The index counts from 0 among the fields of this location only, since seen++ is reached
        // only when the location matches. With fields at locations 1, 2, 1, asking for location 1
        // and index 1 compares 0, skips the second field, then compares 1 and returns the third.
        // The mask drops bit 7, so a stored 0x81 counts as location 1.
        if (field && (field->GetLocation() & 0x7F) == location && seen++ == index)
            return field;
    }
    return nullptr;
}

} // namespace

// The interface destructors are defined out of line, which gives each interface one source file to
// hold its virtual table instead of a copy in every file that includes the header.
IReportCalendarSide::~IReportCalendarSide() = default;
IReportScriptHost::~IReportScriptHost() = default;

void SetReportScriptHost(IReportScriptHost *host)
{
    // Null is a valid value and ends the registration; the previous host is not deleted.
    ScriptHost = host;
}

IReportScriptHost *ReportScriptHost()
{
    return ScriptHost;
}
IReportCallLogSide::~IReportCallLogSide() = default;

void SetReportCalendarSide(IReportCalendarSide *side)
{
    CalendarSide = side;
}

void SetReportCallLogSide(IReportCallLogSide *side)
{
    CallLogSide = side;
}

IReportCalendarSide *ReportCalendarSide()
{
    // May be null, so callers have to check before use, as the calendar procedures in the table
    // do.
    return CalendarSide;
}

IReportCallLogSide *ReportCallLogSide()
{
    return CallLogSide;
}

// ---- TFunctions -----------------------------------------------------------------------

TFunctions::TFunctions(TFastExportersList *cursors) : cursors_(cursors ? *cursors : FastExportersList())
{
    using A = const QVariantList &;
    // The declarations are what the layouts are written against, exactly as
    // they stand (also the "; )" of BoolToStr); the categories marked with a
    // trailing double quote are registered so.
    const char *titles = "Sections_Column_Titles";
    // Each table function gets the TFunctions object as a parameter instead of capturing it. The
    // stored functions thus hold no pointer to this object, and those that need the cursors reach
    // them through `self`.
    Add("function GetCLColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Calls-Log\" report",
        [](TFunctions &, A a) { return Text(GetCLColumnTitle(IntArg(a, 0))); });
    Add("function GetTDColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"To-DO report\"",
        [](TFunctions &, A a) { return Text(GetTDColumnTitle(IntArg(a, 0))); });
    Add("function GetCaColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Calendar report\"",
        [](TFunctions &, A a) { return Text(GetCaColumnTitle(IntArg(a, 0))); });
    Add("function GetAMColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Application Manager\" report",
        [](TFunctions &, A a) { return Text(GetAMColumnTitle(IntArg(a, 0))); });
    Add("function GetFMColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"File Manager\" report",
        [](TFunctions &, A a) { return Text(GetFMColumnTitle(IntArg(a, 0))); });
    Add("function GetPBColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Phonebook\" report",
        [](TFunctions &, A a) { return Text(GetPBColumnTitle(IntArg(a, 0))); });
    Add("function GetMSColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Messages\" report",
        [](TFunctions &, A a) { return Text(GetMSColumnTitle(IntArg(a, 0))); });
    Add("function GetPRColumnTitle(ColumnIndex: Integer): String;", titles,
        "Returns title of n-th column of \"Profiles\" report",
        [](TFunctions &, A a) { return Text(GetPRColumnTitle(IntArg(a, 0))); });

    Add("function GetCL_Type(EvType: Integer): String;", "Section_CallsLog\"",
        "Returns text for \"Type\" column of Calls-Log report",
        [](TFunctions &, A a) { return Text(GetCL_Type(IntArg(a, 0))); });
    Add("function GetCL_Direction(Dir : Integer): String;", "Section_CallsLog\"",
        "Returns text for \"Direction\" column of Calls-Log report",
        [](TFunctions &, A a) { return Text(GetCL_Direction(IntArg(a, 0))); });
    Add("function GetTD_Activity(Done : Boolean) : String;", "Section_ToDo\"",
        "Returns text for \"Activity\" column of To-Do report",
        [](TFunctions &, A a) { return Text(GetTD_Activity(BoolArg(a, 0))); });
    Add("function GetTD_Priority(Prior : Integer) : String;", "Section_ToDo\"",
        "Returns text for \"Priority\" column of To-Do report",
        [](TFunctions &, A a) { return Text(GetTD_Priority(IntArg(a, 0))); });
    Add("function GetCa_Kind(Kind : Integer) : String;", "Section_ToDo\"",
        "Returns text for \"Kind\" column of Calendar report",
        [](TFunctions &, A a) { return Text(GetCa_Kind(IntArg(a, 0))); });
    // The argument is an identity and not a code, so this one goes through `self`, which looks the
    // entry up in the attached cursors. The neighbours that take a code need only a free function.
    Add("function GetCA_Alarm(CAE : Integer) : String;", "Section_ToDo\"",
        "Returns text for \"Alarm\" column of Calendar report",
        [](TFunctions &self, A a) { return Text(self.GetCA_Alarm(IntArg(a, 0))); });
    Add("Function GetAM_Kind(Kind : Integer) : String;", "Section_Applications",
        "Returns text for \"Kind\" column of AppMan report",
        [](TFunctions &, A a) { return Text(GetAM_Kind(IntArg(a, 0))); });
    Add("Function GetAm_Storage(Storage : Integer) : String;", "Section_Applications",
        "Returns text for \"Storage\" column of AppMan report",
        [](TFunctions &, A a) { return Text(GetAm_Storage(IntArg(a, 0))); });
    Add("Function GetFm_Attributes(Attributes : Integer) : String;", "Section_Applications",
        "Returns text for \"Attributes\" column of AppMan report",
        [](TFunctions &, A a) { return Text(GetFm_Attributes(IntArg(a, 0))); });
    Add("Function GetMS_State(State : Integer) : String;", "Section_Messages",
        "Returns text for \"State\" column of Messages report",
        [](TFunctions &, A a) { return Text(GetMS_State(IntArg(a, 0))); });
    Add("function Get_SMS_FromText(Rec : Integer) : String;", "Section_Messages",
        "Returns text for \"From\" column of Messages report",
        [](TFunctions &self, A a) { return Text(self.Get_SMS_FromText(IntArg(a, 0))); });
    // The Modifier argument is used as the location of the field, and Index counts from 0 within
    // that location. GetPb_Field takes the same three arguments, so a layout can fetch the label
    // and the value of one field with the same numbers.
    Add("Function GetPb_Number(Contact : Integer; Modifier: Integer; Index : Integer) : String;",
        "Section_PhoneBook", "",
        [](TFunctions &self, A a) { return Text(self.GetPb_Number(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2))); });
    Add("Function GetPb_Field(Contact : Integer; Modifier: Integer; Index : Integer) : String;",
        "Section_PhoneBook", "",
        [](TFunctions &self, A a) { return Text(self.GetPb_Field(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2))); });
    Add("Function GetPb_Modifier(Modifier: Integer) : String;", "Section_PhoneBook", "",
        [](TFunctions &, A a) { return Text(GetPb_Modifier(IntArg(a, 0))); });

    const char *conversion = "Convertation";
    Add("function SecundsToStr(int : Integer): String;", conversion,
        "Returns string containing time and days from parameter Int",
        [](TFunctions &, A a) { return Text(SecundsToStr(IntArg(a, 0))); });
    Add("function getsizePostfix(fSize : Integer; bin: Boolean = True) : String;", conversion,
        "Returns size as string", [](TFunctions &, A a) {
            // The size is read as 64 bits, so 3000000000 passes unharmed where IntArg would not
            // hold it. The count check carries out the declared default `bin = True`: with one
            // argument the result is binary, and only an explicit false as the second switches to
            // plain bytes. BoolArg alone would read the missing argument as false.
            return Text(getsizePostfix(a.value(0).toLongLong(), a.size() < 2 || BoolArg(a, 1)));
        });
    Add("Procedure InitMonthlyDaynum(DayNum : Integer);", conversion, "Needs for Calendar monthly report;",
        [](TFunctions &, A a) {
            // Without a calendar window the procedure does nothing. Either way it gives an invalid
            // QVariant, since a procedure has no result.
            if (CalendarSide)
                CalendarSide->ReportDayData(IntArg(a, 0));
            return QVariant();
        });
    Add("Procedure InitMonthlyReport;", conversion, "Needs for Calendar monthly report;", [](TFunctions &, A) {
        if (CalendarSide)
            CalendarSide->PrepareMonthlyReport();
        return QVariant();
    });
    Add("function DrawEvents4Contact(Contact, Event: Integer): Integer;", conversion,
        "Needs for Whole report of Events Log;",
        [](TFunctions &self, A a) { return QVariant(self.DrawEvents4Contact(IntArg(a, 0), IntArg(a, 1))); });
    Add("function Draw4ContactEventsCnt(Contact: Integer): Integer;", conversion,
        "Needs for Whole report of Events Log;",
        [](TFunctions &self, A a) { return QVariant(self.Draw4ContactEventsCnt(IntArg(a, 0))); });
    Add("function GET_Pr_RT(RingType : Integer): String;", conversion, "Needs for Profiles report;",
        [](TFunctions &, A a) { return Text(GET_Pr_RT(IntArg(a, 0))); });
    Add("function BoolToStr(B : Boolean; TrueString, FalseString : String; ):String;", conversion,
        "Converts boolean to string",
        [](TFunctions &, A a) { return Text(BoolToStr(BoolArg(a, 0), TextArg(a, 1), TextArg(a, 2))); });
    Add("function GetPR_Bool(B : Boolean):String;", conversion, "Converts boolean to string",
        [](TFunctions &, A a) { return Text(GetPR_Bool(BoolArg(a, 0))); });
    // Both arguments are identities from the cursors, the contact first and the message second;
    // swapping them would look each up in the wrong section.
    Add("function FiltMsgByCont(Cont, Msg : Integer) : Boolean;", conversion, "Filters messages by contact",
        [](TFunctions &self, A a) { return QVariant(self.FiltMsgByCont(IntArg(a, 0), IntArg(a, 1))); });
    Add("function FiltMsgContCount(Cont : Integer) : Integer;", conversion, "Filters messages by contact",
        [](TFunctions &self, A a) { return QVariant(self.FiltMsgContCount(IntArg(a, 0))); });
    // Contacts are never picked out one by one in a report.
    Add("function SelectContactPB(Contact: Integer) : Boolean;", conversion, "",
        [](TFunctions &, A) { return QVariant(false); });
    Add("Function GetReportTitle(SId : Integer) : String;", conversion, "",
        [](TFunctions &, A a) { return Text(GetReportTitle(IntArg(a, 0))); });
    Add("Function Events4ContactNoPB : Boolean;", conversion, "",
        [](TFunctions &self, A) { return QVariant(self.Events4ContactNoPB()); });
}

// Adds one function to the list and to the name index. The called name is taken from the
// declaration, so the two cannot drift apart, and a new function needs no separate name.
void TFunctions::Add(const char *declaration, const char *category, const char *description, TFunction function)
{
    TEntry entry{QString::fromLatin1(declaration), QString::fromLatin1(category), QString::fromLatin1(description),
                 std::move(function), {}};
    entry.Name = DeclaredName(entry.Declaration);
    // The index is taken before push_back, when size() is still the position the entry is about to
    // get: the first entry is stored under 0. Inserting a name again replaces its index, so names
    // must differ by more than case, or the earlier function stays listed but can no longer be
    // called.
    byName_.insert(entry.Name, functions_.size());
    functions_.push_back(std::move(entry));
}

// Finds the function through the upper-cased name and runs it on this object. Arguments are not
// checked against the declaration: the helpers turn missing ones into 0, false or empty text. An
// unknown name gives its message as an ordinary string result, so a caller cannot tell it from a
// function's text by type.
QVariant TFunctions::CallMethod(const QString &name, const QVariantList &arguments)
{
    const auto found = byName_.constFind(name.toUpper());
    if (found == byName_.cend())
        return QVariant(QStringLiteral("Function not defined in TFunctions.CallMethod"));
    return functions_.at(*found).Function(*this, arguments);
}

// ---- objects by identity --------------------------------------------------------------

namespace {

// Looks an identity up in the index of one section's cursor. The result is untyped, so each caller
// must cast it to exactly the record type that the cursor of that kind hands out in GetItem; the
// kind and the cast have to be changed together.
const void *FindByIdentity(TFastExportersList &cursors, TSectionDataKind kind, qint32 identity)
{
    // The cast gives null both when there is no cursor of that kind and when the cursor keeps no
    // identities, so one check covers both cases.
    const auto *cursor = dynamic_cast<const TIdentityCursor *>(cursors.CursorOf(kind));
    return cursor ? cursor->FindIdentity(identity) : nullptr;
}

} // namespace

T7650CalendarBasicEntry *TFunctions::CalendarEntry(qint32 identity) const
{
    // A to-do may be in the to-do list's own calendar.
    const void *item = FindByIdentity(cursors_, TSectionDataKind::Calendar, identity);
    // The calendar is asked first, so an identity present in both sections gives the calendar's
    // entry.
    if (!item)
        item = FindByIdentity(cursors_, TSectionDataKind::ToDoList, identity);
    // The index keeps const pointers, while EntryAlarmText takes a non-const entry; the constness
    // is dropped here for that use.
    return const_cast<T7650CalendarBasicEntry *>(static_cast<const T7650CalendarBasicEntry *>(item));
}

const TBasicMessage *TFunctions::Message(qint32 identity) const
{
    // The identity belongs to the whole TMessageData record, not to the message inside it, so the
    // record is found first and its Message member is returned. The pointer is valid only as long
    // as that record is.
    const auto *entry =
        static_cast<const TMessageData *>(FindByIdentity(cursors_, TSectionDataKind::Messages, identity));
    return entry ? &entry->Message : nullptr;
}

const TSymbianPhonebookEntry *TFunctions::Contact(qint32 identity) const
{
    return static_cast<const TSymbianPhonebookEntry *>(
        FindByIdentity(cursors_, TSectionDataKind::Phonebook, identity));
}

const TLogEventRecord *TFunctions::LogEvent(qint32 identity) const
{
    return static_cast<const TLogEventRecord *>(FindByIdentity(cursors_, TSectionDataKind::EventLog, identity));
}

// ---- the functions that read the cursors ----------------------------------------------

QString TFunctions::GetCA_Alarm(qint32 entry) const
{
    T7650CalendarBasicEntry *found = CalendarEntry(entry);
    // An entry that cannot be found reads the same as one without an alarm.
    return found ? EntryAlarmText(*found) : QCoreApplication::translate("FastExportFunctions", "Not set");
}

QString TFunctions::Get_SMS_FromText(qint32 message) const
{
    const TBasicMessage *found = Message(message);
    // Gives the Details of the message as stored, the same text FiltMsgByCont and FiltMsgContCount
    // compare with a contact's name.
    return found ? found->Details : QString();
}

QString TFunctions::GetPb_Number(qint32 contact, int modifier, int index) const
{
    // An unknown contact and an index past the location's last field both come back as null and so
    // show the same word.
    const TSymbianPhoneNumber *field = FieldAtLocation(Contact(contact), modifier, index);
    return field ? field->GetValueText() : QCoreApplication::translate("FastExportFunctions", "Unknown");
}

QString TFunctions::GetPb_Field(qint32 contact, int modifier, int index) const
{
    const TSymbianPhoneNumber *field = FieldAtLocation(Contact(contact), modifier, index);
    return field ? field->FieldLabel() : QCoreApplication::translate("FastExportFunctions", "Unknown");
}

bool TFunctions::FiltMsgByCont(qint32 contact, qint32 message) const
{
    const TSymbianPhonebookEntry *person = Contact(contact);
    const TBasicMessage *found = Message(message);
    // Both identities must resolve before the names are compared; the order of the conditions
    // keeps the two dereferences behind their null checks.
    return person && found && MessageMatchesContactName(found->Details, *person);
}

// Counts the messages of one contact by moving the shared messages cursor over its rows. The
// method is const, but the cursor is reached through a reference and does lose its position, so a
// caller in the middle of its own walk over the messages would be cut short.
int TFunctions::FiltMsgContCount(qint32 contact) const
{
    TCustomFastExport *messages = cursors_.CursorOf(TSectionDataKind::Messages);
    const TSymbianPhonebookEntry *person = Contact(contact);
    if (!messages)
        return 0;
    int count = 0;
    QVariant identity;
    // The walk leaves the messages cursor at its end, as the layouts expect.
    for (messages->First(); !messages->IsEof(); messages->Next()) {
        // Field 6 is "MSG" in TMessageExporter, the identity of the row. Message() turns it back
        // into the record, so moving that field in the exporter breaks this count.
        messages->GetCurrentValue(6, identity);
        const TBasicMessage *found = Message(identity.toInt());
        // An unknown contact does not end the loop early: the cursor still runs to its end and the
        // count stays 0.
        if (person && found && MessageMatchesContactName(found->Details, *person))
            ++count;
    }
    return count;
}

// Tells whether there are events to report but no contacts to group them by. The DataObject checks
// separate an empty phonebook from one that is not attached: 12 events with an attached phonebook
// of 0 contacts give true, while 12 events with no phonebook data give false.
bool TFunctions::Events4ContactNoPB() const
{
    const TCustomFastExport *log = cursors_.CursorOf(TSectionDataKind::EventLog);
    const TCustomFastExport *contacts = cursors_.CursorOf(TSectionDataKind::Phonebook);
    return log && log->DataObject() && log->GetCount() > 0 && contacts && contacts->DataObject()
           && contacts->GetCount() == 0;
}

int TFunctions::DrawEvents4Contact(qint32 contact, qint32 event) const
{
    const TLogEventRecord *found = LogEvent(event);
    // Without a call-log window nothing can be matched, and an event that is not found counts as
    // not matching.
    if (!CallLogSide || !found)
        return 0;
    // The contact may be null here and is passed on as such, so implementations of
    // EventMatchesContact have to accept null. The answer becomes 1 or 0 because the layouts know
    // this function as returning an Integer.
    return CallLogSide->EventMatchesContact(Contact(contact), *found) ? 1 : 0;
}

int TFunctions::Draw4ContactEventsCnt(qint32 contact) const
{
    // As above, a contact that is not found reaches the window's side as null.
    return CallLogSide ? CallLogSide->CountContactEvents(Contact(contact)) : 0;
}
