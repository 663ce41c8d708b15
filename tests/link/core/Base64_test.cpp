#include "link/core/Base64.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Base64, EncodesInGroupsOfFourWithFilling)
{
    const struct {
        QByteArray bytes;
        QByteArray text;
    } cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {QByteArray("\x00\xFF\xFE\x01", 4), "AP/+AQ=="},
        {QByteArray(100, 'a'), QByteArray(100, 'a').toBase64()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.text.constData();
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text.constData();
    }
    EXPECT_FALSE(Base64Encode(QByteArray(1000, 'x')).contains('\n'));
}

TEST(Base64, DecodesOnlyWholeGroupsAndOnlyAlphabetCharacters)
{
    const struct {
        QByteArray text;
        QByteArray bytes;
    } cases[] = {
        {"TWFuTQ", "Man"},         // trailing group of two ignored
        {"TWFuTQ=", "Man"},        // of three
        {"TWFuT", "Man"},          // of one
        {"TQ", ""},                // nothing but a short group
        {"T===", ""},              // one character counts: nothing
        {"====", ""},
        {"TW==", "M"},
        {"TW-_", "M"},             // the URL-safe alphabet is not this one
        {"TW\nFu", "Ma"},          // no white space skipped: "TW\nF" counts T, W, F
        {"T W=TWFu", "MMan"},       // " " and "=" inside a group count as missing
        {"TWE=TWFu", "MaMan"},     // filling in the middle ends nothing
        {QByteArray("TW\0u", 4), "Mk"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text.toPercentEncoding().constData();
}

// Every character a text may hold, in every place of the decoder's
// sixteen-character steps and near the end of the text, reads as the rule
// above says: each group on its own, its alphabet characters taken in
// order. Qt's decoder is no reference here: it reads across groups.
TEST(Base64, DecodesEveryCharacterAnywhereByTheGroupRule)
{
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto byRule = [&alphabet](const QByteArray &text) {
        QByteArray bytes;
        for (qsizetype g = 0; g + 4 <= text.size(); g += 4) {
            quint32 bits = 0;
            int count = 0;
            for (qsizetype i = g; i < g + 4; ++i) {
                const qsizetype value = alphabet.indexOf(text[i]);
                if (value >= 0) {
                    bits = bits << 6 | quint32(value);
                    ++count;
                }
            }
            bits <<= 6 * (4 - count);
            for (int k = 0; k < count - 1; ++k)
                bytes.append(char(bits >> (16 - 8 * k)));
        }
        return bytes;
    };
    QRandomGenerator random(1803);
    for (int c = 0; c < 256; ++c) {
        for (const qsizetype length : {24, 31, 64, 100}) {
            QByteArray text(length, Qt::Uninitialized);
            for (char &ch : text)
                ch = alphabet[random.bounded(64)];
            text[random.bounded(length)] = char(c);
            EXPECT_EQ(Base64Decode(text), byRule(text)) << c << " " << text.constData();
        }
    }
    QByteArray every;
    for (int c = 0; c < 256; ++c)
        every += alphabet.mid(c % 60, 3) + char(c);
    EXPECT_EQ(Base64Decode(every), byRule(every));
}

TEST(Base64, RoundTripsAnyBytes)
{
    QRandomGenerator random(42);
    for (int length = 0; length < 200; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        const QByteArray text = Base64Encode(bytes);
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
}

// Qt's coder as the reference, at every length around the sixteen-byte
// steps of the wide path and for a picture's size, with every value in
// every place of a step.
TEST(Base64, EncodesAsQtDoesAtEveryLength)
{
    QRandomGenerator random(1801);
    QByteArray every;
    for (int i = 0; i < 3 * 256; ++i)
        every.append(char(i % 256 * 7 + i / 256));
    std::vector<QByteArray> inputs = {every, every.mid(1), every.mid(2)};
    for (const int length : {15, 16, 17, 27, 28, 29, 40, 100, 10240, 10243}) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        inputs.push_back(bytes);
    }
    for (const QByteArray &bytes : inputs)
        EXPECT_EQ(Base64Encode(bytes), bytes.toBase64()) << bytes.size();
}

// A text given in pieces of every size, single bytes and pieces larger
// than the writer's buffer among them, codes as the text whole does.
TEST(Base64, PiecesCodeAsTheWholeText)
{
    QRandomGenerator random(1802);
    QByteArray text(9000, Qt::Uninitialized);
    for (char &b : text)
        b = char(random.bounded(256));
    for (int cut = 0; cut < 40; ++cut) {
        for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(37),
                                       qsizetype(1600), text.size()}) {
            const QByteArray whole = text.left(length);
            QByteArray coded(Base64Size(whole.size()), Qt::Uninitialized);
            TBase64Writer writer(coded.data());
            qsizetype at = 0;
            for (qsizetype piece = 0; at < whole.size(); ++piece) {
                const qsizetype wanted = piece % 5 == 4 ? 700 + 311 * cut : (piece * 7 + cut) % 23;
                const qsizetype size = std::min(wanted, whole.size() - at);
                if (size == 1)
                    writer.Add(whole[at]);
                else
                    writer.Add(QByteArrayView(whole).sliced(at, size));
                at += size;
            }
            EXPECT_EQ(writer.Finish(), coded.data() + coded.size());
            EXPECT_EQ(coded, whole.toBase64()) << cut << " " << length;
        }
    }
}
