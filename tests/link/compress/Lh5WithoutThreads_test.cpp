// The LH5 encoder where no thread can be started (a limit on the process's
// threads, a container allowed few): a save of a large cache text, which the
// encoder parses while it reads it, must end as it does with threads.

#include "link/compress/CompressThreads.h"

#include "CompressTestData.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace {

using namespace CompressTestData;

std::thread RefuseThreadStart(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no thread");
}

// Every start of an engine thread fails while this lives.
class TThreadStartsFail
{
public:
    TThreadStartsFail() : previous_(SetCompressThreadStart(&RefuseThreadStart)) {}
    ~TThreadStartsFail() { SetCompressThreadStart(previous_); }
    TThreadStartsFail(const TThreadStartsFail &) = delete;
    TThreadStartsFail &operator=(const TThreadStartsFail &) = delete;

private:
    TCompressThreadStart previous_;
};

// The cache file of `lines` as a save writes it to a device that can seek:
// the engine reads the text from the lines as it codes it.
QByteArray SavedCacheFile(const QByteArrayList &lines, const QByteArray &keyText)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    SaveStringListToCacheFile(&lines, device, keyText);
    return device.data();
}

} // namespace

TEST(Lh5WithoutThreads, ALargeSaveEndsAndWritesWhatThreadsWrite)
{
    const QByteArray keyText("1234");
    const QByteArrayList lines = CacheFileLines(ContactText(4 << 20, 71));
    const QByteArray withThreads = SavedCacheFile(lines, keyText);

    TThreadStartsFail fail;
    // On a thread of the test's own, so that a save that hangs fails the
    // test instead of holding up the run. What the save uses is shared with
    // that thread, which a hang leaves behind.
    auto saved = std::make_shared<std::promise<QByteArray>>();
    std::future<QByteArray> written = saved->get_future();
    std::thread([saved, lines, keyText] {
        try {
            saved->set_value(SavedCacheFile(lines, keyText));
        } catch (...) {
            saved->set_exception(std::current_exception());
        }
    }).detach();
    ASSERT_EQ(written.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the save did not end within a minute";

    const QByteArray bytes = written.get();
    EXPECT_EQ(bytes, withThreads);
    EXPECT_EQ(ReadCacheFileBytes(bytes, keyText), lines);
    bool traced = false;
    for (const QByteArray &line : CallLogger.Lines())
        traced = traced || line.contains("LH5 parse: 0 of");
    EXPECT_TRUE(traced) << "no trace line tells that the parse ran without threads";
}
