/*
 * Checks what the cursors registered by RegisterFastExporters list for a test phone that each test
 * fills by hand. A test fills the phone's services, attaches the cursors with SetMobileAll, then
 * compares rows read by field name with expected ones. Columns that stand for an object are
 * compared with the identity the cursor list gave that object. Locations, numbers, addresses and
 * notes depend on the current contact, so those tests put the contacts cursor, and where needed
 * the locations cursor, on an item first. A list has to be built after attaching and before
 * walking.
 */
#include "exchange/reports/FastExportSections.h"

#include "ReportTestPhone.h"
#include "support/Golden.h"
#include "link/core/FileSizeText.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// The program's cursors, registered afresh for each test.
class SectionCursors : public testing::Test
{
protected:
    void SetUp() override { RegisterFastExporters(Cursors); }
    // The phone is a local of the test body and is already destroyed when this runs, so the
    // cursors are detached here and do not go on holding it.
    void TearDown() override { Cursors.SetMobileAll(nullptr); }

    TCustomFastExport &Cursor(int section)
    {
        TCustomFastExport *cursor = Cursors.FindBySection(section);
        EXPECT_NE(cursor, nullptr) << section;
        return *cursor;
    }

    // Each listed item's values of the named fields, one row per item.
    QList<QVariantList> Rows(int section, const QStringList &fields)
    {
        TCustomFastExport &cursor = Cursor(section);
        // No sort keys and no filter are given, so the rows come in the cursor's own order and the
        // expected tables are written in that order.
        cursor.BuildList({});
        QList<QVariantList> rows;
        // BuildList sets no position, hence First before the first test for the end. The walk
        // leaves the cursor past its last item, where a master has no details to offer; tests of
        // linked sections therefore move the contacts cursor themselves.
        for (cursor.First(); !cursor.IsEof(); cursor.Next()) {
            QVariantList row;
            for (const QString &field : fields) {
                // A value is appended whatever the cursor answers, so a field it does not serve
                // shows up as an invalid value and not as a shorter row.
                QVariant value;
                cursor.GetValueByName(field, value);
                row.append(value);
            }
            rows.append(row);
        }
        return rows;
    }

    // The identity of the run the cursors gave `object`.
    int Id(const void *object) const { return int(Cursors.Identities().Of(object)); }

    // Holds the cursors and the identities together, so the numbers in the rows and those from
    // Id() come from the same source and can be compared.
    TFastExportersList Cursors;
};

// Minutes are always zero, and without an hour the result is midnight: At(2005, 6, 30) is
// 2005-06-30 00:00, the value the repeat test expects back.
TDateTime At(int year, int month, int day, int hour = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, 0));
}

// Writes one line per section and compares the whole text with the golden file, so a renamed,
// added or reordered field shows as a difference. A section without a cursor gets a line too, in
// the form "13: none", so a cursor that goes missing is noticed.
TEST_F(SectionCursors, FieldNamesOfEveryCursorAreFixed)
{
    TReportTestPhone phone(ReportTestS60Model);
    Cursors.SetMobileAll(&phone);
    QByteArray text;
    for (int section = 1; section <= 13; ++section) {
        // FindBySection is asked directly because Cursor() reports a missing section as a failure,
        // while here it is a result to record.
        const TCustomFastExport *cursor = Cursors.FindBySection(section);
        text += QByteArray::number(section) + ":";
        if (cursor) {
            for (const QString &name : cursor->FieldNames())
                text += " [" + name.toUtf8() + "]";
        } else {
            text += " none";
        }
        text += "\n";
    }
    const GoldenCase golden{TestDataPath(QStringLiteral("exchange/cursor-fields.txt")),
                            QStringLiteral("cursor-fields.txt")};
    EXPECT_TRUE(MatchesGoldenFile(golden, text, GoldenForm::Text));
}

