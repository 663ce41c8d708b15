// The file cipher on a 16 MiB backup in memory, CBC with a 32-byte key, as
// the backup writer runs it (Rc6BenchEncryptBackup: bytes to bytes) and
// through two devices (Rc6BenchEncryptFile), beside a plain copy, the same
// library's AES-256-CBC and its own RC6 in CBC mode on the same bytes:
// "bytes_per_second" is the rate. Every buffer is written once before the
// timing starts and each benchmark runs several iterations, so the rates
// are of warm memory, not of the system handing out fresh pages.
//
// "of_library" is the cipher's rate against the library's own RC6-CBC over
// the same bytes, timed in the same run, iteration by iteration beside it
// (target for the backup writer's form: at least 0.95). "allocs_per_chunk"
// counts the allocations of an encryption (every malloc, realloc and
// operator new of the run) per 4096 bytes: the output keeps its room from
// one iteration to the next, so it stays near 0.
//
// Rc6BenchSaveBackup: the 16 MiB saved as a backup file is (atomically,
// flushed to the disk), in three forms side by side in every iteration:
// plain, encrypted whole before the write (as the backup was made before
// the encrypting device), and encrypted while written (TRC6Writer).
// "plain_ms", "whole_ms", "riding_ms" are the medians of each form;
// "riding_extra" is what the password adds to the plain save when it rides
// on the write, "whole_extra" when it came first.

#include "BenchSmoke.h"

#include "exchange/backup/RC6Writer.h"
#include "exchange/backup/rc6.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <crypto++/aes.h>
#include <crypto++/modes.h>
#include <crypto++/rc6.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

// Counted only while an encryption is timed: the allocation hooks below are
// the whole benchmark program's, and the other benchmarks pay no more than
// this one load for them.
std::atomic<bool> rc6BenchCounting{false};
std::atomic<long long> rc6BenchAllocations{0};

namespace ZANDREL_BENCH_FILE {

constexpr qsizetype Rc6BenchSize = 16 * 1024 * 1024;
const double Rc6BenchMinSeconds = BenchSize(2.0, 0.000001);

const QByteArray &Rc6BenchInput()
{
    static const QByteArray input = [] {
        QByteArray bytes(Rc6BenchSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131) ^ (i >> 9));
        return bytes;
    }();
    return input;
}

// The library's own mode over the whole buffer at once: its best case.
template <typename Cipher>
class Rc6BenchLibraryMode
{
public:
    Rc6BenchLibraryMode() : output_(Rc6BenchSize, '\0'), encryption_(Key, sizeof Key, Vector) {}

    void Run()
    {
        encryption_.ProcessData(reinterpret_cast<CryptoPP::byte *>(output_.data()),
                                reinterpret_cast<const CryptoPP::byte *>(Rc6BenchInput().constData()),
                                std::size_t(Rc6BenchSize));
        benchmark::DoNotOptimize(output_.data());
    }

private:
    static constexpr CryptoPP::byte Key[32] = {1, 2, 3};
    static constexpr CryptoPP::byte Vector[16] = {4, 5, 6};
    QByteArray output_;
    typename CryptoPP::CBC_Mode<Cipher>::Encryption encryption_;
};

