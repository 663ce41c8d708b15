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

// ---- Calendar ----
// Older phones name entries by numeric IDs. Every reply but the ID pages and
// the new entry's ID begins with the agent's status word.
// Opens the agenda with three minute-of-day words; the status 242 also opens it.
inline constexpr TAgentRequest OpenAgenda{4, 1};
inline constexpr TAgentRequest CloseAgenda{4, 3};
// One page of entry IDs and type codes, asked with the deleted-entries byte
// and the page number; the reply echoes the page number plus one.
inline constexpr TAgentRequest ReadEntryIdPage{4, 7};
// Opens an entry and answers its type, texts, alarm and flags.
inline constexpr TAgentRequest ReadEntryCommon{4, 9};
// Ends the reading of the entry ReadEntryCommon opened.
inline constexpr TAgentRequest CloseEntry{4, 11};
// The open entry's own part, by its type.
inline constexpr TAgentRequest ReadAppointmentPart{4, 13};
inline constexpr TAgentRequest ReadAnniversaryPart{4, 15};
inline constexpr TAgentRequest ReadToDoPart{4, 17};
inline constexpr TAgentRequest ReadEventPart{4, 19};
inline constexpr TAgentRequest ReadRepeatRule{4, 21};
inline constexpr TAgentRequest ReadSyncData{4, 47};
// Creates an entry of a type code and answers its ID; deletes one by ID.
inline constexpr TAgentRequest CreateEntry{4, 23};
inline constexpr TAgentRequest DeleteEntry{4, 27};
// Opens an entry for writing; the write requests fill it, then a commit
// keeps or a cancel drops the changes.
inline constexpr TAgentRequest OpenEntryForWrite{4, 31};
inline constexpr TAgentRequest WriteToDoPart{4, 25};
inline constexpr TAgentRequest WriteAppointmentPart{4, 29};
inline constexpr TAgentRequest CommitEntry{4, 33};
inline constexpr TAgentRequest CancelEntry{4, 35};
inline constexpr TAgentRequest WriteEntryTexts{4, 37};
inline constexpr TAgentRequest WriteEventPart{4, 39};
inline constexpr TAgentRequest WriteAnniversaryPart{4, 41};
inline constexpr TAgentRequest WriteRepeatRule{4, 43};
inline constexpr TAgentRequest WriteAlarm{4, 45};
// Symbian 9 phones name entries by UIDs.
// Opens the agenda to read (mode 0) or write (mode 1).
inline constexpr TAgentRequest OpenAgendaByUid{4, 83};
// The next page of entry UIDs; the agent keeps the position.
inline constexpr TAgentRequest ReadUidPage{4, 85};
// Opens an entry by UID and answers its type, dates and alarm.
inline constexpr TAgentRequest ReadEntryByUid{4, 87};
// Closes the entry ReadEntryByUid or OpenEntryByUid opened.
inline constexpr TAgentRequest CloseEntryByUid{4, 89};
// One page of a text of the open entry.
inline constexpr TAgentRequest ReadLocationPage{4, 93};
inline constexpr TAgentRequest ReadNotesPage{4, 95};
inline constexpr TAgentRequest ReadSubjectPage{4, 97};
inline constexpr TAgentRequest ReadExceptionDates{4, 99};
inline constexpr TAgentRequest ReadRepeatRuleByUid{4, 101};
inline constexpr TAgentRequest DeleteEntryByUid{4, 109};
inline constexpr TAgentRequest OpenEntryByUid{4, 111};
inline constexpr TAgentRequest WriteEntryWords{4, 257};
inline constexpr TAgentRequest WriteEntryDates{4, 259};
inline constexpr TAgentRequest WriteAlarmByUid{4, 261};
// Announces the text kind that the following pieces fill.
inline constexpr TAgentRequest BeginEntryText{4, 263};
inline constexpr TAgentRequest WriteEntryTextPiece{4, 265};
inline constexpr TAgentRequest WriteExceptionDates{4, 267};
inline constexpr TAgentRequest WriteRepeatRuleByUid{4, 269};
// Creates an entry of a type code and answers its UID.
inline constexpr TAgentRequest CreateEntryByUid{4, 291};
inline constexpr TAgentRequest SaveEntryByUid{4, 289};
// Frame every write on UIQ 3 phones.
inline constexpr TAgentRequest BeginCalendarWrite{4, 321};
inline constexpr TAgentRequest EndCalendarWrite{4, 323};
// ---- Call and event log ------------------------------------------------------------
// The number of events; ReadFirstLogEvent and ReadNextLogEvent move the agent's
// current event (position 8 is 1 while there is one), the rest read or act on it.
inline constexpr TAgentRequest ReadLogCount{5, 1};
inline constexpr TAgentRequest ReadFirstLogEvent{5, 3};
inline constexpr TAgentRequest ReadNextLogEvent{5, 7};
// Id, duration, extra number, time, extra word and event-type uid.
inline constexpr TAgentRequest ReadLogEventNumbers{5, 17};
// The six texts of the current event, each the whole payload as UCS-2.
inline constexpr TAgentRequest ReadLogEventFirstText{5, 19};
inline constexpr TAgentRequest ReadLogEventDirection{5, 21};
inline constexpr TAgentRequest ReadLogEventNumber{5, 23};
inline constexpr TAgentRequest ReadLogEventFourthText{5, 25};
inline constexpr TAgentRequest ReadLogEventSubject{5, 27};
inline constexpr TAgentRequest ReadLogEventParty{5, 29};
// Deletes the event with the given id.
inline constexpr TAgentRequest DeleteLogEvent{5, 33};
// "out,in": the traffic of a data event as 8-bit decimal text.
inline constexpr TAgentRequest ReadLogEventData{5, 41};
// One of the phone's own texts by number (6 incoming, 7 outgoing, 11 missed).
inline constexpr TAgentRequest GetPhoneString{5, 43};

