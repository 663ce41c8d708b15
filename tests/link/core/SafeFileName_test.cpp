/*
 * Checks that any given name is reduced to one plain file name, and that IsSafeFileName accepts
 * what the reduction returns.
 */
#include "link/core/SafeFileName.h"

#include <gtest/gtest.h>

TEST(SafeFileName, ReducesToOneHarmlessComponent)
{
    // Only the part after the last slash or backslash stays. If that is empty or just dots, as
    // with "dir\" or "..", the result is "_"; several leading dots shrink to one, and control
    // characters become "_".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("C:\\Nokia\\Images\\photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("..\\..\\x"), QStringLiteral("x")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral(".."), QStringLiteral("_")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral(""), QStringLiteral("_")},
        {QStringLiteral("dir\\"), QStringLiteral("_")},
        {QStringLiteral("...hidden"), QStringLiteral(".hidden")},
        {QStringLiteral(".nomedia"), QStringLiteral(".nomedia")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc"), QStringLiteral("a_b_c")},
        {QStringLiteral("Фото 1.jpg"), QStringLiteral("Фото 1.jpg")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SafeFileName(c.in), c.out) << c.in.toStdString();
        EXPECT_TRUE(IsSafeFileName(SafeFileName(c.in))) << c.in.toStdString();
    }
}

TEST(SafeFileName, CutsOverlongNamesKeepingTheExtension)
{
    // Each letter takes two bytes in UTF-8, so the name has 604. Within 255 bytes, ".jpg" leaves
    // room for 125 letters.
    const QString name = QString(300, QChar(0x0416)) + QStringLiteral(".jpg");
    const QString safe = SafeFileName(name);
    EXPECT_LE(safe.toUtf8().size(), 255);
    EXPECT_TRUE(safe.endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(IsSafeFileName(safe));
}

TEST(SafeFileName, RecognisesNamesThatNeedReducing)
{
    // A colon is refused like a slash; of leading dots, one is allowed and two are not.
    for (const char *bad : {"", "..", ".", "..\\x", "a/b", "c:x", "..x"})
        EXPECT_FALSE(IsSafeFileName(QString::fromLatin1(bad))) << bad;
    for (const char *good : {"a.jpg", "tmb_a.jpg", "a[2].jpg", ".x"})
        EXPECT_TRUE(IsSafeFileName(QString::fromLatin1(good))) << good;
}
