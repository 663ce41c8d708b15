/*
 * Checks the report functions at three levels: plain functions that turn a code or number into
 * text, typed calls on TFunctions, and calls by name through CallMethod as a report makes them.
 * Functions about a contact, message or event take a number, the identity the cursors gave the
 * object, so the phone must be filled and attached with SetMobileAll before identities are read.
 * The calendar and call-log windows are replaced by small recorders installed through global
 * setters. Each test that installs one sets it back to null before the recorder goes out of scope.
 */
#include "exchange/reports/FastExportFunctions.h"

#include "ReportTestPhone.h"
#include "exchange/reports/FastExportSections.h"
#include "support/TestText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TSizeTextCase
{
    qint64 Size;
    bool Binary;
    const char *Expected;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing row; without
// it the row would be printed as raw bytes.
void PrintTo(const TSizeTextCase &row, std::ostream *out)
{
    *out << row.Size << (row.Binary ? " binary" : " grouped");
}

class SizePostfix : public testing::TestWithParam<TSizeTextCase>
{};

TEST_P(SizePostfix, GivesTheReportText)
{
    const TSizeTextCase &row = GetParam();
    EXPECT_EQ(getsizePostfix(row.Size, row.Binary, S(".")), QString::fromUtf8(row.Expected)) << row.Size;
}

// The rows pin exact texts at the edges: 1023 is still in bytes and 1024 is the first in Kbytes.
// 1536 is one and a half times 1024 and reads 1.51, while 10240 reads 10 with no decimals. A
// negative size gives the text of its positive twin with "(+)" after it, and a grouped zero has no
// digit at all. In the last row Q_INT64_C makes the whole product 64-bit: 5368709120 does not fit
// in 32 bits.
INSTANTIATE_TEST_SUITE_P(Sizes, SizePostfix,
                         testing::Values(TSizeTextCase{500, true, "500 bytes"},
                                         TSizeTextCase{1023, true, "1023 bytes"},
                                         TSizeTextCase{1024, true, "1.01 Kbytes"},
                                         TSizeTextCase{1025, true, "1.01 Kbytes"},
                                         TSizeTextCase{1536, true, "1.51 Kbytes"},
                                         TSizeTextCase{10240, true, "10 Kbytes"},
                                         TSizeTextCase{20480, true, "20 Kbytes"},
                                         TSizeTextCase{1048576, true, "1.01 Mbytes"},
                                         TSizeTextCase{1000000, false, "1 000 000bytes"},
                                         TSizeTextCase{0, false, "bytes"},
                                         TSizeTextCase{-1536, true, "1.51 Kbytes(+)"},
                                         // Sizes past 32 bits keep their value.
                                         TSizeTextCase{Q_INT64_C(5) * 1024 * 1024 * 1024, true, "5 Gbytes"}));

// Actual already holds the result when the row is built, which happens before any fixture is set
// up. Only functions that need no phone and no cursors can therefore be listed in this way.
struct TValueTextCase
{
    const char *Name;
    QString Actual;
    const char *Expected;
};

void PrintTo(const TValueTextCase &row, std::ostream *out)
{
    *out << row.Name;
}

class ValueTexts : public testing::TestWithParam<TValueTextCase>
{};

TEST_P(ValueTexts, GiveTheReportWords)
{
    EXPECT_EQ(GetParam().Actual, QString::fromUtf8(GetParam().Expected));
}

// 90061 seconds are 86400 + 3600 + 60 + 1, hence one day and 01:01:01. Attribute value 18 is 16 +
// 2, two bits, and gives two letters. Codes outside a table do not all end alike: month 13 gives
// an empty text, storage 9 gives "Unknown", and priority 3 gives "Low" just as 0 does.
INSTANTIATE_TEST_SUITE_P(
    Codes, ValueTexts,
    testing::Values(TValueTextCase{"SecundsToStr0", SecundsToStr(0), "00:00:00"},
                    TValueTextCase{"SecundsToStr65", SecundsToStr(65), "00:01:05"},
                    TValueTextCase{"SecundsToStr86400", SecundsToStr(86400), "1 day(s)00:00:00"},
                    TValueTextCase{"SecundsToStr90061", SecundsToStr(90061), "1 day(s)01:01:01"},
                    TValueTextCase{"GetReportTitle6", GetReportTitle(6), "G A L L E R Y"},
                    TValueTextCase{"GetReportTitle9", GetReportTitle(9), ""},
                    TValueTextCase{"GetReportTitle10", GetReportTitle(10), "L O G   R E C O R D S"},
                    TValueTextCase{"GetFm_Attributes18", GetFm_Attributes(18), "RF"},
                    TValueTextCase{"GetFm_Attributes0", GetFm_Attributes(0), ""},
                    TValueTextCase{"GetMS_State0", GetMS_State(0), ""},
                    TValueTextCase{"GetMS_State6", GetMS_State(6), "Suspended"},
                    TValueTextCase{"GetTD_Priority0", GetTD_Priority(0), "Low"},
                    TValueTextCase{"GetTD_Priority3", GetTD_Priority(3), "Low"},
                    TValueTextCase{"GetCLColumnTitle7", GetCLColumnTitle(7), ""},
                    TValueTextCase{"GetCLColumnTitle9", GetCLColumnTitle(9),
                                   "Report is empty because phonebook has no entries assigned to events in log"},
                    TValueTextCase{"BoolToStrFalse", BoolToStr(false, S("yes"), S("no")), "no"},
                    TValueTextCase{"BoolToStrTrue", BoolToStr(true, S("yes"), S("no")), "yes"},
                    TValueTextCase{"GetAm_Storage9", GetAm_Storage(9), "Unknown"},
                    TValueTextCase{"GetMonthName12", GetMonthName(12), "December"},
                    TValueTextCase{"GetMonthName13", GetMonthName(13), ""},
                    TValueTextCase{"KeyVolumeText0", KeyVolumeText(0), "off"}));

// A contact "X Y" and messages from several remote parties.
class ReportFunctions : public testing::Test
{
protected:
    void SetUp() override
    {
        // The cursors have to be registered before FindBySection can find one, and the phone is
        // attached only after its contact and messages are in place.
        RegisterFastExporters(Cursors);
        T7650Phonebook &phonebook = Phone.Contacts();
        // The test name is tied to the address of the object inside the phone, because the
        // identity is later looked up by that address.
        objects_.insert(S("@contact7"), AddReportContact(phonebook, 7,
                                                         {{FieldKind::FirstName, 0, "X"},
                                                          {FieldKind::LastName, 0, "Y"},
                                                          {FieldKind::Telephone, 1, "555", "Home tel"}}));
        T7650Messages &messages = Phone.Messages();
        objects_.insert(S("@msg100"), &AddReportMessage(messages, 100, msgInboxId, mekMessage, 0, "y  x"));
        objects_.insert(S("@msg101"), &AddReportMessage(messages, 101, msgInboxId, mekMessage, 0, "X Y Z"));
        objects_.insert(S("@msg102"), &AddReportMessage(messages, 102, msgInboxId, mekMessage, 0, " X Y "));
        Cursors.SetMobileAll(&Phone);
        // Section 7 needs its list built here; the test of messages by contact checks this
        // cursor's end position after counting.
        Cursors.FindBySection(7)->BuildList({});
    }
    // Detaches the phone while it still exists, before the fixture's members are destroyed.
    void TearDown() override { Cursors.SetMobileAll(nullptr); }

    // The identity the cursors gave the object a test names ("@contact7",
    // "@msg100" by the model's ids).
    qint32 Id(const QString &name) const { return Cursors.Identities().Of(objects_.value(name)); }
    // The arguments with every such name turned into its identity.
    QVariantList WithIdentities(QVariantList arguments) const
    {
        // The list was passed by value, so replacing names here leaves the shared test parameter
        // unchanged. Only strings that begin with "@" are replaced; texts such as "yes" and
        // numbers go through as they are.
        for (QVariant &argument : arguments) {
            if (argument.typeId() == QMetaType::QString && argument.toString().startsWith(QLatin1Char('@')))
                argument = Id(argument.toString());
        }
        return arguments;
    }

    // The order of these three members matters: Functions keeps the address of Cursors, and
    // members are destroyed in reverse, so the phone outlives both.
    TReportTestPhone Phone{ReportTestS60Model};
    TFastExportersList Cursors;
    TFunctions Functions{&Cursors};

private:
    QHash<QString, const void *> objects_;
};

// The contact's name is "X Y". Message 100 from "y  x" matches, so case, word order and doubled
// spaces do not count, while 101 from "X Y Z" fails because of the extra word. The count of 2 then
// means that 102, from " X Y " with outer spaces, matches as well.
TEST_F(ReportFunctions, MessagesBelongToAContactByTheWholeName)
{
    EXPECT_TRUE(Functions.FiltMsgByCont(Id(S("@contact7")), Id(S("@msg100"))));
    EXPECT_FALSE(Functions.FiltMsgByCont(Id(S("@contact7")), Id(S("@msg101"))));
    EXPECT_EQ(Functions.FiltMsgContCount(Id(S("@contact7"))), 2);
    // Counting must leave the cursor of section 7 at its end.
    EXPECT_TRUE(Cursors.FindBySection(7)->IsEof());
}

// Arguments name objects as "@contact7" or "@msg100" because the rows are built before SetUp has
// run, when no identity exists yet. WithIdentities swaps them in just before the call.
struct TCallCase
{
    const char *Name;
    QVariantList Arguments;
    QVariant Expected;
};

void PrintTo(const TCallCase &row, std::ostream *out)
{
    *out << row.Name;
}

// WithParamInterface adds the parameter without a second testing::Test base; TestWithParam would
// bring one in beside that of ReportFunctions.
class ReportFunctionCalls : public ReportFunctions, public testing::WithParamInterface<TCallCase>
{};

TEST_P(ReportFunctionCalls, ReachTheirFunctionByNameInAnyCase)
{
    EXPECT_EQ(Functions.CallMethod(QString::fromLatin1(GetParam().Name), WithIdentities(GetParam().Arguments)),
              GetParam().Expected);
}

// An invalid QVariant, expected from the two monthly calls because they return no value.
const QVariant NoResult;

// The spelling of the names varies in case on purpose. No call-log window is installed here, so
// both event functions give 0. 424242 is an identity no object has, and its alarm reads "Not set".
// GetSizePostfix is called with the size alone and must still give the binary text. The last row
// shows that an unknown name gives a message as its result, which a report would print.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportFunctionCalls,
    testing::Values(TCallCase{"getclcolumntitle", {3}, S("Remote party")},
                    TCallCase{"GETTDCOLUMNTITLE", {3}, S("Due date")},
                    TCallCase{"GetCAColumnTitle", {8}, S("End time")},
                    TCallCase{"getAMcolumnTitle", {1}, S("Type")},
                    TCallCase{"GetFmColumnTitle", {1}, S("Path and file name")},
                    TCallCase{"GetPbColumnTitle", {6}, S("Fields")},
                    TCallCase{"GetMsColumnTitle", {5}, S("State")},
                    TCallCase{"GetPrColumnTitle", {4}, S("Message alert tone")},
                    TCallCase{"getcl_type", {8}, S("GPRS/EDGE")},
                    TCallCase{"GETCL_DIRECTION", {2}, S("Missed")},
                    TCallCase{"GetTd_Activity", {true}, S("Done")},
                    TCallCase{"GetTd_Priority", {1}, S("High")},
                    TCallCase{"GetCA_KIND", {0x105}, S("All day event")},
                    TCallCase{"getca_alarm", {424242}, S("Not set")},
                    TCallCase{"GetAm_Kind", {1}, S("Application")},
                    TCallCase{"GetAM_Storage", {3}, S("Flash")},
                    TCallCase{"GetFM_Attributes", {63}, S("SRHAFD")},
                    TCallCase{"GetMs_State", {8}, S("Sent")},
                    TCallCase{"get_sms_fromtext", {S("@msg101")}, S("X Y Z")},
                    TCallCase{"GetPB_Number", {S("@contact7"), 1, 0}, S("555")},
                    TCallCase{"GetPB_Field", {S("@contact7"), 1, 0}, S("Home tel")},
                    TCallCase{"GetPB_Number", {S("@contact7"), 2, 0}, S("Unknown")},
                    TCallCase{"getpb_modifier", {2}, S("Business")},
                    TCallCase{"secundstostr", {65}, S("00:01:05")},
                    TCallCase{"GetSizePostfix", {10240}, S("10 Kbytes")},
                    TCallCase{"InitMonthlyDaynum", {3}, NoResult},
                    TCallCase{"initmonthlyreport", {}, NoResult},
                    TCallCase{"DrawEvents4Contact", {S("@contact7"), 1}, QVariant(0)},
                    TCallCase{"draw4contacteventscnt", {S("@contact7")}, QVariant(0)},
                    TCallCase{"Get_PR_rt", {4}, S("Silent")},
                    TCallCase{"booltostr", {false, S("yes"), S("no")}, S("no")},
                    TCallCase{"GetPr_Bool", {true}, S("Set")},
                    TCallCase{"FILTMSGBYCONT", {S("@contact7"), S("@msg100")}, QVariant(true)},
                    TCallCase{"FiltMsgContCount", {S("@contact7")}, QVariant(2)},
                    TCallCase{"SelectContactPb", {S("@contact7")}, QVariant(false)},
                    TCallCase{"getreporttitle", {6}, S("G A L L E R Y")},
                    TCallCase{"Events4ContactNoPb", {}, QVariant(false)},
                    TCallCase{"NoSuchFunction", {}, S("Function not defined in TFunctions.CallMethod")}));

