// The contact editor's form against its control tables: every field label
// names its field, every list is in the list table once, and a user who
// cannot see the screen hears what each control is.

#include "shell/controls/HoverLabel.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QSet>

#include <gtest/gtest.h>

// The control tables and the widget tree are checked against each other. The first two loops walk
// the tables and gather their labels and lists; the last two search the form's children, so a
// control that was put on the form but left out of its table fails too.
TEST(VCardEditFormTest, EveryLabelAndListIsInTheControlTables)
{
    TFakeShellHost shell;
    TVCardEditForm form(shell);
    QSet<const QWidget *> tableLabels;
    for (const TEditorFieldControl &control : form.FieldControls()) {
        // These two stop the test, since the next line reads through both pointers.
        ASSERT_NE(control.Field, nullptr);
        ASSERT_NE(control.Label, nullptr);
        EXPECT_EQ(control.Label->buddy(), control.Field) << control.Label->objectName().toStdString();
        tableLabels.insert(control.Label);
    }
    QSet<const QWidget *> tableLists;
    QSet<int> tags;
    for (const TEditorNumberList &list : form.NumberLists()) {
        EXPECT_EQ(list.Caption->buddy(), list.List) << list.Caption->objectName().toStdString();
        EXPECT_TRUE(list.Page->isAncestorOf(list.List)) << list.List->objectName().toStdString();
        EXPECT_FALSE(list.List->accessibleName().isEmpty());
        tableLists.insert(list.List);
        tableLabels.insert(list.Caption);
        tags.insert(list.Tag);
        // The addresses are compared, not the contents: the lookup must hand back the table's own
        // element, so both calls have to work on the same stored table.
        EXPECT_EQ(form.NumberListOf(list.List), &list);
    }
    // A set drops duplicates, so equal sizes mean that no list and no tag came up twice.
    EXPECT_EQ(tableLists.size(), form.NumberLists().size()) << "a list appears twice";
    EXPECT_EQ(tags.size(), form.NumberLists().size()) << "two lists share a tag";

    for (const TContactNumberList *list : form.findChildren<TContactNumberList *>())
        EXPECT_TRUE(tableLists.contains(list)) << list->objectName().toStdString();
    // The notes' caption is the only label outside the tables.
    for (const THoverLabel *label : form.findChildren<THoverLabel *>())
        EXPECT_TRUE(tableLabels.contains(label) || label->objectName() == QLatin1String("NotesLabel"))
            << label->objectName().toStdString();
}

TEST(VCardEditFormTest, ATelephoneListIsFoundByKindAndLocation)
{
    TFakeShellHost shell;
    TVCardEditForm form(shell);
    // A location picks the list for some kinds: a mobile number at home has its own list. Others
    // share one: web calls and video calls both end in VideoCallsTree, whatever the location given
    // here.
    const struct
    {
        TFieldKind Kind;
        int Location;
        const char *List;
    } cases[] = {
        {FieldKind::Telephone, FieldLocation::General, "GenPhonesTree"},
        {FieldKind::Mobile, FieldLocation::Home, "HomeMobilePhonesTree"},
        {FieldKind::Fax, FieldLocation::Business, "BusFaxesTree"},
        {FieldKind::Email, FieldLocation::Home, "EmailsTree"},
        {FieldKind::WebCall, FieldLocation::General, "VideoCallsTree"},
        {FieldKind::VideoCall, FieldLocation::Business, "VideoCallsTree"},
        {FieldKind::CarTelephone, FieldLocation::General, "CarPhoneTree"},
    };
    for (const auto &c : cases) {
        const TEditorNumberList *list = form.NumberListFor(c.Kind, c.Location);
        ASSERT_NE(list, nullptr) << c.List;
        EXPECT_EQ(list->List->objectName(), QLatin1String(c.List));
    }
    // A kind that is held in no list gives null, so callers have to check the result before they
    // use it.
    EXPECT_EQ(form.NumberListFor(FieldKind::FirstName, FieldLocation::General), nullptr);
}
