#pragma once
// Holds the cache-save worker: a save started after the hold is written only
// once the test lets the hold go, so that the test can act, as a user may,
// while the caller's wait for the file serves the event loop.

#include "link/store/CacheSaves.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class TCacheSaveHold
{
public:
    TCacheSaveHold()
        : state_(std::make_shared<TState>())
    {
        // Saves run one at a time in the order they were started: every save
        // after this one waits behind it. It gives up after a minute, far
        // longer than any test acts while it holds, so a test that forgets to
        // let go fails instead of hanging, and a busy machine fails none.
        hold_ = Zandrel::StartCacheSave([state = state_](QString *) {
            std::unique_lock lock(state->Mutex);
            return state->Released.wait_for(lock, std::chrono::minutes(1), [&] { return state->Open; });
        });
    }
    ~TCacheSaveHold()
    {
        Release();
        Zandrel::WaitForPendingCacheSaves();
    }
    TCacheSaveHold(const TCacheSaveHold &) = delete;
    TCacheSaveHold &operator=(const TCacheSaveHold &) = delete;

    void Release()
    {
        {
            const std::lock_guard lock(state_->Mutex);
            state_->Open = true;
        }
        state_->Released.notify_all();
    }

private:
    struct TState
    {
        std::mutex Mutex;
        std::condition_variable Released;
        bool Open = false;
    };
    std::shared_ptr<TState> state_;
    std::shared_ptr<Zandrel::CacheSave> hold_;
};
