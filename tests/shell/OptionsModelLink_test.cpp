// The options window as the main window reaches it: made on its first use
// when the program makes it late, and only once.

#include "options/OptionsModel.h"
#include "shell/MainIntf.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OptionsModelLink, TheOptionsWindowIsMadeOnItsFirstUseOnce)
{
    TOptionsModel model;
    TOptionsModelLink link(model);
    EXPECT_EQ(link.OptionsForm(), nullptr);

    std::unique_ptr<QDialog> made;
    int makes = 0;
    link.SetOptionsFormMaker([&]() -> QDialog * {
        ++makes;
        made = std::make_unique<QDialog>();
        return made.get();
    });
    QWidget *const first = link.OptionsForm();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(link.OptionsForm(), first);
    EXPECT_EQ(makes, 1);

    // A window made elsewhere is the one used.
    QDialog other;
    link.SetOptionsForm(&other);
    EXPECT_EQ(link.OptionsForm(), &other);
    EXPECT_EQ(makes, 1);
}

} // namespace
