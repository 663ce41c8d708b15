/*
 * Checks how contacts and calendar entries travel over the system clipboard: a block of one record
 * per line under a private MIME type, with a tab-separated text rendition beside it. BuildContacts
 * and BuildEntries turn short line descriptions into test data, which is copied through the shared
 * object from ZDLSClipboards(), read back with GetData or pasted, and compared as saved records.
 * The tests share one real clipboard, so a test that checks for a refusal or an absence first puts
 * known content there. The last part starts this same program twice more under a private X server,
 * where the copying process has to stay alive until the other has pasted.
 */
#include "shell/ZDLSClipboards.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Comparing std::string rather than QString makes a failed expectation print the text as UTF-8, so
// Cyrillic values stay readable in the test log.
std::string Shown(const QString &text)
{
    return text.toStdString();
}

// ---- contacts ------------------------------------------------------------------

// Contacts in a container of their own (the address format is the
// container's), and the slots a copy is given: null for an empty slot.
struct TestContacts
{
    // Book owns the entries and Slots only borrows them, so the pointers are good for as long as
    // this struct lives.
    TSymbianPhonebook Book;
    QList<const TSymbianPhonebookEntry *> Slots;
};

// Contacts described by lines (UTF-8): "Contact" starts one, "Empty" adds
// an empty slot; then "ID=<n>", "NameFormat=<format>", "Birthday=<yyyy-
// mm-dd>" and "Field=<kind>,<location>,<value>" (the value taken as
// written, blanks and commas included) belong to the contact before them.
void BuildContacts(TestContacts &contacts, const QByteArray &description)
{
    TSymbianPhonebookEntry *entry = nullptr;
    // The loop variable is a copy, so that the carriage return of a CRLF input file can be cut off
    // without touching the description.
    for (QByteArray line : description.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // The whole line has to match: "Contact " with a trailing blank is taken for an item and
        // fails below for lack of an equals sign.
        if (line == "Contact") {
            entry = contacts.Book.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), true);
            contacts.Slots.append(entry);
            continue;
        }
        if (line == "Empty") {
            // The current contact is left as it is, so items after "Empty" still go to the last
            // "Contact" and not to the empty slot.
            contacts.Slots.append(nullptr);
            continue;
        }
        // The first equals sign splits the line, so a value may hold further ones. A result of 0
        // (no name) or -1 (no sign) stops the build. An ASSERT leaves just this helper, not the
        // test that called it, which is why callers look at HasFatalFailure afterwards.
        const qsizetype equals = line.indexOf('=');
        ASSERT_GT(equals, 0) << line.constData();
        ASSERT_NE(entry, nullptr) << "item before the first contact: " << line.constData();
        const QByteArray name = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (name == "ID") {
            entry->SetID(value.toInt());
        } else if (name == "NameFormat") {
            entry->SetFullNameFormat(value);
        } else if (name == "Birthday") {
            entry->SetBirthday(DateToDays(QDate::fromString(value, Qt::ISODate)));
        } else if (name == "Field") {
            // The value is everything from the third comma-separated part on, which keeps its own
            // commas: "7,0,a, b" gives kind 7, location 0 and the value "a, b".
            entry->Fields().AddNewField(-1, QString(), value.section(QLatin1Char(','), 2), 0,
                                        TFieldKind(value.section(QLatin1Char(','), 0, 0).toInt()),
                                        value.section(QLatin1Char(','), 1, 1).toInt(), false, 0);
        } else {
            FAIL() << "unknown item " << name.constData();
        }
    }
}

// Gives one CRLF-ended line per slot, the same shape ContactsBlock has, so the two can be compared
// directly. A null slot shows as "(empty)", which makes a lost contact visible at its position
// instead of shortening the text.
QByteArray Records(const std::vector<std::unique_ptr<TSymbianPhonebookEntry>> &contacts)
{
    QByteArray text;
    for (const auto &contact : contacts)
        text += (contact ? contact->SaveToString() : QByteArray("(empty)")) + "\r\n";
    return text;
}

