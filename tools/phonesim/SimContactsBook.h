#pragma once
// The simulated phone's contacts database as data: contacts with their
// fields, the template contact whose field labels the phone reports, caller
// groups, speed dials and the database's size, read from the description's
// "contacts" section (README.md) or made up in bulk for benchmarks. It also
// keeps what the agent remembers between contacts requests within a session:
// whether the database is open, which contact is being read and which one is
// open for changes.

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// How a field's value travels; other kinds are sent as raw bytes.
enum SimValueKind : quint16 {
    SimValueText = 1,      // UCS-2
    SimValueBytes = 2,     // raw bytes
    SimValueDateTime = 3,  // the agent's 7-byte date-time
    SimValueFile = 5,      // the path of a file the agent writes into its own folder
};

struct SimContactField
{
    // The phone's own field identifier (3/17 reply position 7); none: the
    // field's 0-based index.
    std::optional<quint32> fieldId;
    QList<quint32> uids;
    quint32 vcardType = 0;
    bool disabled = false;
    bool hidden = false;
    bool privateField = false;
    bool readOnly = false;
    QString label;
    quint16 kind = SimValueText;
    // The value as it travels (UCS-2 text, bytes, 7-byte date-time); for a
    // file value the file's content.
    QByteArray value;
    // A file value's name in the agent's folder; empty: the path is empty
    // and no file is written.
    QString fileName;

    static SimContactField Text(QList<quint32> uids, quint32 vcardType, const QString &label, const QString &text);
};

struct SimContact
{
    quint32 id = 0;
    quint16 accessCount = 0;
    QDateTime modified;
    bool markDeleted = false;
    bool hidden = false;
    QList<quint32> groups;
    QString uid;  // the string UID
    QList<SimContactField> fields;
};

struct SimCallerGroup
{
    quint32 id = 0;
    QString name;
};

struct SimSpeedDial
{
    quint16 position = 0;  // 1 to 9
    quint32 contact = 0;
    QString number;        // travels as 8-bit characters
};

// The synthetic contacts of "generate".
struct SimContactsGeneration
{
    int count = 0;
    int fieldsPerContact = 5;
    quint32 firstId = 0;  // 0: after the highest described identifier
    quint32 seed = 1;
};

class SimContactsBook
{
public:
    // The 3/11 page size when the description names none.
    static constexpr int DefaultPageSize = 100;
    // What one 3/11 reply can carry (its payload is at most 65535 bytes).
    static constexpr int MaxPageSize = 16000;
    // 3/11 addresses contacts by a 16-bit index.
    static constexpr int MaxContacts = 65535;

    QList<SimContact> entries;
    SimContact templateContact;  // the built-in one unless described
    QList<SimCallerGroup> groups;
    QList<SimSpeedDial> speedDials;
    std::optional<quint32> databaseSize;  // none: estimated from the contents
    int pageSize = DefaultPageSize;
    // The phone refuses to open its database (3/1 answers "not opened").
    bool refuseOpen = false;
    // A phone whose change stamp stays as it was when a contact is
    // committed (3/47 answers the old time). Off: every commit stamps the
    // contact with the phone's clock, as an agent does.
    bool keepStampOnCommit = false;

    // Something was written since the database was last packed (3/31
    // answers "not required" otherwise). Not described: a loaded database
    // starts packed.
    bool writtenSincePack = false;

    // --- Agent state, not part of the description ----------------------
    bool databaseOpen = false;
    std::optional<quint32> openContact;  // the contact 3/13 opened
    // The working copy of the contact 3/43 opened for changes: the field
    // requests change it, the commit stores it, and a contact never
    // committed keeps what it had.
    std::optional<SimContact> editContact;

    // A template with the usual name, number and e-mail fields, identifier 0.
    SimContactsBook();

    // The "contacts" section: absent, null or a list (the older form) give
    // the built-in book without contacts; an object is read as README.md
    // describes it. Throws EPhoneDescription naming the field.
    static SimContactsBook FromJson(const QJsonValue &section, const QString &where = QStringLiteral("contacts"));

    // Appends generated contacts: deterministic for equal arguments and
    // equal described contacts.
    void Generate(const SimContactsGeneration &generation);

    // The contact of that identifier, the template included (under its own
    // identifier or 0); none when there is none.
    const SimContact *Find(quint32 id) const;
    SimContact *Find(quint32 id);
    const SimCallerGroup *Group(quint32 id) const;
    SimCallerGroup *Group(quint32 id);
    const SimSpeedDial *SpeedDial(quint16 position) const;
    quint32 DatabaseSize() const;

    // Contacts, the template and caller groups share one identifier space,
    // as on the phone: a new one is larger than every identifier in use.
    quint32 NewId() const;
    // Numbers every contact anew, from `firstId` on, in list order, as a
    // phone does whose database was restored: each keeps its string UID,
    // its fields and its time; the speed dials follow their contacts.
    void Renumber(quint32 firstId);
    // Binds a position (1 to 9) anew, dropping what it was bound to.
    void BindSpeedDial(const SimSpeedDial &dial);
    void FreeSpeedDial(quint16 position);

    // A new session: the database is closed, no contact is open (one open
    // for changes loses what was not committed).
    void StartSession();

private:
    mutable qsizetype findHint_ = 0;
};
