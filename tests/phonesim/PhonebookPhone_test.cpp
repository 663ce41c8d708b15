// phones/phonebook.json, the phone for trying the contacts window: every
// case the grid draws differently has a contact.

#include "phonesim/PhoneDescription.h"
#include "phonesim/SimBytes.h"
#include "phonesim/SimContactsBook.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Loads the phonebook phone description and takes an exact census of its contacts book: how many
// contacts have a given field, text or flag. One lambda counts matching fields within a contact,
// another counts contacts through it, and small predicates on uid or decoded text plug into both.
// The closing loops tie fields to each other, to the phone's files and to the caller groups.
constexpr quint32 kUidMobile = 0x10003e71;
constexpr quint32 kUidPager = 0x10003e72;
constexpr quint32 kUidCompany = 0x1000130d;
constexpr quint32 kUidJobTitle = 0x10009398;
constexpr quint32 kUidBirthday = 0x10004034;

// Joins byte pairs, high byte first, into UTF-16 units: 04 10 becomes U+0410. A field of another
// kind fails the loop condition at once and gives an empty string; an odd last byte is dropped.
QString TextOf(const SimContactField &field)
{
    QString text;
    for (qsizetype i = 0; field.kind == SimValueText && i + 1 < field.value.size(); i += 2)
        text.append(QChar(char16_t(quint8(field.value[i]) << 8 | quint8(field.value[i + 1]))));
    return text;
}

bool HasUid(const SimContactField &field, quint32 uid)
{
    return field.uids.contains(uid);
}

// Both bounds are inclusive, and empty text gives false, so fields without text never match.
bool AnyCharIn(const QString &text, char16_t first, char16_t last)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return c.unicode() >= first && c.unicode() <= last; });
}

TEST(PhonebookPhone, EveryCaseOfTheGridHasItsContacts)
{
    const PhoneDescription phone = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/phonebook.json"));
    const SimContactsBook &book = phone.contacts;
    ASSERT_EQ(book.entries.size(), 9);
    ASSERT_EQ(book.groups.size(), 2);

    // Birthdays are compared as encoded bytes, so the time of day counts too, here midnight.
    QByteArray leapDay;
    SimBytes::PutDateTime7(leapDay, QDateTime(QDate(1984, 2, 29), QTime(0, 0)));
    using Check = std::function<bool(const SimContactField &)>;
    const auto fieldsIn = [](const SimContact &contact, const Check &check) {
        return int(std::count_if(contact.fields.begin(), contact.fields.end(), check));
    };
    // Counts contacts, not fields: with atLeast 2, a contact with two mobile fields adds one and a
    // contact with a single one adds nothing.
    const auto contactsWith = [&](const Check &check, int atLeast = 1) {
        return int(std::count_if(book.entries.begin(), book.entries.end(),
                                 [&](const SimContact &c) { return fieldsIn(c, check) >= atLeast; }));
    };
    // The check is copied into the returned predicate, which may outlive the reference it came in
    // by.
    const auto isText = [](const std::function<bool(const QString &)> &check) {
        return [check](const SimContactField &f) { return check(TextOf(f)); };
    };

    // The numbers are exact, so giving one more contact a company in the phone's file means
    // raising the 3 here.
    const struct
    {
        const char *what;
        int contacts;
        int actual;
    } cases[] = {
        {"two mobiles", 1, contactsWith([](const SimContactField &f) { return HasUid(f, kUidMobile); }, 2)},
        {"a pager", 1, contactsWith([](const SimContactField &f) { return HasUid(f, kUidPager); })},
        {"a job title", 1, contactsWith([](const SimContactField &f) { return HasUid(f, kUidJobTitle); })},
        {"a company", 3, contactsWith([](const SimContactField &f) { return HasUid(f, kUidCompany); })},
        {"a picture", 1, contactsWith(isText([](const QString &t) { return t.startsWith(QLatin1String("file://")); }))},
        {"born on 29 February", 1,
         contactsWith([&](const SimContactField &f) { return HasUid(f, kUidBirthday) && f.value == leapDay; })},
        {"a Cyrillic name", 1, contactsWith(isText([](const QString &t) { return AnyCharIn(t, 0x400, 0x4FF); }))},
        {"a Greek name", 1, contactsWith(isText([](const QString &t) { return AnyCharIn(t, 0x370, 0x3FF); }))},
        {"marked deleted", 1,
         int(std::count_if(book.entries.begin(), book.entries.end(), [](const SimContact &c) { return c.markDeleted; }))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.contacts) << c.what;

    // The job title belongs to a company contact, and the picture is a file
    // the phone has.
    for (const SimContact &contact : book.entries) {
        if (fieldsIn(contact, [](const SimContactField &f) { return HasUid(f, kUidJobTitle); }) > 0) {
            EXPECT_EQ(fieldsIn(contact, [](const SimContactField &f) { return HasUid(f, kUidCompany); }), 1);
        }
        for (const SimContactField &field : contact.fields) {
            const QString text = TextOf(field);
            if (text.startsWith(QLatin1String("file://"))) {
                EXPECT_TRUE(phone.File(text.mid(7))) << text.toStdString();
            }
        }
    }

    // Both caller groups have members, and one contact is in both.
    for (const SimCallerGroup &group : book.groups) {
        SCOPED_TRACE(group.name.toStdString());
        EXPECT_GE(std::count_if(book.entries.begin(), book.entries.end(),
                                [&](const SimContact &c) { return c.groups.contains(group.id); }),
                  2);
    }
    // Only the size is compared; it means "in both" because the book has just the two groups
    // asserted above.
    EXPECT_EQ(std::count_if(book.entries.begin(), book.entries.end(),
                            [](const SimContact &c) { return c.groups.size() == 2; }),
              1);
}

} // namespace
