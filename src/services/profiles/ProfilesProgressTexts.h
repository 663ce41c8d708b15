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
