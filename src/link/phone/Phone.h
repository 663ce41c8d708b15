#pragma once
// IPhone: the one interface the rest of the program sees a known phone by,
// connected or only stored: its identity, its access lock, its link and
// session, its cache folder, its subtree in the main window's phone tree,
// and its data services. IPhoneList: the list of known phones, which owns
// them. The phone session (TSymbianPhone, TSymbianPhoneList in
// n7650Phone.h) implements both; the shell's tests implement them with fakes.
//
// What the tree asks about a service's own nodes (message folders, caller
// groups, calendar changes, the file tree) is not here: each service
// declares a narrow interface for it, and the tree finds the service that
// offers it through Service<T>(). A phone without such a service answers
// "none", and the tree shows the nodes as for a phone without the service.
// Operations may throw (a phone whose data are inconsistent); callers guard
// the calls that must not stop the rest.

#include "link/phone/NodeTree.h"
#include "link/phone/PhoneService.h"
#include "platform/UnreadableFiles.h"

#include <QString>

#include <functional>
#include <memory>

class IPhoneFolders;
class IPhoneSystemView;
class T7650System;
class TBasicReader;

// What a refresh of a phone's subtree follows: nothing in particular (the
// language or a display option changed), the phone itself (its data were
// loaded, its link came or went), or the data of one of its services. The
// nodes that show a service's data are rebuilt only when the change
// concerns that service.
class TTreeChange
{
public:
    static TTreeChange Nothing() { return TTreeChange(TWhat::Nothing, nullptr); }
    static TTreeChange Phone() { return TTreeChange(TWhat::Phone, nullptr); }
    // A null service is no change in particular.
    static TTreeChange Of(const TPhoneService *service)
    {
        return service ? TTreeChange(TWhat::Service, service) : Nothing();
    }

    bool IsNothing() const { return what_ == TWhat::Nothing; }
    // The phone itself changed, or `service` (not null) did.
    bool Concerns(const TPhoneService *service) const
    {
        return what_ == TWhat::Phone || (what_ == TWhat::Service && service && service == service_);
    }

private:
    enum class TWhat { Nothing, Phone, Service };
    TTreeChange(TWhat what, const TPhoneService *service) : what_(what), service_(service) {}

    TWhat what_;
    const TPhoneService *service_;
};

class IPhone
{
public:
    virtual ~IPhone();

    // ---- identity; a connected phone may be asked for what is not known yet ----
    virtual QString GetIMEI() = 0;
    // The user's name for the phone, else its IMEI.
    virtual QString GetAlias() const = 0;
    virtual void SetAlias(const QString &alias) { (void)alias; }
    // The model's display name, else the maker's product code.
    virtual QString GetPhoneModel() = 0;
    // The product code.
    virtual QString GetModel() = 0;
    virtual QString GetSW() = 0;
    virtual QString GetSWDate() = 0;
    virtual qint32 GetModelNumber() const = 0;
    // The network the phone is logged into, as its information reply gave it.
    virtual QString GetNetworkText() const = 0;
    // The mobile-device kind, which brings its own link.
    virtual bool IsWinCE() const = 0;

    // ---- the access lock ----
    // The phone's data are hidden behind its access password.
    virtual bool IsLocked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    // The stored password digest (32 upper-case hex digits), empty for none.
    virtual QString GetPassword() const = 0;
    // Makes the digest (empty: none) the key of the phone's cache files from
    // the next save on; a phone without a cache keeps none.
    virtual void SetPassword(const QString &digest) { (void)digest; }
    bool HasPassword() const { return !GetPassword().isEmpty(); }

