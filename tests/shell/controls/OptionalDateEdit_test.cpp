// The date edit that may be empty: setting, clearing, the modified mark and
// typing a date into the blank.

#include "shell/controls/OptionalDateEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers at once, so the effect of the key can be checked as soon as this returns.
void Key(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void Type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // Qt numbers the digit keys in a row, so '7' gives Qt::Key_0 + 7, and the letter keys by
        // their capitals, so 'a' gives 65, Qt::Key_A.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode());
        Key(widget, key, QString(c));
    }
}

// A shown and focused edit that counts dateChanged from its construction on, so that a test can
// tell how often a call reported a change.
struct TDateEditFixture
{
    TOptionalDateEdit Edit;
    int Changes = 0;

    TDateEditFixture()
    {
        QObject::connect(&Edit, &QDateEdit::dateChanged, [this] { ++Changes; });
        Edit.show();
        Edit.setFocus();
    }
};

} // namespace

TEST(TOptionalDateEdit, StartsEmpty)
{
    TOptionalDateEdit edit;
    EXPECT_TRUE(edit.IsEmpty());
    EXPECT_FALSE(edit.Date().isValid());
    EXPECT_TRUE(edit.Text().isEmpty());
    EXPECT_FALSE(edit.IsModified());
    EXPECT_TRUE(edit.calendarPopup());
}

TEST(TOptionalDateEdit, SetDateAndClearAreNoUserChanges)
{
    TDateEditFixture f;
    const QDate birthday(1987, 11, 30);
    f.Edit.SetDate(birthday);
    EXPECT_FALSE(f.Edit.IsEmpty());
    EXPECT_EQ(f.Edit.Date(), birthday);
    // The expected text is built from the edit's own format, so the test holds in whatever locale
    // it runs.
    EXPECT_EQ(f.Edit.Text(), QLocale::system().toString(birthday, f.Edit.displayFormat()));
    EXPECT_EQ(f.Changes, 1);

    f.Edit.Clear();
    EXPECT_TRUE(f.Edit.IsEmpty());
    EXPECT_FALSE(f.Edit.Date().isValid());
    EXPECT_TRUE(f.Edit.Text().isEmpty());
    // Clearing reports one change as well: one for the date, one for the blank.
    EXPECT_EQ(f.Changes, 2);

    f.Edit.SetDate(birthday);
    // An invalid date empties the edit just as Clear does.
    f.Edit.SetDate(QDate());
    EXPECT_TRUE(f.Edit.IsEmpty());
    EXPECT_FALSE(f.Edit.IsModified());
}

TEST(TOptionalDateEdit, KeepsFourDigitYears)
{
    TOptionalDateEdit edit;
    const QString format = edit.displayFormat();
    // With only two year digits the text would not tell 1912 from 2012.
    EXPECT_TRUE(format.contains(QLatin1String("yyyy"))) << format.toStdString();
    const QDate recent(2012, 2, 29);
    edit.SetDate(recent);
    EXPECT_EQ(edit.Date(), recent);
}

TEST(TOptionalDateEdit, AUserKeyMarksModified)
{
    TDateEditFixture f;
    f.Edit.SetDate(QDate(2001, 5, 20));
    ASSERT_FALSE(f.Edit.IsModified());
    Key(&f.Edit, Qt::Key_Up);
    // Which section the key steps depends on the locale's format, so only a different date is
    // asked for.
    EXPECT_NE(f.Edit.Date(), QDate(2001, 5, 20));
    EXPECT_TRUE(f.Edit.IsModified());

    // Takes the mark off again, so that SetDate or Clear would be to blame if it came back.
    f.Edit.SetModified(false);
    f.Edit.SetDate(QDate(2003, 1, 2));
    f.Edit.Clear();
    EXPECT_FALSE(f.Edit.IsModified());
}

TEST(TOptionalDateEdit, StepIntoAnEmptyEditGivesToday)
{
    TDateEditFixture f;
    Key(&f.Edit, Qt::Key_Up);
    // The step only fills the blank: the result is today itself, not a day, month or year further.
    EXPECT_EQ(f.Edit.Date(), QDate::currentDate());
    EXPECT_TRUE(f.Edit.IsModified());
}

TEST(TOptionalDateEdit, TypingIntoAnEmptyEditGivesTheTypedDate)
{
    TDateEditFixture f;
    // Digits only: each full section moves on to the next, whatever the
    // separators are.
    f.Edit.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(f.Edit.IsEmpty());
    // 15 fills the day, 03 the month and 1990 the year, without a separator being typed.
    Type(&f.Edit, QStringLiteral("15031990"));
    EXPECT_EQ(f.Edit.Date(), QDate(1990, 3, 15)) << f.Edit.text().toStdString();
    EXPECT_TRUE(f.Edit.IsModified());
}

TEST(TOptionalDateEdit, TabLeavesTheEditEmptyOrNot)
{
    // Tab walks the sections of a date, then the next control; the blank has
    // no section to walk and hands the focus on at once, both ways.
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *edit = new TOptionalDateEdit(&window);
    auto *after = new QLineEdit(&window);
    QWidget::setTabOrder(before, edit);
    QWidget::setTabOrder(edit, after);
    window.show();
    // focusWidget() follows the active window, so the focus checks below need this one to be
    // active.
    QApplication::setActiveWindow(&window);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        edit->Clear();
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(edit, &press);
        EXPECT_EQ(QApplication::focusWidget(), forward ? after : before);
        EXPECT_TRUE(edit->IsEmpty());
    }
    // A date: the first Tab goes to its next section, a few more leave it.
    edit->SetDate(QDate(1980, 5, 17));
    edit->setFocus();
    // Starts at the first section, so the walk has the whole date ahead of it.
    edit->setCurrentSectionIndex(0);
    // The loop ends as soon as the focus leaves; the limit of four keeps a trapped focus from
    // hanging the test.
    for (int i = 0; i < 4 && QApplication::focusWidget() == edit; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(QApplication::focusWidget(), after);
    // Walking through the sections must not alter the date.
    EXPECT_EQ(edit->Date(), QDate(1980, 5, 17));
}