// Five entries go in and four rows come out. Section 4 lists the two dated entries of the calendar
// service, section 5 the two entries of the to-do service, and the stray to-do appears in neither.
TEST_F(SectionCursors, CalendarAndToDoCursorsSplitTheEntries)
{
    TReportTestPhone phone(ReportTestS60Model);
    TCalendarPhoneService &calendar = phone.Calendar();
    TCalendarPhoneService &todos = phone.ToDo();
    // The type number decides what is created; 2 gives a to-do. AddEntry takes the entry over by
    // move, so the pointer it returns is kept: the local variable can no longer name the object
    // whose identity is expected.
    auto appointment = calendar.CreateEntryByType(1);
    appointment->SetText(S("Dentist"));
    appointment->SetStartDate(At(2005, 6, 1, 9));
    appointment->SetEndDate(At(2005, 6, 1, 10));
    appointment->SetID(11);
    const T7650CalendarBasicEntry *dentist = calendar.AddEntry(std::move(appointment));
    auto anniversary = calendar.CreateEntryByType(4);
    anniversary->SetText(S("Wedding"));
    anniversary->SetStartDate(At(2005, 7, 1));
    anniversary->SetEndDate(At(2005, 7, 1));
    anniversary->SetID(12);
    const T7650CalendarBasicEntry *wedding = calendar.AddEntry(std::move(anniversary));
    // A to-do kept by the calendar on this phone is not the to-do list's.
    auto strayTodo = calendar.CreateEntryByType(2);
    strayTodo->SetText(S("Stray"));
    calendar.AddEntry(std::move(strayTodo));
    auto undated = todos.CreateEntryByType(2);
    undated->SetText(S("Undated"));
    undated->SetID(21);
    const T7650CalendarBasicEntry *undatedTodo = todos.AddEntry(std::move(undated));
    auto dated = todos.CreateEntryByType(2);
    dated->SetText(S("Dated"));
    // The cast relies on type 2 having created a T7650CalendarToDo. The hour, 14:00, is there to
    // be dropped from the Deadline column.
    static_cast<T7650CalendarToDo &>(*dated).SetDueDate(At(2006, 3, 1, 14));
    dated->SetID(22);
    const T7650CalendarBasicEntry *datedTodo = todos.AddEntry(std::move(dated));
    Cursors.SetMobileAll(&phone);

    EXPECT_EQ(Rows(4, {S("Subject"), S("Event")}),
              (QList<QVariantList>{{S("Dentist"), Id(dentist)}, {S("Wedding"), Id(wedding)}}));
    // Undated: an empty text; dated: the day without its time.
    EXPECT_EQ(Rows(5, {S("Text"), S("Deadline"), S("Event")}),
              (QList<QVariantList>{{S("Undated"), QString(), Id(undatedTodo)},
                                   {S("Dated"), QDate(2006, 3, 1), Id(datedTodo)}}));
}

// The entry itself ends on 2005-06-01 at 10:00 and its repetition on 2005-06-30 at midnight.
// Without forever, EndDate gives the second; with forever it gives the first, although RepEndDate
// is still set, and the recurrence text gains "(Repeat forever)".
TEST_F(SectionCursors, RepeatEndIsTheEndDateUnlessTheRepeatIsForever)
{
    for (const bool forever : {false, true}) {
        // Each pass has its own phone so that one entry is listed. On a shared phone the second
        // pass would also list the entry of the first and the one-row comparison would fail.
        TReportTestPhone phone(ReportTestS60Model);
        TCalendarPhoneService &calendar = phone.Calendar();
        auto entry = calendar.CreateEntryByType(1);
        entry->SetText(S("Weekly"));
        entry->SetStartDate(At(2005, 6, 1, 9));
        entry->SetEndDate(At(2005, 6, 1, 10));
        entry->IsRepeating = true;
        entry->Recurrence = 2;
        entry->Interval = 2;
        entry->RepEndDate = At(2005, 6, 30);
        entry->RepeatForever = forever;
        calendar.AddEntry(std::move(entry));
        // On the second pass this also takes the cursors off the first phone, which ended with its
        // pass; nothing may be read from them in between.
        Cursors.SetMobileAll(&phone);

        const QDateTime expected = forever ? QDateTime(QDate(2005, 6, 1), QTime(10, 0))
                                           : QDateTime(QDate(2005, 6, 30), QTime(0, 0));
        const QString recurrence =
            forever ? S("Weekly. Every 2 week(s). (Repeat forever)") : S("Weekly. Every 2 week(s).");
        EXPECT_EQ(Rows(4, {S("EndDate"), S("Recurrence")}), (QList<QVariantList>{{expected, recurrence}}))
            << forever;
    }
}

