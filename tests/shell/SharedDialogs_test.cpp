/*
 * Tests the shared modal dialogs (text query, check-box query, message box with a check box,
 * password form) by working them with key presses and button clicks, and checks the dialog units,
 * dialog font and splash progress they sit beside. A dialog call blocks until its dialog closes,
 * so a test first hands OnModal a callback and then makes the call. The callback works the open
 * dialog, notes what it sees in the test's locals and has to leave the dialog closed; the checks
 * on those locals follow once the call returns. The static hooks for help and errors outlive a
 * test, so the tests that set them also clear them.
 */
#include "shell/SharedDialogs.h"

#include "link/core/TraceLog.h"
#include "shell/PhonePsw.h"
#include "shell/Splash.h"
#include "support/widgets/FormControl.h"
#include "support/shell/ModalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends the press straight to the target, whichever widget has the focus, and without a release.
// sendEvent delivers before it returns, so a caller can check the effect, such as a closed dialog,
// on the next line.
void Key(QWidget *target, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// The key code comes from the upper-case character, because Qt's codes for Latin letters and
// digits equal those characters: 'x' gives 0x58, Qt::Key_X. The text keeps the case as typed, and
// that is what an edit inserts. Characters outside Latin-1 have no such match.
void Type(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        Key(target, Qt::Key(c.toUpper().unicode()), QString(c));
}

// Finds a button by object name, not by its caption. The result is null when the dialog has no
// such button, and the callers use it unchecked.
QPushButton *Button(QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Tells the order the user sees. findChildren gives the order of the object tree, which need not
// be that of the layout, so the buttons are sorted by their left edge. The dialog must be laid out
// by then, so this is called from within an OnModal callback.
QStringList ButtonsLeftToRight(QDialog &dialog)
{
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->geometry().left() < b->geometry().left(); });
    QStringList names;
    for (QPushButton *button : buttons)
        names.append(button->objectName());
    return names;
}

} // namespace

TEST(SharedDialogs, DialogUnitsAreTheAverageLetterWidthAndTheTextHeight)
{
    for (const int size : {8, 10, 24}) {
        QFont font = QApplication::font();
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        const TDialogUnits units = GetAverageCharWidth(font);
        // The average is taken over the 52 letters of both cases, measured as one string and
        // divided as integers, so the fraction is dropped.
        EXPECT_EQ(units.Horizontal,
                  metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
                      / 52)
            << size;
        EXPECT_EQ(units.Vertical, metrics.height()) << size;
    }
    // x/4 and y/8 round to the nearest pixel.
    const TDialogUnits units{7, 13};
    // With units of 7 and 13: 8 * 7 / 4 is 14 exactly, 5 * 7 / 4 is 8.75, 14 * 13 / 8 is 22.75 and
    // 4 * 13 / 8 is 6.5. Cutting the fraction off would give 8, 22 and 6, so the last three tell
    // rounding from truncation.
    EXPECT_EQ(units.X(8), 14);
    EXPECT_EQ(units.X(5), 9);   // 8.75
    EXPECT_EQ(units.Y(14), 23); // 22.75
    EXPECT_EQ(units.Y(4), 7);   // 6.5 rounds up
}

// A visible QMainWindow that is not the program's own must not lend its font. Its font is 11
// points larger, so picking it up would show in the comparison.
TEST(SharedDialogs, WithoutTheMainWindowDialogsTakeTheApplicationFont)
{
    QMainWindow other;
    QFont big = QApplication::font();
    big.setPointSize(big.pointSize() + 11);
    other.setFont(big);
    other.show();
    EXPECT_EQ(DialogFont(), QApplication::font());
}

