// The played device: loading, attaching, connections and system facts.

#include "PlayedDevice.h"

#include <QtGlobal>

#include <algorithm>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// One per thread, so a failure on one thread does not overwrite the error another is about to ask
// for, and it needs no lock.
thread_local std::uint32_t t_lastError = 0;

// The errors a device call leaves for CeGetLastError.
constexpr std::uint32_t ErrorNotConnected = 1167; // the device is not connected
constexpr std::uint32_t ErrorBadArgument = 87;

} // namespace

// Built on the first call, which also loads the device named by the environment. C++ runs this
// initialisation once even if several threads arrive together.
PlayedDevice &PlayedDevice::Instance()
{
    static PlayedDevice device;
    return device;
}

PlayedDevice::PlayedDevice()
{
    const QString path = qEnvironmentVariable("ZANDREL_DEVICE");
    if (!path.isEmpty())
        Load(path);
}

bool PlayedDevice::Load(const QString &path)
{
    // The file is read and parsed before the lock is taken, so other threads are not held up by
    // it. A failed load still goes on to the reset below and so drops the device played before.
    std::optional<DeviceDescription> loaded;
    if (!path.isEmpty()) {
        DeviceDescription description;
        QString error;
        if (description.LoadFromFile(path, &error))
            loaded = std::move(description);
        else
            qWarning("devicesim: %s: %s", qPrintable(path), qPrintable(error));
    }
    QMutexLocker lock(&mutex_);
    ResetLocked();
    device_ = std::move(loaded);
    present_ = answering_ = device_.has_value();
    return device_.has_value();
}

// The caller holds mutex_. The event descriptors belong to this object, so they are closed before
// the list is cleared or they would leak. The buffer counts are left alone, as they run from the
// library's load and not the device's.
void PlayedDevice::ResetLocked()
{
    for (auto &[thread, list] : connections_) {
        for (const Connection &c : list)
            ::close(c.Event);
    }
    connections_.clear();
    keys_.clear();
    files_.clear();
    databases_.clear();
    searches_.clear();
    deviceCalls_ = 0;
    transferBudget_ = -1;
    readLimit_ = 0;
    refuseNewRecords_ = false;
    answerShape_ = answerBytes_ = 0;
}

int PlayedDevice::DeviceCalls()
{
    QMutexLocker lock(&mutex_);
    return deviceCalls_;
}

void PlayedDevice::FailFilesAfter(std::int64_t bytes)
{
    QMutexLocker lock(&mutex_);
    transferBudget_ = bytes;
}

void PlayedDevice::LimitFileReads(std::int32_t bytes)
{
    QMutexLocker lock(&mutex_);
    // A negative limit becomes 0, which means no limit.
    readLimit_ = std::max<std::int32_t>(bytes, 0);
}

void PlayedDevice::RefuseNewRecords(bool refuse)
{
    QMutexLocker lock(&mutex_);
    refuseNewRecords_ = refuse;
}

void PlayedDevice::SetPresent(bool present)
{
    QMutexLocker lock(&mutex_);
    // Keeps the rule that present_ implies a loaded device_, on which DeviceId and the fact calls
    // rely when they dereference it. Detaching leaves connections in place: they still count as
    // open and can work again after attaching.
    present_ = present && device_.has_value();
}

void PlayedDevice::SetAnswering(bool answering)
{
    QMutexLocker lock(&mutex_);
    // Turning this off also stops calls on connections already answered. Turning it on does not
    // revive one started unanswered, since Answered is fixed at the start.
    answering_ = answering;
}

int PlayedDevice::OpenConnections()
{
    QMutexLocker lock(&mutex_);
    int count = 0;
    for (const auto &[thread, list] : connections_)
        count += int(list.size());
    return count;
}

std::int32_t PlayedDevice::DeviceId()
{
    QMutexLocker lock(&mutex_);
    return present_ ? device_->DeviceId : 0;
}

RapiResult PlayedDevice::StartConnection(RapiStartRecord *start)
{
    if (!start || start->Size != sizeof(RapiStartRecord)) {
        Fail(ErrorBadArgument);
        return RapiFail;
    }
    QMutexLocker lock(&mutex_);
    // Nothing attached: the start is refused at once, without an event.
    if (!present_)
        return RapiFail;
    Connection connection;
    // The counter starts at 0, so the descriptor is not readable and a waiting caller keeps
    // waiting until the write below. The caller gets this same descriptor, not a duplicate, and
    // EndConnection closes it.
    connection.Event = ::eventfd(0, EFD_CLOEXEC);
    if (connection.Event < 0)
        return RapiFail;
    connection.Answered = answering_;
    start->Event = connection.Event;
    if (connection.Answered) {
        start->Result = RapiSuccess;
        // An eventfd takes eight-byte writes; adding 1 makes it readable, which is the signal.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(connection.Event, &one, sizeof one);
    }
    connections_[std::this_thread::get_id()].push_back(connection);
    return RapiSuccess;
}

RapiResult PlayedDevice::EndConnection()
{
    QMutexLocker lock(&mutex_);
    // Ends the calling thread's newest connection, so starts and ends must pair up on one thread:
    // two starts need two ends.
    auto mine = connections_.find(std::this_thread::get_id());
    if (mine == connections_.end() || mine->second.empty())
        return RapiFail;
    ::close(mine->second.back().Event);
    mine->second.pop_back();
    if (mine->second.empty())
        connections_.erase(mine);
    return RapiSuccess;
}

std::uint32_t PlayedDevice::LastError()
{
    return t_lastError;
}

// Returns false so that a caller can record the error and refuse in one expression, as LiveLocked
// does.
bool PlayedDevice::Fail(std::uint32_t error)
{
    t_lastError = error;
    return false;
}

bool PlayedDevice::LiveLocked()
{
    // Counted before the check, so refused calls count too.
    ++deviceCalls_;
    const auto mine = connections_.find(std::this_thread::get_id());
    // Only the newest connection decides: an unanswered one on top blocks the thread even if an
    // older one was answered, until it is ended.
    const bool live = present_ && answering_ && mine != connections_.end() && !mine->second.empty()
                      && mine->second.back().Answered;
    return live || Fail(ErrorNotConnected);
}

bool PlayedDevice::SystemInfo(RapiSystemInfo *info)
{
    QMutexLocker lock(&mutex_);
    // A null record is turned away first, so it is neither counted as a device call nor given an
    // error.
    if (!info || !LiveLocked())
        return false;
    *info = device_->System;
    return true;
}

bool PlayedDevice::PowerStatus(RapiPowerStatus *status)
{
    QMutexLocker lock(&mutex_);
    if (!status || !LiveLocked())
        return false;
    *status = device_->Power;
    return true;
}

// With no return value, a caller learns of a dead connection only through LastError; a null or
// wrongly sized record sets no error.
void PlayedDevice::MemoryStatus(RapiMemoryStatus *status)
{
    QMutexLocker lock(&mutex_);
    // A record of another size is not the caller's to have filled.
    if (!status || status->Length != sizeof(RapiMemoryStatus) || !LiveLocked())
        return;
    *status = device_->Memory;
}

bool PlayedDevice::VersionInfo(RapiVersionInfo *info)
{
    QMutexLocker lock(&mutex_);
    // The size is checked before the connection, so a bad record reports ErrorBadArgument even
    // when nothing is connected.
    if (!info || info->Size != sizeof(RapiVersionInfo))
        return Fail(ErrorBadArgument);
    if (!LiveLocked())
        return false;
    *info = device_->Version;
    return true;
}
