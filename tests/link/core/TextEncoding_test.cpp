// The encoding rule of the text files written for people and programs.

#include "link/core/TextEncoding.h"

#include "support/TestText.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Zandrel;

TEST(TextEncoding, ChoosesWindows1252WhileEveryCharacterFits)
{
    const struct
    {
        const char *text;
        bool fits;
    } rows[] = {
        {"plain", true},        {"Zoë Müller", true}, {"€ „quoted“ – ™", true}, {"Иван", false},
        {"price: 5 ₽", false},  {"\u0081", true},     {"\u0080", false},       {"😀", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FitsWindows1252(S(row.text)), row.fits);
    }

    // The choice falls to UTF-8 at the first text that does not fit and stays there: "plain" comes
    // after "Иван" and would fit, yet the answer is still UTF-8.
    TTextEncodingChoice choice;
    choice.Add(S("Zoë"));
    EXPECT_EQ(choice.Encoding(), TTextEncoding::Windows1252);
    choice.Add(S("Иван"));
    choice.Add(S("plain"));
    EXPECT_EQ(choice.Encoding(), TTextEncoding::Utf8);
}

TEST(TextEncoding, MarksUtf8FilesOnly)
{
    EXPECT_EQ(EncodingName(TTextEncoding::Windows1252), S("windows-1252"));
    EXPECT_EQ(EncodingName(TTextEncoding::Utf8), S("UTF-8"));
    // The same ë is one byte, EB, in Windows-1252 and two, C3 AB, in UTF-8.
    EXPECT_EQ(EncodedText(S("Zoë"), TTextEncoding::Windows1252), QByteArray("Zo\xEB"));
    EXPECT_EQ(EncodedText(S("Zoë"), TTextEncoding::Utf8), QByteArray("Zo\xC3\xAB"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteTextFileStart(buffer, TTextEncoding::Windows1252));
    // The Windows-1252 start succeeds without writing anything, so the three bytes checked below
    // come from the UTF-8 call alone.
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(WriteTextFileStart(buffer, TTextEncoding::Utf8));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"));
}
