// The records of a large save made on the contacts' thread while the
// cache-save worker reads them: that thread's event loop keeps turning, each
// request through its queue making records for one short pass only.

#include "contacts/files/PhonebookRecordFeed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// A batch's records take longer to make than one pass may last.
constexpr auto SlowBatch = std::chrono::milliseconds(15);
constexpr qsizetype Records = 1024;
constexpr qsizetype RecordSize = 1000;

TEST(PhonebookRecordFeed, EachPassOfTheOwnersEventLoopMakesOneSlowBatch)
{
    std::atomic<int> made = 0;
    auto feed = std::make_shared<TRecordFeed>(
        Records, Records * RecordSize,
        [&made](qsizetype from, qsizetype to, QByteArray &text) {
            std::this_thread::sleep_for(SlowBatch);
            text.append(QByteArray((to - from) * RecordSize, 'r'));
            ++made;
            return true;
        },
        true);
    // The worker reads the whole text, as the cache save codes it.
    std::future<qint64> read = std::async(std::launch::async, [feed] {
        const std::unique_ptr<QIODevice> text = feed->OpenText();
        qint64 total = 0;
        QByteArray chunk(64 << 10, Qt::Uninitialized);
        for (qint64 got; (got = text->read(chunk.data(), chunk.size())) > 0;)
            total += got;
        return total;
    });
    // Events posted while a pass runs wait for the next one: a pass runs at
    // most one request.
    int mostInOnePass = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
           && std::chrono::steady_clock::now() < limit) {
        const int before = made;
        QCoreApplication::processEvents();
        mostInOnePass = std::max(mostInOnePass, made - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    feed->Close();
    ASSERT_EQ(read.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(read.get(), Records * RecordSize);
    EXPECT_FALSE(feed->Stale());
    EXPECT_EQ(mostInOnePass, 1);
}

} // namespace