TEST_F(ReportFunctions, EveryRegisteredFunctionIsCalledByItsDeclaredName)
{
    // Registering or removing a function changes this number, so it has to be updated along with
    // the table of functions.
    ASSERT_EQ(Functions.Functions().size(), 36u);
    for (const TFunctions::TEntry &entry : Functions.Functions()) {
        // Results do not matter here, only that the name was found. The same three arguments go to
        // each function, so every one must cope with 1 as an identity or a code.
        EXPECT_NE(Functions.CallMethod(entry.Name.toLower(), {1, 1, 1}),
                  QVariant(S("Function not defined in TFunctions.CallMethod")))
            << entry.Declaration.toStdString();
    }
}

// The calendar window's side of the monthly report, as the window lends it.
class TMonthlyReportRecorder : public IReportCalendarSide
{
public:
    void ReportDayData(int dayNumber) override { Calls.append(dayNumber); }
    // Stored as -1, which no day number in the test uses, so one list keeps both kinds of call in
    // their order.
    void PrepareMonthlyReport() override { Calls.append(-1); }
    QList<int> Calls;
};

// The first InitMonthlyReport comes before the window is set and the day 13 after it is removed,
// and neither may reach it. What remains is the preparation, -1, followed by day 12.
TEST_F(ReportFunctions, MonthlyReportFunctionsReachTheCalendarWindowOnlyWhileItExists)
{
    TMonthlyReportRecorder window;
    Functions.CallMethod(S("InitMonthlyReport"), {});
    SetReportCalendarSide(&window);
    Functions.CallMethod(S("InitMonthlyReport"), {});
    Functions.CallMethod(S("InitMonthlyDaynum"), {12});
    // The window is a local variable, so the global pointer to it must be cleared before this test
    // returns, or later calls would use a dead object.
    SetReportCalendarSide(nullptr);
    Functions.CallMethod(S("InitMonthlyDaynum"), {13});
    EXPECT_EQ(window.Calls, (QList<int>{-1, 12}));
}

