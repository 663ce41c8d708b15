#pragma once
// What a contacts operation tells its caller, whichever phone back end runs
// it: the result codes and the messages the main window shows for them, the
// memory and the operation the callbacks name, and the callbacks of a loop
// over contacts. The windows and the shell need these without the service
// behind them.

#include <QString>
#include <QtGlobal>

#include <functional>

class IPhone;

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
    // A field request that was not sent: its data cannot travel whole, or
    // the file that carries it could not be put on the phone.
    pbFieldNotSent = 254,
    // No link, or no reply.
    pbNoReply = 255,
};

// The operation a callback reports on.
enum : int { pbOpRead = 0, pbOpWrite = 1, pbOpDelete = 2 };

// The message the main window shows for a negative result of an operation
// (pbOpRead ...); empty for the others.
QString PBResultText(int result, int operation);

// The memory a contact operation works on: it only chooses the texts of the
// main window's messages.
enum : quint8 { pbPhoneMemory = 0, pbSIMCard = 1 };
// What the error callback chooses.
enum : int { pbActionIgnore = 0, pbActionRetry = 1, pbActionAbort = 2 };

// The four callbacks of a contact loop; each may be empty. Whatever a
// callback throws is swallowed at the call.
using TPBStartEvent = std::function<void(IPhone *phone, int memory, int operation, bool &continueOn)>;
using TPBProgressEvent =
    std::function<void(IPhone *phone, int memory, int operation, qint32 total, qint32 index, qint32 added, bool &cancel)>;
using TPBErrorEvent = std::function<void(IPhone *phone, int memory, int operation, qint32 index, qint32 &action)>;
using TPBFinishEvent = std::function<void(IPhone *phone, int memory, int operation, qint32 &result)>;

struct TPBCallbacks
{
    TPBProgressEvent OnProgress;
    TPBErrorEvent OnError;
    TPBStartEvent OnStart;
    TPBFinishEvent OnFinish;
};