    // ---- link and session ----
    virtual bool IsConnected() const = 0;
    // The phone's transport is inside a transaction (its re-entrance guard).
    virtual bool InTransaction() const = 0;
    // A multi-request operation holds the transport (IsPhoneBusy).
    virtual bool IsBusy() const = 0;
    // Takes the link the finder reached the phone on (owned from here on)
    // and starts the session on it; a link it had before is let go. A phone
    // that cannot take a link closes and frees it.
    virtual void Attach(TBasicReader *transport);
    // Reopens the phone's own link (a serial one that closed, or the
    // mobile-device kind's); true when the phone is connected afterwards.
    virtual bool Connect() { return false; }
    // Ends the agent session (closing request, then the transport closes);
    // nothing when not connected.
    virtual void Disconnect() = 0;
    // Gives the link up for a program that is ending: the request waiting
    // now and every later one end at once without a reply.
    virtual void AbandonLink() {}
    // The COM number the system service's link was opened on: 0 for IrDA or
    // a serial device path, -1 before any link.
    virtual int PortNumber() const { return -1; }
    // The kind of the last link attached (and its device path for a serial
    // link), kept after the link closed: the finder is told which connection
    // to search again.
    enum class TLinkKind { None, IrDA, Serial };
    virtual TLinkKind LinkKind() const { return TLinkKind::None; }
    virtual QString LinkDevicePath() const { return QString(); }

    // ---- the cache folder ----
    // The folder's path; empty when the phone cannot have one.
    virtual QString GetDataDir() const { return QString(); }
    // Why the phone keeps no folder where it should have one (something
    // else stands in its place); empty when it has one, or none by design.
    virtual QString DataDirRefusal() const { return QString(); }
    // The folder exists.
    virtual bool HasDataDir() const = 0;
    // Everything, not only the basic information, was read from it.
    virtual bool IsDataLoaded() const = 0;
    // What the phone holds is all its data (a phone met for the first time
    // has no cache to load): its caches are worth saving from now on.
    virtual void SetDataLoaded() {}
    // Reads the folder when it exists (only the basic information with
    // `onlyBasic`).
    virtual void LoadData(bool onlyBasic) = 0;
    // Writes the basic information and (with `force` even unchanged) the
    // services' caches; false when a file could not be written.
    virtual bool SaveToDisk(bool force)
    {
        (void)force;
        return true;
    }
    // Why the last SaveToDisk failed; empty after a save that succeeded or
    // had only the basic information to write.
    virtual QString LastSaveError() const { return QString(); }
    // One service's cache written at once, outside the phone's whole save:
    // after a command changed on the phone what the service holds, its marks
    // and ids are on disk only once the cache holds them too. The service
    // decides which of its files it writes (and refuses to write over one it
    // could not read); the caller only asks, and shows the reason. True with
    // nothing written when the phone can name no cache folder; false, with
    // the reason, when something else stands where its folder belongs.
    bool SaveServiceCache(TPhoneService &service, QString *error);
    // A service has changes the phone has not got yet.
    virtual bool IsModified() const = 0;
    // The cache files that loads of the folder found unreadable and set
    // aside, not told yet; each is handed out once, for the user to learn
    // which caches a read of the phone must rebuild.
    virtual QList<TSetAsideFile> TakeSetAsideFiles() { return {}; }

    // ---- whole-phone archives ----
    // Saves every cache and packs the phone's cache folder into the archive;
    // false with the reason when no archive was written.
    virtual bool SaveToArchive(const QString &archivePath, QString *error);
    // Opens the archive into the phone folder of the IMEI it holds and
    // becomes that phone (one just created, without an IMEI), loading only
    // the basic information with `onlyBasic`. `confirmReplace` is asked
    // before a phone kept already is replaced. False with the reason when
    // nothing changed.
    virtual bool LoadFromArchive(const QString &archivePath, bool onlyBasic,
                                 const std::function<bool(const QString &imei)> &confirmReplace, QString *error);

    // ---- the phone's own system ----
    // What the pages ask of the phone's drives, card, clock and link; none
    // for a phone that has no such system to ask.
    virtual IPhoneSystemView *SystemView() { return nullptr; }
    // The agent's system service of a phone that talks to the phone agent,
    // through which the agent's data services send their file commands;
    // none for a phone of another kind.
    virtual T7650System *AgentSystem() { return nullptr; }

