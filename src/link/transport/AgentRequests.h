#pragma once
// The requests the phone-side agent answers, each named once. A request is a
// {group, command} pair of 16-bit numbers; its reply carries the same group
// and the command plus one. The link, the phone's services, the simulated
// agent and the tests all take the numbers from here, so a request reads by
// what it does wherever it is sent, answered or checked. Like the session
// token, this header depends on QtCore alone: the simulator includes it too.

#include <QtGlobal>

struct TAgentRequest
{
    quint16 Group = 0;
    quint16 Command = 0;

    // The command its reply carries.
    constexpr quint16 ReplyCommand() const { return quint16(Command + 1); }

    friend constexpr bool operator==(TAgentRequest, TAgentRequest) = default;
};

namespace AgentRequest {

// ---- Session: probe, handshake, end and the agent's exit ----------------------
// Whether an agent answers, its version, clock and platform word.
inline constexpr TAgentRequest Probe{1, 1};
// The second step of every probe, in the messages group (payload: one byte 1).
inline constexpr TAgentRequest ProbeMessaging{6, 131};
// Opens the session with the session token.
inline constexpr TAgentRequest Handshake{1, 5};
// The memory card's unique id, asked with the session token after the handshake.
inline constexpr TAgentRequest GetMemoryCardId{1, 247};
inline constexpr TAgentRequest EndSession{1, 3};
// The agent quits and answers nothing more.
inline constexpr TAgentRequest ExitAgent{1, 2303};

// ---- Identification -------------------------------------------------------------
inline constexpr TAgentRequest GetIMEI{1, 7};
// Software version, date and product code as one 8-bit text.
inline constexpr TAgentRequest GetIdentification{1, 11};
// The agent's own path on the phone.
inline constexpr TAgentRequest ReadAgentPath{1, 13};
inline constexpr TAgentRequest GetMachineUID{1, 147};
// Information words, owner and network name.
inline constexpr TAgentRequest ReadPhoneInfo{1, 165};
// The same on Symbian 9 phones: one text per request (asked twice), then the words.
inline constexpr TAgentRequest ReadExtendedInfoText{1, 259};
inline constexpr TAgentRequest ReadExtendedInfoWords{1, 265};

// ---- Drives and volumes -----------------------------------------------------------
inline constexpr TAgentRequest GetDriveList{1, 49};
inline constexpr TAgentRequest GetVolumeInfo{1, 77};
inline constexpr TAgentRequest SetVolumeName{1, 91};

// ---- Folder listings ----------------------------------------------------------------
// Opens a listing of a mask and answers its entry count.
inline constexpr TAgentRequest GetDirEntryCount{1, 51};
inline constexpr TAgentRequest GetDirEntry{1, 53};
inline constexpr TAgentRequest EndDirListing{1, 55};
inline constexpr TAgentRequest GetFileInfo{1, 93};
inline constexpr TAgentRequest FileExists{1, 85};
inline constexpr TAgentRequest FolderExists{1, 97};
// The standard folder of a media kind on a storage.
inline constexpr TAgentRequest GetSystemPath{1, 95};

// ---- File contents ----------------------------------------------------------------------
// A block at an offset, without opening the file.
inline constexpr TAgentRequest ReadFileBlock{1, 79};
// Chunk download: open, read chunk n, close (CloseFile also ends an upload).
inline constexpr TAgentRequest OpenFileForRead{1, 57};
inline constexpr TAgentRequest ReadFileChunk{1, 59};
inline constexpr TAgentRequest CloseFile{1, 61};
// Upload: create, append a block, and drop the partial file on failure.
inline constexpr TAgentRequest CreateFileForWrite{1, 67};
inline constexpr TAgentRequest WriteFileBlock{1, 69};
inline constexpr TAgentRequest AbortFileWrite{1, 99};

// ---- Files and folders ----------------------------------------------------------------
inline constexpr TAgentRequest DeleteFile{1, 65};
inline constexpr TAgentRequest RenameFile{1, 75};
inline constexpr TAgentRequest CopyFile{1, 81};
// Moves on one drive; across drives the program copies and deletes.
inline constexpr TAgentRequest MoveFile{1, 83};
inline constexpr TAgentRequest CreateFolder{1, 71};
// Removes an empty folder.
inline constexpr TAgentRequest RemoveFolder{1, 73};
// Removes a folder with everything in it.
inline constexpr TAgentRequest DeleteFolderTree{1, 89};

// ---- Applications -------------------------------------------------------------------
// Answers the count and starts the listing; each GetApplicationInfo answers the next one.
inline constexpr TAgentRequest GetApplicationCount{1, 185};
inline constexpr TAgentRequest GetApplicationInfo{1, 187};
inline constexpr TAgentRequest RunApplication{1, 179};
// Installs a package that lies on the phone.
inline constexpr TAgentRequest InstallApplication{1, 183};

// ---- Phone ----------------------------------------------------------------------------
inline constexpr TAgentRequest SetPhoneClock{1, 161};
// The desktop's notice after an upload.
inline constexpr TAgentRequest NotifyUploadDone{1, 163};
// Writes a snapshot of the screen into the agent's folder.
inline constexpr TAgentRequest TakeScreenshot{1, 285};
// Dials a number given as 8-bit characters; Symbian 9 phones take it in UCS-2
// by DialNumberUCS2.
inline constexpr TAgentRequest DialNumber{5, 39};
inline constexpr TAgentRequest DialNumberUCS2{1, 267};

// ---- Contacts -------------------------------------------------------------------------
// Opens the contacts database; the reply's second byte is 0 once it is open.
inline constexpr TAgentRequest OpenContactsDatabase{3, 1};
// Closes it; the reply's second byte is 0 once it is closed.
inline constexpr TAgentRequest CloseContactsDatabase{3, 3};
// The caller groups' identifiers, all in one reply.
inline constexpr TAgentRequest ReadCallerGroupIDs{3, 9};
// One page of contact identifiers from a start index, with the next index and
// a last-page flag.
inline constexpr TAgentRequest ReadContactIDs{3, 11};
// Opens a contact and answers its header (groups, field count, string UID).
inline constexpr TAgentRequest ReadContactHeader{3, 13};
// Ends the reading of the contact ReadContactHeader opened.
inline constexpr TAgentRequest EndReadContact{3, 15};
// One field of the open contact by its 0-based index.
inline constexpr TAgentRequest ReadContactField{3, 17};
inline constexpr TAgentRequest ReadCallerGroupName{3, 19};
// The contact and number bound to a speed-dial position.
inline constexpr TAgentRequest ReadSpeedDial{3, 21};
// The template contact's identifier and two words about the database.
inline constexpr TAgentRequest ReadContactsDatabaseInfo{3, 69};
// The database's size in bytes.
inline constexpr TAgentRequest ReadContactsDatabaseSize{3, 71};
// Writing back: a contact joins or leaves a caller group (contact id, group id).
inline constexpr TAgentRequest AddContactToGroup{3, 23};
inline constexpr TAgentRequest RemoveContactFromGroup{3, 25};
// Packs (compacts) the contacts database; may take minutes.
inline constexpr TAgentRequest CompactContactsDatabase{3, 31};
// Creates a caller group by name and answers its identifier; renames one.
inline constexpr TAgentRequest CreateCallerGroup{3, 33};
inline constexpr TAgentRequest RenameCallerGroup{3, 35};
// Binds a speed-dial position to a contact's field; frees a position.
inline constexpr TAgentRequest SetSpeedDial{3, 39};
inline constexpr TAgentRequest ClearSpeedDial{3, 41};
// Opens a contact for changes; the field requests and the commit act on it.
inline constexpr TAgentRequest OpenContactForEdit{3, 43};
// Commits the open contact and answers its modification time and string UID.
inline constexpr TAgentRequest CommitContact{3, 47};
// Deletes, adds and updates a field of the open contact (by its index; an
// added field's identifier comes back).
inline constexpr TAgentRequest DeleteContactField{3, 55};
inline constexpr TAgentRequest AddContactField{3, 59};
inline constexpr TAgentRequest UpdateContactField{3, 63};
// Creates an empty contact and answers its identifier.
inline constexpr TAgentRequest CreateContact{3, 61};

// ---- Messages -------------------------------------------------------------------------
// One page of an entry's header: parent, children (60 a page) and its folder
// on the phone; status 254 names an entry only the newer commands reach.
inline constexpr TAgentRequest ReadMessageEntryHeader{6, 5};
// An entry's flags, date, size, uids, description and details.
inline constexpr TAgentRequest ReadMessageEntryInfo{6, 7};
// One address of the To, Cc and Bcc lists by its 0-based number.
inline constexpr TAgentRequest ReadMessageToList{6, 113};
inline constexpr TAgentRequest ReadMessageCcList{6, 115};
inline constexpr TAgentRequest ReadMessageBccList{6, 117};
// One page of a message's body.
inline constexpr TAgentRequest ReadMessageBody{6, 119};
inline constexpr TAgentRequest ReadMessageSender{6, 121};
inline constexpr TAgentRequest ReadMessageSubject{6, 123};
// An attachment's MIME type (parent id, entry id).
inline constexpr TAgentRequest ReadMessageAttachmentType{6, 125};
inline constexpr TAgentRequest ReadMessageSendingState{6, 195};
// The SMS service centres: names, numbers and the default one.
inline constexpr TAgentRequest ReadSmsServiceCentres{6, 199};
// Symbian 9: the parts of an entry, a part's size, type, name and path, and
// its bytes (open, 1024-byte blocks by number, close).
inline constexpr TAgentRequest ListMessageChildren{6, 383};
inline constexpr TAgentRequest ReadMessageChildInfo{6, 385};
inline constexpr TAgentRequest OpenMessageChild{6, 387};
inline constexpr TAgentRequest ReadMessageChildBlock{6, 389};
inline constexpr TAgentRequest CloseMessageChild{6, 391};

} // namespace AgentRequest
