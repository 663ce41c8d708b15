#pragma once
// What the messages window hands the service for the phone's message events
// (a new message, a message sent, a message moved to Sent): handlers of one
// shape, each called on the UI thread for one event record. A handler sets
// `handled` once it has dealt with the event, which then leaves the list;
// an event left unhandled is offered again later.

#include <QtGlobal>

#include <functional>

// The event kinds of the phone's records.
enum TMessageEventKind : int {
    mekNewEntry = 1,
    mekEntryChanged = 2,
    mekEntryMoved = 3,
};

using TMessageEventHandler =
    std::function<void(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind, bool &handled)>;
