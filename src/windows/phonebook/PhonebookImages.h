#pragma once
// The small pictures the contacts grid draws, known by the index the grid's
// image list gives them: speed-dial digits, voice tag, locations, pager,
// ringing tone, storage and state marks, and the field columns' header icons.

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
};
} // namespace PhonebookImageIndex

// A null pixmap for an index the grid has no picture for.
QPixmap PhonebookImage(int index);
// The images' common size (they are all square and of one size).
int PhonebookImageWidth();
