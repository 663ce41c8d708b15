#pragma once
// What the progress window shows of the profiles' reads and writes.

#include <QString>
#include <QStringList>

class IEntryTexts;

const IEntryTexts &ProfileEntryTexts();

// What the user is told of the profiles a read found changed both here and
// on the phone: the unwritten changes stay, beside the phone's other settings.
// Empty when there are none.
QString BothChangedProfilesText(const QStringList &profiles);

// What "Read all data" names of a profiles read that did not bring every
// profile: the profiles passed over after an error (the profiles window's
// own words), or that the read failed. Empty after a whole read and after
// the user's stop, which the read tells by itself.
QString ProfilesReadFailureText(int result, const QStringList &skipped, int count);
