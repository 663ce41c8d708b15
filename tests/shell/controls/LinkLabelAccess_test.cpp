/*
 * Checks that MakeLinkLabelsAccessible makes a label with a single link appear to assistive tools
 * as a link. Four labels are built on one page and the page is converted once; then each label is
 * read through its QAccessibleInterface. For the two link labels the press action must also emit
 * linkActivated with the target from the href.
 */
#include "shell/controls/LinkLabelAccess.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

// A label the keyboard can follow reads as a link by its name, and its
// press action follows the link; a plain label, or one with several links,
// keeps reading as text.
TEST(LinkLabelAccess, ALinkLabelReadsAsALinkAndItsPressFollowsIt)
{
    QWidget page;
    const auto link = [&page](const char *name, const QString &text, const QString &accessibleName = {}) {
        // The page as parent both owns the label and lets the conversion, which is given only the
        // page, find it.
        auto *label = new QLabel(text, &page);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setAccessibleName(accessibleName);
        return label;
    };
    QLabel *named =
        link("named", QStringLiteral("<a href=\"#\">Read all images</a>"), QStringLiteral("Read all images"));
    // With no accessible name set, the name has to come from the text without its tags: "Switch to
    // List View".
    QLabel *unnamed = link("unnamed", QStringLiteral("<a href=\"list\">Switch to <b>List</b> View</a>"));
    QLabel *several = link("several", QStringLiteral("See also: <a href=\"1\">Melodies</a>, <a href=\"2\">Videos</a>"));
    auto *plain = new QLabel(QStringLiteral("Images: 12"), &page);
    // Asked before, as a screen reader may while the page is built.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(named)->role(), QAccessible::StaticText);

    MakeLinkLabelsAccessible(&page);

    const struct
    {
        QLabel *label;
        const char *name;
        const char *target;
    } links[] = {{named, "Read all images", "#"}, {unnamed, "Switch to List View", "list"}};
    for (const auto &row : links) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(row.label);
        ASSERT_EQ(read->role(), QAccessible::Link);
        EXPECT_EQ(read->text(QAccessible::Name), QLatin1String(row.name));
        QAccessibleActionInterface *actions = read->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // A new spy for each row counts only the signals of that label.
        QSignalSpy followed(row.label, &QLabel::linkActivated);
        actions->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(followed.count(), 1);
        EXPECT_EQ(followed.first().first().toString(), QLatin1String(row.target));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(several)->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::StaticText);
}
