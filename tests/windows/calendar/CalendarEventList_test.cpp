// The calendar window's entry list, driven offscreen: cell texts and
// pictures over every kind, sorting by every sortable column both ways,
// painting, picture fitting and row heights.

#include "CalendarWindowFixture.h"

#include "services/calendar/model/CalendarEntryKinds.h"
#include "support/widgets/FormControl.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarEventTexts.h"
#include "windows/calendar/CalendarSettings.h"
#include "windows/calendar/CalendarEventsDelegate.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QScopeGuard>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {

// Test cases for the calendar window's entry list, each setting up its entries and then checking
// what the event model, the list's header or the delegate makes of them. A test first calls
// MakePhone(), adds entries with AddEntry() and sets their fields, then calls Open() and works
// through the window. The helpers here turn an entry into its row with RowOf() at the moment of
// the call, so they stay right after a sort or a change of filter. Dates are counted from the
// current day, and expected dates and times are formatted with the default locale, so the results
// depend on neither the day nor the country of the run.
class CalendarEventListTest : public CalendarWindowFixture
{
protected:
    QString Cell(T7650CalendarBasicEntry *entry, int column) const
    {
        const int row = window->EventsModel()->RowOf(entry);
        // ASSERT_GE needs a function that returns void, so this check only records the failure,
        // with the entry's text, and the lookup goes on.
        EXPECT_GE(row, 0) << entry->GetText().toStdString();
        return window->EventsModel()->index(row, column).data().toString();
    }

    int Picture(T7650CalendarBasicEntry *entry, int column) const
    {
        // The row is not checked here. A cell that holds no number reads as 0, because toInt()
        // gives 0 for a variant it cannot convert.
        const int row = window->EventsModel()->RowOf(entry);
        return window->EventsModel()->index(row, column).data(TCalendarEventsModel::PictureRole).toInt();
    }

    QStringList ListedTexts() const
    {
        QStringList texts;
        // Walks the entries in the order the window lists them, so the joined texts are a direct
        // record of the current sort.
        for (T7650CalendarBasicEntry *entry : window->ListedEntries())
            texts.append(entry->GetText());
        return texts;
    }

    static TDateTime At(int daysFromToday, int hour, int minute = 0)
    {
        // Negative days lie in the past: At(-1, 18) is yesterday at 18:00.
        return EncodeDateTime(QDate::currentDate().addDays(daysFromToday), QTime(hour, minute));
    }
};

// Uses the default locale's short format, which the date cells are expected to use too. Comparing
// with a literal date would tie the tests to one locale.
QString ShortDate(TDateTime value)
{
    return QLocale().toString(DatePart(value), QLocale::ShortFormat);
}

QString ShortTime(TDateTime value)
{
    return QLocale().toString(TimePart(value), QLocale::ShortFormat);
}

} // namespace

