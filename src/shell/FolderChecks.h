#pragma once
// Whether a phone-data folder may be switched to, added to the folder list,
// made the work folder or left while phones are unsaved: what kind of drive
// it lies on, whether it is there and writable, and the question or error
// the user gets for it. QtCore only; the main window supplies the boxes.

#include <QString>

#include <functional>

enum class TDriveKind { Fixed, Removable, CdRom, Network };

// What the folder check is asked for.
enum class TFolderPurpose {
    Switch = 0,        // switch the phone list to it
    Add = 1,           // add it to the folder list
    MakeWork = 2,      // make it the work folder
    LeaveUnsaved = 3,  // switch away while phones are unsaved: can they be saved there?
};

// The kind of a file system as /proc/mounts names it; `removable` is the
// block device's sysfs "removable" flag.
TDriveKind DriveKindOf(const QString &fileSystemType, bool removable);
// The kind of the drive the folder lies on (QStorageInfo of the folder or
// its nearest existing parent, the device's sysfs flag).
TDriveKind DriveKindOfFolder(const QString &folder);

// What the check learns of the folder.
struct TFolderState
{
    TDriveKind Kind = TDriveKind::Fixed;
    // A listing of it can be opened.
    bool Exists = false;
    // No temporary file ("~" prefix) can be made in it.
    bool ReadOnly = false;
};

// The real state of the folder (the temporary file made is deleted at once).
TFolderState ProbeFolder(const QString &folder);

struct TFolderCheckPrompts
{
    // A Yes/No question with a warning icon; true for Yes.
    std::function<bool(const QString &text)> Ask;
    // An error box.
    std::function<void(const QString &text)> Error;
    // Defaults to ProbeFolder; tests give each kind and state.
    std::function<TFolderState(const QString &folder)> Probe;
};

// True when the folder may be used for `purpose`; false after an error or a
// No to the question.
bool CheckFolder(const QString &folder, TFolderPurpose purpose, const TFolderCheckPrompts &prompts);

// The alias proposed for a folder new to the list: its last name; "Root" for
// "/"; for the root of a network mount "Net_" and the share's name (the last
// name of the mounted device, "//server/share" or "server:/export/share").
// `mountRoot` is the root of the mount the folder lies on, `device` what is
// mounted there.
QString ProposeFolderAlias(const QString &folder, const QString &mountRoot, TDriveKind kind, const QString &device);
// The same, for the mount the folder really lies on.
QString ProposeFolderAlias(const QString &folder);
