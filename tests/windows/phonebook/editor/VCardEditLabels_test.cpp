// The contact editor's label menu: resetting a row's or a control's label
// to its default, editing a control's label through the input box, and
// resetting every label at once.

#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/OptionalDateEdit.h"
#include "shell/Main.h"
#include "support/shell/InputAnswers.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A caption as it reads: without the mark of its Alt key ("&&" is a plain
// "&").
QString Words(const QLabel *label)
{
    const QString text = label->text();
    QString words;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the character after it: "&Street" gives "Street" and "A&&B"
        // gives "A&B". An ampersand at the very end marks nothing and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        words += text[i];
    }
    return words;
}

// Sends a left click straight to the widget, as a press and then a release. Nothing goes through
// the window system, so the widget need not be on the screen, and its handlers have run by the
// time this returns.
void Click(QWidget *widget)
{
    const QPoint at(2, 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt gives the buttons still held after the event: the left one for a press, none for a
        // release.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// Asks each kind of field for its own modified flag. A field of another kind, such as a combo box,
// gives false whether it was changed or not, so a test that expects true has to leave those out.
bool FieldModified(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->isModified();
    // A memo keeps the flag in its document, not in the widget.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->document()->isModified();
    if (auto *date = qobject_cast<TOptionalDateEdit *>(field))
        return date->IsModified();
    return false;
}

// Makes a row whose label and location matter to a test; the number is the same for all rows, even
// in lists of e-mail addresses, because the label commands are judged by the label alone.
TNumberData RowOf(const char *label, quint8 location)
{
    TNumberData row;
    row.Label = QString::fromUtf8(label);
    row.Value = QStringLiteral("+44 20 7946 0000");
    row.Location = location;
    return row;
}

class VCardEditLabelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings left by an earlier test could change what the form shows, so they go before the
        // main form is built.
        ClearProgramSettings();
        // Stands in for the message box: it records the question and returns at once. The answer
        // is read when the box is asked for, so a test can change boxAnswer between two commands.
        shell.Services.MessageBox = [this](QWidget *, int icon, const QString &text, int buttons) {
            boxes << text;
            lastIcon = icon;
            lastButtons = buttons;
            return boxAnswer;
        };
        main = std::make_unique<TMainForm>(shell.Services);
        // The editor is built on the main form, so the main form comes first here and goes last in
        // TearDown.
        form = std::make_unique<TVCardEditForm>(*main);
    }

    void TearDown() override
    {
        // A menu opened by a test may still be up; it is closed while the form that holds it
        // exists.
        if (form->LabelsPopupMenu)
            form->LabelsPopupMenu->hide();
        form.reset();
        main.reset();
    }

    // Finds a control by its object name. A missing one is reported by name but does not end the
    // test, and null is returned, so a caller that cannot go on without it asserts that itself.
    template <typename T> T *Child(const char *name) const
    {
        T *child = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TFakeShell shell;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TVCardEditForm> form;
    // Declared after the form, the phonebook would be destroyed before it. TearDown has already
    // reset the form by then, so the form's plain pointer to the phonebook never outlives it.
    T7650Phonebook phonebook;
    QStringList boxes;
    int lastIcon = 0;
    int lastButtons = 0;
    int boxAnswer = QMessageBox::Yes;
};

} // namespace