TEST_F(CalendarEventListTest, CellTextsAndPicturesFollowTheKind)
{
    MakePhone();
    T7650CalendarBasicEntry *memo = AddEntry(cekMemo, S("Memo"));
    memo->Location = S("Hall");
    // The line break is two characters, yet the cell is expected to show one space: "Talk\r\nnext"
    // with its location becomes "Talk next [Room 1]".
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Talk\r\nnext"));
    meeting->Location = S("Room 1");
    meeting->NotesText = S("bring slides");
    T7650CalendarBasicEntry *undated = AddEntry(cekTask, S("Undated"));
    // Without a date the date cell must be empty, although the entry is still listed. The cast
    // relies on cekTask entries being T7650CalendarToDo objects.
    static_cast<T7650CalendarToDo *>(undated)->SetIsDated(false);
    static_cast<T7650CalendarToDo *>(undated)->SetPriority(1);
    T7650CalendarBasicEntry *sameDay = AddEntry(cekMeeting, S("Same day alarm"));
    sameDay->SetHasAlarm(true);
    // This alarm falls on the entry's own day, so the cell shows the time alone. The next entry's
    // alarm is a day earlier and needs the date in front of the time.
    sameDay->SetAlarmDateTime(At(0, 11, 30));
    T7650CalendarBasicEntry *dayBefore = AddEntry(cekMeeting, S("Alarm the day before"));
    dayBefore->SetHasAlarm(true);
    dayBefore->SetAlarmDateTime(At(-1, 18));
    T7650CalendarBasicEntry *weekly = AddEntry(cekMeeting, S("Weekly"));
    weekly->IsRepeating = true;
    // Recurrence picks the wording and Interval the count: 2 and 3 give "Weekly. Every 3 week(s)."
    weekly->Recurrence = 2;
    weekly->Interval = 3;
    // No repeat fields are set on purpose: the yearly text has to come from the kind of the entry.
    T7650CalendarBasicEntry *birthday = AddEntry(cekAnniversary, S("Birthday"));
    Open();

    EXPECT_EQ(Cell(memo, eclSubject), S("Memo")) << "a memo is not timed: no bracketed location";
    EXPECT_EQ(Cell(meeting, eclSubject), S("Talk next [Room 1]"));
    EXPECT_EQ(Cell(memo, eclDate), ShortDate(memo->GetDisplayDate()));
    EXPECT_EQ(Cell(meeting, eclDate), ShortDate(meeting->GetDisplayDate()) + S("  ") + ShortTime(meeting->GetDisplayDate()));
    EXPECT_EQ(Cell(undated, eclDate), QString());
    EXPECT_EQ(Cell(sameDay, eclAlarm), ShortTime(At(0, 11, 30)));
    EXPECT_EQ(Cell(dayBefore, eclAlarm), ShortDate(At(-1, 18)) + S("  ") + ShortTime(At(-1, 18)));
    EXPECT_EQ(Cell(memo, eclAlarm), QString());
    EXPECT_EQ(Cell(weekly, eclRecurrence), S("Weekly. Every 3 week(s)."));
    EXPECT_EQ(Cell(birthday, eclRecurrence), S("Yearly. Every 1 year(s).")) << "an anniversary repeats yearly";
    EXPECT_EQ(Cell(memo, eclRecurrence), QString());

    // The notes picture appears because this entry has NotesText. The memo has none and shows no
    // picture.
    EXPECT_EQ(Picture(meeting, eclSubject), eimNotes);
    EXPECT_EQ(Picture(memo, eclSubject), eimNone);
    EXPECT_EQ(Picture(undated, eclSubject), 162) << "a to-do shows its priority outside the to-do filter";
    EXPECT_EQ(Picture(meeting, eclType), 17);
    EXPECT_EQ(Picture(memo, eclType), 256);
    EXPECT_EQ(Picture(birthday, eclType), 19);
    EXPECT_EQ(Picture(undated, eclType), 159);
    EXPECT_EQ(Picture(meeting, eclStorage), 79);
    // The test does not set the changed flag itself, so the expected picture is derived from the
    // entry's present state.
    EXPECT_EQ(Picture(meeting, eclChanged), meeting->GetChanged() ? eimChanged : eimNone);

    // The to-do filter moves the priority picture, 162 for priority 1, from the subject to a
    // column of its own. It also swaps columns: completion is shown and recurrence hidden.
    window->SetEntryFilter(cekTask);
    EXPECT_EQ(Picture(undated, eclSubject), eimNone);
    EXPECT_EQ(Picture(undated, eclPriority), 162);
    EXPECT_FALSE(EventList()->isColumnHidden(eclCompleted));
    EXPECT_TRUE(EventList()->isColumnHidden(eclRecurrence));

    // The labelled subject leaves the cell to the painter and its screen
    // reader text holds the lines.
    window->SetEntryFilter(cefAllEntries);
    window->Actions().Action("ActionShowAdvancedSubject")->trigger();
    EXPECT_EQ(Cell(meeting, eclSubject), QString());
    // The row is looked up again because the filter has changed twice since the list was opened.
    const QModelIndex subject = window->EventsModel()->index(window->EventsModel()->RowOf(meeting), eclSubject);
    EXPECT_TRUE(subject.data(Qt::AccessibleTextRole).toString().contains(S("Location: Room 1")));
}