double Rc6BenchSecondsOf(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Rc6BenchKeyed(Zandrel::TRC6 &cipher)
{
    cipher.SetCipherMode(Zandrel::TCipherMode::CBC);
    cipher.SetKeySize(Zandrel::TKeySize::Large256);
    cipher.SetKey("a backup password");
    cipher.SetIV("A BACKUP PASSWORD");
}

// Times `encrypt` (one whole encryption of the input) and the library's
// mode beside it, iteration by iteration.
void Rc6BenchAgainstLibrary(benchmark::State &state, const std::function<void()> &encrypt, qsizetype outputSize)
{
    Rc6BenchLibraryMode<CryptoPP::RC6> library;
    library.Run();
    long long allocations = 0;
    double ownSeconds = 0;
    double librarySeconds = 0;
    for (auto _ : state) {
        const long long before = rc6BenchAllocations.load();
        rc6BenchCounting.store(true);
        ownSeconds += Rc6BenchSecondsOf(encrypt);
        rc6BenchCounting.store(false);
        allocations += rc6BenchAllocations.load() - before;
        // The peer right beside, so that both see the same machine.
        state.PauseTiming();
        librarySeconds += Rc6BenchSecondsOf([&] { library.Run(); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
    state.counters["allocs_per_chunk"] =
        double(allocations) / double(state.iterations()) / double(Rc6BenchSize / Zandrel::TRC6::ChunkSize);
    state.counters["of_library"] = ownSeconds > 0 ? librarySeconds / ownSeconds : 0;
    state.counters["output"] = double(outputSize);
}

void Rc6BenchEncryptBackup(benchmark::State &state)
{
    // Written once in full, so that no iteration is the first to touch it.
    QByteArray output(Rc6BenchSize + Zandrel::TRC6::BlockSize, '\0');
    Zandrel::TRC6 cipher;
    Rc6BenchKeyed(cipher);
    Rc6BenchAgainstLibrary(
        state,
        [&] {
            output.resize(0); // keeps its room
            cipher.EncryptAppend(Rc6BenchInput(), output);
            benchmark::DoNotOptimize(output.data());
        },
        output.size());
}
BENCHMARK(Rc6BenchEncryptBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(Rc6BenchMinSeconds);

void Rc6BenchEncryptFile(benchmark::State &state)
{
    QBuffer input;
    input.setData(Rc6BenchInput());
    QByteArray outputBytes(Rc6BenchSize + Zandrel::TRC6::BlockSize, '\0');
    QBuffer output(&outputBytes);
    Zandrel::TRC6 cipher;
    Rc6BenchKeyed(cipher);
    Rc6BenchAgainstLibrary(
        state,
        [&] {
            input.open(QIODevice::ReadOnly);
            output.open(QIODevice::WriteOnly); // empties the bytes, keeping their room
            cipher.EncryptFile(input, output);
            input.close();
            output.close();
        },
        outputBytes.size());
}
BENCHMARK(Rc6BenchEncryptFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(Rc6BenchMinSeconds);

double Rc6BenchMedianMs(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0;
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1000;
}

void Rc6BenchSaveBackup(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.sbk"));
    // The plain form as the cabinet leaves it: warm, burnt after a
    // protected save.
    QByteArray plain = Rc6BenchInput();
    const auto save = [&](const Zandrel::DeviceWriter &write) {
        if (Zandrel::SaveFileAtomically(path, write) != Zandrel::SaveResult::Saved)
            state.SkipWithError("the file was not saved");
    };
    const auto plainSave = [&] { save([&](QIODevice &file, QString *why) { return Zandrel::WriteAllTo(file, plain, why); }); };
    const auto wholeSave = [&] {
        Zandrel::TRC6 cipher;
        Rc6BenchKeyed(cipher);
        QByteArray out;
        out.reserve(plain.size() + Zandrel::TRC6::BlockSize + 6);
        cipher.EncryptAppend(plain, out);
        out += "QXJV2P";
        plain.fill('\0');
        save([&](QIODevice &file, QString *why) { return Zandrel::WriteAllTo(file, out, why); });
    };
    const auto ridingSave = [&] {
        Zandrel::TRC6 cipher;
        Rc6BenchKeyed(cipher);
        save([&](QIODevice &file, QString *why) {
            Zandrel::TRC6Writer encrypted(cipher, file);
            encrypted.write(plain);
            return encrypted.Finish(why) && Zandrel::WriteAllTo(file, QByteArray("QXJV2P"), why);
        });
        plain.fill('\0');
    };
    std::vector<double> plainSeconds;
    std::vector<double> wholeSeconds;
    std::vector<double> ridingSeconds;
    for (auto _ : state) {
        // The order turns, so that no form always follows the same one.
        const std::function<void()> forms[] = {plainSave, wholeSave, ridingSave};
        std::vector<double> *timings[] = {&plainSeconds, &wholeSeconds, &ridingSeconds};
        for (int k = 0; k < 3; ++k) {
            const int form = int((state.iterations() + std::size_t(k)) % 3);
            state.PauseTiming();
            std::memcpy(plain.data(), Rc6BenchInput().constData(), std::size_t(plain.size()));
            state.ResumeTiming();
            timings[form]->push_back(Rc6BenchSecondsOf(forms[form]));
        }
    }
    const double plainMs = Rc6BenchMedianMs(plainSeconds);
    state.counters["plain_ms"] = plainMs;
    state.counters["whole_ms"] = Rc6BenchMedianMs(wholeSeconds);
    state.counters["riding_ms"] = Rc6BenchMedianMs(ridingSeconds);
    state.counters["whole_extra"] = plainMs > 0 ? Rc6BenchMedianMs(wholeSeconds) / plainMs - 1 : 0;
    state.counters["riding_extra"] = plainMs > 0 ? Rc6BenchMedianMs(ridingSeconds) / plainMs - 1 : 0;
}
BENCHMARK(Rc6BenchSaveBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchSize(15, 1));

void Rc6BenchMemcpy(benchmark::State &state)
{
    const QByteArray &input = Rc6BenchInput();
    QByteArray output(Rc6BenchSize, '\0');
    for (auto _ : state) {
        std::memcpy(output.data(), input.constData(), std::size_t(Rc6BenchSize));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
}
BENCHMARK(Rc6BenchMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(Rc6BenchMinSeconds);

template <typename Cipher>
void Rc6BenchLibraryCbc(benchmark::State &state)
{
    Rc6BenchLibraryMode<Cipher> mode;
    for (auto _ : state)
        mode.Run();
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
}
BENCHMARK_TEMPLATE(Rc6BenchLibraryCbc, CryptoPP::AES)
    ->Name("AES256CBC_Library")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(Rc6BenchMinSeconds);
BENCHMARK_TEMPLATE(Rc6BenchLibraryCbc, CryptoPP::RC6)
    ->Name("RC6CBC_Library")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(Rc6BenchMinSeconds);

} // namespace

// Every allocation of the program is counted, Qt's containers (which take
// their memory from malloc) as well as operator new; glibc's allocator does
// the work. The encryption's share is read around it.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);

void *malloc(std::size_t size)
{
    if (rc6BenchCounting.load(std::memory_order_relaxed))
        ++rc6BenchAllocations;
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    if (rc6BenchCounting.load(std::memory_order_relaxed))
        ++rc6BenchAllocations;
    return __libc_calloc(count, size);
}

void *realloc(void *p, std::size_t size)
{
    if (rc6BenchCounting.load(std::memory_order_relaxed))
        ++rc6BenchAllocations;
    return __libc_realloc(p, size);
}
}
