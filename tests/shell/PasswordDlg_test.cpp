/*
 * Checks the password dialog from both of its callers: the function that turns a typed password
 * into a file key, and the main window when a locked phone is opened in its tree. A modal dialog
 * blocks the code that opens it, so each test first queues a scripted answer with Answer and only
 * then triggers the dialog. The answer records what the dialog showed in a TSeen, then confirms or
 * cancels, and the test checks that record after the blocking call returns.
 */
#include "shell/PasswordDlg.h"

#include "link/core/TraceLog.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers the event before it returns, so a dialog opened by the key has already been
// answered when this function ends. It also leaves ownership with the caller, which is why the
// event can live on the stack.
void PressKey(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// What the dialog showed when it was answered.
struct TSeen
{
    // The defaults are values the tests reject, so a dialog that never opened fails the checks on
    // this flag and on Echo.
    bool PasswordDialog = false;
    QString Caption;
    QString Prompt;
    QLineEdit::EchoMode Echo = QLineEdit::Normal;
};

// Answers the next password dialog: types `typed` and confirms (with the
// Return key or the OK button), or cancels for a null text.
void Answer(TSeen &seen, const QString &typed, bool pressReturn = false)
{
    // `seen` is captured by reference and must outlive the dialog, while the text and the flag are
    // copied.
    OnModal([&seen, typed, pressReturn](QDialog &dialog) {
        auto *form = qobject_cast<TPasswordDlg *>(&dialog);
        seen.PasswordDialog = form && PasswordDlg == form;
        // Some other dialog is closed at once so that its modal loop ends, and PasswordDialog
        // stays false for the test to report.
        if (!form) {
            dialog.reject();
            return;
        }
        seen.Caption = form->windowTitle();
        seen.Prompt = FormControl<QLabel>(*form, "EnterPasswordLabel")->text();
        seen.Echo = FormControl<QLineEdit>(*form, "Password")->echoMode();
        // Null and empty differ here: an empty but non-null text would be typed and confirmed.
        if (typed.isNull()) {
            FormControl<QPushButton>(*form, "CancelBtn")->click();
            return;
        }
        FormControl<QLineEdit>(*form, "Password")->setText(typed);
        if (pressReturn)
            PressKey(FormControl<QLineEdit>(*form, "Password"), Qt::Key_Return);
        else
            FormControl<QPushButton>(*form, "OKBtn")->click();
    });
}

} // namespace

TEST(PasswordDlg, FileKeyIsTheUpperCaseMd5OfTheTextsWindows1252Bytes)
{
    struct Row
    {
        const char *typed; // nullptr: Cancel
        bool pressReturn;
        const char *key; // MD5 of the Windows-1252 bytes, worked out apart
    };
    const Row rows[] = {
        {"secret", false, "5EF50BDFAEBA5BE9DABDC9804099A663"},
        {"pass\u20ac", true, "953CE9BBA73F42D378D21FC989C5ACD1"}, // the euro sign is byte 0x80
        {"caf\u00e9", false, "961F50F6282239D09E48F812C1CA7276"},
        {nullptr, false, nullptr},
    };
    for (const Row &row : rows) {
        const QString typed = row.typed ? QString::fromUtf8(row.typed) : QString();
        const QString label = row.typed ? typed : QStringLiteral("<cancel>");
        TSeen seen;
        Answer(seen, typed, row.pressReturn);
        // Starting from a non-empty key shows that Cancel empties it, rather than merely leaving
        // it alone.
        QString key = QStringLiteral("left over");
        // The log keeps its last lines only: once earlier tests filled it,
        // a count taken now would find nothing new after the dialog.
        CallLogger.Clear();
        const qsizetype traceFrom = CallLogger.Lines().size();
        const bool given = AskFileKey(QStringLiteral("Contacts.pb2"), key);

        EXPECT_TRUE(seen.PasswordDialog) << label.toStdString();
        EXPECT_EQ(seen.Caption, QStringLiteral("Contacts.pb2"));
        EXPECT_EQ(seen.Prompt, QStringLiteral("Enter current password:"));
        EXPECT_EQ(seen.Echo, QLineEdit::Password);
        EXPECT_EQ(given, row.key != nullptr) << label.toStdString();
        EXPECT_EQ(key, row.key ? QString::fromLatin1(row.key) : QString()) << label.toStdString();
        EXPECT_EQ(PasswordDlg, nullptr);
        const QList<QByteArray> trace = CallLogger.Lines().mid(traceFrom);
        ASSERT_FALSE(trace.isEmpty());
        EXPECT_TRUE(trace.constLast().endsWith("PasswordDlg - Destroy"));
        // Neither the password nor its digest reaches the trace.
        for (const QByteArray &line : trace) {
            // The Cancel row has no text or key to look for, and an empty search string is found
            // in every line, so the check would fail without these guards.
            if (row.typed) {
                EXPECT_FALSE(line.contains(typed.toUtf8())) << line.constData();
            }
            if (row.key) {
                EXPECT_FALSE(line.contains(row.key)) << line.constData();
            }
        }
    }
}

TEST(PasswordDlg, MainWindowAsksForALockedPhonesPasswordCaptionedWithItsName)
{
    ClearProgramSettings();
    TFakeShell shell;
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    phone.Alias = QStringLiteral("Work phone");
    phone.Locked = true;
    phone.Password = true;
    shell.Options.LoadAll = false;
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    TTreeNode *root = form.PhoneTree->Nodes().RootNode();
    // Stops the test before Child(0) is used if the fake phone did not become the single top-level
    // node.
    ASSERT_EQ(root->ChildCount(), 1);
    TTreeNode *node = root->Child(0);
    ASSERT_TRUE(form.PhoneTree->FocusNode(node));
    form.SectionSwitcher->ChangeNodeTimerTimer();
    // A section under the phone, so that there is something to open.
    form.PhoneTree->Nodes().AddChild(node);
    ASSERT_TRUE(form.PhoneTree->Model()->hasChildren(form.PhoneTree->Model()->IndexOf(node)));

    TSeen seen;
    // The null text selects Cancel. It has to be queued before the key press, which does not
    // return until the dialog is closed.
    Answer(seen, QString());
    PressKey(form.PhoneTree, Qt::Key_Right);
    EXPECT_TRUE(seen.PasswordDialog);
    EXPECT_EQ(seen.Caption, QStringLiteral("Work phone"));
    EXPECT_EQ(seen.Echo, QLineEdit::Password);
    // Cancelling must leave the phone's node collapsed even though it has a child to show.
    EXPECT_FALSE(form.PhoneTree->isExpanded(form.PhoneTree->Model()->IndexOf(node)));
    EXPECT_EQ(PasswordDlg, nullptr);
}