// The call-log window's matching, as the window lends it: every event of
// number "555" is the contact's.
class TEventMatchRecorder : public IReportCallLogSide
{
public:
    bool EventMatchesContact(const TSymbianPhonebookEntry *contact, const TLogEventRecord &event) const override
    {
        return contact && event.Number == S("555");
    }
    // The three possible answers tell the cases apart: 3 means the identity was resolved to a
    // contact, -1 that the window was asked with none, and 0, seen in the test, that no window was
    // there.
    int CountContactEvents(const TSymbianPhonebookEntry *contact) const override { return contact ? 3 : -1; }
};

TEST_F(ReportFunctions, EventFunctionsAskTheCallLogWindowWhileItExists)
{
    auto event = std::make_unique<TLogEventRecord>();
    event->EventId = 40;
    event->Number = S("555");
    const TLogEventRecord &call = Phone.Log().AddEvent(std::move(event));
    // The event was added after SetUp had attached the phone, so the phone is attached again
    // before the identities are read.
    Cursors.SetMobileAll(&Phone);
    const qint32 contact = Id(S("@contact7"));
    const qint32 identity = Cursors.Identities().Of(&call);
    // The event's number is the contact's, yet without a window to do the matching the answer is
    // 0; the same call gives 1 once the window is set.
    EXPECT_EQ(Functions.DrawEvents4Contact(contact, identity), 0);
    TEventMatchRecorder window;
    SetReportCallLogSide(&window);
    EXPECT_EQ(Functions.DrawEvents4Contact(contact, identity), 1);
    EXPECT_EQ(Functions.DrawEvents4Contact(contact, 424242), 0) << "an unknown event";
    EXPECT_EQ(Functions.Draw4ContactEventsCnt(contact), 3);
    SetReportCallLogSide(nullptr);
    EXPECT_EQ(Functions.Draw4ContactEventsCnt(contact), 0);
    // The log has an event, the phonebook a contact.
    EXPECT_FALSE(Functions.Events4ContactNoPB());
}

