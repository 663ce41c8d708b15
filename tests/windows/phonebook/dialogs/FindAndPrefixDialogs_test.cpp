/*
 * Drives the phonebook's prefix, load-format, find and replace dialogs through their real widgets,
 * looked up by name, and checks what a caller can read back: the result, the chosen indexes and
 * the field kinds. The prefix dialog's check marks outlive the form in the registry, so its tests
 * delete that section first and then read it through later forms or directly. Static hooks on the
 * form classes catch error texts and help requests. They capture locals of the test, so a scope
 * guard clears each hook before those locals go.
 */
#include "windows/phonebook/dialogs/PBLoadFormat.h"
#include "windows/phonebook/dialogs/PBPrefix.h"
#include "windows/phonebook/dialogs/PhonebookFindForm.h"
#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"
#include "windows/phonebook/dialogs/ReplacePrefix.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "support/widgets/FormControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

const QString PrefixSection = QStringLiteral("Phonebook\\PrefixNumbers");

// Marks saved by an earlier test or run would be loaded by the next form. With the whole key gone,
// a form starts from its defaults, which the tests below expect to be all types checked.
void ClearPrefixTypes()
{
    Zandrel::Registry registry;
    registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey) + u'\\' + PrefixSection);
    registry.Flush();
}

QString StoredType(int position)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ReadString(PrefixSection, QStringLiteral("Type%1").arg(position), QStringLiteral("<none>"));
}

// One character per item from the top, so a list with only its second type unchecked gives
// "x-xxxxx" and a failure shows the whole state at once.
QString CheckMarks(const QListWidget *list)
{
    QString marks;
    for (int i = 0; i < list->count(); ++i)
        marks.append(list->item(i)->checkState() == Qt::Checked ? u'x' : u'-');
    return marks;
}

// `marks` needs at least one character per item, since at() must not go past the end; any
// character but 'x' unchecks.
void SetCheckMarks(QListWidget *list, const QString &marks)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(marks.at(i) == u'x' ? Qt::Checked : Qt::Unchecked);
}

// Turns the set bits into their positions, so bits 1, 3 and 5 give {1, 3, 5}, which can be
// compared with a plain list and is printed readably on failure.
std::set<int> Kinds(const TFieldKindSet &set)
{
    std::set<int> kinds;
    for (size_t kind = 0; kind < set.size(); ++kind) {
        if (set.test(kind))
            kinds.insert(int(kind));
    }
    return kinds;
}

// The order is that of the group's child objects, not of their place on screen; the load-format
// test relies on the same order when it clicks radios by index.
QStringList RadioTexts(const QGroupBox *group)
{
    QStringList texts;
    for (const QRadioButton *radio : group->findChildren<QRadioButton *>())
        texts.append(radio->text());
    return texts;
}

} // namespace

TEST(PBPrefixForm, OkNeedsAPrefixAndACheckedTypeAndGivesTheirKinds)
{
    ClearPrefixTypes();
    struct Row
    {
        const char *prefix;
        const char *marks; // the seven types from "General numbers" to "Notes"
        bool uncheckAllFirst;
        const char *focus; // nullptr: the dialog closes with OK
        // The list position plus one: "x-x-x--" checks positions 0, 2 and 4 and gives kinds 1, 3
        // and 5.
        std::set<int> kinds;
    };
    // The second row lacks both prefix and types and still ends on PrefixEdit, so the prefix is
    // checked first. The last row's prefix is two non-ASCII digits, which must be accepted and
    // come back unchanged.
    const Row rows[] = {
        {"", "xxxxxxx", false, "PrefixEdit", {}},
        {"", "-------", false, "PrefixEdit", {}},
        {"+44", "-------", false, "NumberTypesCheckList", {}},
        {"+44", "------x", true, nullptr, {7}},
        {"00", "xxxxxxx", false, nullptr, {1, 2, 3, 4, 5, 6, 7}},
        {"\u0661\u0662", "x-x-x--", false, nullptr, {1, 3, 5}},
    };
    for (const Row &row : rows) {
        const std::string label = std::string(row.prefix) + " " + row.marks;
        TPBPrefixForm form;
        form.show();
        FormControl<QLineEdit>(form, "PrefixEdit")->setText(QString::fromUtf8(row.prefix));
        // Checked before the row's own marks go in, as those would hide whether the button did
        // anything.
        if (row.uncheckAllFirst) {
            FormControl<QPushButton>(form, "UncheckAllButton")->click();
            EXPECT_EQ(CheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList")), QStringLiteral("-------"))
                << label;
        }
        // Every row sets all its marks, because a new form starts with those the previous row left
        // in the registry.
        SetCheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList"), QString::fromLatin1(row.marks));
        FormControl<QPushButton>(form, "OkButton")->click();
        if (row.focus) {
            EXPECT_TRUE(form.isVisible()) << label;
            // Zero is also the result a dialog starts with, so it is the visibility check above
            // that shows OK was refused.
            EXPECT_EQ(form.result(), 0) << label;
            ASSERT_NE(form.focusWidget(), nullptr) << label;
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(row.focus)) << label;
        } else {
            EXPECT_FALSE(form.isVisible()) << label;
            EXPECT_EQ(form.result(), QDialog::Accepted) << label;
            EXPECT_EQ(Kinds(form.SelectedKinds), row.kinds) << label;
            EXPECT_EQ(FormControl<QLineEdit>(form, "PrefixEdit")->text(), QString::fromUtf8(row.prefix)) << label;
        }
        form.reject();
    }
}

