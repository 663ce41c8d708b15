#pragma once
// T7650AppMan: the applications installed on one phone. It asks the agent
// for the installed applications, recognises Java applications behind their
// launcher entries, collects the files of each application's folder, reads
// the icons (an information file's icon and mask frames, the icon a Java
// archive's manifest names) and keeps everything in the phone's cache
// folder: the list in "Apps.dat" (AppsFile.h), the file tree of the
// application folders in "amFiles.dat", kept by the service's own file
// manager.
//
// Everything runs on the UI thread; every exchange with the agent is an
// agent transaction. Reads call the system service's handshake between
// applications to keep the session alive, and end where they stand on a
// cancel or a lost link. Nothing here throws to the caller.

#include "services/applications/AppsList.h"

#include "link/phone/FileManager.h"
#include "platform/UnreadableFiles.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IFileManagerPhone;
class IPhone;
class TFileManager;
class TFileTreeItem;

class T7650AppMan
{
public:
    // Progress of the reads: the position (in units of the progress scale),
    // the text and a cancel flag the callee sets.
    using TAppProgress = std::function<void(int position, const QString &text, bool &cancel)>;
    using TFileVisitor = std::function<void(TFileTreeItem *node)>;

    static constexpr int DefaultProgressScale = 200;

    // Owns the list, its file manager (which makes no thumbnails) and the
    // progress scale; `phone` (not owned) may be none.
    explicit T7650AppMan(IPhone *phone);
    ~T7650AppMan();
    T7650AppMan(const T7650AppMan &) = delete;
    T7650AppMan &operator=(const T7650AppMan &) = delete;

    // Remembers the phone and hands it to the file manager; the phone's
    // service calls it at creation, at connect and when the link closes. The
    // second form serves owners other than a phone.
    void SetPhone(IPhone *phone);
    void SetPhone(IFileManagerPhone *phone);
    IPhone *Phone() const { return phone_; }
    TFileManager *GetFileManager() const { return fileManager_.get(); }

    int GetProgressScale() const { return progressScale_; }
    void SetProgressScale(int value) { progressScale_ = value; }

    TApplicationsList &Applications() { return *applications_; }
    const TApplicationsList &Applications() const { return *applications_; }

    // Set by every read; the phone saves the applications only when it is set
    // or a full save is asked for.
    bool Changed = false;
    TAppProgress OnProgress;
    // Handed to the file manager's downloads of information files and archives.
    TFilePartProgress OnTransfer;

    // ---- cache ----
    // "amFiles.dat" (the special folders set up when it is missing), then
    // "Apps.dat": a foreign file is ignored, a damaged one keeps the
    // applications before the damage; either is set aside
    // (platform/UnreadableFiles.h).
    void LoadFromDisk(const QString &folder);
    // Both files, atomically; false, with the reason, when one could not be
    // written (the old file then stays whole), or when "Apps.dat" did not
    // load whole and still cannot be set aside.
    bool SaveToDisk(const QString &folder, QString *error = nullptr);

    // ---- reading ----
    // The list from the phone, keeping the objects (icon, files) of
    // applications still installed, matched by UID, then by path; with
    // `readDetails` the icons too, else only the files. False when the read
    // did not get the whole list (a refused or lost count keeps the list as
    // it was; a stop, a lost link or an application that could not be read
    // keeps the old applications not met).
    bool ReadApplications(bool readDetails);
    // Icons and files of every listed application.
    void ReadAllDetails();
    void ReadApplicationDetails(TOneApplication &app);
    // Kind 1, unless the path ends in ".fakeapp" (Kind 0) or a ".txt"
    // companion on the phone names an archive on its second line (Kind 0
    // with that ArchivePath).
    void ResolveFakeApp(TOneApplication &app);
    // RunFiles: every file below the application's folder (the first four
    // components of its path or archive path).
    void CollectApplicationFiles(TOneApplication &app);

    // ---- files and paths ----
    // The node of a phone path, reading the folders on the way that have not
    // been read; none when it is not there.
    TFileTreeItem *FindPath(const QString &phonePath);
    void WalkFolder(const QString &path, const TFileVisitor &visitor);
    // The node, then every node below it (folders not yet read are read).
    void WalkTree(TFileTreeItem *node, const TFileVisitor &visitor);
    // The components between the "\" separators; a trailing component after the last
    // one when it is not empty.
    static QStringList SplitPath(const QString &path);
    // The file nodes of RunFiles (or IniFiles), looked up in the tree now;
    // none for a name the tree does not hold.
    QList<TFileTreeItem *> FileNodes(const TOneApplication &app, bool iniFiles = false) const;

    // Downloads a phone file into the "Files" folder of the phone's cache
    // folder under a free, safe name. True, with `localPath` set, when the
    // whole file arrived; otherwise no file is kept and `localPath` stays
    // as it was.
    bool DownloadToCache(const QString &phonePath, QString &localPath, const TFilePartProgress &callback);

private:
    bool Report(int index, int count, const QString &text);
    bool Connected() const;
    QString DownloadToLocal(TFileTreeItem *node, const TFilePartProgress &progress);

    IPhone *phone_ = nullptr;
    std::unique_ptr<TFileManager> fileManager_;
    std::unique_ptr<TApplicationsList> applications_;
    int progressScale_ = DefaultProgressScale;
    // The three bytes of no meaning in "Apps.dat", written back as found.
    QByteArray spare_;
    // "Apps.dat" when a load did not read it whole and could not set it aside.
    TUnreadCacheFiles unreadAppsFile_;
};

// The icon (and its mask) from an information file: of k frames, frame 2
// when k is 3 or more, else frame 0, and the frame after it as the mask.
// A needed frame that is missing leaves no icon; no frame at all only
// clears the mask.
void ReadAifIcon(const QString &localFile, TOneApplication &app);
// The icon a Java archive's manifest names (MIDlet-Icon, else the second
// item of MIDlet-1), read from the archive as PNG. The manifest and the
// icon are read only up to a size limit: an archive from outside can
// expand without bound.
void ReadMidletIcon(const QString &localFile, TOneApplication &app);

// The limits of what is read from a Java archive.
inline constexpr qint64 MaxManifestBytes = 64 * 1024;
inline constexpr qint64 MaxIconBytes = 1024 * 1024;
