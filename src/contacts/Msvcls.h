#pragma once
// The vCard model's records: names, addresses, telephones, e-mails, the
// company and the note of one card, each able to write its lines and to
// read them back out of a card's lines (Msvcard.h puts them together).
// Texts are wide; the card's bytes are the concern of TmsVCard.

#include <QString>
#include <QStringList>

// The address kinds, in the order their parameters are written.
enum TmsAddressType { msaDomestic, msaInternational, msaPostal, msaParcel, msaHome, msaWork };
// The telephone kinds, in the order their parameters are written.
enum TmsPhoneType {
    mstPreferred,
    mstWork,
    mstHome,
    mstVoice,
    mstFax,
    mstMessaging,
    mstCellular,
    mstPager,
    mstBBS,
    mstModem,
    mstCar,
    mstISDN,
    mstVideo,
};
enum TmsEmailType {
    mseDefault,
    mseAOL,
    mseAppleLink,
    mseATTMail,
    mseCompuserve,
    mseeWorld,
    mseInternet,
    mseIBM,
    mseMCI,
    msePowerShare,
    mseProdigy,
    mseTelex,
    mseX400,
};

// A set of address kinds (bit 1 << TmsAddressType) and of telephone kinds
// (bit 1 << TmsPhoneType).
using TmsAddressAttributes = unsigned;
using TmsPhoneAttributes = unsigned;

constexpr unsigned msBit(int kind)
{
    return 1u << kind;
}

class TmsPropertyParser;

struct TmsNameRec
{
    QString FamilyName, GivenName, AdditionalNames, Prefix, Suffix;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsIdentification
{
    TmsNameRec Name;
    QString FormattedName;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsAddressRec
{
    TmsAddressAttributes Attributes = 0;
    QString POAddress, ExtendedAddress, Street, Locality, Region, PostalCode, Country;
    bool IsEmpty() const;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsDeliveryInfo
{
    TmsAddressRec Address1, Address2;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsPhoneRec
{
    TmsPhoneAttributes Attributes = 0;
    QString Number;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsEmailRec
{
    TmsEmailType EmailType = mseDefault;
    QString Address;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsTelecomInfo
{
    TmsPhoneRec Phone1, Phone2, Phone3;
    TmsEmailRec Email1, Email2;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsCompanyRec
{
    QString Name, AUnit;
    void Clear();
};

struct TmsBusinessInfo
{
    QString Title, Role;
    TmsCompanyRec Company;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};

struct TmsExplanatoryInfo
{
    QStringList Comment;
    QString URL1, URL2;
    void Clear();
    void WriteTo(QStringList &lines) const;
    void ReadFrom(QStringList &lines);
};