TEST(PBPrefixForm, CheckMarksStartCheckedAndComeBackOnTheNextOpening)
{
    ClearPrefixTypes();
    const QStringList texts{QStringLiteral("General numbers"), QStringLiteral("Mobile numbers"),
                            QStringLiteral("Fax numbers"),     QStringLiteral("Pagers"),
                            QStringLiteral("E-mail addresses"), QStringLiteral("WWW pages"),
                            QStringLiteral("Notes")};
    {
        TPBPrefixForm form;
        QStringList shown;
        for (int i = 0; i < FormControl<QListWidget>(form, "NumberTypesCheckList")->count(); ++i)
            shown.append(FormControl<QListWidget>(form, "NumberTypesCheckList")->item(i)->text());
        EXPECT_EQ(shown, texts);
        EXPECT_EQ(CheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList")), QStringLiteral("xxxxxxx"));
        EXPECT_EQ(form.AddRemoveIndex(), TPBPrefixForm::AddPrefix);
        // Cancel keeps the marks as well as OK does.
        form.show();
        SetCheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList"), QStringLiteral("-x-x--x"));
        FormControl<QPushButton>(form, "CancelButton")->click();
    }
    // "-x-x--x" has its first type unchecked and its last checked, stored as "0" and "1".
    EXPECT_EQ(StoredType(0), QStringLiteral("0"));
    EXPECT_EQ(StoredType(6), QStringLiteral("1"));
    {
        TPBPrefixForm form;
        EXPECT_EQ(CheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList")), QStringLiteral("-x-x--x"));
        form.show();
        FormControl<QPushButton>(form, "CheckAllButton")->click();
        EXPECT_EQ(CheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList")), QStringLiteral("xxxxxxx"));
        // Differs from both the all-checked default and the marks cancelled with before, so the
        // last form can only show "x-xxxxx" if OK saved it.
        FormControl<QListWidget>(form, "NumberTypesCheckList")->item(1)->setCheckState(Qt::Unchecked);
        FormControl<QLineEdit>(form, "PrefixEdit")->setText(QStringLiteral("+358"));
        form.SetAddRemoveIndex(TPBPrefixForm::RemovePrefix);
        FormControl<QPushButton>(form, "OkButton")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.AddRemoveIndex(), TPBPrefixForm::RemovePrefix);
    }
    TPBPrefixForm form;
    EXPECT_EQ(CheckMarks(FormControl<QListWidget>(form, "NumberTypesCheckList")), QStringLiteral("x-xxxxx"));
}

TEST(ReplacePrefixForm, EachEmptyPrefixIsReportedAndTakesTheFocus)
{
    QStringList errors;
    TReplacePrefixForm::ShowError = [&](QWidget *, const QString &text) { errors.append(text); };
    // Declared after `errors`, so it runs first on leaving, also when an ASSERT returns early, and
    // the hook never outlives the list it writes to.
    const auto restore = qScopeGuard([] { TReplacePrefixForm::ShowError = nullptr; });
    struct Row
    {
        const char *oldPrefix;
        const char *newPrefix;
        int errors;
        const char *focus; // nullptr: the dialog closes with OK
    };
    // With both fields empty there are two reports and the focus ends on the new prefix: the first
    // error doesn't stop the second check, and the later one takes the focus.
    const Row rows[] = {
        {"", "", 2, "NewPrefixEdit"},
        {"", "+44", 1, "OldPrefixEdit"},
        {"0", "", 1, "NewPrefixEdit"},
        {"0", "+44", 0, nullptr},
    };
    for (const Row &row : rows) {
        const std::string label = std::string(row.oldPrefix) + "->" + row.newPrefix;
        errors.clear();
        TReplacePrefixForm form;
        EXPECT_EQ(FormControl<QLineEdit>(form, "OldPrefixEdit")->maxLength(), 50);
        EXPECT_EQ(FormControl<QLineEdit>(form, "NewPrefixEdit")->maxLength(), 50);
        form.show();
        FormControl<QLineEdit>(form, "OldPrefixEdit")->setText(QString::fromUtf8(row.oldPrefix));
        FormControl<QLineEdit>(form, "NewPrefixEdit")->setText(QString::fromUtf8(row.newPrefix));
        FormControl<QPushButton>(form, "OkButton")->click();
        // Builds the text repeated `row.errors` times; zero gives an empty list, so the good row
        // also proves that nothing was reported.
        EXPECT_EQ(errors, QStringList(row.errors, QStringLiteral("Field is empty!"))) << label;
        if (row.focus) {
            EXPECT_TRUE(form.isVisible()) << label;
            ASSERT_NE(form.focusWidget(), nullptr) << label;
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(row.focus)) << label;
        } else {
            EXPECT_FALSE(form.isVisible()) << label;
            EXPECT_EQ(form.result(), QDialog::Accepted) << label;
        }
    }
}

TEST(PBLoadFormatForm, StartsWithFirstLastIntoPhoneMemoryAndGivesTheChoiceBack)
{
    TPBLoadFormatForm form;
    EXPECT_EQ(form.FormatIndex(), TPBLoadFormatForm::FirstLast);
    EXPECT_EQ(form.StorageIndex(), TPBLoadFormatForm::PhoneMemory);
    EXPECT_EQ(RadioTexts(FormControl<QGroupBox>(form, "FormatGroup")),
              (QStringList{QStringLiteral("First Last"), QStringLiteral("Last First"), QStringLiteral("Last, First"),
                           QStringLiteral("First")}));
    EXPECT_EQ(RadioTexts(FormControl<QGroupBox>(form, "StorageGroup")),
              (QStringList{QStringLiteral("Phone memory"), QStringLiteral("Disk")}));
    EXPECT_TRUE(FormControl<QPushButton>(form, "OkButton")->isDefault());

    // The later lookups still use "FormatGroup", so a changed title affects neither them nor the
    // choice.
    FormControl<QGroupBox>(form, "FormatGroup")->setTitle(QStringLiteral("Friends.pb2"));
    form.show();
    // Index 2 is "Last, First" and index 1 below is "Disk", by the orders checked above.
    FormControl<QGroupBox>(form, "FormatGroup")->findChildren<QRadioButton *>().at(2)->click();
    FormControl<QGroupBox>(form, "StorageGroup")->findChildren<QRadioButton *>().at(1)->click();
    FormControl<QPushButton>(form, "OkButton")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FormatIndex(), TPBLoadFormatForm::LastCommaFirst);
    EXPECT_EQ(form.StorageIndex(), TPBLoadFormatForm::Disk);
}