QString ClipboardText()
{
    // The mime data may be null when the clipboard offers nothing; that reads as empty text here.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}

// ---- calendar entries ---------------------------------------------------------

// What the calendar model will be, as far as the clipboard sees it. Its
// record is the comma text of its values; a record without a readable
// "Start" does not load.
class StandInEntry : public IClipboardCalendarEntry
{
public:
    int EntryType = 0;
    int Kind = 0;
    QString Subject;
    QString Location;
    TDateTime Start = 0;
    TDateTime Alarm = 0;

    QByteArray GetAsString() const override
    {
        TRecordText record;
        record.AddNumber("EntryType", EntryType);
        record.AddNumber("Kind", Kind);
        // The two strings are stored as hex, so commas, quotes or Cyrillic letters in them cannot
        // disturb the comma text around them.
        record.Add("Subject", WideStrToHex(Subject));
        record.Add("Location", WideStrToHex(Location));
        record.AddFloat("Start", Start);
        record.AddFloat("Alarm", Alarm);
        return record.CommaText();
    }
    bool SetAsString(const QByteArray &text) override
    {
        // EntryType is written by GetAsString but not read back here: a pasted entry keeps the
        // type that StandInCalendar gave it on creation. A test that finds the right type has
        // therefore seen the clipboard code pass it to CreateEntryByType.
        const TRecordText record = TRecordText::FromCommaText(text);
        // Start is read first and alone decides about loading, so a refused record leaves the
        // other values untouched. The results for Kind and Alarm are not checked.
        if (!record.ReadFloat("Start", &Start))
            return false;
        record.ReadNumber("Kind", &Kind);
        Subject = HexToWideStr(record.ValueView("Subject"));
        Location = HexToWideStr(record.ValueView("Location"));
        record.ReadFloat("Alarm", &Alarm);
        return true;
    }
    int GetEntryKind() const override { return Kind; }
    QString GetSubject() const override { return Subject; }
    QString GetLocation() const override { return Location; }
    TDateTime GetDisplayDate() const override { return Start; }
    TDateTime GetAlarmDateTime() const override { return Alarm; }
};

// Creates entries of the types 0 to 9 and records which it was asked for.
class StandInCalendar : public IClipboardCalendar
{
public:
    QList<int> Requested;

    std::unique_ptr<IClipboardCalendarEntry> CreateEntryByType(int entryType) override
    {
        // Noted before the range check, so a request that is then refused, such as type 12, is on
        // the list too.
        Requested.append(entryType);
        if (entryType < 0 || entryType > 9)
            return nullptr;
        auto entry = std::make_unique<StandInEntry>();
        entry->EntryType = entryType;
        return entry;
    }
};

// Entries described by lines (UTF-8): "Entry" starts one; then "Type=",
// "Kind=", "Subject=", "Location=", "Start=" and "Alarm=" (days as the
// program counts them).
void BuildEntries(std::vector<std::unique_ptr<StandInEntry>> &entries, const QByteArray &description)
{
    for (QByteArray line : description.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        if (line == "Entry") {
            entries.push_back(std::make_unique<StandInEntry>());
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        ASSERT_GT(equals, 0) << line.constData();
        ASSERT_FALSE(entries.empty()) << "item before the first entry: " << line.constData();
        // Items go to the entry added last, so the order of lines matters between entries, while
        // the items within one entry may come in any order.
        StandInEntry &entry = *entries.back();
        const QByteArray name = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (name == "Type")
            entry.EntryType = value.toInt();
        else if (name == "Kind")
            entry.Kind = value.toInt();
        else if (name == "Subject")
            entry.Subject = value;
        else if (name == "Location")
            entry.Location = value;
        else if (name == "Start")
            entry.Start = value.toDouble();
        else if (name == "Alarm")
            entry.Alarm = value.toDouble();
        else
            FAIL() << "unknown item " << name.constData();
    }
}

// ---- the formats -----------------------------------------------------------------

TEST(ZDLSClipboards, FormatsAreMimeTypesOfTheirNames)
{
    const struct
    {
        TZDLSFormat format;
        const char *name;
        const char *mimeType;
    } cases[] = {
        {TZDLSFormat::PhonebookContact, "CF_ZDLS_PHONEBOOK_CONTACT", "application/x-cf-zdls-phonebook-contact"},
        {TZDLSFormat::SmsMessage, "CF_ZDLS_SMS_MESSAGE", "application/x-cf-zdls-sms-message"},
        {TZDLSFormat::CalendarEvent, "CF_ZDLS_CALENDAR_EVENT", "application/x-cf-zdls-calendar-event"},
        {TZDLSFormat::GalleryItem, "CF_ZDLS_GALLERY_ITEM", "application/x-cf-zdls-gallery-item"},
        {TZDLSFormat::JavaItem, "CF_ZDLS_JAVA_ITEM", "application/x-cf-zdls-java-item"},
        {TZDLSFormat::MmsMessage, "CF_ZDLS_MMS_MESSAGE", "application/x-cf-zdls-mms-message"},
        {TZDLSFormat::NotesItem, "CF_ZDLS_NOTES_ITEM", "application/x-cf-zdls-notes-item"},
    };
    // Ties the table to the enumeration: a format added without a row here stops the build instead
    // of going untested.
    static_assert(std::size(cases) == ZDLSFormatCount);
    const TZDLSClipboards clipboards;
    // The MIME type follows from the name by lower case, hyphens for underscores and a prefix:
    // CF_ZDLS_SMS_MESSAGE becomes application/x-cf-zdls-sms-message. Another running copy looks
    // the data up under this string, so changing the rule would break pasting between copies that
    // differ in it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZDLSFormatName(c.format), QLatin1String(c.name));
        EXPECT_EQ(clipboards.Format(c.format), QLatin1String(c.mimeType));
    }
    EXPECT_EQ(clipboards.PhonebookContactFormat(), QLatin1String("application/x-cf-zdls-phonebook-contact"));
    EXPECT_EQ(clipboards.CalendarEventFormat(), QLatin1String("application/x-cf-zdls-calendar-event"));
}

TEST(ZDLSClipboards, PutDataRefusesWithoutFormatOrBlockAndLeavesTheClipboard)
{
    // Known text is put there first, so a refused call that had already cleared or replaced the
    // clipboard would show.
    QGuiApplication::clipboard()->setText(S("before"));
    TZDLSClipboards &clipboards = ZDLSClipboards();
    EXPECT_FALSE(clipboards.PutData(QString(), "x\r\n", S("x")));
    EXPECT_FALSE(clipboards.PutData(clipboards.PhonebookContactFormat(), QByteArray(), S("x")));
    EXPECT_EQ(ClipboardText(), S("before"));
    EXPECT_FALSE(clipboards.HasFormat(clipboards.PhonebookContactFormat()));

    // Three separate reasons to fail: no format name, no place to put the block, and a format the
    // clipboard does not hold. The call has to return false for the null pointer rather than write
    // through it.
    QByteArray block = "stale";
    EXPECT_FALSE(clipboards.GetData(QString(), &block));
    EXPECT_FALSE(clipboards.GetData(clipboards.PhonebookContactFormat(), nullptr));
    EXPECT_FALSE(clipboards.GetData(clipboards.PhonebookContactFormat(), &block));
}

TEST(ZDLSClipboards, PutDataPutsTheBlockAndTheText)
{
    TZDLSClipboards &clipboards = ZDLSClipboards();
    // The length is given because the block holds a zero byte; without it the array would end
    // after the first byte. Together with 0xFF and a line break this shows that GetData hands back
    // raw bytes, with no text conversion on the way.
    const QByteArray block("\x01\x00\xff\r\n", 5);
    ASSERT_TRUE(clipboards.PutData(clipboards.CalendarEventFormat(), block, S("Встреча\r\n")));
    EXPECT_TRUE(clipboards.HasFormat(clipboards.CalendarEventFormat()));
    EXPECT_FALSE(clipboards.HasFormat(clipboards.PhonebookContactFormat()));
    // Starts with other content to show that the block replaces what the variable held and is not
    // appended to it.
    QByteArray read = "stale";
    ASSERT_TRUE(clipboards.GetData(clipboards.CalendarEventFormat(), &read));
    EXPECT_EQ(read, block);
    EXPECT_EQ(ClipboardText(), S("Встреча\r\n"));
}

// Runs in a program of its own without a GUI application (see
// CMakeLists.txt); the widget program passes over it.
TEST(ZDLSClipboards, NeedsAGuiApplication)
{
    // The cast also gives null when there is no application object at all, so the test runs in
    // that case as well as under a plain QCoreApplication.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "runs headless, with ZANDREL_TEST_HEADLESS set";
    TZDLSClipboards &clipboards = ZDLSClipboards();
    EXPECT_FALSE(clipboards.PutData(clipboards.PhonebookContactFormat(), "x\r\n", S("x")));
    QByteArray block;
    EXPECT_FALSE(clipboards.GetData(clipboards.PhonebookContactFormat(), &block));
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    EXPECT_FALSE(clipboards.PasteContacts(&pasted));
}

TEST(ZDLSClipboards, BlockLinesEndAtAnyLineBreak)
{
    // A CR directly followed by LF is one break, while LF followed by CR is two: "a\n\r" gives "a"
    // and an empty line. A break at the very end closes the last line and adds none, so "a" and
    // "a\r\n" both give one line, but "\r\n" alone gives one empty line.
    const struct
    {
        QByteArray block;
        QList<QByteArray> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\r\n", {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block.toStdString());
        EXPECT_EQ(BlockLines(c.block), c.lines);
    }
}

// ---- contact text --------------------------------------------------------------

TEST(ZDLSClipboards, ContactTextColumns)
{
    // A line has eleven tab-separated columns: name, kind 1 numbers, kinds 2 and 4 together, kind
    // 3, birthday, addresses, e-mail, web address, notes, company and job title. Several values in
    // a column are joined with "; ", except that the job title row expects just the first of two.
    // The address column keeps its separators even when empty, so no address reads "; ;" and a
    // field of kind 16 at location 1 reads "; H;".
    const struct
    {
        const char *title;
        QByteArray description;
        QString line;
    } cases[] = {
        {"mobile and pager share the third column",
         "Contact\nNameFormat=%First %Last %Middle\nField=9,0,Ann\nField=10,0,Lee\nField=2,0,+111\nField=4,0,222\n",
         S("Ann Lee\t\t+111; 222\t\t\t; ;\t\t\t\t\t")},
        {"a pager alone", "Contact\nField=9,0,Ann\nField=4,1,222\n", S("Ann\t\t222\t\t\t; ;\t\t\t\t\t")},
        {"a home address alone", "Contact\nField=9,0,Bo\nField=16,1,H\n", S("Bo\t\t\t\t\t; H;\t\t\t\t\t")},
        {"one-line addresses follow the postal ones",
         "Contact\nField=9,0,Bo\nField=21,0,Box 5\nField=21,2,Box 7\n", S("Bo\t\t\t\t\t; ;; Box 5; Box 7\t\t\t\t\t")},
        {"an empty name starts with the separator", "Contact\nField=2,0,+111\n",
         S("\t\t+111\t\t\t; ;\t\t\t\t\t")},
        {"values of a kind from every location in field order",
         "Contact\nField=9,0,Cy\nField=1,2,33\nField=1,0,11\nField=1,1,22\nField=3,0,44\n",
         S("Cy\t33; 11; 22\t\t44\t\t; ;\t\t\t\t\t")},
        {"e-mail, web address, note, company and job title",
         "Contact\nField=9,0,Di\nField=5,0,di@example.com\nField=6,0,http://example.com\n"
         "Field=7,0,first\nField=7,0,second\nField=11,0,Acme\nField=12,0,Boss\nField=12,0,Chair\n",
         S("Di\t\t\t\t\t; ;\tdi@example.com\thttp://example.com\tfirst; second\tAcme\tBoss")},
        {"text beyond the 8-bit code page kept and trimmed",
         "Contact\nField=9,0,Иван\nField=7,0,  Встреча  \n", S("Иван\t\t\t\t\t; ;\t\t\tВстреча\t\t")},
        {"a birthday as a short date", "Contact\nField=9,0,Ed\nBirthday=1975-04-30\n",
         S("Ed\t\t\t\t%1\t; ;\t\t\t\t\t").arg(QLocale::c().toString(QDate(1975, 4, 30), QLocale::ShortFormat))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TestContacts contacts;
        BuildContacts(contacts, c.description);
        // Each description has to yield exactly one slot, because first() below needs a list that
        // is not empty.
        ASSERT_EQ(contacts.Slots.size(), 1);
        // The C locale is passed explicitly, so the birthday row does not depend on the settings
        // of the machine that runs the tests.
        EXPECT_EQ(Shown(ContactToText(contacts.Slots.first(), QLocale::c())), Shown(c.line));
    }
    EXPECT_EQ(ContactToText(nullptr), QString());
}

// ---- copy and paste of contacts ------------------------------------------------

TEST(ZDLSClipboards, CopyContactsRefusesNothingToCopy)
{
    QGuiApplication::clipboard()->setText(S("before"));
    TZDLSClipboards &clipboards = ZDLSClipboards();
    EXPECT_FALSE(clipboards.CopyContacts({}));
    // A list made up of empty slots counts as nothing to copy, the same as an empty list. Mixed
    // with real contacts, empty slots are simply left out, as the next test shows.
    EXPECT_FALSE(clipboards.CopyContacts({nullptr, nullptr}));
    EXPECT_EQ(ClipboardText(), S("before"));
}

TEST(ZDLSClipboards, CopiedContactsPasteAsOneContactPerRecord)
{
    TestContacts contacts;
    // Four slots, the second of them empty, with a negative ID, a contact without a name and one
    // with just a surname field, so records of differing content pass through the same block.
    BuildContacts(contacts, "Contact\nID=1\nField=9,0,Ann\nEmpty\nContact\nID=-2\nField=2,0,+1\n"
                            "Contact\nID=3\nField=10,0,Lee\n");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TZDLSClipboards &clipboards = ZDLSClipboards();
    ASSERT_TRUE(clipboards.CopyContacts(contacts.Slots));
    QByteArray block;
    ASSERT_TRUE(clipboards.GetData(clipboards.PhonebookContactFormat(), &block));
    ASSERT_TRUE(block.endsWith("\r\n"));

    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    // An entry put in beforehand must be gone after the paste; if PasteContacts appended, the size
    // below would be 4 and not 3.
    pasted.push_back(std::make_unique<TSymbianPhonebookEntry>());
    ASSERT_TRUE(clipboards.PasteContacts(&pasted));
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(Records(pasted), ContactsBlock(contacts.Slots));
    // The empty slot was dropped on copying, so the contact from slot 2 is now at index 1.
    EXPECT_EQ(pasted[1]->ID(), -2);
}

// Where the contacts came from travels beside their block, which stays as
// an older copy of the program writes and reads it; a block put there
// without it pastes with no origin.
TEST(ZDLSClipboards, CopiedContactsCarryTheirPhoneAndItsGroupNames)
{
    TestContacts contacts;
    BuildContacts(contacts, "Contact\nID=1\nField=9,0,Ann\n");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TZDLSClipboards &clipboards = ZDLSClipboards();
    // The group names hold a comma, quotes, an equals sign and letters outside Latin-1, each of
    // which could break a format of names and values if it were not encoded. One group number is
    // negative, so the sign has to survive as well.
    const struct
    {
        const char *title;
        TClipboardContactsOrigin origin;
    } cases[] = {
        {"a phone and its groups",
         {S("352099001761483"), {{7, S("Friends")}, {-3, S("Büro, \"alt\" 茶")}, {12, S("work=play")}}}},
        {"a phone without groups", {S("352099001761483"), {}}},
        {"nothing known", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(clipboards.CopyContacts(contacts.Slots, c.origin));
        QByteArray block;
        ASSERT_TRUE(clipboards.GetData(clipboards.PhonebookContactFormat(), &block));
        // The block has to be the same bytes whatever the origin is, since a program that knows
        // just the block must still be able to read it.
        EXPECT_EQ(block, ContactsBlock(contacts.Slots));
        std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
        std::optional<TClipboardContactsOrigin> origin;
        ASSERT_TRUE(clipboards.PasteContacts(&pasted, &origin));
        EXPECT_EQ(Records(pasted), block);
        // Even when nothing is known, a copied origin comes back as a present value with empty
        // parts. That differs from the last case of this test, where the clipboard holds no origin
        // and the optional is empty.
        ASSERT_TRUE(origin.has_value());
        EXPECT_EQ(origin->IMEI, c.origin.IMEI);
        EXPECT_EQ(origin->GroupNames, c.origin.GroupNames);
    }

    ASSERT_TRUE(clipboards.PutData(clipboards.PhonebookContactFormat(), ContactsBlock(contacts.Slots), S("Ann")));
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    // The optional is filled beforehand, so the paste has to reset it; otherwise the origin of an
    // earlier paste could be taken for that of the present contacts.
    std::optional<TClipboardContactsOrigin> origin = TClipboardContactsOrigin{};
    ASSERT_TRUE(clipboards.PasteContacts(&pasted, &origin));
    EXPECT_FALSE(origin.has_value());
}

TEST(ZDLSClipboards, LinesThatAreNoRecordLeaveEmptySlots)
{
    TestContacts contacts;
    BuildContacts(contacts, "Contact\nID=1\nField=9,0,Ann\nContact\nID=2\nField=9,0,Bo\n");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QByteArray ann = contacts.Slots[0]->SaveToString();
    const QByteArray bo = contacts.Slots[1]->SaveToString();
    // A line that cannot be read, or an empty one between two records, becomes a null slot at its
    // own place, and the contacts around it still load. Whether the last line ends in a break
    // makes no difference: two of the rows end without one. The expected text comes from Records,
    // which writes such a slot as "(empty)".
    const struct
    {
        const char *title;
        QByteArray block;
        QByteArray records;
    } cases[] = {
        {"a line that is no record", ann + "\r\nnot a record!\r\n" + bo + "\r\n",
         ann + "\r\n(empty)\r\n" + bo + "\r\n"},
        {"a record without its number", ann + "\r\nTmFtZT1Bbm4=\r\n" + bo,
         ann + "\r\n(empty)\r\n" + bo + "\r\n"},
        {"an empty line", ann + "\r\n\r\n" + bo + "\n", ann + "\r\n(empty)\r\n" + bo + "\r\n"},
        {"line breaks of every kind", ann + "\r" + bo + "\n" + ann, ann + "\r\n" + bo + "\r\n" + ann + "\r\n"},
    };
    TZDLSClipboards &clipboards = ZDLSClipboards();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(clipboards.PutData(clipboards.PhonebookContactFormat(), c.block, S("text")));
        std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
        // The call succeeds although some slots may be null, so whoever uses the pasted list has
        // to check each pointer.
        ASSERT_TRUE(clipboards.PasteContacts(&pasted));
        EXPECT_EQ(Records(pasted), c.records);
    }
}

TEST(ZDLSClipboards, PasteWithoutContactsGivesNone)
{
    StandInEntry entry;
    entry.Start = 45000;
    // Each row puts different content on the clipboard through a function, run inside the loop so
    // that the paste follows directly. The first row is laid out like the text rendition of a
    // contact, yet without the private format it is not taken for one.
    const struct
    {
        const char *title;
        std::function<void()> put;
    } cases[] = {
        {"plain text", [] { QGuiApplication::clipboard()->setText(S("Ann Lee\t\t+111")); }},
        {"nothing", [] { QGuiApplication::clipboard()->clear(); }},
        {"calendar entries", [&entry] { ASSERT_TRUE(ZDLSClipboards().CopyCalendarEntries({&entry})); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        c.put();
        std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
        // A failed paste must also empty the list, so that a caller who overlooks the result does
        // not go on with old entries.
        pasted.push_back(std::make_unique<TSymbianPhonebookEntry>());
        EXPECT_FALSE(ZDLSClipboards().PasteContacts(&pasted));
        EXPECT_TRUE(pasted.empty());
    }
}

// ---- calendar entries ---------------------------------------------------------

TEST(ZDLSClipboards, CalendarEntryKindNames)
{
    // The high bit does not take part in the choice of name: 0x81 without 0x80 is 1, "Memo", and
    // 0x86 is 6, "Task". Kinds outside 0 to 6, such as 7 and 0x7F, give an empty name.
    const struct
    {
        int kind;
        const char *name;
    } cases[] = {{0, "Meeting"},     {1, "Memo"}, {2, "Anniversary"}, {3, "Appointment"}, {4, "Reminder"},
                 {5, "All day event"}, {6, "Task"}, {7, ""},           {0x7F, ""},         {0x81, "Memo"},
                 {0x86, "Task"}};
    for (const auto &c : cases)
        EXPECT_EQ(CalendarEntryKindName(c.kind), QLatin1String(c.name)) << c.kind;
}

TEST(ZDLSClipboards, CalendarEntryText)
{
    StandInEntry entry;
    // 0x83 is kind 3 with the high bit set, so the text has to begin with "Appointment".
    entry.Kind = 0x83;
    entry.Subject = S("  Зубной врач ");
    // The leading tab must be trimmed, since a tab inside a value would read as the start of
    // another column.
    entry.Location = S("\tMain Street 1 ");
    entry.Start = EncodeDateTime(QDate(2024, 3, 5), QTime(9, 30));
    entry.Alarm = EncodeDateTime(QDate(2024, 3, 5), QTime(9, 15));
    const QLocale locale = QLocale::c();
    EXPECT_EQ(Shown(CalendarEntryToText(&entry, locale)),
              Shown(S("Appointment\tЗубной врач\tMain Street 1\t%1\t%2")
                        .arg(locale.toString(QDateTime(QDate(2024, 3, 5), QTime(9, 30)), QLocale::ShortFormat),
                             locale.toString(QDateTime(QDate(2024, 3, 5), QTime(9, 15)), QLocale::ShortFormat))));
    EXPECT_EQ(CalendarEntryToText(nullptr), QString());
}

TEST(ZDLSClipboards, PastedCalendarLinesCreateEntriesByTheirType)
{
    // The type in a line chooses what the calendar is asked for; a type that is absent or
    // unreadable, as in "x3", counts as 0. The second entry can be lost in three ways: type 12 is
    // asked for but refused by the calendar, "EntryType=2" is created but has no Start to load,
    // and an empty line leads to no request.
    const struct
    {
        const char *title;
        QByteArray line;
        int requested; // -1: no entry asked for
        bool loaded;
    } cases[] = {
        {"a type", "EntryType=3,Start=45000", 3, true},
        {"no type", "Kind=2,Start=45000", 0, true},
        {"a type that is no number", "EntryType=x3,Start=45000", 0, true},
        {"a type the calendar does not make", "EntryType=12,Start=45000", 12, false},
        {"a record the entry does not load", "EntryType=2", 2, false},
        {"an empty line", "", -1, false},
    };
    TZDLSClipboards &clipboards = ZDLSClipboards();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A good line comes first in every block, to show that a bad second line does not spoil
        // the entry before it.
        const QByteArray block = "EntryType=1,Start=44000\r\n" + c.line + "\r\n";
        ASSERT_TRUE(clipboards.PutData(clipboards.CalendarEventFormat(), block, S("text")));
        // A new calendar for each row, so Requested holds just the types of this block.
        StandInCalendar calendar;
        std::vector<std::unique_ptr<IClipboardCalendarEntry>> pasted;
        ASSERT_TRUE(clipboards.PasteCalendarEntries(&pasted, calendar));
        // The count follows the lines and not the entries that loaded: even the empty line keeps
        // its place as a null slot.
        ASSERT_EQ(pasted.size(), 2u);
        ASSERT_NE(pasted[0], nullptr);
        EXPECT_EQ(pasted[0]->GetDisplayDate(), 44000);
        QList<int> requested{1};
        if (c.requested >= 0)
            requested.append(c.requested);
        EXPECT_EQ(calendar.Requested, requested);
        EXPECT_EQ(pasted[1] != nullptr, c.loaded);
        if (pasted[1]) {
            // The cast holds because StandInCalendar creates nothing but StandInEntry objects. The
            // number compared was set on creation, so it shows which type was asked for.
            EXPECT_EQ(static_cast<StandInEntry &>(*pasted[1]).EntryType, c.requested);
        }
    }

    StandInCalendar calendar;
    std::vector<std::unique_ptr<IClipboardCalendarEntry>> pasted;
    pasted.push_back(std::make_unique<StandInEntry>());
    QGuiApplication::clipboard()->setText(S("Meeting"));
    EXPECT_FALSE(clipboards.PasteCalendarEntries(&pasted, calendar));
    EXPECT_TRUE(pasted.empty());
}

// ---- the formats, pinned --------------------------------------------------------

class ContactsClipboardGolden : public GoldenTest
{
};

// The block and the text rendition as the clipboard holds them; the block
// pastes back as the contacts copied. The inputs hold no birthdays, whose
// short date is the user's locale's.
TEST_P(ContactsClipboardGolden, CopiedAsReferencedAndPastedBack)
{
    TestContacts contacts;
    BuildContacts(contacts, ReadTestFile(GetParam().input));
    // If reading the description failed, the contacts are incomplete, and comparing them with the
    // reference files would only add misleading failures.
    ASSERT_FALSE(HasFatalFailure());
    TZDLSClipboards &clipboards = ZDLSClipboards();
    ASSERT_TRUE(clipboards.CopyContacts(contacts.Slots));
    QByteArray block;
    ASSERT_TRUE(clipboards.GetData(clipboards.PhonebookContactFormat(), &block));
    const GoldenCase &input = GetParam();
    // The reference names are the input name with a suffix added, so an input "x.contacts" goes
    // with "x.contacts.block" and "x.contacts.text". They do not match the pattern of the inputs
    // and so are not picked up as inputs themselves.
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".block"), input.fileName + QStringLiteral(".block")},
                                  block, GoldenForm::Text));
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".text"), input.fileName + QStringLiteral(".text")},
                                  ClipboardText().toUtf8(), GoldenForm::Text));

    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    ASSERT_TRUE(clipboards.PasteContacts(&pasted));
    // Records would write "(empty)" for a contact that did not load, so equality with the block
    // shows that every record came back and saves to the same bytes.
    EXPECT_EQ(Records(pasted), block);
}

