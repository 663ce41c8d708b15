#pragma once
// Callbacks a test lends the simulated agent for a stretch of the test.
//
// The simulator calls them on its own thread, at any moment: a finder goes on
// probing after the test body has returned, until the rig tears down. A
// callback that captures the test's locals must therefore be taken back
// before they go. Declare the scope after those locals: its end puts back the
// handlers it replaced, drops the request observer, and waits out any call of
// a lent callback that is still running, so none of them runs afterwards.

#include "phonesim/PhoneSim.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class SimCallbackScope
{
public:
    explicit SimCallbackScope(PhoneSim &sim) : sim_(sim) {}
    ~SimCallbackScope() { Restore(); }
    SimCallbackScope(const SimCallbackScope &) = delete;
    SimCallbackScope &operator=(const SimCallbackScope &) = delete;

    // Replaces the handler of `request` until the scope ends.
    void On(TAgentRequest request, SimHandler handler)
    {
        const auto saved = std::find_if(saved_.begin(), saved_.end(),
                                        [&](const auto &entry) { return entry.first == request; });
        if (saved == saved_.end())
            saved_.emplace_back(request, sim_.Handler(request));
        sim_.On(request, std::move(handler));
    }

    // Watches every request until the scope ends (or the next call).
    void OnEveryRequest(std::function<void(const SimFrame &)> observer)
    {
        observing_ = true;
        sim_.OnEveryRequest(std::move(observer));
    }

    // Ends the loan now; the scope may lend again afterwards.
    void Restore()
    {
        // The observer runs under the request log's lock, so once it is
        // dropped no call of it is under way.
        if (observing_)
            sim_.OnEveryRequest({});
        observing_ = false;
        for (auto &[request, handler] : saved_) {
            if (handler)
                sim_.On(request, std::move(handler));
            else
                sim_.Remove(request);
        }
        const bool lentHandlers = !saved_.empty();
        saved_.clear();
        // A handler is looked up and called under the phone's lock: passing
        // that lock waits for a call of a lent handler to end, and every
        // later request finds the handler put back.
        if (lentHandlers)
            sim_.WithPhone([](PhoneDescription &) {});
    }

private:
    PhoneSim &sim_;
    std::vector<std::pair<TAgentRequest, SimHandler>> saved_;
    bool observing_ = false;
};
