#pragma once
// T7650System: the agent's group 1 service of one phone. It greets the agent
// (the handshake with the session token), keeps the session alive, ends it,
// identifies the phone, reads its drives and watches the memory card, and
// gives every other agent service its turn after a handshake (T7650Addon).
// The same object carries the phone's file commands - listing, file
// information, downloads and uploads, deleting, renaming, copying, moving,
// folders, existence tests, the standard media folders - and a few
// neighbouring commands: applications, the phone clock, dialling and the
// screen snapshot (n7650sysfiles.cpp).
//
// The transport is shared with the phone's other services and not owned.
// Every request waits with the event queue running, so a timer or a user
// action may come in between; operations that chain requests hold the link's
// Busy flag, which makes the keep-alive skip its turn. Nothing here throws
// to the caller: a missing or short reply gives the result named for it.
//
// Status results of the file commands are the magnitude of the agent's
// (Symbian) error code: 0 done, 1 not found, 11 already exists, 12 path not
// found, and any other value a failure as it came; the service adds 240 (the
// user cancelled) and 255 (no transport, no reply, or a reply too short to
// hold the status).

#include "link/core/DateTimeValue.h"
#include "link/phone/AgentChannel.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QTimer;

// Status codes the service itself produces.
enum : int {
    fsDone = 0,
    fsNotFound = 1,
    fsAlreadyExists = 11,
    fsPathNotFound = 12,
    fsCancelled = 240,
    fsNoReply = 255,
};

// Results of DownloadFileToStream.
enum : int {
    dsDone = 0,
    dsNotStarted = -1,
    dsCancelled = -2,
    // The phone stopped answering, or answered a block with other than the
    // bytes asked for: the stream is emptied.
    dsFailed = -3,
};

// One phone drive as the last volume query described it.
class TVolumeInfo
{
public:
    QChar DriveLetter;
    quint64 Size = 0;
    quint64 FreeSpace = 0;
    quint32 UniqueId = 0;
    quint16 MediaType = 0;
    QString VolumeName;
};

// Storage class of a Symbian media type for the file manager: 1 memory card
// (3), 4 RAM (5), 3 internal flash (6, 9), 2 ROM (7), else 0.
int MapFileTypeCode(int mediaType);

// The media type of the memory card.
constexpr quint16 MemoryCardMediaType = 3;

// An agent service that wants a turn after every handshake.
class T7650Addon
{
public:
    virtual ~T7650Addon() = default;
    virtual void Poll() = 0;
};

// What the system service needs of the phone that owns it. The phone keeps
// the memory card's fields and the file tree; the service updates them when
// the card changes.
class T7650SystemOwner
{
public:
    virtual ~T7650SystemOwner() = default;
    // The memory card found by a drive scan; a null letter, empty name and id
    // 0 mean that there is none.
    virtual void SetMemoryCard(QChar driveLetter, const QString &volumeName, quint32 uniqueId) = 0;
    virtual quint32 GetMemoryCardUniqueId() const = 0;
    virtual QChar GetMemoryCardDriveLetter() const = 0;
    // The root of the phone's file tree (its children are the drives), or
    // none while the phone has no file manager.
    virtual TFileTreeItem *GetFileTreeRoot() = 0;
};

// What GetIdentification answers: the texts are read through the 8-bit codec.
struct TPhoneIdentification
{
    QString ProductCode;
    QString SoftwareVersion;
    QString SoftwareDate;
    QString InternalModel;
    // The whole answer; empty when the phone did not answer, and callers then
    // ignore the other texts.
    QString RawText;
};

// One installed application as GetApplicationInfo lists it.
struct TApplicationInfo
{
    quint32 UID = 0;
    QString Title;
    QString Path;
};

class T7650System
{
public:
    using TDisconnectEvent = std::function<void(T7650System *Sender)>;
    using TMemoryCardChangedEvent = std::function<void(T7650System *Sender, quint32 UniqueId)>;

    static constexpr qint32 DefaultTimeOut = 3000;
    static constexpr int KeepAliveInterval = 9000;

    T7650System();
    ~T7650System();
    T7650System(const T7650System &) = delete;
    T7650System &operator=(const T7650System &) = delete;