// Seven records make four rows: the folder, the attachment and the second part of the joined
// message get none. Of From and To only the other party is shown, so "me" appears in no row. The
// text is the body where there is one, otherwise the description.
TEST_F(SectionCursors, MessagesCursorListsEveryKindOfMessageWithItsWholeText)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Messages &messages = phone.Messages();
    AddReportMessage(messages, msgInboxId, msgLocalServiceId, mekFolder, 0, "Inbox");
    // The third argument is the parent of the record. The name of the parent folder, here "Inbox",
    // becomes the Folder column.
    TMessageData &received = AddReportMessage(messages, 100, msgInboxId, mekMessage, 0, "Anna");
    received.Message.From = S("+4912345");
    received.Message.ToList = QStringList{S("me")};
    // The phone's description is the start of the text, cut short.
    received.Message.Description = S("Привет!");
    received.Message.Body = S("Привет! Как дела? Увидимся в субботу в кафе у реки, как договаривались.");
    TMessageData &sent = AddReportMessage(messages, 101, 999999, mekMessage, 8, "Bert");
    sent.Message.From = S("me");
    sent.Message.ToList = QStringList{S("+4967890")};
    // No body is set for this message or for the next one, so their rows fall back to the
    // description.
    sent.Message.Description = S("Running late");
    TMessageData &mms = AddReportMessage(messages, 102, msgInboxId, mekMessage, 0, "Carl");
    mms.Message.SetMtmKind(mmkMms);
    mms.Message.From = S("+4911111");
    mms.Message.Description = S("Holiday photos");
    // A long message joined from two parts: one row with both texts.
    TMessageData &head = AddReportMessage(messages, 103, msgInboxId, mekMessage, 0, "Dora");
    head.Message.From = S("+4922222");
    head.Message.Body = S("First half, ");
    // The link is recorded at both ends: 103 names 104 as a further part, and 104 names 103 as its
    // head. The joined row belongs to the head, with the head's identity and sender.
    head.LinkedIds.Add(104);
    TMessageData &tail = AddReportMessage(messages, 104, msgInboxId, mekMessage, 0, "Dora");
    tail.Message.Body = S("second half.");
    tail.LinkedTo = 103;
    // Its parent is message 100, not a folder. It must neither get a row nor change the row of
    // that message.
    AddReportMessage(messages, 105, 100, mekAttachment, 0, "photo.jpg");
    Cursors.SetMobileAll(&phone);

    // The sent message's folder is not in the tree: no folder name.
    EXPECT_EQ(Rows(7, {S("From"), S("To"), S("Message"), S("Folder"), S("MSG")}),
              (QList<QVariantList>{
                  {S("+4912345"), QString(), received.Message.Body, S("Inbox"), Id(&received)},
                  {QString(), S("+4967890"), S("Running late"), QString(), Id(&sent)},
                  {S("+4911111"), QString(), S("Holiday photos"), S("Inbox"), Id(&mms)},
                  {S("+4922222"), QString(), S("First half, second half."), S("Inbox"), Id(&head)}}));
}

