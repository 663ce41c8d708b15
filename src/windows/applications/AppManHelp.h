#pragma once
// The applications window's help topics.

// The window; the read menu (and the wait window while a read
// runs); running with parameters; the filter menus.
enum TAppManHelpTopic : int {
    AppManHelpContext = 45561,
    AppManReadHelpContext = 45562,
    AppManRunHelpContext = 45563,
    AppManFilterHelpContext = 45565,
};