    // ---- the phone's subtree in the phone tree ----
    // The tree the phone builds in (none: the phone is in no tree).
    virtual void SetTree(TNodeTree *tree) = 0;
    // Builds the phone node and the section nodes below it.
    virtual void BuildPhoneTree() = 0;
    virtual const TPhoneNodes &Nodes() const = 0;
    // The phone node's caption follows the alias, the model and the
    // connection.
    virtual void UpdateNodeCaption() = 0;
    // Renews every caption in the subtree and rebuilds the nodes that show
    // the data of what changed.
    virtual void UpdatePhoneTree(const TTreeChange &changed) = 0;
    // After a change of the phone itself: everything is refreshed.
    void UpdatePhoneTree() { UpdatePhoneTree(TTreeChange::Phone()); }

    // ---- data services ----
    virtual int ServiceCount() const = 0;
    // Nullptr out of range.
    virtual TPhoneService *ServiceAt(int index) const = 0;
    // The service of the role, nullptr while the phone has none.
    TPhoneService *Service(TPhoneServiceRole role) const;
    // The first service that offers the interface T, nullptr when none does.
    template <class T>
    T *Service() const
    {
        for (int i = 0; i < ServiceCount(); ++i) {
            if (T *found = dynamic_cast<T *>(ServiceAt(i)))
                return found;
        }
        return nullptr;
    }
    bool HasService(TPhoneServiceRole role) const { return Service(role) != nullptr; }
    // The service of the role has changes the phone has not got yet.
    bool ServiceModified(TPhoneServiceRole role) const;

    // Raised on the UI thread when the phone's link has closed.
    std::function<void(IPhone *Sender)> OnDisconnected;
};

// Starts the phone's subtree in `tree`: `nodes` (the phone's own, those
// Nodes() gives) is cleared, and its PhoneNode becomes a new last child of
// the root node with `data` (the phone) as its object, captioned.
void BuildPhoneNode(TNodeTree &tree, IPhone &phone, TPhoneNodes &nodes, const TNodeObject &data);
// The phone node's caption "alias [model]" ("alias[model]" for the
// mobile-device kind, the alias alone while its model is not known) and its
// kind by connection;
// nothing while the phone has no node in `tree`.
void WritePhoneNodeCaption(TNodeTree &tree, IPhone &phone);

// The known phones, which own them.
class IPhoneList
{
public:
    using TLoadProgress = std::function<void(int position, int maximum)>;

    virtual ~IPhoneList();

    virtual int Count() const = 0;
    // Nullptr out of range.
    virtual IPhone *GetPhone(int index) const = 0;
    // Scans the phones folder and loads each phone (only its basic
    // information when `onlyBasic`), reporting position of maximum.
    virtual void LoadPhones(bool onlyBasic, const TLoadProgress &progress)
    {
        (void)onlyBasic;
        (void)progress;
    }
    // Every phone writes its basic information and its changed caches; false
    // when one of them could not be written.
    virtual bool SaveAll() { return true; }
    // The phones folder is not the default one.
    virtual bool ExternalDir() const { return false; }
    // The folders the list keeps its phones in; none for a list kept
    // elsewhere.
    virtual IPhoneFolders *Folders() { return nullptr; }

    // A new phone for the IMEI, not yet in the list; `winCE` for the
    // mobile-device kind. Nullptr when the list cannot make one.
    virtual std::unique_ptr<IPhone> CreatePhone(const QString &imei, bool winCE);
    // Takes a phone made by CreatePhone into the list; its index, -1 (and
    // the phone freed) when the list cannot keep it.
    virtual int Add(std::unique_ptr<IPhone> phone);
    // Takes the phone out of the list and hands it over; a pointer GetPhone
    // gave stays valid while the result lives. Nullptr for a bad index.
    virtual std::unique_ptr<IPhone> Delete(int index);

    bool IsAnyModified() const;
    // The index of the phone with this IMEI, -1 when there is none.
    int IndexOfIMEI(const QString &imei) const;
    // The phone whose phone node is `node`; nullptr for none.
    IPhone *FindByNode(const TTreeNode *node) const;
    // Nullptr for an empty IMEI or none.
    IPhone *FindByIMEI(const QString &imei) const;
};

// The node's phone: the phone whose phone node is the node's ancestor at
// level 1 (or the node itself).
IPhone *FindPhoneOfNode(const TNodeTree &tree, const IPhoneList *phones, const TTreeNode *node);

