// The cache-file compression methods beside zlib on the same text: LH5 (what
// the cache files use) and LZH, compressing and expanding cache text, against
// deflate/inflate at zlib's default level. Argument 0 is 30000 contact
// records of comma text (a few MB), argument 1 the contacts cache in its
// stored Base64 form, argument 2 the same form for a large phone (about 50 MB,
// one contact in twenty with a picture): the size at which memory, not only
// coding, counts. Sizes are counters: "bytes" of the result, "ratio" in
// per cent of the input, "vs_deflate" in per cent of deflate's size.

#include "BenchSmoke.h"
#include "link/compress/Lh5Coder.h"
#include "link/compress/compress.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <limits>

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace ZANDREL_BENCH_FILE {

QByteArray Hex(const QByteArray &text)
{
    QByteArray out;
    for (char c : text)
        out += "00" + QByteArray::number(static_cast<uchar>(c), 16).toUpper().rightJustified(2, '0');
    return out;
}

const char *const FirstNames[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta", "Hans",
                                  "Ines", "Jonas", "Karin", "Lukas", "Maria", "Niklas", "Olga", "Paul",
                                  "Rosa", "Stefan", "Tanja", "Uwe", "Vera", "Walter", "Yvonne", "Zoe"};
const char *const LastNames[] = {"Meyer", "Schmidt", "Keller", "Wagner", "Becker", "Hoffmann", "Schulz",
                                 "Koch", "Richter", "Klein", "Wolf", "Neumann", "Braun", "Zimmermann",
                                 "Hartmann", "Lange", "Werner", "Krause", "Lehmann", "Schmitt"};

// One Name=Value record a line, wide texts as hex of UCS-2: the comma text the
// caches are made of. Tens of thousands of them make a few MB.
QByteArray MakeRecords(int count)
{
    QRandomGenerator random(7);
    QByteArray text;
    for (int id = 1; id <= count; ++id) {
        const QByteArray given = FirstNames[random.bounded(24)];
        const QByteArray family = LastNames[random.bounded(20)];
        text += "ID=" + QByteArray::number(id) + ",Changed=0,Hidden=0,PhoneStorage=0,LastModified="
                + QByteArray::number(39000 + random.bounded(2000)) + "." + QByteArray::number(random.bounded(1000000000))
                + ",FirstName=" + Hex(given) + ",LastName=" + Hex(family) + ",Mobile="
                + Hex("+491" + QByteArray::number(5000000000LL + random.bounded(999999999)))
                + ",Groups=\"" + QByteArray::number(random.bounded(1, 6)) + ",\"\r\n";
    }
    return text;
}

// The contacts cache exactly as it is stored: the Base64 of each contact's
// comma text, whose "Numbers" item holds the Base64 field records. Lines are
// near 2 KB, so most repeats lie farther back than LH5's 8 KiB dictionary.
// With `pictures`, every twentieth contact has a 10 KB picture of bytes that do
// not compress, as a JPEG's do not.
QByteArray MakeContactsCache(int contacts, bool pictures = false)
{
    QRandomGenerator pictureBytes(13);
    static const char *const domains[] = {"mail.example", "web.example", "post.example", "firma.example"};
    QRandomGenerator random(11);
    QByteArray cache;
    for (int id = 1; id <= contacts; ++id) {
        const QByteArray given = FirstNames[random.bounded(24)];
        const QByteArray family = LastNames[random.bounded(20)];
        auto field = [&](int fieldId, const QByteArray &value, const char *types, int vcard) {
            QByteArray record = "ID=" + QByteArray::number(fieldId)
                                + ",Disabled=0,Hidden=0,Private=0,ReadOnly=0,ValueType=0,ValueText=" + Hex(value)
                                + ",FieldTypes=\"" + types + "\",VCardFieldType=" + QByteArray::number(vcard)
                                + ",SpeedDial=0,VoiceDial=0,DefaultCall=0,DefaultSMS=0,DefaultMMS=0,DefaultEmail=0"
                                  ",DefaultVideoCall=0,DefaultInternet=0,DefaultPTT=0,Flags=0";
            return record.toBase64() + ",";
        };
        QByteArray numbers = field(1, given, "268440333,", 1) + field(2, family, "268440332,", 1);
        numbers += field(3, "+491" + QByteArray::number(5000000000LL + random.bounded(999999999)),
                         "268440334,268451400,", 3);
        if (random.bounded(3) == 0)
            numbers += field(4, given.toLower() + "." + family.toLower() + "@" + domains[random.bounded(4)],
                             "268440335,", 5);
        if (pictures && id % 20 == 0) {
            QByteArray picture(10 * 1024, Qt::Uninitialized);
            for (char &byte : picture)
                byte = static_cast<char>(pictureBytes.bounded(256));
            numbers += "Picture=" + picture.toBase64() + ",";
        }
        const QByteArray contact = "ID=" + QByteArray::number(id) + ",Changed=0,Hidden=0,MarkDeleted=0,Deleted=0,"
                                   "PhoneStorage=0,AccessCount=" + QByteArray::number(random.bounded(20))
                                   + ",LastModified=" + QByteArray::number(39000 + random.bounded(2000)) + "."
                                   + QByteArray::number(random.bounded(1000000000)) + ",Groups=\""
                                   + QByteArray::number(random.bounded(1, 6)) + ",\",Numbers=\"" + numbers + "\"";
        cache += contact.toBase64() + "\r\n";
    }
    return cache;
}

// 0: the records (the measure the targets are set on); 1: the stored form;
// 2: the stored form of a large phone. Each is made when first used.
const QByteArray &Text(int which)
{
    if (which == 0) {
        static const QByteArray records = MakeRecords(BenchSize(30000, 300));
        return records;
    }
    if (which == 1) {
        static const QByteArray cache = MakeContactsCache(BenchSize(2000, 50));
        return cache;
    }
    static const QByteArray large = MakeContactsCache(BenchSize(20000, 400), true);
    return large;
}

QByteArray Deflate(const QByteArray &source)
{
    uLongf length = compressBound(static_cast<uLong>(source.size()));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(source.constData()),
              static_cast<uLong>(source.size()), Z_DEFAULT_COMPRESSION);
    out.resize(static_cast<qsizetype>(length));
    return out;
}