// Drives one row through the menu for each case: the header click picks the list as the target,
// the command acts on its focused row, and the kind and location choose the default text.
TEST_F(VCardEditLabelsTest, ResetToDefaultGivesARowItsDefaultLabel)
{
    const struct
    {
        const char *list;
        quint8 rowLocation;
        const char *label;
        bool withPhonesLabels;
        const char *expected;
    } cases[] = {
        // The phone's own label for the kind and location wins over the
        // built-in one; the list's location counts, not the row's.
        {"HomeMobilePhonesTree", FieldLocation::General, "Mum's", true, "Mobile at home"},
        {"HomeMobilePhonesTree", FieldLocation::Home, "Mum's", false, "Mobile (home)"},
        {"CarPhoneTree", FieldLocation::General, "Van", false, "Car phone"},
        {"CarPhoneTree", FieldLocation::General, "Van", true, "In the car"},
        // Lists whose rows have locations of their own label by the row's.
        {"EmailsTree", FieldLocation::Business, "Office", false, "E-mail (business)"},
        // Without a known model the video-call list holds web calls, whose
        // label is the same at every location.
        {"VideoCallsTree", FieldLocation::Home, "Office", false, "Web Call"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list + std::string(c.withPhonesLabels ? " with the phone's labels" : ""));
        // A new form for each case starts with empty lists and no modified mark. The phonebook is
        // shared by the cases, so its labels are cleared by hand.
        form = std::make_unique<TVCardEditForm>(*main);
        phonebook.FieldLabelList().Labels.clear();
        if (c.withPhonesLabels) {
            phonebook.FieldLabelList().Labels = {{FieldKind::Mobile, FieldLocation::Home, QStringLiteral("Mobile at home")},
                                                 {FieldKind::CarTelephone, FieldLocation::General,
                                                  QStringLiteral("In the car")}};
        }
        form->Phonebook = &phonebook;
        auto *list = Child<TContactNumberList>(c.list);
        ASSERT_NE(list, nullptr);
        // The first row is there to stay as it is: only the focused second row may get the default
        // label.
        list->AddRow(RowOf("Other", c.rowLocation));
        list->AddRow(RowOf(c.label, c.rowLocation));
        list->SetFocusedRow(1);

        // Emitting the signal takes the place of a real click on the label column's header.
        Q_EMIT list->labelHeaderClicked(QPoint(100, 100));
        EXPECT_EQ(form->LabelTarget, list);
        ASSERT_TRUE(form->LabelDefaultItem->isEnabled());
        form->LabelDefaultItem->trigger();

        EXPECT_EQ(list->Row(1).Label, QString::fromUtf8(c.expected));
        EXPECT_EQ(list->Row(0).Label, QStringLiteral("Other"));
        EXPECT_TRUE(form->Modified);

        // A label that already is the default changes nothing.
        form->SetModified(false);
        // The mark was cleared just above and the label is already the default, so if the mark
        // comes back, the command has set it without a change.
        form->LabelDefaultItem->trigger();
        EXPECT_FALSE(form->Modified);
        form->LabelsPopupMenu->hide();
    }
}

// With no focused row there is no single label to edit or reset, so those two items are off, while
// resetting all labels needs no target. The click on a field label that follows has to undo both
// the list target and the disabled items.
TEST_F(VCardEditLabelsTest, AListWithoutAFocusedRowOffersOnlyResetAll)
{
    auto *list = Child<TContactNumberList>("PagersTree");
    Q_EMIT list->labelHeaderClicked(QPoint(50, 50));
    EXPECT_FALSE(form->LabelEditItem->isEnabled());
    EXPECT_FALSE(form->LabelDefaultItem->isEnabled());
    EXPECT_TRUE(form->LabelDefaultAllItem->isEnabled());
    form->LabelsPopupMenu->hide();

    // A click on a field label after it makes that label the target again.
    Click(Child<THoverLabel>("GenCityLabel"));
    // At most one target holds at a time. Were the list still set here, the commands would go to
    // it and not to the clicked label.
    EXPECT_EQ(form->LabelTarget, nullptr);
    EXPECT_EQ(form->LabelControl, Child<THoverLabel>("GenCityLabel"));
    EXPECT_TRUE(form->LabelEditItem->isEnabled());
    EXPECT_TRUE(form->LabelDefaultItem->isEnabled());
    EXPECT_EQ(form->LabelsPopupMenu->defaultAction(), form->LabelEditItem);
}

// Follows a caption both ways through the input box. The offered text is the caption without its
// mark and colon, and the typed text is cleaned before it becomes the label.
TEST_F(VCardEditLabelsTest, EditingAStreetLabelOffersItsCaptionAndDropsColonsAndFullStops)
{
    auto *label = Child<THoverLabel>("GenStreetLabel");
    auto *memo = Child<QPlainTextEdit>("GenStreetMemo");
    // A caption with a mnemonic and a colon, as a form gives it.
    label->setText(QStringLiteral("&Street:"));
    Click(label);
    ASSERT_EQ(form->LabelControl, label);

    // The answer has to be in place before the command runs, because the box is asked for within
    // trigger().
    TInputAnswers answers({QStringLiteral("  Street: no. 5, rear  ")});
    form->LabelEditItem->trigger();

    EXPECT_EQ(answers.Asked, QStringList{QStringLiteral("Street")});
    // The outer spaces, the colon, the full stop and the comma are gone, while the spaces between
    // the words stay: "  Street: no. 5, rear  " becomes "Street no 5 rear".
    EXPECT_EQ(Words(label), QStringLiteral("Street no 5 rear"));
    EXPECT_EQ(form->GetLabelCaption(label), QStringLiteral("Street no 5 rear"));
    // The label belongs to the field, so the field itself is marked as changed although its text
    // is the same.
    EXPECT_TRUE(memo->document()->isModified());
    EXPECT_TRUE(form->Modified);
}

