#pragma once
// TEventsThread: the worker that offers the phone's message events to the
// messages window. It sleeps while its list is empty; while records wait it
// passes over them every 100 ms and offers each to the window's handler of
// its kind through a blocking call on the UI thread, so the message tree and
// the link are only ever touched there. A record whose handler set `handled`
// leaves the list; the others are offered again on the next pass.
//
// It never holds a list lock across a call to the UI thread, and the UI
// thread never waits for it without serving its own queue: Stop asks it to
// end, wakes it and keeps the UI queue running until its last call is done.

#include "services/messages/phone/MessageEvents.h"

#include <QtGlobal>

#include <memory>
#include <thread>

class TEventsThread
{
public:
    // Starts the thread, which waits for the first record.
    TEventsThread();
    // Stops the thread (see Stop).
    ~TEventsThread();
    TEventsThread(const TEventsThread &) = delete;
    TEventsThread &operator=(const TEventsThread &) = delete;

    TReceivedEventsList &Events();

    // Assigned and read on the UI thread. An empty handler unassigns.
    void SetOnNewMessage(TMessageEventHandler handler);
    void SetOnMessageSent(TMessageEventHandler handler);
    void SetOnMovedToSent(TMessageEventHandler handler);
    bool IsAssigned(TMessageEventSlot slot) const;

    // Has the thread look at its list now rather than at its next pass.
    void Wake();
    // Asks the thread to end and returns once it has, serving the calling
    // thread's event queue meanwhile. Called from inside one of the thread's
    // handler calls, it cannot wait for the call it is part of: the thread is
    // then left to end by itself, and no handler is called any more.
    void Stop();
    bool Finished() const;

    // Passes over a non-empty list so far (for tests).
    quint64 Passes() const;
    // Handler calls queued on the UI thread so far (for tests). Once it has
    // counted a call, the thread queues it whatever it is asked meanwhile.
    quint64 CallsQueued() const;

private:
    struct TState;
    static void Execute(const std::shared_ptr<TState> &state);
    static bool Offer(const std::shared_ptr<TState> &state, const TMessageEventData &event);

    // Shared with the running thread, which may outlive this object (above).
    std::shared_ptr<TState> State;
    std::thread Thread;
};
