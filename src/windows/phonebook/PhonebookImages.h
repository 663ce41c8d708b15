#pragma once
// The small pictures the contacts window draws, known by the index the
// program's image list gives them: in the grid the speed-dial digits, voice
// tag, locations, pager, ringing tone, storage and state marks and the field
// columns' header icons; on the toolbar one picture for each button.

#include <QPixmap>

namespace PhonebookImageIndex {
enum : int {
    // Speed-dial position n (1 to 9) is SpeedDialBase + n.
    SpeedDialBase = 105,
    VoiceTag = 21,
    Home = 146,
    Business = 147,
    Pager = 101,
    RingingTone = 89,
    PhoneMemory = 79,
    DiskMemory = 78,
    Deleted = 20,
    Changed = 132,

    // The toolbar's buttons.
    ReadFromPhone = 118,
    WriteToPhone = 119,
    Undelete = 55,
    AddContact = 135,
    Edit = 263,
    DeleteContacts = 136,
    DeleteAllContacts = 137,
    CallerGroupParameters = 123,
    AddCallerGroup = 354,
    AddItem = 154,
    DeleteItem = 155,
    ClearAllItems = 156,
    LoadFromFile = 335,
    SaveToFile = 51,
    Import = 279,
    Export = 278,
    Print = 47,
    Copy = 59,
    Paste = 60,
    Find = 356,
    ShowFieldLabels = 209,
    // The birthday column's header and the birthday centre's button.
    Birthday = 19,
    Help = 369,
    ContactSupport = 83,
};
} // namespace PhonebookImageIndex

// A null pixmap for an index the window has no picture of its own for.
QPixmap PhonebookImage(int index);
// The images' common size (they are all square and of one size).
int PhonebookImageWidth();