    // ---- state ----
    // -1 at creation, 0 for an IrDA link or a serial link on a device path,
    // else the COM number: the port given back to the finder when the link
    // is lost.
    qint32 PortNumber = -1;
    qint32 TimeOut = DefaultTimeOut;
    // 0 until known.
    qint32 ModelNumber = 0;
    QString AgentVersion;
    // The phone's clock as the last handshake or probe reported it, or the
    // time last set on it.
    TDateTime PhoneClock = 0;
    // The computer's clock as PhoneClock was taken (0: never): the two
    // give the phone's clock at any later moment, for comparing with the
    // dates the phone gives its entries.
    TDateTime PhoneClockTakenAt = 0;
    // Fired when the transport closes; the phone detaches the transport from
    // all its services (Attach(nullptr) here).
    TDisconnectEvent OnDisconnect;
    // The last answer of GetMemoryCardId: the card's id, -1 without a card.
    qint32 MemoryCardId = 0;
    TMemoryCardChangedEvent OnMemoryCardChanged;
    T7650SystemOwner *Phone = nullptr;
    // The error code of the last failed block read.
    quint16 LastBlockError = 0;
    // Why the last GetFileInfo gave nothing: fsNotFound when the phone said
    // it has no such file, fsNoReply without an answer, else the refusal's
    // code; fsDone after an answer with the file's information.
    int LastFileInfoError = 0;
    QString LastStandardPath;
    // The folder of the agent's own path, ending in "\" or ":".
    QString AgentFolder;
    std::array<quint16, 4> InfoWords{};
    QString InfoText;
    QString NetworkName;

    TBasicReader *Transport() const { return channel_.Link(); }
    const TAgentChannel &AgentChannel() const { return channel_; }

    // ---- session ----
    // Takes the link (nullptr only forgets the current one), reads the
    // agent's folder and shakes hands.
    void Attach(TBasicReader *transport);
    void AddAddon(T7650Addon *addon);
    void StartKeepAlive();
    void StopKeepAlive();
    bool KeepAliveEnabled() const;
    // True when the agent accepted the session. Sends nothing without an
    // active link or, with skipIfBusy, while the link is busy. A refused
    // session is ended (EndSession) and the link closed.
    bool Handshake(bool skipIfBusy);
    // True when the agent confirmed; the link is closed whatever it said.
    bool EndSession();
    bool Probe(bool skipIfBusy);
    // The keep-alive timer's turn: a handshake unless the link is busy.
    void KeepAliveTimer();

    // ---- identification ----
    QString GetIMEI();
    // The machine UID (0 without a reply); a listed UID sets ModelNumber.
    quint32 GetModelNumberByUID();
    QString ReadAgentPath();
    TPhoneIdentification GetIdentification();
    void ReadPhoneInfo();
    void ReadExtendedInfo();

    // ---- drives ----
    // The letters of the phone's drives in alphabetical order; none without
    // an answer.
    std::optional<QStringList> GetDriveList();
    // Reads one drive's volume information into its record; false (and the
    // record dropped) when the phone says the drive is gone, false without a
    // reply.
    bool GetVolumeInfo(QChar letter, TVolumeInfo &info);
    // The record of a drive, or none.
    const TVolumeInfo *Volume(QChar letter) const;
    // Reads the volume information of one drive (or, with a null letter, of
    // all) and hands a memory card to the owner; false when it did not run.
    bool ScanMemoryCard(QChar letter, bool skipIfBusy);
    bool SetVolumeName(QChar letter, const QString &name);
    // The unique id of the drive of the path's first letter; 0 when unknown.
    quint32 GetVolumeUniqueId(const QString &path) const;

    // ---- file system (n7650sysfiles.cpp) ----
    // Block size of block transfers for the model: 4096 for UIQ 3 and
    // generation 1 and 2 models, else 1024.
    int BlockSize() const;

    // Opens a listing of the path's entries (or of a mask such as
    // C:\Images\*.jpg) and answers its entry count; a negative count is the
    // phone's error (-1 not found), -255 for an empty path or no answer.
    int GetDirEntryCount(const QString &path);
    // The entry at a 0-based index of the open listing, name only in Path.
    std::unique_ptr<TMobileFile> GetDirEntry(int index);
    void EndDirListing();
    std::unique_ptr<TMobileFile> GetFileInfo(const QString &name);
    // One block of a file; empty on failure (LastBlockError says why).
    QByteArray ReadFileBlock(const QString &name, quint32 offset, quint32 size);

    int DeleteFile(const QString &name, TFileTreeItem *root = nullptr);
    int RenameFile(const QString &oldName, const QString &newName, TFileTreeItem *root = nullptr);
    int CopyFile(const QString &source, const QString &target);
    // Across drives a copy and a delete, else one move request.
    int MoveFile(const QString &source, const QString &target, bool skipIfBusy, TFileTreeItem *root = nullptr);
    int CreateFolder(const QString &path, TFileTreeItem *root = nullptr);
    int RemoveFolder(const QString &path, TFileTreeItem *root = nullptr);
    int DeleteFolderTree(const QString &path, TFileTreeItem *root = nullptr);
    bool FileExists(const QString &name);
    // The phone's answer about the file: 0 it exists, its status when not
    // (1 not found, 12 path not found), 255 without an answer, so that a
    // silent link is never taken for a free name.
    int FileExistsStatus(const QString &name);
    bool FolderExists(const QString &path);
    // The phone's folder of a media kind (1 images, 2 sounds, 3 videos,
    // 5 all media) on a storage (1 phone memory, 2 memory card, 3 ROM).
    QString GetSystemPath(int mediaKind, int storage);

