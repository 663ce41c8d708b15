#pragma once
// TPhoneService: what a phone asks of each of its data services (contacts,
// calendar, to-do, messages, logs, applications, profiles, files). The phone
// holds a list of them and works with whichever exist: it hands each the
// transport and the model number when a link is attached, takes the
// transport away when the link closes, and has each load and save its own
// cache files in the phone's cache folder in a fixed order. Whatever only
// one service answers is a narrow interface of its own, found through
// IPhone::Service<T>(): the nodes the phone tree shows of it
// (CallerGroupNodes.h, MessageFolderNodes.h, FileTreeNodes.h, the services'
// *Nodes.h), the SMS centres (ServiceCentres.h) and the media folders the
// file service is told (FileMediaFolders.h).

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TBasicReader;

// The domain a service keeps. The phone orders attaching, loading and
// saving by it.
enum class TPhoneServiceRole {
    Contacts,     // contacts, caller groups and field labels
    ToDo,
    Calendar,
    Messages,
    Profiles,
    Files,        // the file manager and its media folders
    Log,
    Applications,
};

class TPhoneService
{
public:
    virtual ~TPhoneService();

    virtual TPhoneServiceRole Role() const = 0;

    // The transport shared by every service of the phone (not owned), with
    // the phone's model number; a service may be given a new transport
    // without having lost the old one first.
    virtual void AttachTransport(TBasicReader *transport, qint32 modelNumber) = 0;
    // The link closed: the service must not use the transport any more.
    virtual void DetachTransport() = 0;
    // The model number became known without a transport (from the cache).
    virtual void SetModelNumber(qint32 modelNumber) { (void)modelNumber; }
    // The phone's password as 8-bit text; services whose cache files are
    // keyed by it keep it.
    virtual void SetPassword(const QByteArray &password) { (void)password; }

    // Reads the service's cache below the phone's cache folder; a damaged
    // cache is the service's own concern and does not stop the phone.
    virtual void LoadFromDisk(const QString &folder) = 0;
    // Writes the cache; with `force` even when nothing changed. False, with
    // the reason, when a file could not be written (the old one then stays).
    virtual bool SaveToDisk(const QString &folder, bool force, QString *error) = 0;

    // Changes that the phone has not got yet (contacts, calendar, to-do,
    // caller groups, profiles report them).
    virtual bool IsModified() const { return false; }

    // ---- when the data were read ----
    // When the service last read the whole of its data from the phone; null
    // when it never did. Either a read of this run or one that an earlier run
    // kept beside the cache holding what it read (PhoneReadTimes.h): what is
    // made of the data (a backup) tells the user which.
    const QDateTime &LastRead() const { return lastRead_; }
    bool ReadInThisRun() const { return readInThisRun_; }
    // A read of the whole of the service's data ended well just now.
    void MarkRead();
    // The data were just loaded from the cache, which an earlier run's read at
    // `time` made (null: no read is known of).
    void RestoreLastRead(const QDateTime &time);

private:
    QDateTime lastRead_;
    bool readInThisRun_ = false;
};

// The name a service's role is kept under ("Contacts", "ToDo", ...).
QString PhoneServiceRoleName(TPhoneServiceRole role);
