#pragma once
// What a contacts operation tells its caller, whichever phone back end runs
// it: the result codes and the messages the main window shows for them, the
// memory and the operation the callbacks name, and the callbacks of a loop
// over contacts. The windows and the shell need these without the service
// behind them.

#include "link/phone/PhoneProgress.h"

#include <QString>
#include <QtGlobal>

// Results of the operations that chain requests (the request operations
// answer 0, the agent's status byte or pbNoReply). The finish callback turns
// the negative ones into messages (PBResultText).
enum : int {
    pbDone = 0,
    pbAccessError = -1,
    pbMemoryParametersError = -2,
    pbCheckingConnection = -3,
    pbNotNow = -4,
    pbNoMemory = -5,
    pbInterrupted = -6,
    pbDeleteCancelled = -7,
    pbOpenDatabaseError = -10,
    pbReadCallerGroupsError = -11,
    pbReadCallerGroupNameError = -12,
    pbWriteCallerGroupNameError = -13,
    pbCreateCallerGroupError = -14,
    pbReadSpeedDialError = -21,
    pbWriteSpeedDialError = -22,
    pbDeleteSpeedDialError = -23,
    pbReadContactError = -31,
    pbCreateContactError = -32,
    pbModifyContactError = -33,
    pbSaveContactError = -34,
    pbRemoveFromGroupError = -35,
    pbAddToGroupError = -36,
    pbReadContactsListError = -37,
    pbDeleteContactError = -38,
    // The phone (a mobile device) could not be reached at the start of a
    // write: nothing was written, every change keeps its mark.
    pbNotReached = -39,
    // A field request that was not sent: its data cannot travel whole, or
    // the file that carries it could not be put on the phone.
    pbFieldNotSent = 254,
    // No link, or no reply.
    pbNoReply = 255,
};

// The operation a callback reports on.
enum : int { pbOpRead = phoneOpRead, pbOpWrite = phoneOpWrite, pbOpDelete = phoneOpDelete };

// The message the main window shows for a negative result of an operation
// (pbOpRead ...); empty for the others.
QString PBResultText(int result, int operation);

// The memory a contact operation works on: it only chooses the texts of the
// main window's messages.
enum : quint8 { pbPhoneMemory = 0, pbSIMCard = 1 };
// What the error callback chooses.
enum : int { pbActionIgnore = phoneChoiceIgnore, pbActionRetry = phoneChoiceRetry, pbActionAbort = phoneChoiceAbort };

// A contact loop reports through the callbacks of every phone operation;
// the windows' code knows them by the contacts' names.
using TPBCallbacks = TPhoneCallbacks;
using TPBStartEvent = TPhoneStartEvent;
using TPBProgressEvent = TPhoneProgressEvent;
using TPBErrorEvent = TPhoneErrorEvent;
using TPBFinishEvent = TPhoneFinishEvent;
