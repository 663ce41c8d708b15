/*
 * Works out, from one snapshot of plain flags, which call-log commands are enabled.
 */
#include "windows/calllog/CallsLogActionRules.h"

TCallsLogActionStates CallsLogActionStates(const TCallsLogSnapshot &s)
{
    TCallsLogActionStates states;
    states.Read = s.Phone && s.Connected && !s.Reading;
    states.MakeCall = s.Phone && s.Connected && s.FocusedDialable;
    states.SendSms = s.Phone && s.Connected && s.FocusedDialable && s.HasMessages;
    states.AddToPhonebook = s.Phone && s.FocusedDialable;
    // Connected, a focused row is enough; unlinked, a selected event must already be gone.
    states.DeleteEvents = (s.FocusedRow && s.Connected) || (!s.Connected && s.SelectionHasDeleted);
    states.FilterDown = s.FilterActive;
    return states;
}