TEST_F(VCardEditLabelsTest, AnAnswerWithNothingLeftChangesNothing)
{
    // Three ways to end up with nothing: spaces alone, characters that are all dropped from a
    // label, and a null string, which stands for Cancel.
    const QString answers[] = {QStringLiteral("    "), QStringLiteral(" .:,=[] "), QString()};
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.isNull() ? std::string("Cancel") : answer.toStdString());
        form = std::make_unique<TVCardEditForm>(*main);
        auto *label = Child<THoverLabel>("HomeCityLabel");
        auto *edit = Child<QLineEdit>("HomeCityEdit");
        const QString caption = label->text();
        Click(label);
        TInputAnswers typed({answer});
        form->LabelEditItem->trigger();
        // The box must have come up with the old caption; without this check a command that never
        // ran would pass as well.
        EXPECT_EQ(typed.Asked, QStringList{QStringLiteral("City")});
        // The raw text is compared, so the Alt key's mark must have survived too.
        EXPECT_EQ(label->text(), caption);
        EXPECT_FALSE(edit->isModified());
        EXPECT_FALSE(form->Modified);
        form->LabelsPopupMenu->hide();
    }
}

// The phonebook is set but gives no birthday label of its own, so the default text comes back. The
// date field must carry the mark as well as the form.
TEST_F(VCardEditLabelsTest, ResetToDefaultOnALabelControlMarksItsField)
{
    form->Phonebook = &phonebook;
    auto *label = Child<THoverLabel>("sPersBirthdayLabel");
    label->setText(QStringLiteral("Born"));
    Click(label);
    form->LabelDefaultItem->trigger();
    EXPECT_EQ(Words(label), QStringLiteral("Birthday"));
    EXPECT_TRUE(Child<TOptionalDateEdit>("BirthdayEdit")->IsModified());
    EXPECT_TRUE(form->Modified);
}

// Types a label of its own into controls and rows of several kinds, then runs the command twice,
// first answered No and then Yes, so that the same form shows both outcomes.
TEST_F(VCardEditLabelsTest, ResetAllGivesEveryLabelItsDefaultAndMarksTheFields)
{
    const struct
    {
        const char *label;
        const char *expected;
    } controls[] = {
        {"sPrefixLabel", "Prefix"},
        {"GenStreetLabel", "Street"},
        {"BusZIPLabel", "Postal/ZIP code"},
        {"sPersBirthdayLabel", "Birthday"},
        {"AssistantNameLabel", "Assistant name"},
        {"CHomeAddressLabel", "Address (home)"},
        {"COfficeAddressLabel", "Address (business)"},
    };
    for (const auto &c : controls)
        Child<THoverLabel>(c.label)->setText(QStringLiteral("Typed"));
    auto *faxes = Child<TContactNumberList>("BusFaxesTree");
    auto *emails = Child<TContactNumberList>("EmailsTree");
    // The row says General, yet it is to become "Fax (business)": in this list the location comes
    // from the list. The two e-mail rows below differ in their own location and so get different
    // defaults.
    faxes->AddRow(RowOf("Typed", FieldLocation::General));
    emails->AddRow(RowOf("Typed", FieldLocation::Home));
    emails->AddRow(RowOf("Typed", FieldLocation::General));
    Child<QLabel>("sPicturePathLabel")->setText(QStringLiteral("Typed"));

    // Answered No: nothing happens.
    boxAnswer = QMessageBox::No;
    form->LabelDefaultAllItem->trigger();
    // The whole list is compared, so exactly one question was asked, with this wording.
    ASSERT_EQ(boxes, QStringList{QStringLiteral("Do you want to reset ALL field labels to their default value?")});
    EXPECT_EQ(lastIcon, int(QMessageBox::Question));
    EXPECT_EQ(lastButtons, int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton) << "Enter keeps the labels";
    EXPECT_EQ(Words(Child<THoverLabel>("sPrefixLabel")), QStringLiteral("Typed"));
    EXPECT_FALSE(form->Modified);

    boxAnswer = QMessageBox::Yes;
    form->LabelDefaultAllItem->trigger();
    for (const auto &c : controls)
        EXPECT_EQ(Words(Child<THoverLabel>(c.label)), QString::fromUtf8(c.expected)) << c.label;
    EXPECT_EQ(faxes->Row(0).Label, QStringLiteral("Fax (business)"));
    EXPECT_EQ(emails->Row(0).Label, QStringLiteral("E-mail (home)"));
    EXPECT_EQ(emails->Row(1).Label, QStringLiteral("E-mail"));
    EXPECT_EQ(Child<QLabel>("sPicturePathLabel")->text(), QStringLiteral("Picture path"));
    for (const TEditorFieldControl &control : form->FieldControls()) {
        // Words keeps a colon and GetLabelCaption leaves it out, so the two agree only when the
        // label has none.
        EXPECT_EQ(form->GetLabelCaption(control.Label), Words(control.Label))
            << control.Label->objectName().toStdString() << " keeps a colon";
        // FieldModified knows no combo boxes and would give false for this one.
        if (control.Field->objectName() != QLatin1String("RingtoneCombo")) {
            EXPECT_TRUE(FieldModified(control.Field)) << control.Field->objectName().toStdString();
        }
    }
    EXPECT_TRUE(form->Modified);
}

