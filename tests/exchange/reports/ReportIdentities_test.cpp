// The identities the section cursors give their objects: two objects whose
// model ids are equal (contacts made on the computer, entries a newer
// phone's calendar sends under one id, messages without an id) each print
// their own details, through every cursor and look-up that reads them.

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"

#include "ReportTestPhone.h"
#include "support/TestText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A table of cases fills a phone with objects whose model ids coincide, and one parameterised test
// walks the cursor of the section under test and collects what the report prints for each item.
// The printing runs through a rig of references to the cursor list, the report functions and the
// walked cursor, so it depends on where that cursor stands. The phone is filled before it is
// attached, and the section lists are built before a cursor is walked. A separate test reads the
// identity numbers directly and checks that they agree between two cursors and restart when the
// phone is attached again.
inline constexpr int IdentityUiq3Model = 990; // the calendar holds the to-dos, sent under one id

// What a report reads while one cursor stands on an item.
struct TIdentityRig
{
    TFastExportersList &Cursors;
    TFunctions &Functions;
    TCustomFastExport &Cursor;

    // The result of the look-up by name is not checked: a field that the cursor does not fill
    // comes back as an invalid QVariant, which turns into 0 or an empty string further on and
    // shows up as a wrong printed value.
    QVariant Field(const char *name) const
    {
        QVariant value;
        Cursor.GetValueByName(QString::fromLatin1(name), value);
        return value;
    }
    QString Call(const char *function, const QVariantList &arguments) const
    {
        return Functions.CallMethod(QString::fromLatin1(function), arguments).toString();
    }
    // The values of `field` of the detail cursor's rows for the current item.
    QString DetailRows(int section, const char *field) const
    {
        // The section must be registered, since the pointer is dereferenced at once. First() runs
        // on every call because the rows belong to the master item that is current now; rows read
        // for the previous item would print the wrong details.
        TCustomFastExport &detail = *Cursors.FindBySection(section);
        QStringList values;
        for (detail.First(); !detail.IsEof(); detail.Next()) {
            QVariant value;
            detail.GetValueByName(QString::fromLatin1(field), value);
            values.append(value.toString());
        }
        return values.join(QLatin1Char(','));
    }
    // The same under each location of the current contact, "/" between them.
    QString RowsPerLocation(int section, const char *field) const
    {
        // Section 10 is itself a detail of the contact and the master of sections 11 and 12, so
        // the inner rows are read anew at each location. One location holding "+111" gives "+111"
        // without a slash; an unexpected second location would add one and fail the comparison.
        TCustomFastExport &locations = *Cursors.FindBySection(10);
        QStringList perLocation;
        for (locations.First(); !locations.IsEof(); locations.Next())
            perLocation.append(DetailRows(section, field));
        return perLocation.join(QLatin1Char('/'));
    }
};

// The month is fixed at June 2008, so IdentityAt(3, 10) is 3 June 2008, 10:00.
TDateTime IdentityAt(int day, int hour, int minute = 0)
{
    return EncodeDateTime(QDate(2008, 6, day), QTime(hour, minute));
}

// An entry starting (a to-do: due) at `start`, its alarm a quarter of an
// hour before.
T7650CalendarBasicEntry &AddIdentityEntry(TCalendarPhoneService &calendar, int type, qint32 id, const char *text,
                                          TDateTime start)
{
    auto entry = calendar.CreateEntryByType(type);
    entry->SetText(S(text));
    entry->SetStartDate(start);
    // A TDateTime counts in days, so 1.0 / 24 is one hour; the alarm below uses 0.25 / 24, a
    // quarter of an hour, which turns 10:00 into 9:45.
    entry->SetEndDate(start + 1.0 / 24);
    // The cast relies on type 2 being created as a to-do. The other types have no due date to set
    // here.
    if (type == 2)
        static_cast<T7650CalendarToDo &>(*entry).SetDueDate(start);
    entry->SetAlarmDateTime(start - 0.25 / 24);
    entry->SetHasAlarm(true);
    entry->SetID(id);
    // The calendar takes over the entry, so the returned reference is good only as long as the
    // calendar keeps it.
    return *calendar.AddEntry(std::move(entry));
}

// Two contacts as "Add contact" makes them: both with ID 0.
void TwoNewContacts(TReportTestPhone &phone)
{
    T7650Phonebook &phonebook = phone.Contacts();
    AddReportContact(phonebook, 0,
                     {{FieldKind::FirstName, 0, "Ann"},
                      {FieldKind::Telephone, 0, "+111"},
                      {FieldKind::City, 0, "Bonn"},
                      {FieldKind::Note, 0, "Ann's note"}});
    // Bob's number and city use location 1 where Ann's use 0, so the location case can tell the
    // contacts apart. His name and note carry location 0, yet the expected row for him is just
    // "1": those two fields give no location row.
    AddReportContact(phonebook, 0,
                     {{FieldKind::FirstName, 0, "Bob"},
                      {FieldKind::Telephone, 1, "+222"},
                      {FieldKind::City, 1, "Köln"},
                      {FieldKind::Note, 0, "Bob's note"}});
}