// The contact has no first name, so NameLb1 shows the phonebook's default label, while the last
// name brings its own label, "Surname", for Namelb3. The phonebook receives Friends before Family
// and the contact names them the other way round, so "Family, Friends" can only follow the
// contact's order.
TEST_F(SectionCursors, ContactsCursorNamesGroupsAndDefaultLabels)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Phonebook &phonebook = phone.Contacts();
    AddReportCallerGroup(phonebook, 3, "Friends");
    AddReportCallerGroup(phonebook, 2, "Family");
    AddReportCallerGroup(phonebook, 4, "");
    TSymbianPhonebookEntry *contact =
        AddReportContact(phonebook, 7, {{FieldKind::LastName, 0, "Young", "Surname"}, {FieldKind::Company, 0, "Acme"}});
    // Unknown ids and nameless groups are left out; the contact's order counts.
    for (const int id : {2, 9, 4, 3})
        contact->Groups.Add(id);
    Cursors.SetMobileAll(&phone);

    const QString defaultFirst = phonebook.FieldLabelList().GetFieldLabel(FieldKind::FirstName, 0);
    // An empty default label would equal an empty NameLb1, and the comparison below would then
    // prove nothing about default labels.
    ASSERT_FALSE(defaultFirst.isEmpty());
    EXPECT_EQ(Rows(3, {S("Contact"), S("Name3"), S("NameLb1"), S("Namelb3"), S("Orgaization"), S("Group")}),
              (QList<QVariantList>{
                  {Id(contact), S("Young"), defaultFirst, S("Surname"), S("Acme"), S("Family, Friends")}}));
}

// The contact has fields at locations 0, 1, 2 and 5, of which the first three are listed. Location
// 1 holds two cities; they share one address row, and the later one, "Köln", is shown.
TEST_F(SectionCursors, AddressesAndLocationsOfAContact)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Phonebook &phonebook = phone.Contacts();
    AddReportContact(phonebook, 1,
                     {{FieldKind::Telephone, 0, "111"},
                      {FieldKind::City, 1, "Bonn"},
                      {FieldKind::City, 1, "Köln"},
                      {FieldKind::Mobile, 2, "222"},
                      {FieldKind::Mobile, 5, "555"}});
    Cursors.SetMobileAll(&phone);

    TCustomFastExport &contacts = Cursor(3);
    // Sections 10 and 12 are built while the contacts cursor has no position yet. It is
    // contacts.First() that gives the locations a contact to list.
    contacts.BuildList({});
    Cursor(10).BuildList({});
    Cursor(12).BuildList({});
    contacts.First();
    TCustomFastExport &locations = Cursor(10);
    QList<QVariantList> listed;
    for (locations.First(); !locations.IsEof(); locations.Next()) {
        QVariant location;
        // Field 1 of the locations cursor is the location number; it is read here by field number
        // instead of by name.
        locations.GetCurrentValue(1, location);
        listed.append({location});
    }
    // Location 5 counts for no listed location.
    EXPECT_EQ(listed, (QList<QVariantList>{{0}, {1}, {2}}));

    // The walk above left the locations at their end, so it starts again: First stands on location
    // 0, Next on location 1. The addresses follow that move but must be placed on an item by their
    // own First.
    locations.First();
    locations.Next(); // home
    TCustomFastExport &addresses = Cursor(12);
    addresses.First();
    ASSERT_FALSE(addresses.IsEof());
    QVariant city;
    addresses.GetValueByName(S("City"), city);
    EXPECT_EQ(city, QVariant(S("Köln")));
    // Reaching the end after one step shows that the two cities made a single row.
    addresses.Next();
    EXPECT_TRUE(addresses.IsEof());
}

// A bar closes each listed location. Contact 1 has numbers at locations 0 and 1, which gives "100
// | 101 |"; contact 2 has a telephone and a fax at location 1, which gives "201 202 |". No bar
// appears for location 0 of contact 2, so a location without fields is not listed.
TEST_F(SectionCursors, NumbersFollowTheCurrentContactAndLocation)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Phonebook &phonebook = phone.Contacts();
    AddReportContact(phonebook, 1, {{FieldKind::Telephone, 0, "100"}, {FieldKind::Mobile, 1, "101"}});
    AddReportContact(phonebook, 2, {{FieldKind::Telephone, 1, "201"}, {FieldKind::Fax, 1, "202"}});
    Cursors.SetMobileAll(&phone);
    TCustomFastExport &contacts = Cursor(3);
    TCustomFastExport &locations = Cursor(10);
    TCustomFastExport &numbers = Cursor(11);
    contacts.BuildList({});
    locations.BuildList({});
    numbers.BuildList({});

    QStringList seen;
    for (contacts.First(); !contacts.IsEof(); contacts.Next()) {
        // The three lists are built once, before the loops. Each step of an outer cursor changes
        // what the inner one lists, so the inner one starts again with First.
        for (locations.First(); !locations.IsEof(); locations.Next()) {
            for (numbers.First(); !numbers.IsEof(); numbers.Next()) {
                QVariant value;
                numbers.GetValueByName(S("ValueText"), value);
                seen.append(value.toString());
            }
            seen.append(S("|"));
        }
    }
    EXPECT_EQ(seen, (QStringList{S("100"), S("|"), S("101"), S("|"), S("201"), S("202"), S("|")}));
}