TEST_F(CalendarEventListTest, HeaderClicksSortBothWaysWithTiesInAscendingStartOrder)
{
    MakePhone();
    // Subjects: case, scripts and ties on purpose; starts spread over days.
    struct TRow
    {
        int Kind;
        const char16_t *Text;
        quint8 Storage;
        // Days from today, used for the start and, with a to-do, for the due date as well.
        int Day;
        bool Repeats;
        int Priority;
        bool Crossed;
    };
    // The days run 3, 1, 2, 0, 4, 5, 6, so the order of adding differs from the start order, and a
    // sort that did nothing would show. "Alpha" and "alpha" tie when case is ignored, and the two
    // tasks tie by priority.
    const TRow rows[] = {
        {cekMeeting, u"beta", 0, 3, false, 0, false},  {cekMeeting, u"Alpha", 1, 1, true, 0, false},
        {cekMemo, u"Жук", 0, 2, false, 0, false},      {cekMeeting, u"alpha", 0, 0, false, 0, false},
        {cekTask, u"Task b", 1, 4, false, 2, true},    {cekTask, u"Task a", 0, 5, false, 2, false},
        {cekAnniversary, u"арбуз", 1, 6, false, 0, false},
    };
    for (const TRow &row : rows) {
        T7650CalendarBasicEntry *entry = AddEntry(row.Kind, QString::fromUtf16(row.Text), row.Storage, row.Day);
        entry->IsRepeating = row.Repeats;
        if (row.Kind == cekTask) {
            auto *toDo = static_cast<T7650CalendarToDo *>(entry);
            // Puts the due date on the same day as the start, so the to-do has one place in the
            // date order whichever of the two is compared.
            toDo->SetDueDate(At(row.Day, 0));
            toDo->SetPriority(row.Priority);
            toDo->SetCrossedOut(row.Crossed);
        }
    }
    Open();
    // Each from the start order, which entries equal by a column keep.
    const auto sorted = [&](int column, Qt::SortOrder order) {
        // Resets the list before each case, so one case's order cannot leak into the next. Ties
        // stay in start order even when descending: by subject the list ends "beta,alpha,Alpha",
        // with day 0 still ahead of day 1.
        window->EventsModel()->sort(eclDate, Qt::AscendingOrder);
        window->EventsModel()->sort(column, order);
        return ListedTexts().join(QLatin1Char(','));
    };
    struct TCase
    {
        int Column;
        Qt::SortOrder Order;
        const char16_t *Expected;
    };
    // Storage ascending shows the pattern: the entries with 0 come first by day (alpha 0, Жук 2,
    // beta 3, Task a 5), then those with 1 (Alpha 1, Task b 4, арбуз 6). Subjects ignore case in
    // Cyrillic too, since арбуз precedes Жук although the capital has the lower code. The photo
    // column sorts like the subject. Completion is no mirror image: the open Task a stands after
    // the entries that are no to-dos in both directions, and only the crossed-out Task b changes
    // ends.
    const TCase cases[] = {
        {eclStorage, Qt::AscendingOrder, u"alpha,Жук,beta,Task a,Alpha,Task b,арбуз"},
        {eclStorage, Qt::DescendingOrder, u"Alpha,Task b,арбуз,alpha,Жук,beta,Task a"},
        {eclType, Qt::AscendingOrder, u"alpha,Alpha,beta,Жук,арбуз,Task b,Task a"},
        {eclType, Qt::DescendingOrder, u"Task b,Task a,арбуз,Жук,alpha,Alpha,beta"},
        {eclSubject, Qt::AscendingOrder, u"alpha,Alpha,beta,Task a,Task b,арбуз,Жук"},
        {eclSubject, Qt::DescendingOrder, u"Жук,арбуз,Task b,Task a,beta,alpha,Alpha"},
        {eclPhoto, Qt::AscendingOrder, u"alpha,Alpha,beta,Task a,Task b,арбуз,Жук"},
        {eclDate, Qt::AscendingOrder, u"alpha,Alpha,Жук,beta,Task b,Task a,арбуз"},
        {eclDate, Qt::DescendingOrder, u"арбуз,Task a,Task b,beta,Жук,Alpha,alpha"},
        // Repeating "1..." after "0...": an anniversary always repeats.
        {eclRecurrence, Qt::AscendingOrder, u"alpha,Жук,beta,Task b,Task a,Alpha,арбуз"},
        {eclRecurrence, Qt::DescendingOrder, u"арбуз,Alpha,alpha,Жук,beta,Task b,Task a"},
        // Entries that are no to-dos are equal among themselves.
        {eclCompleted, Qt::AscendingOrder, u"alpha,Alpha,Жук,beta,арбуз,Task a,Task b"},
        {eclCompleted, Qt::DescendingOrder, u"Task b,alpha,Alpha,Жук,beta,арбуз,Task a"},
        {eclPriority, Qt::AscendingOrder, u"alpha,Alpha,Жук,beta,арбуз,Task b,Task a"},
        {eclPriority, Qt::DescendingOrder, u"Task b,Task a,alpha,Alpha,Жук,beta,арбуз"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(sorted(c.Column, c.Order), QString::fromUtf16(c.Expected))
            << "column " << c.Column << (c.Order == Qt::AscendingOrder ? " ascending" : " descending");

    // Clicks: a new column keeps the direction, the same one flips it, and
    // the change, alarm and filler columns sort nothing.
    window->EventsModel()->sort(eclDate, Qt::AscendingOrder);
    window->OnHeaderClick(eclSubject);
    EXPECT_EQ(window->EventsModel()->SortOrder(), Qt::AscendingOrder);
    window->OnHeaderClick(eclSubject);
    EXPECT_EQ(window->EventsModel()->SortOrder(), Qt::DescendingOrder);
    // Taken while the subject sort is descending, so an unwanted flip of direction would change
    // the list and be noticed, as would a new sort column.
    const QStringList before = ListedTexts();
    for (int column : {int(eclChanged), int(eclAlarm), int(eclFiller)}) {
        window->OnHeaderClick(column);
        EXPECT_EQ(ListedTexts(), before) << "column " << column;
        EXPECT_EQ(window->EventsModel()->SortColumn(), eclSubject);
        EXPECT_EQ(EventList()->header()->sortIndicatorSection(), eclSubject);
    }
}

TEST(CalendarFitPictureSize, ScalesByTheLongerSideAndKeepsWhatFits)
{
    struct TCase
    {
        int W, H, BoxW, BoxH, ExpectedW, ExpectedH;
    };
    // 400 x 200 into 128 x 100 scales by 128/400 to 128 x 64, while 100 x 400 is bound by the
    // height and becomes 25 x 100. A picture that fits, such as 50 x 50, is not enlarged. A zero
    // side of the picture or the box gives 1 x 1, and a side that would round to 0 stays 1: 1000 x
    // 1 into 128 wide is 0.128 high. In 10 x 7 into 5 wide, 3.5 goes to the even 4.
    const TCase cases[] = {
        {400, 200, 128, 100, 128, 64}, {100, 400, 128, 100, 25, 100}, {50, 50, 128, 100, 50, 50},
        {0, 200, 128, 100, 1, 1},      {400, 0, 128, 100, 1, 1},      {400, 200, 0, 100, 1, 1},
        // 5 x 2 into 3 wide: 1.2 rounds to 1; 7 x 2 into 4 wide: 1.14 to 1;
        // 10 x 5 into 5 wide: 2.5 goes to the even 2.
        {5, 2, 3, 100, 3, 1},          {10, 5, 5, 100, 5, 2},         {10, 7, 5, 100, 5, 4},
        {1000, 1, 128, 100, 128, 1},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FitPictureSize(c.W, c.H, c.BoxW, c.BoxH), QSize(c.ExpectedW, c.ExpectedH))
            << c.W << "x" << c.H << " into " << c.BoxW << "x" << c.BoxH;
}

TEST_F(CalendarEventListTest, PaintingShowsSameDayOutdatedStruckAndToday)
{
    CalendarOptions.AllowHighlightSameDate = true;
    // The lowest byte of these colours is red and the highest blue, the reverse of the usual RGB
    // notation: 0x00FFFF has full red and green and no blue.
    CalendarOptions.HighlightSameDateColor = 0x00FFFF; // yellow
    CalendarOptions.HighlightOutdatedColor = 0x0000FF; // red
    CalendarOptions.AllowHighlightTodayEvents = true;
    MakePhone();
    T7650CalendarBasicEntry *today = AddEntry(cekMeeting, S("Today"));
    // Forty days back, so that marking picks this entry and leaves today's and the one two days
    // ahead alone.
    T7650CalendarBasicEntry *old = AddEntry(cekMeeting, S("Old"), 0, -40);
    T7650CalendarBasicEntry *done = AddEntry(cekTask, S("Done"), 0, 2);
    static_cast<T7650CalendarToDo *>(done)->SetCrossedOut(true);
    Open();
    // The marks must be set before the list is filled again, and the current date must be today
    // for the same-day look to fall on today's entry.
    calendar->MarkOutdated(1, cefAllEntries);
    window->SetCurrentDate(QDate::currentDate());
    window->FillEventList();

    const auto look = [&](T7650CalendarBasicEntry *entry) {
        return window->EventsModel()
            ->index(window->EventsModel()->RowOf(entry), eclSubject)
            .data(TCalendarEventsModel::LookRole)
            .toInt();
    };
    // The whole value is compared, not single bits, so an additional look on an entry fails the
    // test as well.
    EXPECT_EQ(look(today), TCalendarEventsModel::lfToday | TCalendarEventsModel::lfSameDay);
    EXPECT_EQ(look(old), TCalendarEventsModel::lfOutdated);
    EXPECT_EQ(look(done), TCalendarEventsModel::lfStruckOut);

    // What the painter makes of them, probed in an image of each cell.
    const auto paint = [&](T7650CalendarBasicEntry *entry) {
        const QModelIndex cell = window->EventsModel()->index(window->EventsModel()->RowOf(entry), eclSubject);
        QImage image(200, 20, QImage::Format_ARGB32);
        // A new image holds undefined pixels. White gives the colour probes and the comparisons of
        // two images a known ground.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(EventList());
        option.rect = image.rect();
        option.font = EventList()->font();
        // A selected row could be drawn in the selection's colours, which would hide the highlight
        // being probed.
        option.state &= ~QStyle::State_Selected;
        window->EventsDelegate()->paint(&painter, option, cell);
        // The painter has to finish before the image is returned, because the return value is made
        // before the local painter is destroyed.
        painter.end();
        return image;
    };
    // Glyph edges blend into the background; their cores keep the colour.
    const auto hasColor = [](const QImage &image, QColor color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A margin of 60 per channel lets smoothed glyphs match but keeps the other
                // colours apart: white differs from red by 255 in green and blue, and black by 255
                // in red.
                if (std::abs(pixel.red() - color.red()) < 60 && std::abs(pixel.green() - color.green()) < 60 &&
                    std::abs(pixel.blue() - color.blue()) < 60)
                    return true;
            }
        return false;
    };
    // The point lies well to the right of the short subject at half the row's height, so it hits
    // background rather than a glyph.
    EXPECT_EQ(paint(today).pixelColor(150, 10), QColor(Qt::yellow)) << "same-day background";
    EXPECT_TRUE(hasColor(paint(old), QColor(Qt::red))) << "outdated text colour";
    EXPECT_FALSE(hasColor(paint(done), QColor(Qt::red)));
    // Struck out and bold change the text's pixels against the same row
    // without them.
    const QImage struck = paint(done);
    // No refill is needed here: the model is asked again while painting and takes the crossed-out
    // state from the entry. The cell is otherwise unchanged, so a difference can only come from
    // the strike-out.
    static_cast<T7650CalendarToDo *>(done)->SetCrossedOut(false);
    EXPECT_NE(paint(done), struck) << "the crossed-out to-do is struck out";
    const QImage bold = paint(today);
    // The same-day highlight stays on, so both images keep the yellow background and differ by the
    // today look alone. The list is filled again before the second image is painted.
    CalendarOptions.AllowHighlightTodayEvents = false;
    window->FillEventList();
    EXPECT_NE(paint(today), bold) << "today's entry is bold";
}

TEST_F(CalendarEventListTest, RowHeightsFollowTheLabelsAndThePhotos)
{
    MakePhone();
    T7650CalendarBasicEntry *plain = AddEntry(cekMeeting, S("Plain"));
    T7650CalendarBasicEntry *located = AddEntry(cekMeeting, S("Located"));
    located->Location = S("Room");
    T7650CalendarBasicEntry *toDo = AddEntry(cekTask, S("Chore"));
    Open();
    // The height without labels, measured before the action is triggered, since the labelled
    // heights build on it.
    const int base = window->EventRowHeight(*plain);
    window->Actions().Action("ActionShowAdvancedSubject")->trigger();
    const QFontMetrics metrics(EventList()->font());
    const int text = metrics.boundingRect(S("Ty")).height();
    const int location = metrics.boundingRect(S("Room")).height();
    // The labels add a text line and two gaps of 4. With a text height of 12 and a base of 18 that
    // makes 38; the to-do, with one more line and gap, reaches 54. A location line is measured
    // from its own text.
    EXPECT_EQ(window->EventRowHeight(*plain), text + base + 4 + 4);
    EXPECT_EQ(window->EventRowHeight(*located), text + base + 4 + location + 4 + 4);
    EXPECT_EQ(window->EventRowHeight(*toDo), text + base + 4 + text + 4 + 4);
    // With uniform heights a QTreeView takes the first row's height for the others, so the setting
    // has to be off while rows differ. The second trigger switches the labels off and must bring
    // it back.
    EXPECT_FALSE(EventList()->uniformRowHeights());
    window->Actions().Action("ActionShowAdvancedSubject")->trigger();
    EXPECT_EQ(window->EventRowHeight(*located), base);
    EXPECT_TRUE(EventList()->uniformRowHeights());
}

TEST_F(CalendarEventListTest, TheToDoBoxCrossesTheEntryOutAndBack)
{
    MakePhone();
    T7650CalendarBasicEntry *chore = AddEntry(cekTask, S("Chore"));
    Open();
    window->SetEntryFilter(cekTask);
    calendar->SetLoadedFromDisk(true);
    auto *toDo = static_cast<T7650CalendarToDo *>(chore);
    // This index is kept through both edits. That holds because the single entry stays in its row;
    // a plain QModelIndex is not updated when rows move.
    const QModelIndex box = window->EventsModel()->index(window->EventsModel()->RowOf(chore), eclCompleted);
    // Fatal checks here, because the expectations after them mean nothing if the box cannot be
    // ticked.
    ASSERT_TRUE(box.flags() & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(window->EventsModel()->setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(toDo->GetCrossedOut());
    EXPECT_TRUE(box.data(TCalendarEventsModel::LookRole).toInt() & TCalendarEventsModel::lfStruckOut);
    // Ticking the box counts as a change to the calendar, so it must no longer report itself as
    // saved.
    EXPECT_FALSE(calendar->IsSaved());
    ASSERT_TRUE(window->EventsModel()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(toDo->GetCrossedOut());
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(window->CalendarSummary().Count(), 0);
    EXPECT_EQ(window->TasksSummary().Count(), 0);
}

TEST_F(CalendarEventListTest, TodayFocusesTheFirstEntryFromTodayOn)
{
    MakePhone();
    AddEntry(cekMeeting, S("Past"), 0, -2);
    // Nothing falls on today itself, so the first entry from today on is tomorrow's.
    T7650CalendarBasicEntry *next = AddEntry(cekMeeting, S("Next"), 0, 1);
    AddEntry(cekMeeting, S("Later"), 0, 3);
    Open();
    // By subject the list reads Later, Next, Past. The action must therefore go back to ascending
    // dates, or the first entry ahead in the list would be "Later".
    window->OnHeaderClick(eclSubject);
    window->Actions().Action("ActionToday")->trigger();
    EXPECT_EQ(window->EventsModel()->SortColumn(), eclDate);
    EXPECT_EQ(window->EventsModel()->SortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(window->FocusedEntry(), next);
    EXPECT_EQ(EventList()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(window->CurrentDate(), QDate::currentDate().addDays(1)) << "the focused entry's day";
}

TEST_F(CalendarEventListTest, TodayWithNothingAheadLeavesNoFocus)
{
    MakePhone();
    AddEntry(cekMeeting, S("Past"), 0, -2);
    Open();
    // The only entry lies two days back. The action must not fall back on it but leave both focus
    // and selection empty.
    window->Actions().Action("ActionToday")->trigger();
    EXPECT_EQ(window->FocusedEntry(), nullptr);
    EXPECT_TRUE(EventList()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(CalendarEventListTest, TheInspectorShowsTheFocusedEntry)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Inspected"));
    meeting->Location = S("Hall");
    Open();
    // Shown before an entry is focused, so that the change of the current row finds the control
    // visible.
    FormControl<QPlainTextEdit>(*window, "M")->setVisible(true);
    EventList()->setCurrentIndex(window->EventsModel()->index(window->EventsModel()->RowOf(meeting), 0));
    const QStringList lines = FormControl<QPlainTextEdit>(*window, "M")->toPlainText().split(QLatin1Char('\n'));
    // Guards the at() calls below, which require an index within the list.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), S("Nokia: 1"));
    EXPECT_EQ(lines.at(1), S("Version 2")) << "an S60 third edition phone";
    // contains() compares whole lines, so the padding before the colon is part of what is checked.
    EXPECT_TRUE(lines.contains(S("Type           : Appointment")));
    EXPECT_TRUE(lines.contains(S("Text           : Inspected")));
    EXPECT_TRUE(lines.contains(S("Location       : Hall")));
    EXPECT_TRUE(lines.contains(S("SyncDeleted   : Not deleted")));
    EXPECT_EQ(FormControl<QPlainTextEdit>(*window, "M")->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST_F(CalendarEventListTest, TheSortAndColumnWidthsSurviveARestart)
{
    MakePhone();
    AddEntry(cekMeeting, S("b"), 0, 1);
    AddEntry(cekMeeting, S("a"), 0, 2);
    Open();
    window->OnHeaderClick(eclSubject);
    // The first click moves the sort to the subject and keeps it ascending; the second one turns
    // it to descending.
    window->OnHeaderClick(eclSubject);
    EventList()->header()->resizeSection(eclSubject, 333);
    // Destroying the form stands for closing the program, and the settings must be written by
    // then. The window is not touched again until Open() has run.
    form.reset();
    const TCalendarWindowSettings stored = ReadCalendarWindowSettings();
    EXPECT_EQ(stored.SortColumn, eclSubject);
    // 1 stands for descending here, as the reopened window confirms below.
    EXPECT_EQ(stored.SortDirection, 1);
    EXPECT_EQ(stored.SubjectWidth, 333);

    Open();
    EXPECT_EQ(window->EventsModel()->SortColumn(), eclSubject);
    EXPECT_EQ(window->EventsModel()->SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ListedTexts(), QStringList({"b", "a"}));
    EXPECT_EQ(EventList()->header()->sectionSize(eclSubject), 333);
}

// The designed width was measured in a narrower font than the desktop's.
TEST_F(CalendarEventListTest, TheDateColumnHoldsAWholeDateAndTimeInTheDesktopsFont)
{
    MakePhone();
    AddEntry(cekMeeting, S("Review"));
    // Three points larger than the current font, so a column width fixed for a smaller font would
    // be too narrow.
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() + 3);
    const QFont saved = QApplication::font();
    QApplication::setFont(large);
    // The application font is shared by the whole process. The guard puts it back however the test
    // ends, so later tests are not laid out in the larger font; it must stay a named variable to
    // live until the end of the scope.
    const auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
    Open();
    // Month, day, hour and minute all have two digits, which makes a long text in the short
    // formats. The two spaces match the separator in the date cells.
    const QString widest = QLocale().toString(QDate(2000, 12, 30), QLocale::ShortFormat) + S("  ")
                           + QLocale().toString(QTime(23, 59), QLocale::ShortFormat);
    EXPECT_GT(EventList()->header()->sectionSize(eclDate), EventList()->fontMetrics().horizontalAdvance(widest));
}
