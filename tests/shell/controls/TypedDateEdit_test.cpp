// The typed date picker: the forms a typed date is read in, and typing
// that goes to the text rather than to the date's parts.

#include "shell/controls/TypedDateEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Keys as typed: each character pressed with its text.
void TypePressesOnly(QWidget *target, const QString &text)
{
    // Only presses are sent, no releases. Qt's key codes for Latin letters are those of the
    // capitals, so "x" goes out as Qt::Key_X while the event's text stays "x". sendEvent delivers
    // before it returns, so a caller can check the widget at once.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// For keys that carry no text, such as Backspace; the event's text is left empty.
void Press(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

TEST(ParseTypedDate, ReadsTheLocalesFormsAndTheISOFormAndNothingElse)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const int thisYear = QDate::currentDate().year();
    // The locale decides the order of day and month: "7/4/1990" for us and "4/7/1990" for british
    // are the same day. Two invalid dates compare equal, so the refused rows go through the same
    // check as the others.
    const struct
    {
        const char *text;
        QLocale locale;
        QDate date; // invalid: refused
    } cases[] = {
        {"7/4/1990", us, QDate(1990, 7, 4)},
        {"07/04/1990", us, QDate(1990, 7, 4)},
        {"7/4/90", us, QDate(1990, 7, 4)},
        {"1990-07-04", us, QDate(1990, 7, 4)},
        {" 1990-07-04 ", german, QDate(1990, 7, 4)},
        {"4.7.1990", german, QDate(1990, 7, 4)},
        {"04.07.90", german, QDate(1990, 7, 4)},
        {"4/7/1990", british, QDate(1990, 7, 4)},
        {"Wednesday, July 4, 1990", us, QDate(1990, 7, 4)},
        // A two-digit year is the latest not in the future.
        {"1/2/05", us, QDate(2005, 1, 2)},
        {"31/12/1990", us, QDate()},
        {"2/30/1990", us, QDate()},
        {"7/4", us, QDate()},
        {"yesterday", us, QDate()},
        {"", us, QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.locale.name().toStdString());
        EXPECT_EQ(ParseTypedDate(QString::fromLatin1(c.text), c.locale), c.date);
    }
    // A two-digit year one past the current one must not land in the future. In 2026 the text is
    // "1/2/27", which may not become 2027; in 2008 the padding makes it "1/2/09".
    EXPECT_LE(ParseTypedDate(QStringLiteral("1/2/") + QString::number(thisYear % 100 + 1).rightJustified(2, '0'), us)
                  .year(),
              thisYear);
    EXPECT_EQ(TypedDateExamples(QDate(1990, 7, 4), us), QStringLiteral("7/4/1990, 1990-07-04"));
}

TEST(TTypedDateEdit, TypedTextReplacesTheDateAndIsReadWhole)
{
    TTypedDateEdit edit;
    edit.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    edit.setDisplayFormat(edit.locale().dateFormat(QLocale::ShortFormat));
    edit.setDate(QDate(2026, 12, 14));
    edit.show();
    EXPECT_FALSE(edit.Typed());
    EXPECT_EQ(edit.Result(), QDate(2026, 12, 14));

    // The first key starts a new text instead of changing one part of 12/14/2026, so the result
    // holds nothing of the old date.
    TypePressesOnly(&edit, QStringLiteral("7/4/1990"));
    EXPECT_TRUE(edit.Typed());
    EXPECT_EQ(edit.TypedText(), QStringLiteral("7/4/1990"));
    EXPECT_EQ(edit.Result(), QDate(1990, 7, 4));

    // Backspace takes the last character off the typed text, leaving "7/4/199", and the "x" is
    // added to that. The unreadable text gives an invalid result; it does not fall back to the
    // date set before.
    Press(&edit, Qt::Key_Backspace);
    TypePressesOnly(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.TypedText(), QStringLiteral("7/4/199x"));
    EXPECT_FALSE(edit.Result().isValid());

    // A date picked again is the date.
    edit.setDate(QDate(2001, 2, 3));
    EXPECT_FALSE(edit.Typed());
    EXPECT_EQ(edit.Result(), QDate(2001, 2, 3));
}

} // namespace
