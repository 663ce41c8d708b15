// The records of a save made batch by batch as the worker reads them.

#include "contacts/files/PhonebookRecordFeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// A batch is a few hundred records, made at once on every processor; while
// this much of the text waits to be read no more is made, and below the
// low mark the owner is asked for more before the worker runs dry.
constexpr qsizetype RecordsPerBatch = 128;
constexpr qint64 HighWater = 1 << 20;
constexpr qint64 LowWater = 512 << 10;
// How long the owner makes batches in one event-loop pass before it lets
// the events that came meanwhile run; the rest comes in the next pass.
constexpr qint64 OwnerPassMs = 10;

} // namespace

// The feed's text read from its start; the coding engine seeks back only to
// the text's first bytes (to look at them before it begins), which the first
// batch still holds.
class TRecordFeedDevice : public QIODevice
{
public:
    explicit TRecordFeedDevice(std::shared_ptr<TRecordFeed> feed) : feed_(std::move(feed))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return feed_->TextSize(); }

    bool seek(qint64 position) override
    {
        if (position < batchStart_ || position > batchStart_ + batch_.size()) {
            feed_->MarkWantedAgain();
            setErrorString(
                QCoreApplication::translate("T7650Phonebook", "The contacts' records are made once, as they are read"));
            return false;
        }
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 at = pos();
        qint64 done = 0;
        while (done < max) {
            const qint64 offset = at + done - batchStart_;
            if (offset < batch_.size()) {
                const qint64 take = std::min(max - done, batch_.size() - offset);
                std::memcpy(data + done, batch_.constData() + offset, size_t(take));
                done += take;
                continue;
            }
            QByteArray next;
            if (!feed_->TakeBatch(next)) {
                setErrorString(
                    QCoreApplication::translate("T7650Phonebook", "The contacts changed while they were saved"));
                return -1;
            }
            if (next.isEmpty())
                break;
            batchStart_ += batch_.size();
            batch_ = std::move(next);
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const std::shared_ptr<TRecordFeed> feed_;
    QByteArray batch_;
    qint64 batchStart_ = 0;
};

TRecordFeed::TRecordFeed(qsizetype count, qint64 textSize, TMakeRecords make, bool servedByEvents)
    : count_(count), textSize_(textSize), make_(std::move(make)),
      servedByEvents_(servedByEvents && QCoreApplication::instance()), owner_(QThread::currentThread())
{
    // No records cannot make a text of any size.
    stale_ = count_ == 0 && textSize_ != 0;
}

std::unique_ptr<QIODevice> TRecordFeed::OpenText()
{
    return std::make_unique<TRecordFeedDevice>(shared_from_this());
}

void TRecordFeed::Close()
{
    {
        const std::lock_guard lock(lock_);
        closed_ = true;
    }
    arrived_.notify_all();
}

bool TRecordFeed::Stale() const
{
    const std::lock_guard lock(lock_);
    return stale_;
}

bool TRecordFeed::WantedAgain() const
{
    const std::lock_guard lock(lock_);
    return wantedAgain_;
}

void TRecordFeed::MarkWantedAgain()
{
    const std::lock_guard lock(lock_);
    wantedAgain_ = true;
}

bool TRecordFeed::TakeBatch(QByteArray &batch)
{
    // Without events served by the owner, the contacts stay as they are
    // while the owner waits: the reader makes the records itself.
    const bool direct = !servedByEvents_ || QThread::currentThread() == owner_;
    std::unique_lock lock(lock_);
    for (;;) {
        if (!batches_.empty()) {
            batch = std::move(batches_.front());
            batches_.pop_front();
            waiting_ -= batch.size();
            if (!direct && waiting_ < LowWater)
                AskOwner();
            return true;
        }
        if (stale_ || closed_)
            return false;
        if (next_ >= count_ && !making_) {
            // The records all made came to the size counted (else the feed
            // is stale): the text has ended.
            batch.clear();
            return true;
        }
        if (direct && !making_) {
            lock.unlock();
            MakeBatches();
            lock.lock();
            continue;
        }
        if (!direct)
            AskOwner();
        arrived_.wait(lock);
    }
}

void TRecordFeed::AskOwner()
{
    if (asked_ || making_ || stale_ || closed_ || next_ >= count_)
        return;
    asked_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [feed = shared_from_this()] { feed->MakeBatches(true); }, Qt::QueuedConnection);
}

void TRecordFeed::MakeBatches(bool onePass)
{
    QElapsedTimer pass;
    pass.start();
    for (bool first = true;; first = false) {
        qsizetype from = 0;
        qsizetype to = 0;
        {
            const std::lock_guard lock(lock_);
            // The rest comes in a pass of its own: one request waits in the
            // queue for it, the reader's or this one.
            if (onePass && !first && pass.elapsed() >= OwnerPassMs) {
                if (waiting_ < HighWater)
                    AskOwner();
                return;
            }
            asked_ = false;
            if (making_ || closed_ || stale_ || next_ >= count_ || waiting_ >= HighWater)
                return;
            making_ = true;
            from = next_;
            to = std::min(count_, from + RecordsPerBatch);
        }
        QByteArray text;
        const bool made = make_(from, to, text);
        {
            const std::lock_guard lock(lock_);
            making_ = false;
            made_ += text.size();
            // Records of another size than counted would make a file whose
            // header does not fit its text.
            if (!made || made_ > textSize_ || (to == count_ && made_ != textSize_)) {
                stale_ = true;
            } else {
                next_ = to;
                waiting_ += text.size();
                batches_.push_back(std::move(text));
            }
        }
        arrived_.notify_all();
    }
}