// One row of the table. The steps are plain function pointers, so the lambdas given for them
// cannot capture; whatever they need arrives through the phone or the rig.
struct TIdentityCase
{
    const char *Name;
    int Model;
    void (*Fill)(TReportTestPhone &phone);
    int Section;
    // What the report prints of the current item's own details.
    QString (*Printed)(const TIdentityRig &rig);
    // One string per item in cursor order, so a missing, extra or swapped item fails as well as a
    // wrong text.
    QStringList Expected;
};

// GoogleTest finds this by argument-dependent look-up and shows the case name in messages instead
// of the raw bytes. It has to stay in the namespace of the type.
void PrintTo(const TIdentityCase &row, std::ostream *out)
{
    *out << row.Name;
}

// Hands the identity in the cursor's Event field to the report function, which has to find the
// entry again from that number alone. A look-up by model id could not separate entries that share
// one.
QString PrintedAlarm(const TIdentityRig &rig)
{
    return rig.Call("GetCA_Alarm", {rig.Field("Event")});
}

const QList<TIdentityCase> &IdentityCases()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid afterwards.
    static const QList<TIdentityCase> cases{
        {"LogEventsWithoutIds", ReportTestS60Model,
         [](TReportTestPhone &phone) {
             T7650Log &log = phone.Log();
             // EventId is left unset, so the number is what distinguishes the two events.
             for (const char *number : {"+4930111", "+4930222"}) {
                 auto event = std::make_unique<TLogEventRecord>();
                 event->EventType = 1;
                 event->Number = S(number);
                 log.AddEvent(std::move(event));
             }
         },
         1,
         [](const TIdentityRig &rig) {
             // A failed look-up gives null; the empty string then fails the comparison instead of
             // crashing the test.
             const TLogEventRecord *event = rig.Functions.LogEvent(rig.Field("Entry").toInt());
             return event ? event->Number : QString();
         },
         {S("+4930111"), S("+4930222")}},
        {"CalendarEntriesMadeOnTheComputer", ReportTestS60Model,
         [](TReportTestPhone &phone) {
             TCalendarPhoneService &calendar = phone.Calendar();
             AddIdentityEntry(calendar, 1, 0, "Meeting", IdentityAt(3, 10, 0));
             AddIdentityEntry(calendar, 1, 0, "Lunch", IdentityAt(4, 12, 30));
         },
         4, PrintedAlarm, {S("6/3/08 9:45 AM"), S("6/4/08 12:15 PM")}},
        {"CalendarEntriesUnderOneIdOfANewerPhone", IdentityUiq3Model,
         [](TReportTestPhone &phone) {
             // Three kinds of entry share id 5. The calendar section is expected to list the types
             // 1 and 4 and leave out the to-do, hence two alarms: 10:00 becomes 9:45 and 7:45
             // becomes 7:30.
             TCalendarPhoneService &calendar = phone.Calendar();
             AddIdentityEntry(calendar, 1, 5, "Meeting", IdentityAt(3, 10, 0));
             AddIdentityEntry(calendar, 2, 5, "Report", IdentityAt(5, 8, 15));
             AddIdentityEntry(calendar, 4, 5, "Wedding", IdentityAt(7, 7, 45));
         },
         4, PrintedAlarm, {S("6/3/08 9:45 AM"), S("6/7/08 7:30 AM")}},
        {"ToDosUnderOneIdOfANewerPhone", IdentityUiq3Model,
         [](TReportTestPhone &phone) {
             // The reverse of the case above: the to-do section reads the same calendar, skips the
             // meeting, and must still tell the two to-dos under id 5 apart, at 8:00 and 16:00.
             TCalendarPhoneService &calendar = phone.Calendar();
             AddIdentityEntry(calendar, 1, 5, "Meeting", IdentityAt(3, 10, 0));
             AddIdentityEntry(calendar, 2, 5, "Report", IdentityAt(5, 8, 15));
             AddIdentityEntry(calendar, 2, 5, "Invoice", IdentityAt(6, 16, 15));
         },
         5, PrintedAlarm, {S("6/5/08 8:00 AM"), S("6/6/08 4:00 PM")}},
        {"ToDosMadeOnTheComputer", ReportTestUiqModel,
         [](TReportTestPhone &phone) {
             // Here the to-dos sit in a service of their own, both with id 0.
             TCalendarPhoneService &todos = phone.ToDo();
             AddIdentityEntry(todos, 2, 0, "Report", IdentityAt(5, 8, 15));
             AddIdentityEntry(todos, 2, 0, "Invoice", IdentityAt(6, 16, 15));
         },
         5, PrintedAlarm, {S("6/5/08 8:00 AM"), S("6/6/08 4:00 PM")}},
        {"MessagesWithoutIds", ReportTestS60Model,
         [](TReportTestPhone &phone) {
             T7650Messages &messages = phone.Messages();
             // The expected texts are the details, "Anna" and "Bert". Both messages have id 0 and
             // must remain two entries in the tree; the sender is set through the returned
             // reference after insertion.
             AddReportMessage(messages, 0, msgInboxId, mekMessage, 0, "Anna").Message.From = S("+491");
             AddReportMessage(messages, 0, msgInboxId, mekMessage, 0, "Bert").Message.From = S("+492");
         },
         7, [](const TIdentityRig &rig) { return rig.Call("Get_SMS_FromText", {rig.Field("MSG")}); },
         {S("Anna"), S("Bert")}},
        {"ContactsLookedUpByIdentity", ReportTestS60Model, TwoNewContacts, 3,
         [](const TIdentityRig &rig) { return rig.Call("GetPb_Number", {rig.Field("Contact"), 0, 0}); },
         {S("Ann"), S("Bob")}},
        {"ContactNotes", ReportTestS60Model, TwoNewContacts, 3,
         [](const TIdentityRig &rig) { return rig.DetailRows(9, "Note"); }, {S("Ann's note"), S("Bob's note")}},
        {"ContactLocations", ReportTestS60Model, TwoNewContacts, 3,
         [](const TIdentityRig &rig) { return rig.DetailRows(10, "Modifier"); }, {S("0"), S("1")}},
        {"ContactNumbers", ReportTestS60Model, TwoNewContacts, 3,
         [](const TIdentityRig &rig) { return rig.RowsPerLocation(11, "ValueText"); }, {S("+111"), S("+222")}},
        {"ContactAddresses", ReportTestS60Model, TwoNewContacts, 3,
         [](const TIdentityRig &rig) { return rig.RowsPerLocation(12, "City"); }, {S("Bonn"), S("Köln")}},
    };
    return cases;
}

