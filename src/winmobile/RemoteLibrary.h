#pragma once
// One shared library taken at run time: its handle and the addresses of its
// entry points, looked up by name in a fixed order. The first thread to ask
// loads it, others wait for that load and then only read; a failed load is
// tried again at the next call. The library is never released.

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <span>
#include <vector>

class TRemoteLibrary
{
public:
    explicit TRemoteLibrary(std::span<const char *const> entryNames);
    TRemoteLibrary(const TRemoteLibrary &) = delete;
    TRemoteLibrary &operator=(const TRemoteLibrary &) = delete;

    // True when the library is loaded, now from `fileName` or earlier.
    // An empty name loads nothing.
    bool Load(const QByteArray &fileName);
    bool Loaded() const { return loaded_.load(std::memory_order_acquire); }
    // The entry point at `index` of the name list; null when the library is
    // not loaded or has no such entry.
    void *Entry(std::size_t index) const;
    // How many times the library was actually opened; a loaded library is
    // not opened again.
    int LoadCount() const { return loads_.load(); }
    // Drops what the last load found (the library itself stays mapped), so
    // that tests can run the layer without a library after running it with
    // one. Only while no other thread uses the library.
    void ForgetForTest();

private:
    std::span<const char *const> names_;
    QMutex mutex_;
    std::atomic<bool> loaded_{false};
    std::vector<void *> entries_;
    std::atomic<int> loads_{0};
};
