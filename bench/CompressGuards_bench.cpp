// What refusing a damaged or hostile archive costs. An archive whose size
// field claims far more than its data holds, and the crafted archives of
// tests/data/link/compress/hostile, whose few bytes describe far more output
// than they claim, must end in about the time their own bytes take, never in
// the time of the output they describe. Argument: the compression method
// (claimed size) or the hostile file's row.

#include "link/compress/CompressErrors.h"
#include "link/compress/compress.h"

#include <QBuffer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

const char *const HostileFiles[] = {
    "single-codes-512MiB.hex",
    "single-codes-2GiB.hex",
    "single-codes-short-size.hex",
    "runs-past-size.hex",
};

// The bytes of a test data file in the dump layout: an offset, up to 16 hex
// bytes and the bytes as text a line; "#" lines are notes.
QByteArray ReadHexDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype bar = line.indexOf('|');
        const QList<QByteArray> fields = line.left(bar < 0 ? line.size() : bar).simplified().split(' ');
        for (qsizetype i = 1; i < fields.size(); ++i)
            bytes.append(static_cast<char>(fields[i].toUInt(nullptr, 16)));
    }
    return bytes;
}

// Expands through the stream entry, as the tests do; the engine's refusal
// is the expected end.
qsizetype ExpandRefused(const QByteArray &archive)
{
    QByteArray input = archive;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer dest(&output);
    dest.open(QIODevice::WriteOnly);
    try {
        TCompress engine;
        engine.ExpandStream(dest, source);
    } catch (const ECompressError &) {
    }
    return output.size();
}

// Comma text of contacts, as the caches hold.
QByteArray ContactText(int contacts)
{
    QByteArray text;
    for (int id = 1; id <= contacts; ++id)
        text += "ID=" + QByteArray::number(id) + ",FirstName=0041006E006E,LastName=004C00650065,Mobile="
                + QByteArray::number(4915000000000LL + id * 7919) + "\r\n";
    return text;
}

void BM_ExpandClaimingMoreThanItHolds(benchmark::State &state)
{
    const int method = static_cast<int>(state.range(0));
    TCompress engine;
    QByteArray archive = engine.CompressBytes(ContactText(3000), cmLH5);
    archive.replace(5, 3, CompressMethodId(method));
    archive.replace(8, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandRefused(archive));
}
BENCHMARK(BM_ExpandClaimingMoreThanItHolds)
    ->ArgName("method")
    ->Arg(cmNON)
    ->Arg(cmRLE)
    ->Arg(cmLZH)
    ->Arg(cmLH5)
    ->Unit(benchmark::kMillisecond);

void BM_ExpandHostileArchive(benchmark::State &state)
{
    const char *const file = HostileFiles[state.range(0)];
    const QByteArray archive
        = ReadHexDump(QStringLiteral(ZANDREL_TEST_DATA "/link/compress/hostile/") + QLatin1String(file));
    if (archive.isEmpty()) {
        state.SkipWithError("the hostile archive could not be read");
        return;
    }
    state.SetLabel(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandRefused(archive));
}
BENCHMARK(BM_ExpandHostileArchive)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