    // Deletes a folder and everything in it, item by item, reporting each to
    // the callback (kind 2); a cancel between items stops with 240.
    int DeleteFolderRecursive(const QString &path, bool holdBusy, TFileTreeItem *root,
                              const TFilePartProgress &progress);

    // ---- transfers ----
    // Each holds Busy for its run; with skipIfBusy it does not start while
    // the link is busy. A download that does not bring the whole file is a
    // failure and its result is empty.
    //
    // Chunk by chunk (OpenFileForRead, ReadFileChunk, CloseFile); true with the file's bytes.
    bool DownloadFile(const QString &name, qint32 total, QByteArray &result, bool skipIfBusy,
                      const TFilePartProgress &progress);
    // Block by block (ReadFileBlock); true with exactly fileSize bytes.
    bool DownloadFileByBlocks(const QString &name, qint64 fileSize, QByteArray &result, bool skipIfBusy,
                              const TFilePartProgress &progress);
    // Block by block into the stream from its position; on cancel or failure
    // the stream is emptied.
    int DownloadFileToStream(QIODevice *stream, const QString &name, bool skipIfBusy,
                             const TFilePartProgress &progress, qint64 fileSize);
    // Status of the upload; a cancel gives 240 and a failure in the middle
    // drops the partial file on the phone.
    int UploadFile(const QString &name, const QByteArray &bytes, bool skipIfBusy, const TFilePartProgress &progress);
    int UploadLocalFile(const QString &name, const QString &localPath, bool skipIfBusy,
                        const TFilePartProgress &progress);
    // Ends the upload the agent holds open, if any, dropping what it got:
    // one cut off by a lost link stays open on the phone, its file in use.
    void AbortUpload();

    // ---- applications, clock, dialling, snapshot ----
    // The number of installed applications; -1 on failure. Resets the
    // listing that GetApplicationInfo steps through.
    int GetApplicationCount();
    bool GetApplicationInfo(TApplicationInfo &info);
    bool RunApplication(const QString &application, const QString &parameters);
    bool InstallApplication(const QString &packagePath);
    // True when the phone took the time; PhoneClock then holds it.
    bool SetPhoneClock(TDateTime value);
    void NotifyUploadDone(const QString &text);
    // 0 when the agent wrote "icon.mbm" into its folder; -1 without an answer.
    int TakeScreenshot();
    // Dials the number's "#*+0-9pw" characters ("P" and "W" as "p" and "w");
    // false when none are left.
    bool DialNumber(const QString &number);
    // The characters of a number the phone dials.
    static QString FilterDialString(const QString &number);

private:
    // One request with the service's time-out (or timeoutMs when not -1);
    // empty without an active link.
    QByteArray Request(TAgentRequest request, const QByteArray &payload = QByteArray(), qint32 timeoutMs = -1)
    {
        return channel_.Request(request, payload, timeoutMs < 0 ? TimeOut : timeoutMs);
    }
    void ReaderDisconnected(TBasicReader *sender);
    bool ParseSessionReply(const QByteArray &reply);
    void MemoryCardChanged(qint32 answer);
    // The volume id under which the tree keeps a path's nodes: the card's id
    // on the memory card, 0 ("any") elsewhere.
    quint32 TreeVolumeId(const QString &path) const;
    bool ReadBlocks(const QString &name, qint64 fileSize, bool skipIfBusy, const TFilePartProgress &progress,
                    const std::function<bool(const QByteArray &)> &sink, int &outcome);
    int UploadSource(const QString &name, QIODevice &source, qint64 size, const TFilePartProgress &progress);
    int StatusRequest(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs = -1);
    void RemoveFolderNode(const QString &path, TFileTreeItem *root);

    TAgentChannel channel_;
    std::unique_ptr<QTimer> keepAlive_;
    QList<T7650Addon *> addons_;
    std::array<std::unique_ptr<TVolumeInfo>, 26> volumes_;
    bool keepAliveWanted_ = false;
    // The card the last drive scan found, for a service without an owner.
    quint32 scannedCardId_ = 0;
    std::shared_ptr<const int> life_;
};

// Writes the bytes as the file (atomically) and, for a date other than 0,
// sets its modification time; false when the file could not be written.
bool SaveStringToFile(const QByteArray &bytes, const QString &path, TDateTime date);
// Sets a file's modification time; false for date 0 or on any failure.
bool SetFileDate(const QString &path, TDateTime date);
// The whole file; what could be read of it on a failure.
QByteArray LoadStringFromFile(const QString &path);
