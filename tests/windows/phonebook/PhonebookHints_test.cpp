/*
 * Sends the contacts form a hint-shown message and checks how long it lets the hint stay: longer
 * over the grid's picture column, shorter over the birthday list, unchanged elsewhere. The helper
 * passes the address of a record on its own stack and reads the timeout back, so the form has to
 * answer within the send.
 */
#include "windows/phonebook/Phonebook.h"

#include "platform/Registry.h"
#include "shell/HintInfo.h"
#include "shell/WindowMessages.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

int HideTimeoutOver(TPhonebookForm &form, QWidget *control, const QPoint &pos)
{
    // 30000 is the starting timeout, so getting it back means the form left the hint alone.
    THintInfo hint{control, pos, QStringLiteral("hint"), 30000, {}};
    SendWindowMessage(&form, WM_HINT_SHOWN, 0, QVariant::fromValue(&hint));
    return hint.HideTimeout;
}

} // namespace

TEST(PhonebookHints, PictureColumnStaysSixtyFiveSecondsAndTheBirthdayListTen)
{
    TFakeShellHost shell;
    TPhonebookForm form(shell);
    form.resize(900, 600);
    QHeaderView *header = FormControl<TPhonebookGrid>(form, "PBGrid")->header();
    const int picture = ColumnIndexOfTag(PhonebookColumnTag::Picture);
    // A hidden section has size 0 and no middle to point at, so the column is shown before x is
    // worked out.
    header->showSection(picture);
    const int x = header->sectionViewportPosition(picture) + header->sectionSize(picture) / 2;
    EXPECT_EQ(HideTimeoutOver(form, FormControl<TPhonebookGrid>(form, "PBGrid")->viewport(), QPoint(x, 5)), 65000);
    const int other = picture == 0 ? 1 : 0;
    const int otherX = header->sectionViewportPosition(other) + header->sectionSize(other) / 2;
    EXPECT_EQ(HideTimeoutOver(form, FormControl<TPhonebookGrid>(form, "PBGrid")->viewport(), QPoint(otherX, 5)), 30000);
    EXPECT_EQ(HideTimeoutOver(form, FormControl<QTreeWidget>(form, "BirthdayGrid"), QPoint(1, 1)), 10000);
    // The same x as over the picture column, but without a control: the position alone must not
    // lengthen the hint.
    EXPECT_EQ(HideTimeoutOver(form, nullptr, QPoint(x, 5)), 30000);
}
