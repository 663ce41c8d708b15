#pragma once
// TPhoneService: what a phone asks of each of its data services (contacts,
// calendar, to-do, messages, logs, applications, profiles, files). The phone
// holds a list of them and works with whichever exist: it hands each the
// transport and the model number when a link is attached, takes the
// transport away when the link closes, and has each load and save its own
// cache files in the phone's cache folder in a fixed order. What the phone
// tree asks of a service's own nodes is a narrow interface the service
// declares beside it (FileTreeNodes.h, contacts/CallerGroupNodes.h, the
// services' *Nodes.h), found through IPhone::Service<T>().

#include "link/phone/NodeTree.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TBasicReader;

// A node a service puts below its section node: its caption and the object
// it stands for.
struct TServiceNode
{
    QString Caption;
    TNodeObject Data;
};

// The messages directly in a message folder, and how many of them are unread.
struct TMessageCounts
{
    int Messages = 0;
    int Unread = 0;
};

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

    // The messages service reads the SMS centres right after the transports
    // are handed out; false when this service does not or could not.
    virtual bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex)
    {
        (void)numbers;
        (void)names;
        (void)defaultIndex;
        return false;
    }
    // ---- what the phone's subtree shows of the service ----
    // The contacts service's caller groups, in any order (the phone sorts
    // them by name).
    virtual QList<TServiceNode> CallerGroupNodes() const { return {}; }
    // The messages service's counts of the folder with that entry id (with
    // `deleted`, of the messages marked deleted); none for an unknown folder.
    virtual std::optional<TMessageCounts> CountFolderMessages(quint32 entryId, bool deleted) const
    {
        (void)entryId;
        (void)deleted;
        return std::nullopt;
    }

    // The messages service's folder nodes below the messaging node, ahead of
    // its deleted-items node; it makes its standard folders first.
    virtual void AddFolderNodes(TNodeTree &tree, TTreeNode *parent)
    {
        (void)tree;
        (void)parent;
    }

    // The file manager's default folder and the memory card, after a link was
    // attached or the card was found in the cache.
    virtual void SetMediaFolders(const QString &defaultFolder, quint32 cardUniqueId, QChar cardLetter)
    {
        (void)defaultFolder;
        (void)cardUniqueId;
        (void)cardLetter;
    }
};