// The limit is 10 and the value starts with 12 characters. The limit holds back typing only: the
// start value is neither cut when shown nor when a key is refused.
TEST(SharedDialogs, InputQueryShowsALongerValueWholeButTypesNoFurtherThanTheLimit)
{
    QString value = QStringLiteral("ABCDEFGHIJKL");
    QStringList seen;
    OnModal([&](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>();
        // The selected text equals the whole text, so the dialog opens with everything selected
        // and a first key would replace it.
        seen << edit->text() << edit->selectedText();
        // Moving to the end without marking drops the selection; otherwise the x would replace the
        // 12 characters instead of being refused.
        edit->end(false);
        Type(edit, QStringLiteral("x"));
        seen << edit->text();
        // Deleting works above the limit and leaves 11 characters, still one too many, so the y is
        // refused as well.
        Key(edit, Qt::Key_Backspace);
        Type(edit, QStringLiteral("y")); // still above the limit
        seen << edit->text();
        edit->clear();
        // Twelve keys into an empty edit: the first ten are taken, the last two are not.
        Type(edit, QStringLiteral("0123456789ab"));
        seen << edit->text();
        Button(dialog, "OK")->click();
    });
    EXPECT_TRUE(WideInputQuery(QStringLiteral("Caption"), QStringLiteral("Name:"), value, 10));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJKL"),
                                 QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJK"),
                                 QStringLiteral("0123456789")}));
    EXPECT_EQ(value, QStringLiteral("0123456789"));
}

// Each way of closing is run with the same edited text. The result and the caller's string must
// agree: true with the new text, or false with the string as it was. The text has a letter outside
// Latin-1, so a narrowing conversion on the way would show.
TEST(SharedDialogs, InputQueryStoresTheTextOnlyOnOK)
{
    struct Row
    {
        const char *name;
        std::function<void(QDialog &)> close;
        bool result;
        const char *value;
    };
    const Row rows[] = {
        {"OK", [](QDialog &d) { Button(d, "OK")->click(); }, true, "Zo\u00eb \u0416"},
        {"Return", [](QDialog &d) { Key(&d, Qt::Key_Return); }, true, "Zo\u00eb \u0416"},
        {"Cancel", [](QDialog &d) { Button(d, "Cancel")->click(); }, false, "before"},
        {"Escape", [](QDialog &d) { Key(&d, Qt::Key_Escape); }, false, "before"},
    };
    for (const Row &row : rows) {
        QString value = QStringLiteral("before");
        OnModal([&](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>();
            edit->setText(QString::fromUtf8("Zo\u00eb \u0416"));
            row.close(dialog);
        });
        // A limit of 0 lets the five characters through whole, so it does not mean that nothing
        // may be entered.
        EXPECT_EQ(WideInputQuery(QStringLiteral("Caption"), QStringLiteral("Name:"), value, 0), row.result)
            << row.name;
        EXPECT_EQ(value, QString::fromUtf8(row.value)) << row.name;
    }
}

// Unlike the text query, this one writes its state back on Cancel too; only the return value tells
// which button closed it.
TEST(SharedDialogs, CheckBoxQueryStartsUncheckedAndReportsTheBoxWhicheverButtonCloses)
{
    struct Row
    {
        bool tick;
        const char *button;
        bool result;
    };
    for (const Row row : {Row{true, "OK", true}, Row{true, "Cancel", false}, Row{false, "OK", true},
                          Row{false, "Cancel", false}}) {
        bool state = !row.tick; // what the caller held before does not matter
        // Set to the value that fails, so that the check below also fails if the callback never
        // runs.
        bool startedChecked = true;
        int gap = 0;
        OnModal([&](QDialog &dialog) {
            auto *check = dialog.findChild<QCheckBox *>();
            startedChecked = check->isChecked();
            check->setChecked(row.tick);
            // QRect::right() is left + width - 1, the last pixel inside, hence the extra 1. With
            // OK at 10 and 80 wide, right() is 89; a Cancel at 110 then gives 110 - 89 - 1 = 20
            // free pixels.
            gap = Button(dialog, "Cancel")->geometry().left() - Button(dialog, "OK")->geometry().right() - 1;
            Button(dialog, row.button)->click();
        });
        EXPECT_EQ(CheckBoxQuery(QStringLiteral("Obsolete version"), QStringLiteral("This build is old."),
                                QStringLiteral("Don't show this message again"), state),
                  row.result)
            << row.button;
        EXPECT_FALSE(startedChecked);
        EXPECT_EQ(state, row.tick) << row.button;
        EXPECT_EQ(gap, 20);
    }
}

