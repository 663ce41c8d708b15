// The phone's error codes by their meaning, and the codes the system does
// not know.

#include "link/phone/PhoneErrorTexts.h"

#include <gtest/gtest.h>

TEST(PhoneErrorTexts, NameTheSystemsErrorCodes)
{
    const struct
    {
        qint32 code;
        const char *text;
    } cases[] = {
        {-1, "Not found"},        {-14, "In use"},          {-18, "Not ready"},
        {-21, "Access denied"},   {-26, "Disk full"},       {-46, "Permission denied"},
        {-47, "Unknown error"},   {0, "Unknown error"},     {14, "Unknown error"},
        {-32768, "Unknown error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SymbianErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
    EXPECT_EQ(PhoneErrorText(-14), QStringLiteral("In use (phone error -14)"));
}
