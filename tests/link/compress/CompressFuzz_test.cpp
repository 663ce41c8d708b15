// The fuzz entry point run over random and mutated inputs, so every test run
// shakes the decoders and the cache-file reader a little.

#include "fuzz/CompressFuzzEntry.h"

#include "CompressTestData.h"
#include "support/Golden.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using namespace CompressTestData;

QByteArray WithMode(int mode, const QByteArray &rest)
{
    return QByteArray(1, static_cast<char>(mode)) + rest;
}

// Valid inputs of every mode, for the mutations to start from.
std::vector<QByteArray> Seeds()
{
    std::vector<QByteArray> seeds;
    const QByteArray text = ContactText(3000, 40) + Repeat(400, ' ') + ContactText(500, 41);
    for (int method : {cmNON, cmRLE, cmLZH, cmLH5}) {
        for (qint32 key : {0, 0x5A17C3}) {
            TCompress engine;
            engine.Key = key;
            const QByteArray archive = engine.CompressBytes(text, method);
            if (archive.startsWith(CompressArchiveHeader::Magic)) {
                seeds.push_back(WithMode(0, archive.mid(5)));
                // Mode 1 takes the coded data with a header of its own making.
                const quint32 units = static_cast<quint32>(text.size() / 16);
                QByteArray prefix;
                prefix.append(static_cast<char>(method == cmLH5 ? 3 : method));
                prefix.append(static_cast<char>(units >> 8));
                prefix.append(static_cast<char>(units));
                prefix.append(static_cast<char>(key != 0));
                seeds.push_back(WithMode(1, prefix + archive.mid(21)));
            }
        }
    }
    const QByteArrayList lines = CacheFileLines(text);
    seeds.push_back(WithMode(2, MakeCacheFileBytes(lines, QByteArray())));
    seeds.push_back(WithMode(2, MakeCacheFileBytes(lines, "0123456789ABCDEF")));
    seeds.push_back(WithMode(2, MakeCacheFileBytes({"a", "b"}, QByteArray())));
    seeds.push_back(WithMode(3, QByteArray(1, '\x84') + text.left(1000)));
    return seeds;
}

QByteArray Mutate(QByteArray data, QRandomGenerator &random)
{
    const int steps = 1 + static_cast<int>(random.bounded(4));
    for (int s = 0; s < steps && data.size() > 1; ++s) {
        const qsizetype at = 1 + random.bounded(data.size() - 1);
        switch (random.bounded(5)) {
        case 0:
            data[at] = static_cast<char>(data[at] ^ (1 << random.bounded(8)));
            break;
        case 1:
            data[at] = static_cast<char>(random.bounded(256));
            break;
        case 2:
            data.truncate(at);
            break;
        case 3:
            data.insert(at, Random(1 + random.bounded(16), random.generate()));
            break;
        default:
            data.remove(at, std::min<qsizetype>(1 + random.bounded(32), data.size() - at));
            break;
        }
    }
    return data;
}

void Feed(const QByteArray &input)
{
    CompressFuzz::RunOne(reinterpret_cast<const uint8_t *>(input.constData()), static_cast<size_t>(input.size()));
}

} // namespace

TEST(CompressFuzz, SeedsRunClean)
{
    for (const auto &seed : Seeds())
        Feed(seed);
}

TEST(CompressFuzz, MutatedAndRandomInputsNeverCrash)
{
    QRandomGenerator random(20240607);
    const auto seeds = Seeds();
    // A fixed number of runs, so every run of the test shakes the same inputs
    // however busy the machine is.
    for (int runs = 0; runs < 4000; ++runs) {
        if (runs % 5 == 0) {
            QByteArray input = Random(1 + random.bounded(600), random.generate());
            Feed(input);
        } else {
            Feed(Mutate(seeds[random.bounded(static_cast<quint32>(seeds.size()))], random));
        }
    }
}

TEST(FuzzReplay, compress)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("compress"), CompressFuzz::RunOne));
}
