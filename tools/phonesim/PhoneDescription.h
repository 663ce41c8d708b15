#pragma once
// The simulated phone as data: its identity, drives, files and contacts
// database, and the raw sections (calendar, messages, logs, profiles,
// applications ...) that the service handlers read. Loaded from a JSON file or from a data
// folder ("phone.json" plus a "files" tree); whatever is absent takes the
// defaults of a plain Series 60 phone with a memory card.

#include "phonesim/SimCalendarBook.h"
#include "phonesim/SimContactsBook.h"
#include "phonesim/SimLog.h"
#include "phonesim/SimProfiles.h"
#include "phonesim/SimMessagesStore.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class EPhoneDescription : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

struct PhoneIdentity
{
    QString imei = QStringLiteral("352099001761481");
    quint8 agentMajor = 2;
    quint8 agentMinor = 61;
    quint16 platformWord = 0;  // 819 marks a UIQ 3 phone
    QString manufacturer = QStringLiteral("Nokia");
    QString model = QStringLiteral("Nokia 6620");
    QString productCode = QStringLiteral("NHL-12");
    quint32 machineUid = 0x101F3EE3;
    QString firmware = QStringLiteral("V 4.09.1");
    QString firmwareDate = QStringLiteral("26-10-04");
    QString ownerName = QStringLiteral("Simulated Phone");
    QString networkName = QStringLiteral("SIM NET");
    // The answer to GetIdentification as it stands; empty: firmware,
    // firmware date and product code on three lines.
    QString identificationText;
    // The agent's own path on the phone (ReadAgentPath); the screen snapshot
    // goes to its folder.
    QString agentPath = QStringLiteral("C:\\System\\Apps\\ZDLAgent\\ZDLAgent.app");
    // The phone's clock: fixed when given, else the computer's clock plus the
    // offset at the moment a reply is made.
    QDateTime clock;
    qint64 clockOffsetSeconds = 0;
    // The screen the snapshot "icon.mbm" shows.
    quint16 screenWidth = 176;
    quint16 screenHeight = 208;

    QDateTime Now() const;
};

struct PhoneDrive
{
    QChar letter;
    quint64 size = 0;
    quint64 freeSpace = 0;
    quint32 uniqueId = 0;
    quint16 mediaType = 0;  // Symbian media types: 3 memory card, 5 RAM, 6/9 flash, 7 ROM
    QString name;
};

struct PhoneFile
{
    QString path;         // phone path, "C:\\Data\\Images\\a.jpg"; folders end with "\\"
    QByteArray data;      // the content when given inline
    QString hostPath;     // the content when it comes from a data folder (read on demand)
    QDateTime modified;
    quint32 attributes = 0;

    bool IsFolder() const { return path.endsWith(QLatin1Char('\\')); }
    // The content; empty for a folder or an unreadable host file.
    QByteArray Content() const;
};

class PhoneDescription
{
public:
    PhoneIdentity identity;
    QList<PhoneDrive> drives;
    QList<PhoneFile> files;
    // The "contacts" section, read (and checked) when the description is.
    SimContactsBook contacts;
    // The "calendar" section, read (and checked) when the description is.
    SimCalendarBook calendar;
    // The "profiles" and "logs" sections (SimProfiles.h, SimLog.h).
    SimProfiles profiles;
    SimLog logs;
    // The "messages" section: the message store and the SMS centres.
    SimMessagesStore messages;
    // "uploadsInPlace": the agent writes an upload straight into its file,
    // as the phone's file server does: the create request empties a file of
    // that name at once, each block goes into it, an abort deletes it and a
    // lost link leaves what arrived. Off (the default): the upload is kept
    // aside and stored whole when it is closed.
    bool uploadsInPlace = false;
    // The whole description as read, so that each service finds its own
    // section ("contacts", "calendar", "messages", "logs", "profiles",
    // "applications" ...) without this class knowing its layout.
    QJsonObject source;

    // The defaults: identity as above, drives C: (flash), E: (memory card)
    // and Z: (ROM), no files.
    PhoneDescription();

    // A JSON file, or a folder with an optional "phone.json" and an optional
    // "files" tree (files/<drive letter>/<path>). Throws EPhoneDescription on
    // an unreadable or malformed description.
    static PhoneDescription Load(const QString &fileOrFolder);
    static PhoneDescription FromJson(const QByteArray &json, const QString &origin = QString());
    static PhoneDescription FromJson(const QJsonObject &object);

    QJsonValue Section(const QString &name) const { return source.value(name); }

    // A new session with the agent (a new link or handshake): what the agent
    // remembers between requests goes back to its start.
    void StartSession()
    {
        contacts.StartSession();
        calendar.StartSession();
    }

    // The first drive of media type 3, or none.
    const PhoneDrive *MemoryCard() const;
    // What the agent reports as the memory card's identity: the card's
    // unique id, -1 without a card.
    qint32 MemoryCardId() const;
    const PhoneDrive *Drive(QChar letter) const;
    PhoneDrive *Drive(QChar letter);
    const PhoneFile *File(const QString &phonePath) const;
};