// The rows fix the precedence. Return takes OK before Yes, and Retry where neither is there.
// Escape takes Cancel, then No, then OK; with none of these it does nothing. The order on screen
// is the dialog's own, not the one the flags are written in: Cancel | OK still shows OK first.
TEST(SharedDialogs, MessageDialogChoosesItsDefaultAndCancelButtons)
{
    using B = TMsgDlgBtn;
    using R = TModalResult;
    struct Row
    {
        TMsgDlgButtons buttons;
        Qt::Key key;
        R result; // None: the key leaves the dialog open
        QStringList order;
    };
    const Row rows[] = {
        {B::Yes | B::No, Qt::Key_Return, R::Yes, {"Yes", "No"}},
        {B::Yes | B::No, Qt::Key_Escape, R::No, {"Yes", "No"}},
        {B::Abort | B::Retry | B::Ignore, Qt::Key_Return, R::Retry, {"Abort", "Retry", "Ignore"}},
        {B::Abort | B::Retry | B::Ignore, Qt::Key_Escape, R::None, {"Abort", "Retry", "Ignore"}},
        {B::Cancel | B::OK, Qt::Key_Return, R::OK, {"OK", "Cancel"}},
        {B::Cancel | B::OK, Qt::Key_Escape, R::Cancel, {"OK", "Cancel"}},
        {B::Yes | B::No | B::Cancel, Qt::Key_Escape, R::Cancel, {"Yes", "No", "Cancel"}},
        {B::OK | B::Yes | B::No, Qt::Key_Return, R::OK, {"Yes", "No", "OK"}},
        {B::OK | B::Yes | B::No, Qt::Key_Escape, R::No, {"Yes", "No", "OK"}},
        {TMsgDlgButtons(B::OK), Qt::Key_Escape, R::OK, {"OK"}},
        {B::YesToAll | B::NoToAll | B::All | B::Help, Qt::Key_Escape, R::None,
         {"All", "NoToAll", "YesToAll", "Help"}},
    };
    for (const Row &row : rows) {
        const QString label = row.order.join(QLatin1Char(',')) + QStringLiteral(" key ")
                              + QString::number(row.key, 16);
        QStringList order;
        bool stayedOpen = false;
        OnModal([&](QDialog &dialog) {
            order = ButtonsLeftToRight(dialog);
            Key(&dialog, row.key);
            stayedOpen = dialog.isVisible();
            // A key that was ignored leaves the dialog waiting, and the call below would never
            // return, so the first button ends it. That button must be one that closes the dialog,
            // which Help does not.
            if (stayedOpen)
                Button(dialog, row.order.first().toLatin1().constData())->click();
        });
        bool state = false;
        const R result = MessageDlgWithCheckBox(QStringLiteral("Warning"), QStringLiteral("Go on?"),
                                                QStringLiteral("Prompt for billable events in future"), state,
                                                row.buttons);
        EXPECT_EQ(order, row.order) << label.toStdString();
        // Here the result stems from the clean-up click, not from the key, so it is not compared.
        if (row.result == R::None) {
            EXPECT_TRUE(stayedOpen) << label.toStdString();
        } else {
            EXPECT_FALSE(stayedOpen) << label.toStdString();
            EXPECT_EQ(int(result), int(row.result)) << label.toStdString();
        }
    }
}

TEST(SharedDialogs, MessageDialogCheckBoxStartsAsTheCallerSaysAndReportsItEvenOnNo)
{
    for (const bool initial : {true, false}) {
        bool state = initial;
        // Starts as the opposite of what is expected, so a callback that never runs cannot pass
        // for a box shown correctly.
        bool shownChecked = !initial;
        OnModal([&](QDialog &dialog) {
            auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("CheckBox"));
            shownChecked = check->isChecked();
            check->setChecked(!initial);
            Button(dialog, "No")->click();
        });
        EXPECT_EQ(MessageDlgWithCheckBox(QStringLiteral("Warning"), QStringLiteral("Call +44 20 7946 0000?"),
                                         QStringLiteral("Prompt for billable events in future"), state,
                                         TMsgDlgBtn::Yes | TMsgDlgBtn::No),
                  TModalResult::No);
        EXPECT_EQ(shownChecked, initial);
        // The box was flipped before No was clicked, so the state must be the flipped one although
        // the question was declined.
        EXPECT_EQ(state, !initial);
    }
}

