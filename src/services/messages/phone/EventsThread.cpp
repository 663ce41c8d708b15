// The events thread: its passes over the list, the blocking calls of the
// window's handlers on the UI thread, and its orderly end.

#include "services/messages/phone/EventsThread.h"

#include "link/transport/Timers.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>

namespace {

constexpr std::chrono::milliseconds PassPause{100};

} // namespace

struct TEventsThread::TState
{
    TReceivedEventsList Events;
    std::atomic_bool StopRequested{false};
    std::atomic_bool Finished{false};
    std::atomic<quint64> Passes{0};
    std::atomic<quint64> CallsQueued{0};
    // Handler calls in progress on the UI thread (touched there only).
    int UiCallDepth = 0;

    mutable std::mutex HandlerLock;
    TMessageEventHandler OnNewMessage;
    TMessageEventHandler OnMessageSent;
    TMessageEventHandler OnMovedToSent;

    TMessageEventHandler *Slot(TMessageEventSlot slot)
    {
        switch (slot) {
        case TMessageEventSlot::NewMessage:
            return &OnNewMessage;
        case TMessageEventSlot::MessageSent:
            return &OnMessageSent;
        case TMessageEventSlot::MovedToSent:
            return &OnMovedToSent;
        case TMessageEventSlot::None:
            break;
        }
        return nullptr;
    }
    TMessageEventHandler Handler(TMessageEventSlot slot)
    {
        std::lock_guard lock(HandlerLock);
        const TMessageEventHandler *handler = Slot(slot);
        return handler ? *handler : TMessageEventHandler();
    }
    void SetHandler(TMessageEventSlot slot, TMessageEventHandler handler)
    {
        std::lock_guard lock(HandlerLock);
        *Slot(slot) = std::move(handler);
    }
    bool Stopping() const { return StopRequested.load(); }
};

TEventsThread::TEventsThread() : State(std::make_shared<TState>())
{
    Thread = std::thread(&TEventsThread::Execute, State);
}

TEventsThread::~TEventsThread()
{
    Stop();
}

TReceivedEventsList &TEventsThread::Events()
{
    return State->Events;
}

void TEventsThread::SetOnNewMessage(TMessageEventHandler handler)
{
    State->SetHandler(TMessageEventSlot::NewMessage, std::move(handler));
}

void TEventsThread::SetOnMessageSent(TMessageEventHandler handler)
{
    State->SetHandler(TMessageEventSlot::MessageSent, std::move(handler));
}

void TEventsThread::SetOnMovedToSent(TMessageEventHandler handler)
{
    State->SetHandler(TMessageEventSlot::MovedToSent, std::move(handler));
}

bool TEventsThread::IsAssigned(TMessageEventSlot slot) const
{
    return bool(State->Handler(slot));
}

void TEventsThread::Wake()
{
    State->Events.Wake();
}

bool TEventsThread::Finished() const
{
    return State->Finished.load();
}

quint64 TEventsThread::Passes() const
{
    return State->Passes.load();
}

quint64 TEventsThread::CallsQueued() const
{
    return State->CallsQueued.load();
}

void TEventsThread::Stop()
{
    State->StopRequested = true;
    State->Events.Wake();
    if (!Thread.joinable())
        return;
    if (State->UiCallDepth > 0) {
        // The thread waits for the handler we are in; it ends by itself once
        // that returns, and must find nothing more to call.
        for (TMessageEventSlot slot :
             {TMessageEventSlot::NewMessage, TMessageEventSlot::MessageSent, TMessageEventSlot::MovedToSent})
            State->SetHandler(slot, nullptr);
        Thread.detach();
        return;
    }
    // A handler call the thread has already queued runs here, while all it
    // may reach still exists.
    while (!State->Finished)
        ProcessMessagesPass(MaxPassMs);
    Thread.join();
}

void TEventsThread::Execute(const std::shared_ptr<TState> &state)
{
    const std::function<bool()> stopping = [&state] { return state->Stopping(); };
    while (!state->Stopping()) {
        state->Events.WaitForEvents(stopping);
        if (state->Stopping())
            break;
        ++state->Passes;
        // Newest first. The UI thread only appends while the thread runs, so
        // the indices below the count stay put.
        for (int i = state->Events.GetCount() - 1; i >= 0 && !state->Stopping(); --i) {
            const std::optional<TMessageEventData> event = state->Events.GetEvent(i);
            if (!event)
                break;
            if (Offer(state, *event))
                state->Events.DeleteEvent(i);
        }
        state->Events.Pause(PassPause, stopping);
    }
    state->Finished = true;
    // Wakes a Stop that serves the UI queue while it waits.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool TEventsThread::Offer(const std::shared_ptr<TState> &state, const TMessageEventData &event)
{
    const TMessageEventSlot slot = EventSlotOf(event);
    QCoreApplication *app = QCoreApplication::instance();
    if (slot == TMessageEventSlot::None || !app || !state->Handler(slot))
        return false;
    bool handled = false;
    ++state->CallsQueued;
    QMetaObject::invokeMethod(
        app,
        [&state, slot, &event, &handled] {
            const TMessageEventHandler handler = state->Handler(slot);
            if (!handler)
                return;
            ++state->UiCallDepth;
            try {
                handler(event.EntryId, event.FolderId, event.OldFolderId, event.Kind, handled);
            } catch (...) {
                // Nothing of the window may reach this thread; the event is
                // offered again.
                handled = false;
            }
            --state->UiCallDepth;
        },
        Qt::BlockingQueuedConnection);
    return handled;
}
