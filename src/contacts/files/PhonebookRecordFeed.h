#pragma once
// The text of a phone book's records for a save by path, made a batch of
// records at a time while the cache-save worker codes it, so that the
// records of a large phone book are never held whole: the worker holds a
// few megabytes of them at most.
//
// The records are made on the thread that owns the contacts: the worker asks
// for more through that thread's event queue, which the save's wait serves,
// so only that thread ever reads the contacts. Where the owner's wait serves
// no events (it blocks, or the save runs on the owner itself), the contacts
// cannot change meanwhile and the reader makes the records itself. A batch
// that finds the contacts changed or gone stops the feed: the text read so
// far is no whole file, and the save fails and is made again.

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

class TRecordFeed : public std::enable_shared_from_this<TRecordFeed>
{
public:
    // Appends the records of the contacts [from, to) of the save to `text`,
    // each followed by CR LF; false when the contacts changed or went.
    using TMakeRecords = std::function<bool(qsizetype from, qsizetype to, QByteArray &text)>;

    // `count` contacts whose records take `textSize` bytes in all (counted
    // before). `servedByEvents`: the owner (the calling thread) serves its
    // event queue while it waits for the save.
    TRecordFeed(qsizetype count, qint64 textSize, TMakeRecords make, bool servedByEvents);

    qint64 TextSize() const { return textSize_; }

    // The text as a device that reads it once from its start; a seek goes
    // no further back than the batch being read.
    std::unique_ptr<QIODevice> OpenText();

    // No more records are made (the save ended); a request still queued
    // finds nothing to do.
    void Close();
    // Whether the contacts changed or went while the text was made, or the
    // records came to another size than counted: the save holds no whole
    // file and is to be made again.
    bool Stale() const;
    // Whether the text was wanted a second time (a text that does not
    // compress is stored as it is): the save is to be made of the records
    // held whole.
    bool WantedAgain() const;

private:
    friend class TRecordFeedDevice;

    // The next batch of the text; empty at its end; false when the feed
    // stopped.
    bool TakeBatch(QByteArray &batch);
    // Makes batches until enough wait (on the owner's thread). With
    // `onePass` (asked through the owner's event queue) only for a short
    // event-loop pass, and asks again for the rest: the owner's wait for the
    // save keeps its event loop turning. A reader that makes the records
    // itself waits for them anyway.
    void MakeBatches(bool onePass = false);
    // Asks the owner for batches (lock held).
    void AskOwner();
    void MarkWantedAgain();

    const qsizetype count_;
    const qint64 textSize_;
    const TMakeRecords make_;
    const bool servedByEvents_;
    QThread *const owner_;

    mutable std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<QByteArray> batches_;
    qint64 waiting_ = 0;  // bytes in `batches_`
    qint64 made_ = 0;     // bytes made in all
    qsizetype next_ = 0;  // the first contact whose record is not made
    bool asked_ = false;  // a request to the owner is queued
    bool making_ = false; // batches are being made
    bool stale_ = false;
    bool closed_ = false;
    bool wantedAgain_ = false;
};