// A to-do's alarm shows on every phone, those with a to-do list of their
// own too, also once the to-do went through a to-do file; a to-do without
// one reads "Not set".
TEST(ReportAlarmText, AToDoShowsTheAlarmItHasOnEveryPhone)
{
    const QDateTime due(QDate(2006, 3, 1), QTime(0, 0));
    const QDateTime ringing(QDate(2006, 3, 1), QTime(8, 30));
    // Built with the default locale's short formats, so the expected text follows the settings of
    // the machine the test runs on.
    const QString expected = QLocale().toString(ringing.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                             + QLocale().toString(ringing.time(), QLocale::ShortFormat);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int model : {ReportTestUiqModel, ReportTestS60Model}) {
        SCOPED_TRACE(model);
        const QString file = dir.filePath(QStringLiteral("%1.tdl").arg(model));
        {
            // This first phone lives only in the inner block. The texts checked below come from a
            // second phone that knows the to-dos only from the file, so the alarm has to survive
            // saving and loading.
            TReportTestPhone phone(model);
            TCalendarPhoneService &todos = phone.ToDo();
            for (const bool alarm : {true, false}) {
                auto todo = todos.CreateEntryByType(2);
                todo->SetText(alarm ? S("Call back") : S("Write back"));
                // The cast relies on type 2 creating a T7650CalendarToDo. The due time is midnight
                // and the alarm 8:30, so a report showing the due time instead of the alarm would
                // fail.
                static_cast<T7650CalendarToDo &>(*todo).SetDueDate(EncodeDateTime(due.date(), due.time()));
                if (alarm) {
                    todo->SetAlarmDateTime(EncodeDateTime(ringing.date(), ringing.time()));
                    todo->SetHasAlarm(true);
                }
                todos.AddEntry(std::move(todo));
            }
            ASSERT_TRUE(todos.SaveToFile(file, {2}));
        }
        TReportTestPhone phone(model);
        TCalendarPhoneService &todos = phone.ToDo();
        ASSERT_TRUE(todos.LoadFromFile(file, {2}, false));
        ASSERT_EQ(todos.GetCount(), 2);
        TFastExportersList cursors;
        RegisterFastExporters(cursors);
        cursors.SetMobileAll(&phone);
        TFunctions functions(&cursors);
        // Entries are found by their text, so the test does not depend on the order in which the
        // file gives them back.
        EXPECT_EQ(functions.GetCA_Alarm(cursors.Identities().Of(todos.FindByText(S("Call back")))), expected);
        EXPECT_EQ(functions.GetCA_Alarm(cursors.Identities().Of(todos.FindByText(S("Write back")))), S("Not set"));
        cursors.SetMobileAll(nullptr);
    }
}