ZANDREL_GOLDEN_ROWS(ContactsClipboardGolden, "shell/clipboard", "*.contacts");

class CalendarClipboardGolden : public GoldenTest
{
};

// The block as the clipboard holds it and the text lines in the C locale.
TEST_P(CalendarClipboardGolden, CopiedAsReferencedAndPastedBack)
{
    std::vector<std::unique_ptr<StandInEntry>> entries;
    BuildEntries(entries, ReadTestFile(GetParam().input));
    ASSERT_FALSE(HasFatalFailure());
    // The slots borrow from entries, which has to outlive them.
    QList<const IClipboardCalendarEntry *> slots;
    QString text;
    for (const auto &entry : entries) {
        slots.append(entry.get());
        // The pinned text is built here in the C locale and not taken from the clipboard, because
        // dates on the clipboard follow the user's locale and would differ between machines.
        text += CalendarEntryToText(entry.get(), QLocale::c()) + QStringLiteral("\r\n");
    }
    TZDLSClipboards &clipboards = ZDLSClipboards();
    ASSERT_TRUE(clipboards.CopyCalendarEntries(slots));
    QByteArray block;
    ASSERT_TRUE(clipboards.GetData(clipboards.CalendarEventFormat(), &block));
    const GoldenCase &input = GetParam();
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".block"), input.fileName + QStringLiteral(".block")},
                                  block, GoldenForm::Text));
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".text"), input.fileName + QStringLiteral(".text")},
                                  text.toUtf8(), GoldenForm::Text));
    // What the clipboard really holds is checked separately, against lines made with the default
    // locale, so both the layout and the choice of locale are covered.
    QString userText;
    for (const IClipboardCalendarEntry *entry : slots)
        userText += CalendarEntryToText(entry) + QStringLiteral("\r\n");
    EXPECT_EQ(Shown(ClipboardText()), Shown(userText));

    StandInCalendar calendar;
    std::vector<std::unique_ptr<IClipboardCalendarEntry>> pasted;
    ASSERT_TRUE(clipboards.PasteCalendarEntries(&pasted, calendar));
    QList<const IClipboardCalendarEntry *> pastedSlots;
    for (const auto &entry : pasted)
        pastedSlots.append(entry.get());
    // The pasted entries are written out again and compared with the block, which covers all
    // values of the record at once. An input has to keep to types 0 to 9, as StandInCalendar
    // returns null for others.
    EXPECT_EQ(CalendarBlock(pastedSlots), block);
}

