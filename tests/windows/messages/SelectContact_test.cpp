// The contact picker: pictures fitted into their cell, rows sorted by name,
// and the answer given as the place in the caller's list.

#include "contacts/model/PhonebookEntry.h"
#include "support/TestText.h"
#include "windows/messages/SelectContactUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The two parts of the contact picker are checked: fitting a picture into its square cell, and
// turning the chosen row into an answer. The second test runs the real modal dialog, so its clicks
// are queued before the call that blocks. The rows are sorted by name, yet the answer is the
// contact's place in the caller's unsorted list.
TEST(SelectContact, PictureKeepsItsProportionsCentredInItsCell)
{
    QImage wide(200, 50, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    const QImage cell = FitContactPicture(wide);
    ASSERT_EQ(cell.size(), QSize(100, 100));
    // 100 x 25, from row 37 to row 61.
    EXPECT_EQ(qAlpha(cell.pixel(50, 36)), 0);
    // The width of 200 is halved to fit, so the height becomes 25. (100 - 25) / 2 is 37 in whole
    // numbers, and 37 + 24 is 61.
    EXPECT_EQ(cell.pixel(50, 37), QColor(Qt::red).rgba());
    EXPECT_EQ(cell.pixel(50, 61), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(cell.pixel(50, 62)), 0);
    EXPECT_EQ(cell.pixel(0, 50), QColor(Qt::red).rgba());
}

TEST(SelectContact, AnswersThePlaceInTheGivenListAfterSorting)
{
    TSymbianPhonebookEntry carl, anna, bert;
    carl.SetFirstName(S("Carl"));
    anna.SetFirstName(S("Anna"));
    bert.SetFirstName(S("Bert"));
    // Sorted, the rows are Anna, Bert, Carl, so row 1 is Bert, whose place in this list is 2.
    const QList<const TSymbianPhonebookEntry *> contacts = {&carl, &anna, &bert};
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QString second;
        // Starts as true so that the check below fails if the queued steps never ran.
        bool okEnabledBefore = true;
        // Queued before SelectContact, whose event loop runs it once the dialog is up. The locals
        // caught by reference are still alive, because the call has not returned.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TSelectContactForm *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *button = dialog->findChild<QPushButton *>(S("btnOK"));
            // Read before a row is made current, since OK is off until then.
            okEnabledBefore = button->isEnabled();
            QTreeWidget *list = dialog->ContactsList();
            list->setCurrentItem(list->topLevelItem(1));
            second = list->topLevelItem(1)->text(1);
            (ok ? button : dialog->findChild<QPushButton *>(S("btnCancel")))->click();
        });
        const int chosen = SelectContact(contacts, nullptr, QApplication::font());
        EXPECT_FALSE(okEnabledBefore);
        EXPECT_EQ(second, S("Bert"));
        // Cancel gives -1 even though a row was selected.
        EXPECT_EQ(chosen, ok ? 2 : -1);
    }
}
