#pragma once
// When the call-log window's commands are enabled, from a snapshot of the
// window's state that holds no widget.

struct TCallsLogSnapshot
{
    bool Phone = false;
    bool Connected = false;
    bool Reading = false;
    bool HasMessages = false;
    bool FocusedRow = false;
    // The focused row's event has a number a call or message can go to.
    bool FocusedDialable = false;
    // A selected row's event is already gone from the phone.
    bool SelectionHasDeleted = false;
    bool FilterActive = false;
};

struct TCallsLogActionStates
{
    bool Read = false;
    bool MakeCall = false;
    bool SendSms = false;
    bool AddToPhonebook = false;
    bool DeleteEvents = false;
    bool FilterDown = false;
};

TCallsLogActionStates CallsLogActionStates(const TCallsLogSnapshot &s);
