/*
 * Imitates a disk that fills up or fails at the final flush. Each write is cut to the bytes still
 * allowed, passed to the target if there is one, and then copied into written_ at the current
 * position. A refused or failed write sets failed_, which makes a later commit() fail too.
 */
#include "support/FailDevice.h"

namespace {
const char *const FullDisk = "No space left on device";
}

FailDevice::FailDevice(qint64 limit, QIODevice *target) : FailDevice(Mode::AfterBytes, limit, target) {}

FailDevice::FailDevice(Mode mode, qint64 limit, QIODevice *target) : mode_(mode), limit_(limit), target_(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool FailDevice::commit()
{
    if (mode_ == Mode::AtCommit || failed_) {
        setErrorString(QString::fromLatin1(FullDisk));
        return false;
    }
    return true;
}

qint64 FailDevice::readData(char *, qint64)
{
    return -1;
}

bool FailDevice::seek(qint64 pos)
{
    if (target_ && !target_->seek(pos)) {
        setErrorString(target_->errorString());
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 FailDevice::writeData(const char *data, qint64 size)
{
    qint64 take = size;
    // With a limit of 10 and 8 bytes accepted, a write of 5 takes and returns 2; the next one
    // returns -1.
    if (mode_ == Mode::AfterBytes && limit_ != Unlimited)
        take = qMin(size, qMax<qint64>(0, limit_ - accepted_));
    // A full disk takes what fits, then refuses: the writer sees a short
    // write first and a failed one after.
    if (take == 0 && size > 0) {
        failed_ = true;
        setErrorString(QString::fromLatin1(FullDisk));
        return -1;
    }
    if (target_ && target_->write(data, take) != take) {
        failed_ = true;
        setErrorString(target_->errorString());
        return -1;
    }
    const qint64 at = pos();
    // A seek past the end leaves a gap, filled with zeros here.
    if (written_.size() < at + take)
        written_.resize(at + take, '\0');
    written_.replace(at, take, data, take);
    accepted_ += take;
    if (take < size) {
        failed_ = true;
        setErrorString(QString::fromLatin1(FullDisk));
    }
    return take;
}