TEST(ReportValueTexts, RecurrenceAndCallerGroups)
{
    TReportTestPhone phone(ReportTestS60Model);
    TCalendarPhoneService &calendar = phone.Calendar();
    auto entry = calendar.CreateEntryByType(1);
    entry->SetStartDate(EncodeDateTime(QDate(2005, 6, 1), QTime(9, 0)));
    entry->SetEndDate(EncodeDateTime(QDate(2005, 6, 1), QTime(10, 0)));
    entry->IsRepeating = true;
    entry->Recurrence = 2;
    entry->Interval = 2;
    entry->RepeatForever = true;
    // Recurrence 2 gives "Weekly" and Interval 2 gives "Every 2 week(s)"; RepeatForever adds the
    // part in brackets.
    EXPECT_EQ(RecurrenceText(*entry), S("Weekly. Every 2 week(s). (Repeat forever)"));
    // Only the flag is cleared while the recurrence, interval and forever values stay set, so
    // IsRepeating alone decides on "No recurrence".
    entry->IsRepeating = false;
    EXPECT_EQ(RecurrenceText(*entry), S("No recurrence"));

    T7650Phonebook &phonebook = phone.Contacts();
    AddReportCallerGroup(phonebook, 1, "Family");
    AddReportCallerGroup(phonebook, 2, "Friends");
    TSymbianPhonebookEntry *contact = AddReportContact(phonebook, 1, {{FieldKind::FirstName, 0, "Ann"}});
    // 77 belongs to no caller group of the phonebook. It must be skipped without leaving an empty
    // name or a second comma between "Family" and "Friends".
    for (const int id : {1, 77, 2})
        contact->Groups.Add(id);
    EXPECT_EQ(CallerGroupNames(&phonebook.CallerGroupList(), *contact), S("Family, Friends"));
    // Without a group list the contact's ids cannot be turned into names, and the result is an
    // empty text.
    EXPECT_EQ(CallerGroupNames(nullptr, *contact), QString());
}

} // namespace
