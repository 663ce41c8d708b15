/*
 * Checks the fixed product name and title, and how GetExeVersion turns the declared application
 * version into four dotted numbers.
 */
#include "link/core/ProductInfo.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(ProductInfo, ProductNameAndTitle)
{
    EXPECT_EQ(GetProductName(), QStringLiteral("Zandrel"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Zandrel for Symbian OS smartphones"));
}

TEST(ProductInfo, ExeVersionHasFourNumbers)
{
    // The version is global to the process, so it is put back afterwards.
    const QString saved = QCoreApplication::applicationVersion();
    // Absent numbers become 0, a fifth is dropped, and 70000 is held at 65535.
    const struct {
        const char *declared;
        const char *shown;
    } cases[] = {
        {"2.6.0.0", "2.6.0.0"},
        {"2.6.1", "2.6.1.0"},
        {"3", "3.0.0.0"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"70000.1.2.3", "65535.1.2.3"},
        {"", ""},
        {"beta", ""},
    };
    for (const auto &c : cases) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.declared));
        EXPECT_EQ(GetExeVersion(), QString::fromLatin1(c.shown)) << c.declared;
    }
    QCoreApplication::setApplicationVersion(saved);
}