// ---- Profiles --------------------------------------------------------------------------
// The profiles bracket; every get and set names the profile by its 0-based index.
inline constexpr TAgentRequest OpenProfiles{7, 1};
inline constexpr TAgentRequest CloseProfiles{7, 3};
inline constexpr TAgentRequest GetProfileName{7, 5};
inline constexpr TAgentRequest SetProfileName{7, 7};
inline constexpr TAgentRequest GetProfileVolume{7, 9};
inline constexpr TAgentRequest SetProfileVolume{7, 11};
inline constexpr TAgentRequest GetProfileRingTone{7, 13};
inline constexpr TAgentRequest SetProfileRingTone{7, 15};
inline constexpr TAgentRequest GetProfileChatTone{7, 17};
inline constexpr TAgentRequest SetProfileChatTone{7, 19};
inline constexpr TAgentRequest GetProfileMsgTone{7, 21};
inline constexpr TAgentRequest SetProfileMsgTone{7, 23};
inline constexpr TAgentRequest GetProfileRingType{7, 25};
inline constexpr TAgentRequest SetProfileRingType{7, 27};
inline constexpr TAgentRequest GetProfileVibro{7, 29};
inline constexpr TAgentRequest SetProfileVibro{7, 31};
inline constexpr TAgentRequest GetProfileKeypad{7, 33};
inline constexpr TAgentRequest SetProfileKeypad{7, 35};
inline constexpr TAgentRequest GetProfileWarning{7, 37};
inline constexpr TAgentRequest SetProfileWarning{7, 39};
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
// What the phone's message server did since the last poll: 14-byte records of
// entry, folder, old folder and event kind.
inline constexpr TAgentRequest ReadMessageEvents{6, 129};
// Symbian 9: the parts of an entry, a part's size, type, name and path, and
// its bytes (open, 1024-byte blocks by number, close).
inline constexpr TAgentRequest ListMessageChildren{6, 383};
inline constexpr TAgentRequest ReadMessageChildInfo{6, 385};
inline constexpr TAgentRequest OpenMessageChild{6, 387};
inline constexpr TAgentRequest ReadMessageChildBlock{6, 389};
inline constexpr TAgentRequest CloseMessageChild{6, 391};
// Writing messages and folders.
// A new entry under a folder (reply: the new id), then its SMS fields, one
// recipient each, the body in pieces by character offset (0xFFFF starts it
// anew), texts, unread flag, sending state, date and the sender of the entry
// being written.
inline constexpr TAgentRequest CreateMessageEntry{6, 17};
inline constexpr TAgentRequest SetMessageEntryFields{6, 33};
inline constexpr TAgentRequest AddMessageRecipient{6, 145};
inline constexpr TAgentRequest WriteMessageBody{6, 55};
inline constexpr TAgentRequest SetMessageEntryTexts{6, 57};
inline constexpr TAgentRequest SetMessageEntryFlags{6, 193};
inline constexpr TAgentRequest SetMessageSendingState{6, 197};
inline constexpr TAgentRequest SetMessageEntryDate{6, 205};
inline constexpr TAgentRequest SetMessageSender{6, 37};
inline constexpr TAgentRequest SendMessageEntry{6, 149};
// Folders and entries: rename, create (reply: the new id), move, copy
// (reply: the copy's id).
inline constexpr TAgentRequest RenameMessageFolder{6, 51};
inline constexpr TAgentRequest CreateMessageFolder{6, 59};
// Also the delete: a move into the entry's own parent removes it.
inline constexpr TAgentRequest MoveMessageEntry{6, 9};
inline constexpr TAgentRequest CopyMessageEntry{6, 11};

} // namespace AgentRequest