// Rows are looked up one by one, so further rows on the phone do not matter. The file has 3 GiB,
// 3221225472 bytes, more than the 2147483647 a signed 32-bit number holds, so a size cut to 32
// bits would not be found.
TEST_F(SectionCursors, FilesCursorListsDrivesAndFullSizes)
{
    TReportTestPhone phone(ReportTestS60Model);
    TFilesPhoneService &files = phone.Files();
    TFileTreeItem *folder = files.Root()->AddPath(S("C:\\Данные\\"), 0);
    ASSERT_NE(folder, nullptr);
    auto big = std::make_unique<TMobileFile>();
    big->Path = S("C:\\Данные\\big.bin");
    big->Size = Q_INT64_C(3) * 1024 * 1024 * 1024;
    folder->InsertFile(std::move(big), 0, true);
    Cursors.SetMobileAll(&phone);

    const QList<QVariantList> rows = Rows(6, {S("Path"), S("File name"), S("Size"), S("Attributes")});
    const qsizetype drive = rows.indexOf(QVariantList{S("C:\\"), QString(), 0LL, 32 | 16});
    const qsizetype folderRow = rows.indexOf(QVariantList{S("C:\\"), S("Данные"), 0LL, 16});
    const qsizetype file =
        rows.indexOf(QVariantList{S("C:\\Данные\\"), S("big.bin"), Q_INT64_C(3) * 1024 * 1024 * 1024, 0});
    // Parents come before their children.
    EXPECT_GE(drive, 0);
    // A row that is not found has index -1. With the drive known to be at 0 or later, a folder row
    // after it must exist too, and the file must come directly below its folder.
    EXPECT_GT(folderRow, drive);
    EXPECT_EQ(file, folderRow + 1);
}

// The size adds up the run files that are found, and the sign tells whether one was missing. Both
// applications have game.exe with 1000 bytes; "Broken" also names gone.exe, which is not in the
// tree, and so gives -1000 instead of 1000.
TEST_F(SectionCursors, ApplicationSizeIsNegatedForAMissingFile)
{
    TReportTestPhone phone(ReportTestS60Model);
    TApplicationsPhoneService &apps = phone.Applications();
    // The run files are sought in the tree reached through the applications service. The folder
    // and file name entered here must match the Path and RunFiles set below.
    TFileTreeItem *bin = apps.GetFileManager()->Root()->AddPath(S("C:\\sys\\bin\\"), 0);
    ASSERT_NE(bin, nullptr);
    auto file = std::make_unique<TMobileFile>();
    file->Path = S("C:\\sys\\bin\\game.exe");
    file->Size = 1000;
    bin->InsertFile(std::move(file), 0, true);
    for (const bool complete : {true, false}) {
        TOneApplication *app = apps.Applications().Add();
        app->Title = complete ? S("Whole") : S("Broken");
        app->Path = S("C:\\sys\\bin\\");
        app->RunFiles = complete ? QStringList{S("game.exe")} : QStringList{S("game.exe"), S("gone.exe")};
    }
    Cursors.SetMobileAll(&phone);

    EXPECT_EQ(Rows(2, {S("_Title"), S("_Size"), S("_MainFIle")}),
              (QList<QVariantList>{{S("Whole"), 1000LL, QString()}, {S("Broken"), -1000LL, QString()}}));
}