TEST(SharedDialogs, MessageDialogHelpRunsTheHookAndKeepsTheDialogOpen)
{
    QList<int> contexts;
    // The hook is static and holds references to this test's locals. It has to be cleared before
    // they go out of scope, or a later Help click would call into a dead frame.
    TWMessageForm::HelpHook = [&](QWidget *form, int context) {
        EXPECT_EQ(form, QApplication::activeModalWidget());
        contexts.append(context);
    };
    bool openAfterHelp = false;
    OnModal([&](QDialog &dialog) {
        Button(dialog, "Help")->click();
        openAfterHelp = dialog.isVisible();
        Button(dialog, "OK")->click();
    });
    bool state = false;
    const TModalResult result = MessageDlgWithCheckBox(QStringLiteral("Warning"), QStringLiteral("Text"),
                                                       QStringLiteral("Check"), state,
                                                       TMsgDlgBtn::OK | TMsgDlgBtn::Help);
    TWMessageForm::HelpHook = nullptr;
    // One click gives exactly one call, with context 0, as the caller names no help context.
    EXPECT_EQ(contexts, QList<int>{0});
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(result, TModalResult::OK);
}

// The 400 numbered words make 4690 characters, far too many for one line of half a screen. The
// geometries are copied inside the callback, while the dialog is still open and laid out.
TEST(SharedDialogs, MessageDialogWrapsALongMessageAtHalfTheScreen)
{
    QString message;
    for (int i = 0; i < 400; ++i)
        message += QStringLiteral("billable%1 ").arg(i);
    const int halfScreen = QApplication::primaryScreen()->geometry().width() / 2;
    QRect client, text, check;
    QList<QRect> buttons;
    int margin = 0;
    OnModal([&](QDialog &dialog) {
        client = dialog.rect();
        margin = GetAverageCharWidth(dialog.font()).X(8);
        text = dialog.findChild<QLabel *>(QStringLiteral("Message"))->geometry();
        check = dialog.findChild<QCheckBox *>(QStringLiteral("CheckBox"))->geometry();
        for (const char *name : {"Yes", "No"})
            buttons.append(Button(dialog, name)->geometry());
        Button(dialog, "Yes")->click();
    });
    bool state = false;
    MessageDlgWithCheckBox(QStringLiteral("Warning"), message, QStringLiteral("Check"), state,
                           TMsgDlgBtn::Yes | TMsgDlgBtn::No);
    // The limit applies to the text; the window may be wider by a margin of 8 dialog units on
    // either side.
    EXPECT_LE(client.width(), halfScreen + 2 * margin);
    // Guards the other side: the text must use most of the allowed width and run over more than
    // ten lines, so wrapping far too early or showing a single cut line fails.
    EXPECT_GT(text.width(), halfScreen * 3 / 4);
    EXPECT_GT(text.height(), 10 * QFontMetrics(QApplication::font()).height());
    // Message, check box and buttons follow each other inside the window.
    EXPECT_TRUE(client.contains(text));
    EXPECT_TRUE(client.contains(check));
    EXPECT_GT(check.top(), text.bottom());
    for (const QRect &button : buttons) {
        EXPECT_TRUE(client.contains(button));
        EXPECT_GT(button.top(), check.bottom());
    }
    EXPECT_EQ(buttons[0].top(), buttons[1].top());
    EXPECT_LT(buttons[0].right(), buttons[1].left());
    // The free space left and right of the button pair may differ by one pixel, as an odd
    // remainder cannot be halved.
    EXPECT_NEAR(buttons[0].left() - client.left(), client.right() - buttons[1].right(), 1); // centred
}

TEST(SharedDialogs, SplashProgressIsIgnoredOnceTheSplashIsClosedOrGone)
{
    auto *splash = new TSplashForm;
    splash->show();
    splash->close(); // closed but not yet freed: the bar still follows
    ShowSplashProgress(4, 9);
    const QProgressBar *bar = FormControl<QProgressBar>(*splash, "LoadProgress");
    EXPECT_EQ(bar->maximum(), 9);
    EXPECT_EQ(bar->value(), 4);
    splash->deleteLater();
    // deleteLater only posts an event, and no event loop runs here, so the deletion is delivered
    // by hand. From here on both splash and bar dangle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SplashForm, nullptr);
    // With SplashForm null there is nothing left to read back: these calls pass by returning
    // without touching the freed bar.
    ShowSplashProgress(5, 9);
    ShowSplashProgress(-1, -1);
}