qsizetype DeflateSize(int which)
{
    static qsizetype sizes[3] = {};
    if (sizes[which] == 0)
        sizes[which] = Deflate(Text(which)).size();
    return sizes[which];
}

void ReportSize(benchmark::State &state, qsizetype size)
{
    const int which = static_cast<int>(state.range(0));
    const QByteArray &text = Text(which);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.counters["input"] = static_cast<double>(text.size());
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["ratio"] = 100.0 * static_cast<double>(size) / static_cast<double>(text.size());
    state.counters["vs_deflate"] = 100.0 * static_cast<double>(size) / static_cast<double>(DeflateSize(which));
}

void Compress(benchmark::State &state, int method)
{
    const QByteArray &text = Text(static_cast<int>(state.range(0)));
    TCompress engine;
    QByteArray archive;
    for (auto _ : state) {
        archive = engine.CompressBytes(text, method);
        benchmark::DoNotOptimize(archive.data());
    }
    ReportSize(state, archive.size());
}

void Expand(benchmark::State &state, int method)
{
    const QByteArray &text = Text(static_cast<int>(state.range(0)));
    TCompress engine;
    const QByteArray archive = engine.CompressBytes(text, method);
    QByteArray result;
    for (auto _ : state) {
        result = engine.ExpandBytes(archive);
        benchmark::DoNotOptimize(result.data());
    }
    if (result != text)
        state.SkipWithError("expansion differs from the source");
    ReportSize(state, archive.size());
}

void BM_LH5Compress(benchmark::State &state)
{
    Compress(state, cmLH5);
}

void BM_LH5Expand(benchmark::State &state)
{
    Expand(state, cmLH5);
}

void BM_LZHCompress(benchmark::State &state)
{
    Compress(state, cmLZH);
}

void BM_LZHExpand(benchmark::State &state)
{
    Expand(state, cmLZH);
}

void BM_ZlibDeflate(benchmark::State &state)
{
    const QByteArray &text = Text(static_cast<int>(state.range(0)));
    QByteArray out;
    for (auto _ : state) {
        out = Deflate(text);
        benchmark::DoNotOptimize(out.data());
    }
    ReportSize(state, out.size());
}

void BM_ZlibInflate(benchmark::State &state)
{
    const QByteArray &text = Text(static_cast<int>(state.range(0)));
    const QByteArray packed = Deflate(text);
    QByteArray out(text.size(), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(packed.constData()),
                   static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    if (out != text)
        state.SkipWithError("inflate differs from the source");
    ReportSize(state, packed.size());
}

// The LH5 parse on one thread, as each segment of a large text is parsed:
// the match search's own cost, in the calling thread's CPU time (the blocks
// are coded on other threads).
void BM_LH5ParseOnOneThread(benchmark::State &state)
{
    const QByteArray &text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LH5EncodeStream(text, std::numeric_limits<int>::max()).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}


BENCHMARK(BM_LH5ParseOnOneThread)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LH5Compress)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZHCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LH5Expand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZHExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