// The events share subject and byte counts, so the column shows what each type selects: 1 the
// direction, 8 the traffic, 5 the subject and 3 an empty text. In the traffic text the received
// bytes come first, 512 in and 2048 out.
TEST_F(SectionCursors, LogCursorDescribesEachKindOfEvent)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Log &log = phone.Log();
    const auto add = [&log](qint32 id, quint8 type, const char *direction) {
        auto event = std::make_unique<TLogEventRecord>();
        event->EventId = id;
        event->EventType = type;
        event->DirectionText = QString::fromLatin1(direction);
        event->SubjectText = S("See you");
        event->BytesSent = 2048;
        event->BytesReceived = 512;
        // AddEvent takes the record over and returns a reference to the stored one, whose address
        // is what Id() needs.
        return &log.AddEvent(std::move(event));
    };
    const TLogEventRecord *call = add(1, 1, "Outgoing");
    const TLogEventRecord *packets = add(2, 8, "Outgoing");
    const TLogEventRecord *message = add(3, 5, "Incoming");
    const TLogEventRecord *fax = add(4, 3, "Incoming");
    Cursors.SetMobileAll(&phone);

    EXPECT_EQ(Rows(1, {S("Entry"), S("Description")}),
              (QList<QVariantList>{
                  {Id(call), S("Outgoing")},
                  {Id(packets), S("Traffic in: %1, out: %2").arg(FormatFileSize(512), FormatFileSize(2048))},
                  {Id(message), S("See you")},
                  {Id(fax), QString()}}));
}

TEST_F(SectionCursors, ProfilesAndContactNotes)
{
    TReportTestPhone phone(ReportTestS60Model);
    TNokiaProfiles &profiles = phone.Profiles();
    auto profile = std::make_unique<TProfile>(1, 0);
    profile->Name = S("Meeting");
    profile->RingType = 4;
    profile->Vibro = true;
    // Added at the end, so its row has the index size minus one. The lookup by value() yields an
    // empty row for an index out of range, which fails the comparison without ending the program.
    profiles.Profiles.push_back(std::move(profile));
    T7650Phonebook &phonebook = phone.Contacts();
    const TSymbianPhonebookEntry *contact = AddReportContact(
        phonebook, 5, {{FieldKind::Note, 0, "first", "Note"}, {FieldKind::Note, 1, "second", "Note"}});
    Cursors.SetMobileAll(&phone);

    // After the service's own profiles.
    EXPECT_EQ(Rows(8, {S("Name"), S("RingType"), S("Vibro")}).value(qsizetype(profiles.Profiles.size()) - 1),
              (QVariantList{S("Meeting"), 4, true}));
    TCustomFastExport &contacts = Cursor(3);
    contacts.BuildList({});
    Cursor(9).BuildList({});
    // The contact must be current before the notes are listed. Rows(9) below rebuilds the notes
    // without moving the contacts cursor, so it finds the two notes of this contact.
    contacts.First();
    QVariant id;
    // Field -1 is the contact's own ID; the details carry the identity.
    contacts.GetCurrentValue(-1, id);
    EXPECT_EQ(id, QVariant(5));
    EXPECT_EQ(Rows(9, {S("PBIndex"), S("Modifier"), S("Kind"), S("Note")}),
              (QList<QVariantList>{{Id(contact), 0, 7, S("first")}, {Id(contact), 1, 7, S("second")}}));
}

// Attaching first gives the cursors a contact they could list; detaching must take it away again.
// Building and starting a list remains allowed without a phone and ends at once.
TEST_F(SectionCursors, DetachedCursorsListNothing)
{
    TReportTestPhone phone(ReportTestS60Model);
    AddReportContact(phone.Contacts(), 1, {{FieldKind::Telephone, 0, "100"}});
    Cursors.SetMobileAll(&phone);
    Cursors.SetMobileAll(nullptr);
    for (int section = 1; section <= 12; ++section) {
        Cursor(section).BuildList({});
        Cursor(section).First();
        EXPECT_TRUE(Cursor(section).IsEof()) << section;
    }
}

} // namespace
