#pragma once
// The decisions of the contacts window's phone commands that need no phone:
// the text a pack result turns into, and which media lists a contacts read
// goes on to fill. The commands themselves are members of TPhonebookForm
// (PhonebookPhoneCommands.cpp).

#include <QString>

#include <optional>

// The message of a PackDatabase result; results below -1 are failures.
QString PackResultText(int result);
bool IsPackFailure(int result);

// The file-tree read that follows a contacts read: the media kinds to read
// (a MediaKindBit set) and the wait window's text.
struct TMediaListsRead
{
    int KindMask = 0;
    QString Text;
};

// Only lists still empty are read; none when both are filled.
std::optional<TMediaListsRead> MediaListsReadAfterContacts(bool imagesEmpty, bool soundsEmpty);
