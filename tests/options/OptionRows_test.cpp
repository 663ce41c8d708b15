// The option tables: each name once per section, a row found by the name the
// options window binds to, and records and pages that start at the rows'
// defaults.

#include "options/OptionTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

template <class Values>
void AddNames(std::multiset<std::string> &names, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows)
        names.insert(row.Name);
}

template <class Values>
void ExpectDefaults(const Values &values, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        SCOPED_TRACE(row.Name);
        if (row.Flag)
            EXPECT_EQ(values.*row.Flag, row.Default != 0);
        else if (row.Number)
            EXPECT_EQ(values.*row.Number, row.Default);
        else
            EXPECT_EQ(values.*row.Text, QString::fromUtf16(row.DefaultText));
    }
}

// Every row is found again by the value it keeps, under its table's
// section: a follower that names that value gets the key the row's change is
// raised by.
template <class Values>
void ExpectFoundByValue(TOptionRows<Values> rows, const char *section)
{
    for (const TOptionRow<Values> &row : rows) {
        SCOPED_TRACE(row.Name);
        const TOptionKey key = row.Flag ? OptionKey(row.Flag) : row.Number ? OptionKey(row.Number) : OptionKey(row.Text);
        EXPECT_EQ(key.Section + '/' + key.Name, QByteArray(section) + '/' + row.Name);
    }
}

} // namespace

// Two rows of one name would write the same registry value twice, the
// second silently winning.
TEST(OptionRows, EachSectionNamesAnOptionOnce)
{
    std::multiset<std::string> common, phonebook, sms, gallery, calendar;
    AddNames(common, CommonOptionRows());
    AddNames(phonebook, PhonebookOptionRows());
    AddNames(sms, SMSShrinkingOptionRows());
    AddNames(sms, SMSRecordOptionRows());
    AddNames(sms, SMSAppliedOptionRows());
    AddNames(sms, SMSPageOptionRows());
    AddNames(gallery, GalleryOptionRows());
    AddNames(calendar, CalendarShownOptionRows());
    AddNames(calendar, CalendarRecordOptionRows());
    for (const auto *section : {&common, &phonebook, &sms, &gallery, &calendar}) {
        for (const std::string &name : *section)
            EXPECT_EQ(section->count(name), 1u) << name;
    }
}

TEST(OptionRows, AControlFindsItsRowByName)
{
    const auto *row = FindOption(PhonebookOptionRows(), QLatin1StringView("WarnPhonebookContactDelete"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Flag, &TPhonebookPage::WarnPhonebookContactDelete);
    EXPECT_EQ(row->CurrentFlag, &WarnPhonebookContactDelete);

    // The registry name, not the member's, is the row's name.
    const auto *gallery = FindOption(GalleryOptionRows(), QLatin1StringView("ShowFullFlashTree"));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Flag, &TGalleryPage::ShowAllFlashFolders);
    EXPECT_EQ(FindOption(GalleryOptionRows(), QLatin1StringView("ShowAllFlashFolders")), nullptr);
}

// Two rows that keep one value would have a follower of either follow the
// first only.
TEST(OptionRows, EveryRowIsFoundByTheValueItKeepsUnderItsSection)
{
    ExpectFoundByValue(CommonOptionRows(), CommonSection);
    ExpectFoundByValue(PhonebookOptionRows(), PhonebookSection);
    ExpectFoundByValue(SMSShrinkingOptionRows(), SMSSection);
    ExpectFoundByValue(SMSRecordOptionRows(), SMSSection);
    ExpectFoundByValue(SMSAppliedOptionRows(), SMSSection);
    ExpectFoundByValue(SMSPageOptionRows(), SMSSection);
    ExpectFoundByValue(GalleryOptionRows(), GallerySection);
    ExpectFoundByValue(CalendarShownOptionRows(), CalendarSection);
    ExpectFoundByValue(CalendarRecordOptionRows(), CalendarSection);
    // The registry name, not the member's.
    const TOptionKey flash = OptionKey(&TGalleryPage::ShowAllFlashFolders);
    EXPECT_EQ(flash.Section + '/' + flash.Name, QByteArray("Gallery/ShowFullFlashTree"));
}

TEST(OptionRows, RecordsAndPagesStartAtTheDefaults)
{
    ExpectDefaults(TCommonPage(), CommonOptionRows());
    ExpectDefaults(TPhonebookPage(), PhonebookOptionRows());
    ExpectDefaults<TSMSShrinking>(TSMSOptions(), SMSShrinkingOptionRows());
    ExpectDefaults(TSMSOptions(), SMSRecordOptionRows());
    ExpectDefaults<TSMSApplied>(TSMSPage(), SMSAppliedOptionRows());
    ExpectDefaults<TSMSShrinking>(TSMSPage(), SMSShrinkingOptionRows());
    ExpectDefaults(TSMSPage(), SMSPageOptionRows());
    ExpectDefaults(TGalleryPage(), GalleryOptionRows());
    ExpectDefaults<TCalendarShown>(TCalendarOptions(), CalendarShownOptionRows());
    ExpectDefaults<TCalendarShown>(TCalendarPage(), CalendarShownOptionRows());
    ExpectDefaults(TCalendarOptions(), CalendarRecordOptionRows());
}

// Bounds as the load rules say: a clamped number, a number replaced by its
// default, and (when copying edited values) one the record keeps.
TEST(OptionRows, NumbersOutsideTheirBounds)
{
    struct Case
    {
        qint32 value;
        bool replace;
        qint32 expected;
    };
    const Case cases[] = {
        {-3, false, 0}, {75, false, 60}, {60, false, 60}, {-3, true, 5}, {75, true, 5}, {12, true, 12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OptionValues::Bounded(c.value, 0, 60, c.replace, 5), c.expected) << c.value << " " << c.replace;
    EXPECT_EQ(OptionValues::Bounded(-77, 1, 0, false, 5), -77) << "no bounds";
}
