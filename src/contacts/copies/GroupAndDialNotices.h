#pragma once
// What a read or write of the contacts tells of the caller groups and speed
// dials it kept against the phone's copy (contacts/copies/CallerGroupCopies.h,
// contacts/copies/SpeedDialCopies.h), from their reports (GroupsReport,
// SpeedDialsReport), added to the result text of the operation.

#include <QString>

class T7650Phonebook;

// The result text with a line for each kind of group or speed dial kept.
QString WithGroupAndDialNotices(const QString &resultText, const T7650Phonebook &book);
// Something was kept that the user is to be told of.
bool HasGroupAndDialNotices(const T7650Phonebook &book);
