/*
 * Resolves a list of names in a dlopen'ed library into a table that Entry reads without the mutex.
 */
#include "winmobile/RemoteLibrary.h"

#include "link/core/TraceLog.h"

#include <dlfcn.h>

// Only a view is kept, so the name array must outlive this object.
TRemoteLibrary::TRemoteLibrary(std::span<const char *const> entryNames) : names_(entryNames) {}

bool TRemoteLibrary::Load(const QByteArray &fileName)
{
    if (Loaded())
        return true;
    QMutexLocker lock(&mutex_);
    // Another thread may have loaded it while this one waited.
    if (Loaded())
        return true;
    if (fileName.isEmpty())
        return false;
    void *handle = ::dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *error = ::dlerror();
        CallLogger.Log(QByteArray("TRemoteLibrary.Load - ") + (error ? error : fileName.constData()));
        return false;
    }
    ++loads_;
    entries_.assign(names_.size(), nullptr);
    // A missing name leaves null in its slot, and the load still succeeds.
    for (std::size_t i = 0; i < names_.size(); ++i)
        entries_[i] = ::dlsym(handle, names_[i]);
    // Set last, so a reader that sees true through Loaded() also sees the filled table.
    loaded_.store(true, std::memory_order_release);
    return true;
}

void *TRemoteLibrary::Entry(std::size_t index) const
{
    return Loaded() && index < entries_.size() ? entries_[index] : nullptr;
}

void TRemoteLibrary::ForgetForTest()
{
    QMutexLocker lock(&mutex_);
    // The count in loads_ stays, so a later successful Load adds to it.
    loaded_.store(false, std::memory_order_release);
    entries_.clear();
}
