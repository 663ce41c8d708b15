// The file cipher on a 64 MiB backup in memory, CBC with a 32-byte key, as
// the backup writer runs it, beside a plain copy and the same library's
// AES-256-CBC on the same bytes: "bytes_per_second" is the rate. The
// cipher's own loop should stay within 1/8 of AES's rate and above 40 MB/s.
// "allocs_per_chunk" counts the allocations of an encryption (every
// malloc, realloc and operator new of the run) per 4096-byte chunk: the
// file passes through the instance's own buffer, so it stays near 0.

#include "exchange/rc6.h"

#include <QBuffer>

#include <crypto++/aes.h>
#include <crypto++/modes.h>
#include <crypto++/rc6.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<long long> rc6BenchAllocations{0};

constexpr qsizetype Rc6BenchSize = 64 * 1024 * 1024;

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

void Rc6BenchEncryptFile(benchmark::State &state)
{
    QBuffer input;
    input.setData(Rc6BenchInput());
    QByteArray outputBytes;
    outputBytes.reserve(Rc6BenchSize + Zandrel::TRC6::BlockSize);
    QBuffer output(&outputBytes);
    Zandrel::TRC6 cipher;
    cipher.SetCipherMode(Zandrel::TCipherMode::CBC);
    cipher.SetKeySize(Zandrel::TKeySize::Large256);
    cipher.SetKey("a backup password");
    cipher.SetIV("A BACKUP PASSWORD");
    long long allocations = 0;
    for (auto _ : state) {
        input.open(QIODevice::ReadOnly);
        output.open(QIODevice::WriteOnly); // empties the bytes, keeping their room
        const long long before = rc6BenchAllocations.load();
        cipher.EncryptFile(input, output);
        allocations += rc6BenchAllocations.load() - before;
        input.close();
        output.close();
    }
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
    state.counters["allocs_per_chunk"] =
        double(allocations) / double(state.iterations()) / double(Rc6BenchSize / Zandrel::TRC6::ChunkSize);
    state.counters["output"] = double(outputBytes.size());
}
BENCHMARK(Rc6BenchEncryptFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rc6BenchMemcpy(benchmark::State &state)
{
    const QByteArray &input = Rc6BenchInput();
    QByteArray output(Rc6BenchSize, Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(output.data(), input.constData(), std::size_t(Rc6BenchSize));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
}
BENCHMARK(Rc6BenchMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// A mode of the library over the whole buffer at once: its best case.
template <typename Cipher>
void Rc6BenchLibraryCbc(benchmark::State &state)
{
    const QByteArray &input = Rc6BenchInput();
    QByteArray output(Rc6BenchSize, Qt::Uninitialized);
    const CryptoPP::byte key[32] = {1, 2, 3};
    const CryptoPP::byte iv[16] = {4, 5, 6};
    typename CryptoPP::CBC_Mode<Cipher>::Encryption encryption(key, sizeof key, iv);
    for (auto _ : state) {
        encryption.ProcessData(reinterpret_cast<CryptoPP::byte *>(output.data()),
                               reinterpret_cast<const CryptoPP::byte *>(input.constData()), std::size_t(Rc6BenchSize));
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(state.iterations() * Rc6BenchSize);
}
BENCHMARK_TEMPLATE(Rc6BenchLibraryCbc, CryptoPP::AES)->Name("AES256CBC_Library")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(Rc6BenchLibraryCbc, CryptoPP::RC6)->Name("RC6CBC_Library")->Unit(benchmark::kMillisecond)->UseRealTime();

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
    ++rc6BenchAllocations;
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    ++rc6BenchAllocations;
    return __libc_calloc(count, size);
}

void *realloc(void *p, std::size_t size)
{
    ++rc6BenchAllocations;
    return __libc_realloc(p, size);
}
}