class ReportIdentities : public testing::TestWithParam<TIdentityCase>
{
protected:
    void SetUp() override
    {
        // The expected dates are in the short US form, such as "6/3/08 9:45 AM". The default
        // locale belongs to the whole process, so the previous one is kept and put back in
        // TearDown.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

TEST_P(ReportIdentities, EachObjectPrintsItsOwnDetails)
{
    const TIdentityCase &row = GetParam();
    TReportTestPhone phone(row.Model);
    row.Fill(phone);
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(&phone);
    TFunctions functions(&cursors);
    // Every section from 1 to 12 gets its list, not just the walked one, because the printing step
    // may read the detail sections 9 to 12.
    for (int section = 1; section <= 12; ++section)
        cursors.FindBySection(section)->BuildList({});

    TCustomFastExport &cursor = *cursors.FindBySection(row.Section);
    const TIdentityRig rig{cursors, functions, cursor};
    QStringList printed;
    // Printed must run inside the loop, while the cursor stands on the item it reads.
    for (cursor.First(); !cursor.IsEof(); cursor.Next())
        printed.append(row.Printed(rig));
    EXPECT_EQ(printed, row.Expected);
    cursors.SetMobileAll(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryCursor, ReportIdentities, testing::ValuesIn(IdentityCases()),
                         [](const testing::TestParamInfo<TIdentityCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, which limits what a case may
                             // be called.
                             return std::string(info.param.Name);
                         });

// The parameterised tests run under the suite name EveryCursor/ReportIdentities, so this plain
// test can share the name without mixing fixtures.
TEST(ReportIdentities, AreTheSameInEveryCursorAndStartAfreshWithEachRun)
{
    TReportTestPhone phone(IdentityUiq3Model);
    const T7650CalendarBasicEntry &todo = AddIdentityEntry(phone.Calendar(), 2, 5, "Report", IdentityAt(5, 8, 15));
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(&phone);
    const qint32 first = cursors.Identities().Of(&todo);
    // Zero is the answer for an object without an identity, so a real one has to be above it.
    EXPECT_GT(first, 0);
    // The calendar cursor and the to-do cursor read the one calendar.
    for (const int section : {4, 5}) {
        TCustomFastExport &cursor = *cursors.FindBySection(section);
        // The cast requires the cursors of sections 4 and 5 to be identity cursors. No list was
        // built, so finding an object by identity must work without one.
        EXPECT_EQ(static_cast<TIdentityCursor &>(cursor).FindIdentity(first), &todo) << section;
    }
    cursors.SetMobileAll(nullptr);
    // The entry still exists, but detaching the phone must forget its number.
    EXPECT_EQ(cursors.Identities().Of(&todo), 0);
    cursors.SetMobileAll(&phone);
    EXPECT_EQ(cursors.Identities().Of(&todo), first) << "numbered in the same order again";
    cursors.SetMobileAll(nullptr);
}

} // namespace
