#pragma once
// A device that fails the way a disk does, for every writer's error path: it
// accepts writes until a byte limit and then refuses them (a full disk), or
// accepts everything and refuses only the final commit (a flush that fails
// when the data is handed to the disk). Superuser rights change nothing here,
// so these tests run the same under CI's root.
//
// The accepted bytes are kept, and when the device stands in front of
// another (the temporary file of an atomic save) they are passed on to it,
// so a test sees a part of the data reach the file before the failure. It
// seeks as a file does (writers that put a header in last need that); the
// limit counts every byte written, wherever.

#include <QByteArray>
#include <QIODevice>

class FailDevice : public QIODevice
{
public:
    enum class Mode {
        AfterBytes, // writes beyond `limit` bytes in all fail
        AtCommit,   // every write succeeds; commit() fails
    };

    static constexpr qint64 Unlimited = -1;

    // Opened for writing at once; refuses writes beyond `limit` bytes.
    explicit FailDevice(qint64 limit, QIODevice *target = nullptr);
    FailDevice(Mode mode, qint64 limit = Unlimited, QIODevice *target = nullptr);

    // The contents as written so far.
    const QByteArray &Written() const { return written_; }
    // True once a write was refused.
    bool Failed() const { return failed_; }

    // The last step of a writer that hands its data over: false (with
    // errorString() set) in AtCommit mode and after a refused write.
    bool commit();

    bool seek(qint64 pos) override;
    qint64 size() const override { return written_.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    Mode mode_;
    qint64 limit_;
    QIODevice *target_;
    QByteArray written_;
    qint64 accepted_ = 0;
    bool failed_ = false;
};