// The question and the marks belong to the menu command. Called directly, ResetAllLabels changes
// the texts alone, so the form can use it without making a contact look edited.
TEST_F(VCardEditLabelsTest, ResetAllLabelsItselfMarksNothing)
{
    form->Phonebook = &phonebook;
    // One label of the phone's own, for the city at home, which must win over the built-in text.
    phonebook.FieldLabelList().Labels = {{FieldKind::City, FieldLocation::Home, QStringLiteral("Town")}};
    form->ResetAllLabels();
    EXPECT_EQ(Words(Child<THoverLabel>("HomeCityLabel")), QStringLiteral("Town"));
    // The phone's built-in text where it has no label of its own.
    EXPECT_EQ(Words(Child<THoverLabel>("AssistantNameLabel")), QStringLiteral("Assistant"));
    for (const TEditorFieldControl &control : form->FieldControls())
        EXPECT_FALSE(FieldModified(control.Field)) << control.Field->objectName().toStdString();
    EXPECT_FALSE(form->Modified);
    EXPECT_TRUE(boxes.isEmpty());
}

// The edit command on a list opens the row's own editor in the label column and asks for nothing
// through the input box.
TEST_F(VCardEditLabelsTest, EditOnAListEditsTheFocusedRowsLabelInPlace)
{
    form->show();
    auto *list = Child<TContactNumberList>("EmailsTree");
    list->AddRow(RowOf("Private", FieldLocation::Home));
    list->AddRow(RowOf("Work", FieldLocation::Business));
    list->SetFocusedRow(1);
    // The cursor starts in the text column, so the command has to move it to the label column
    // before it edits.
    list->setCurrentIndex(list->IndexOf(1, TContactNumberList::TextColumn));
    Q_EMIT list->labelHeaderClicked(QPoint(10, 10));
    // An open popup menu takes the keyboard and mouse input, so it is closed first, as it would be
    // when the user picks an item.
    form->LabelsPopupMenu->hide();
    form->LabelEditItem->trigger();
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->currentIndex(), list->IndexOf(1, TContactNumberList::LabelColumn));
    // For an index that is being edited, the view gives the open editor here.
    auto *editor = qobject_cast<QLineEdit *>(list->indexWidget(list->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Work"));
    // Closes the editor before the list goes away with the form.
    list->EndEdit();
}

// Takes the reset through to the contact: one field shown in a control of its own and one shown as
// a list row both start with a label of their own, and after ApplyChanges both carry the default
// with their values untouched.
TEST_F(VCardEditLabelsTest, ResetAllThenApplyGivesTheFieldsTheirDefaultLabels)
{
    auto added = std::make_unique<TSymbianPhonebookEntry>();
    added->SetFirstName(QStringLiteral("Ada"));
    TSymbianPhoneNumberList &fields = added->Fields();
    fields.AddNewField(0, QStringLiteral("My street"), QStringLiteral("1 Main St"), TSymbianPhoneNumber::TextValue,
                       FieldKind::Street, FieldLocation::Home, false, TSymbianPhoneNumberList::Append);
    fields.AddNewField(0, QStringLiteral("Work cell"), QStringLiteral("+15550100"), TSymbianPhoneNumber::TextValue,
                       FieldKind::Mobile, FieldLocation::General, false, TSymbianPhoneNumberList::Append);
    // The phonebook takes the entry over and returns a plain pointer to it; `added` is empty from
    // here on.
    TSymbianPhonebookEntry *entry = phonebook.AddEntry(std::move(added), true);
    form->Phonebook = &phonebook;
    form->SetContact(entry);
    // The contact's own label must be on the form first, or the default found later would prove no
    // change.
    ASSERT_EQ(Words(Child<THoverLabel>("HomeStreetLabel")), QStringLiteral("My street"));

    boxAnswer = QMessageBox::Yes;
    form->LabelDefaultAllItem->trigger();
    // Until this call the new labels are in the form's controls; the entry is read only after it.
    ASSERT_TRUE(form->ApplyChanges());

    const TSymbianPhoneNumber *street = entry->Fields().FindKind(FieldKind::Street, FieldLocation::Home);
    const TSymbianPhoneNumber *mobile = entry->Fields().FindKind(FieldKind::Mobile, FieldLocation::General);
    ASSERT_NE(street, nullptr);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(street->FieldLabel(), QStringLiteral("Street"));
    EXPECT_EQ(street->GetValueText(), QStringLiteral("1 Main St"));
    EXPECT_EQ(mobile->FieldLabel(), QStringLiteral("Mobile"));
    EXPECT_EQ(mobile->GetValueText(), QStringLiteral("+15550100"));
}