TEST(SharedDialogs, PasswordFormStaysOpenUntilTheEntriesAreGoodAndAgree)
{
    QStringList errors;
    TPhonePswForm::ShowError = [&](QWidget *owner, const QString &text) {
        EXPECT_EQ(owner, PhonePswForm.data());
        errors.append(text);
    };
    // The guard clears the hook on every way out, including the early return of the ASSERT in the
    // loop, since the hook refers to the local list of errors.
    const auto restore = qScopeGuard([] { TPhonePswForm::ShowError = nullptr; });
    struct Row
    {
        const char *first;
        const char *second;
        bool pressReturn; // else the OK button is clicked
        const char *error; // nullptr: the form closes with OK
    };
    // An empty first entry is reported before a mismatch, so an empty one against "secret" is
    // invalid, not mismatched. The comparison minds case, and letters outside ASCII are accepted.
    const Row rows[] = {
        {"", "", false, "Invalid password!"},
        {"", "secret", true, "Invalid password!"},
        {"secret", "Secret", false, "Password mismatch. Try again."},
        {"secret", "", true, "Password mismatch. Try again."},
        {"s\u00e9cr\u00eat", "s\u00e9cr\u00eat", false, nullptr},
        {"1234", "1234", true, nullptr},
    };
    for (const Row &row : rows) {
        errors.clear();
        auto *form = new TPhonePswForm;
        // The constructor enters the new form in the global PhonePswForm, and deleting it sets
        // that back to null, so each row must delete its form before the next one starts.
        EXPECT_EQ(PhonePswForm, form);
        EXPECT_EQ(FormControl<QLineEdit>(*form, "PasswordEdit")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(FormControl<QLineEdit>(*form, "Password2Edit")->echoMode(), QLineEdit::Password);
        bool stayedOpen = false;
        OnModal([&](QDialog &dialog) {
            FormControl<QLineEdit>(*form, "PasswordEdit")->setText(QString::fromUtf8(row.first));
            FormControl<QLineEdit>(*form, "Password2Edit")->setText(QString::fromUtf8(row.second));
            if (row.pressReturn)
                Key(&dialog, Qt::Key_Return);
            else
                FormControl<QPushButton>(*form, "OKBtn")->click();
            stayedOpen = dialog.isVisible();
            // A refused entry keeps exec() waiting; Cancel ends it, which is why such rows expect
            // Rejected.
            if (stayedOpen)
                FormControl<QPushButton>(*form, "CancelBtn")->click();
        });
        const int result = form->exec();
        const QString label = QString::fromUtf8(row.first) + QLatin1Char('/') + QString::fromUtf8(row.second);
        if (row.error) {
            EXPECT_TRUE(stayedOpen) << label.toStdString();
            // One attempt gives one message, not one for each entry that is wrong.
            EXPECT_EQ(errors, QStringList{QString::fromUtf8(row.error)}) << label.toStdString();
            EXPECT_EQ(result, QDialog::Rejected);
        } else {
            EXPECT_FALSE(stayedOpen) << label.toStdString();
            EXPECT_TRUE(errors.isEmpty()) << label.toStdString();
            EXPECT_EQ(result, QDialog::Accepted);
            // The entry stays readable after exec() returns, up to the delete below; a caller has
            // to fetch the password in between.
            EXPECT_EQ(FormControl<QLineEdit>(*form, "PasswordEdit")->text(), QString::fromUtf8(row.first));
        }
        delete form;
        EXPECT_EQ(PhonePswForm, nullptr);
        // constLast() needs a list that is not empty, so this stops the test instead of merely
        // noting the failure.
        ASSERT_FALSE(CallLogger.Lines().isEmpty());
        EXPECT_TRUE(CallLogger.Lines().constLast().endsWith("PhonePswForm - Destroy"));
    }
}
