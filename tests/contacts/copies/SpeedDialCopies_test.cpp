// The speed-dial positions between the phone's copy and the computer's,
// against the simulated agent: the handset rebinds or frees a position, the
// user changes one (or changes it and back), and a read or a write meets
// both; the phone's table is read back.

#include "PhonebookCopiesRig.h"

#include "contacts/copies/GroupAndDialNotices.h"
#include "contacts/copies/SpeedDialCopies.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class SpeedDialCopiesTest : public PhonebookCopiesRig
{
public:
    // The phone's position: its contact and number, none when free.
    std::optional<TSpeedDialValue> OnPhone(int position) const
    {
        return sim->WithPhone([position](PhoneDescription &p) -> std::optional<TSpeedDialValue> {
            const SimSpeedDial *dial = p.contacts.SpeedDial(quint16(position));
            if (!dial)
                return std::nullopt;
            return TSpeedDialValue{qint32(dial->contact), dial->number};
        });
    }

    // The contact the book binds at the position, 0 when none.
    qint32 HereContact(int position) const
    {
        const TSymbianPhoneNumber *field = book.GetSpeedDial(position);
        return field && field->Entry() ? field->Entry()->ID() : 0;
    }

    TSymbianPhoneNumber *Number(qint32 contact, const QString &number)
    {
        TSymbianPhonebookEntry *entry = book.GetEntry(book.IndexOfID(contact));
        return entry->Fields().GetField(entry->Fields().FindNumber(number, false, -1));
    }

    void Handset(const std::function<void(SimContactsBook &)> &change)
    {
        sim->WithPhone([&change](PhoneDescription &p) { change(p.contacts); });
    }
};

// The positions a report names as kept beside the phone's, by number.
QList<int> KeptBeside(const TCopiesReport &report)
{
    QList<int> positions;
    for (const QString &name : report.Names(TCopyDone::KeptBeside))
        positions.append(name.toInt());
    return positions;
}

const QString kAnna = QStringLiteral("+491701234567");   // contact 11, at 2
const QString kPetr = QStringLiteral("+74951234567");    // contact 12, at 5
const QString kHanako = QStringLiteral("+81312345678");  // contact 13

// Each case from a whole read: the handset's change and the user's, then a
// read (or not) and a write of the changes; the phone's table and the book's
// after them, and which positions were told as changed on both sides.
TEST_F(SpeedDialCopiesTest, ReadsAndWritesSettleThePositionsByTheRuleBetweenCopies)
{
    struct Case
    {
        const char *what;
        std::function<void(SpeedDialCopiesTest &)> edits;
        bool readFirst;
        int position;
        qint32 phoneContact;  // 0: free
        qint32 hereContact;
        bool stillMarked;
        QList<int> told;
        int otherPosition = 0;
        qint32 otherContact = 0;
    };
    const QList<Case> cases = {
        {"the user sets 7; a read, then a write",
         [](SpeedDialCopiesTest &t) { t.Book().SetSpeedDial(7, t.Number(13, kHanako)); }, true, 7, 13, 13, false, {}},
        {"the user sets 7, the handset frees 5; a read, then a write",
         [](SpeedDialCopiesTest &t) {
             t.Book().SetSpeedDial(7, t.Number(13, kHanako));
             t.Handset([](SimContactsBook &b) { b.FreeSpeedDial(5); });
         },
         true, 7, 13, 13, false, {}, 5, 0},
        {"both change 2, each their way; a write",
         [](SpeedDialCopiesTest &t) {
             t.Book().SetSpeedDial(2, t.Number(13, kHanako));
             t.Handset([](SimContactsBook &b) { b.BindSpeedDial({2, 12, kPetr}); });
         },
         false, 2, 12, 13, true, {2}},
        {"both change 2, each their way; a read, then a write",
         [](SpeedDialCopiesTest &t) {
             t.Book().SetSpeedDial(2, t.Number(13, kHanako));
             t.Handset([](SimContactsBook &b) { b.BindSpeedDial({2, 12, kPetr}); });
         },
         true, 2, 13, 13, false, {2}},
        {"the user changes 2 and back, the handset moves it; a write",
         [](SpeedDialCopiesTest &t) {
             t.Book().SetSpeedDial(2, t.Number(13, kHanako));
             t.Book().SetSpeedDial(2, t.Number(11, kAnna));
             t.Handset([](SimContactsBook &b) { b.BindSpeedDial({2, 12, kPetr}); });
         },
         false, 2, 12, 12, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edits(*this);
        if (c.readFirst) {
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            EXPECT_EQ(KeptBeside(book.SpeedDialsReport), c.told);
            // A position the read took from the handset is in the report
            // too, and not told.
            EXPECT_EQ(HasGroupAndDialNotices(book), !c.told.isEmpty());
            EXPECT_TRUE(book.SpeedDialChanged(c.position));
        }
        ASSERT_GE(book.WriteToPhone(true, 0, false), 0);
        EXPECT_EQ(KeptBeside(book.SpeedDialsReport), c.readFirst ? QList<int>() : c.told);
        EXPECT_EQ(HasGroupAndDialNotices(book), !c.readFirst && !c.told.isEmpty());
        const std::optional<TSpeedDialValue> phone = OnPhone(c.position);
        EXPECT_EQ(phone ? phone->Contact : 0, c.phoneContact);
        EXPECT_EQ(HereContact(c.position), c.hereContact);
        EXPECT_EQ(book.SpeedDialChanged(c.position), c.stillMarked);
        if (c.otherPosition != 0) {
            const std::optional<TSpeedDialValue> other = OnPhone(c.otherPosition);
            EXPECT_EQ(other ? other->Contact : 0, c.otherContact);
            EXPECT_EQ(HereContact(c.otherPosition), c.otherContact);
        }
        if (c.stillMarked) {
            // Told, the user's position goes with the next write.
            ASSERT_GE(book.WriteToPhone(true, 0, false), 0);
            const std::optional<TSpeedDialValue> again = OnPhone(c.position);
            EXPECT_EQ(again ? again->Contact : 0, c.hereContact);
            EXPECT_FALSE(book.SpeedDialChanged(c.position));
        }
        TearDown();
        SetUp();
    }
}

} // namespace

namespace {

// The user sets a position and the program ends before it is written: the
// cache keeps what the phone and the computer last agreed on, so that after
// a restart the position is still the user's change, kept by the next read
// and sent by the next write.
TEST_F(SpeedDialCopiesTest, AnUnwrittenChangeSurvivesARestart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    book.SetSpeedDial(7, Number(13, kHanako));
    QString error;
    ASSERT_TRUE(book.SaveToDisk(folder.path(), true, &error)) << error.toStdString();

    T7650Phonebook again;
    again.SetOwner(nullptr, &sys);
    again.LoadFromDisk(folder.path());
    ASSERT_NE(again.GetSpeedDial(7), nullptr);
    EXPECT_TRUE(again.SpeedDialChanged(7));
    EXPECT_FALSE(again.SpeedDialChanged(2));
    book.DetachTransport();
    again.AttachTransport(link.get(), book.ModelNumber());
    again.WritePauses.AfterContactMs = 0;
    ASSERT_EQ(again.ReadFromPhone(0, false), 0);
    EXPECT_TRUE(again.SpeedDialChanged(7));
    ASSERT_GE(again.WriteToPhone(true, 0, false), 0);
    const std::optional<TSpeedDialValue> phone = OnPhone(7);
    ASSERT_TRUE(phone.has_value());
    EXPECT_EQ(phone->Contact, 13);
    EXPECT_FALSE(again.SpeedDialChanged(7));
    again.DetachTransport();
}

} // namespace
