#pragma once
// The messages window's layout as it keeps it between runs: the registry
// section "Messaging" directly under the program's key. Each value is read
// with the window's current state as its default, so a missing section
// leaves the window as designed.

#include <array>

class QString;

struct TMessagesLayout
{
    // Widths of columns 1-6 (index 0 unused: column 0 is never stored).
    std::array<int, 7> FoldersColumns{0, 24, 300, 70, 80, 80, 327};
    std::array<int, 7> FilesColumns{0, 24, 21, 350, 70, 120, 293};
    // Columns 3-6 of the message list shown (indexes 0-2 unused).
    std::array<bool, 7> ShowFilesColumns{true, true, true, true, true, true, true};
    // The message list is sorted by date, newest first, until the user
    // chooses otherwise.
    int SortColumn = 5;
    int SortDirection = 1;
    // Widths of the parts grid's columns 1-5.
    std::array<int, 6> ItemsColumns{0, 26, 200, 100, 67, 56};
    int PanelPartsHeight = 333;
    int ItemsGridWidth = 481;
    int PagesGridWidth = 481;
    bool ShowSMSMessages = true;
    bool ShowMMSMessages = true;
    bool ShowEmailMessages = true;
    bool ShowBeamedMessages = true;
    bool ShowBioMessages = true;
    bool ShowDeletedDialog = true;
};

// The stored layout, each value defaulting to `current`'s.
TMessagesLayout LoadMessagesLayout(const TMessagesLayout &current);
// False with the reason when the registry file could not be written.
bool SaveMessagesLayout(const TMessagesLayout &layout, QString *error = nullptr);
