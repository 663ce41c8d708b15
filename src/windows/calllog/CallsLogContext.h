#pragma once
// What the call-log window's command groups ask of the window, so that each
// group is tested on a stand-in without a form.

class TCallsLogModel;

class ICallsLogContext
{
public:
    virtual ~ICallsLogContext() = default;

    virtual bool PhoneConnected() const = 0;
    // The grid's rows over the phone's log.
    virtual TCallsLogModel &LogRows() = 0;
    // `done` of `total` rows are handled; true when the user asked to stop.
    virtual bool DeleteProgress(int total, int done) = 0;
};
