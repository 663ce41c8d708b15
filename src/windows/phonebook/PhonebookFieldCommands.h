#pragma once
// The decisions of the contacts window's field commands that need no window:
// how a label the user typed is cleaned, which default marks a model offers,
// and where a field stands after its type changed. The commands themselves
// are members of TPhonebookForm (PhonebookFieldCommands.cpp).

#include <QString>

// A typed label without its leading and trailing blanks and control
// characters, and without the characters a label may not hold ("[", "]",
// "=", ".", ":" and ","), cut to the 35 characters a label holds. Empty
// when nothing else was typed. The contact editor cleans its labels alike.
QString CleanTypedLabel(const QString &typed);

// Whether "Set as default" may give the mark (DefaultMark, 1 to 7) on the
// model: calls always; SMS, MMS and e-mail not on UIQ models; video calls,
// internet calls and push-to-talk where the model has a field of that kind.
bool DefaultMarkAvailable(int mark, int modelNumber);

// The location a field at `location` takes when its type becomes `newKind`:
// UIQ models keep no general numbers (they go to business) and keep their
// note in the general location; other models keep the location.
int LocationAfterKindChange(int location, int newKind, int modelNumber);
