#pragma once
// The simulated agent's profiles (group 7): five profiles read from the
// description's "profiles" section, whose sets are stored. A name of " "
// stands for the phone's built-in name of that profile. A refused request
// for one profile is PhoneSim::RefuseRequest with the occurrence that
// reaches it (the third GetProfileRingTone of a read is profile 3's).

#include <QJsonValue>
#include <QList>
#include <QString>

class PhoneSim;

struct SimProfile
{
    QString name = QStringLiteral(" ");
    quint16 volume = 5;
    QString ringTone;
    QString chatTone;
    QString msgTone;
    quint16 ringType = 0;
    bool vibro = false;
    quint16 keypad = 0;
    bool warning = false;
};

struct SimProfiles
{
    static constexpr int Count = 5;
    QList<SimProfile> profiles = QList<SimProfile>(Count);
    // Between OpenProfiles and CloseProfiles.
    bool open = false;

    // "profiles": an array of up to five objects with the fields above
    // (names as in SimProfile, "ringTone" ... ); the rest keep the defaults.
    static SimProfiles FromJson(const QJsonValue &section, const QString &where = QStringLiteral("profiles"));
};

void InstallProfilesHandlers(PhoneSim &sim);