TEST(PhonebookFindForms, ReturnConfirmsAndF1OpensTheFindTopic)
{
    std::vector<int> topics;
    TWMessageForm::HelpHook = [&](QWidget *, int context) { topics.push_back(context); };
    const auto restore = qScopeGuard([] { TWMessageForm::HelpHook = nullptr; });
    // Made after the guard, so both forms are destroyed while the help hook is still set.
    TPhonebookFindForm find;
    TPhonebookReplaceForm replace;
    struct Row
    {
        QDialog *form;
        QLineEdit *edit;
        QPushButton *confirm;
        const char *caption;
    };
    const Row rows[] = {
        {&find, FormControl<QLineEdit>(find, "FindEdit"), FormControl<QPushButton>(find, "FindButton"),
         "Find in phonebook"},
        {&replace, FormControl<QLineEdit>(replace, "ReplaceEdit"), FormControl<QPushButton>(replace, "ReplaceButton"),
         "Find and Replace"},
    };
    for (const Row &row : rows) {
        topics.clear();
        EXPECT_EQ(row.form->windowTitle(), QString::fromLatin1(row.caption));
        row.form->show();
        row.edit->setFocus();
        QKeyEvent help(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Sent straight to the edit, so the window needn't be active. A line edit leaves F1 and
        // Return unaccepted, and Qt then offers them to its parents, which is how the dialog gets
        // to act on them.
        QApplication::sendEvent(row.edit, &help);
        EXPECT_EQ(topics, std::vector<int>{PhonebookFindHelpContext}) << row.caption;
        EXPECT_TRUE(row.form->isVisible()) << row.caption;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(row.edit, &enter);
        EXPECT_FALSE(row.form->isVisible()) << row.caption;
        EXPECT_EQ(row.form->result(), QDialog::Accepted) << row.caption;
        EXPECT_TRUE(row.confirm->isDefault()) << row.caption;
    }
    // The comparison in the loop uses the constant by name and would follow a changed value; this
    // one pins the number itself.
    EXPECT_EQ(PhonebookFindHelpContext, 41280);
}