ZANDREL_GOLDEN_ROWS(CalendarClipboardGolden, "shell/clipboard", "*.entries");

// ---- between two running copies ---------------------------------------------------

// The contacts both sides know.
const QByteArray TwoProcessContacts = "Contact\nID=7\nField=9,0,Ann\nField=10,0,Lee\nField=2,0,+111\nField=4,0,222\n"
                                      "Contact\nID=-3\nField=9,0,Иван\nField=16,1,ул. Ленина 1\n";

// The two sides run as this test program started again under an X server
// (disabled tests, run only when asked for by name).
TEST(ZDLSClipboardsSide, DISABLED_Copy)
{
    TestContacts contacts;
    BuildContacts(contacts, TwoProcessContacts);
    ASSERT_TRUE(ZDLSClipboards().CopyContacts(contacts.Slots));
    // This line tells the waiting parent test that the contacts are on the clipboard. It has to be
    // flushed, because output into a pipe is buffered and would otherwise stay here while the
    // parent waits.
    std::printf("copied\n");
    std::fflush(stdout);
    // The clipboard's owner serves its data for as long as it runs: it
    // waits here until the pasting side is done.
    const QString done = qEnvironmentVariable("ZANDREL_CLIPBOARD_DONE");
    // The limit ends this process even if the parent dies before it creates the file.
    QDeadlineTimer deadline(40000);
    while (!QFile::exists(done) && !deadline.hasExpired()) {
        // Requests from the pasting process arrive as events of the window system, so sleeping
        // alone would leave them unanswered and the paste would fail. The short sleep afterwards
        // keeps the loop from using a whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

TEST(ZDLSClipboardsSide, DISABLED_Paste)
{
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    ASSERT_TRUE(ZDLSClipboards().PasteContacts(&pasted));
    QFile out(qEnvironmentVariable("ZANDREL_CLIPBOARD_OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Records first and the clipboard's text after them in one file; the parent puts its expected
    // bytes together in the same order.
    out.write(Records(pasted));
    out.write(ClipboardText().toUtf8());
}

TEST(ZDLSClipboards, ContactsPasteInAnotherRunningCopy)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    QProcess server;
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so test runs side by side do not collide on a fixed number.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("320x240x24")});
    ASSERT_TRUE(server.waitForStarted(10000)) << server.errorString().toStdString();
    // A guard is used because a failed ASSERT returns from the middle of the test; the server is
    // stopped on that path too, first politely and after five seconds by force.
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    });
    QByteArray display;
    QDeadlineTimer started(20000);
    // The number is complete only once its line break has arrived: a read may deliver "1" of "12".
    // The loop also ends when the server exits early, so a failed start does not use up the full
    // twenty seconds.
    while (!display.contains('\n') && !started.hasExpired() && server.state() == QProcess::Running) {
        server.waitForReadyRead(200);
        display += server.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << "Xvfb gave no display: " << server.readAllStandardError().toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server writes the bare number with a line break, so "99\n" becomes ":99".
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    // Both sides have to use the X11 platform plugin, whatever the surrounding environment
    // selects, and must not run headless; otherwise they would have no clipboard in common.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("ZANDREL_TEST_HEADLESS"));
    environment.insert(QStringLiteral("ZANDREL_CLIPBOARD_DONE"), folder.filePath(QStringLiteral("done")));
    environment.insert(QStringLiteral("ZANDREL_CLIPBOARD_OUT"), folder.filePath(QStringLiteral("pasted")));
    // Starts this same program again with a filter for one side. The option for disabled tests is
    // needed, because a filter by itself does not run a test whose name begins with DISABLED_.
    const auto side = [&environment](QProcess &process, const char *name) {
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=ZDLSClipboardsSide.DISABLED_") + QLatin1String(name)});
    };

    QProcess copier;
    side(copier, "Copy");
    // Creating the file is the signal the copier polls for; its content does not matter. The guard
    // is declared after the folder and the server's guard and so runs before them: the copier ends
    // while its folder and its display still exist.
    const auto stopCopier = qScopeGuard([&copier, &folder] {
        QFile done(folder.filePath(QStringLiteral("done")));
        done.open(QIODevice::WriteOnly);
        done.close();
        if (!copier.waitForFinished(10000))
            copier.kill();
        copier.waitForFinished(5000);
    });
    QByteArray copierOutput;
    QDeadlineTimer copied(30000);
    // The breaks on both sides make sure that a whole line is matched and not a part of the test
    // framework's own output. The loop gives up early if the copier has already ended.
    while (!copierOutput.contains("\ncopied\n") && !copied.hasExpired() && copier.state() != QProcess::NotRunning) {
        copier.waitForReadyRead(200);
        copierOutput += copier.readAllStandardOutput();
    }
    ASSERT_TRUE(copierOutput.contains("\ncopied\n"))
        << copierOutput.toStdString() << copier.readAllStandardError().toStdString();

    QProcess paster;
    side(paster, "Paste");
    // These thirty seconds must stay below the forty that the copier waits, or the clipboard's
    // owner could leave while the paste is still going on.
    ASSERT_TRUE(paster.waitForFinished(30000));
    EXPECT_EQ(paster.exitCode(), 0) << paster.readAllStandardOutput().toStdString()
                                    << paster.readAllStandardError().toStdString();

    // The expected contacts are built afresh in this process from the shared description, so
    // nothing but the file from the pasting side links the two results. They hold no birthday, so
    // the text does not depend on a date format.
    TestContacts contacts;
    BuildContacts(contacts, TwoProcessContacts);
    QString text;
    for (const TSymbianPhonebookEntry *contact : contacts.Slots)
        text += ContactToText(contact) + QStringLiteral("\r\n");
    QFile pasted(folder.filePath(QStringLiteral("pasted")));
    ASSERT_TRUE(pasted.open(QIODevice::ReadOnly));
    EXPECT_EQ(pasted.readAll().toStdString(), (ContactsBlock(contacts.Slots) + text.toUtf8()).toStdString());
}

} // namespace
