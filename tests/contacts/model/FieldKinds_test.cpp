// The coding between a field's UID set and its kind, location and voice-dial
// flag, the vCard types and the built-in labels.

#include "contacts/model/FieldKinds.h"

#include "link/core/ModelTables.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The place of a UID in the list does not matter to these tests, so both sides are sorted.
// Repeated values are kept, which lets a UID added twice show as a difference.
std::vector<qint32> Sorted(const TFieldList &types)
{
    std::vector<qint32> values(types.Values().cbegin(), types.Values().cend());
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<qint32> Sorted(std::initializer_list<qint32> uids)
{
    std::vector<qint32> values(uids);
    std::sort(values.begin(), values.end());
    return values;
}

// Adds the UIDs one by one in the order written, so a case also decides how they lie in the list.
void FillUids(TFieldList &types, std::initializer_list<qint32> uids)
{
    for (qint32 uid : uids)
        types.Add(uid);
}

// Gives failures the same hexadecimal form as the tables. The cast to unsigned keeps a UID with
// its top bit set from printing as a negative number.
std::string HexOfUids(const std::vector<qint32> &values)
{
    std::string text;
    for (qint32 value : values)
        text += QString::number(quint32(value), 16).toStdString() + " ";
    return text;
}

constexpr qint32 DefaultForSMS = 0x101f4cf1;
// A UID that no decoding rule matches. Alone it gives the kind Unknown, and setting a kind removes
// it.
constexpr qint32 NotKnownHere = 0x12345678;

// Several rules can match one set, and the last match in rule order wins: 0x1000130e alone is a
// telephone, and with 0x10001791 it is a fax. The place in the list does not count, so push to
// talk has its mark before the SIP UID and share view has it after.
TEST(FieldKinds, DecodesTheKindByTheLastMatchingRule)
{
    // Some marks mean something just beside a partner: 0x100039d9 needs a phone number, 0x10274dab
    // does too, and 0x10204fca needs SIP. Alone they give Unknown. The web-call mark 0x10001793 is
    // different and decides the kind even without the e-mail UID.
    const struct
    {
        const char *label;
        // An initializer_list does not own its values. They live as long as cases because they are
        // written in its braces; assigning a list to such a member later would leave it pointing
        // at values already gone.
        std::initializer_list<qint32> uids;
        TFieldKind kind;
    } cases[] = {
        {"nothing", {}, FieldKind::Unknown},
        {"only UIDs the decoding does not know", {NotKnownHere, 0x100039db, 0x10006646}, FieldKind::Unknown},
        {"fax comes after the phone number", {0x1000130e, 0x10001791}, FieldKind::Fax},
        {"e-mail with the web-call mark", {0x1000178e, 0x10001793}, FieldKind::WebCall},
        {"video call after mobile", {0x1000130e, 0x10003e71, 0x100039d9}, FieldKind::VideoCall},
        {"video-call mark without a phone number", {0x100039d9}, FieldKind::Unknown},
        {"car mark after mobile", {0x1000130e, 0x10003e71, 0x100039d7}, FieldKind::CarTelephone},
        {"assistant's phone", {0x10274dab, 0x1000130e}, FieldKind::AssistantTelephone},
        {"assistant's phone mark alone", {0x10274dab}, FieldKind::Unknown},
        {"pager", {0x10003e72, 0x1000130e, 0x100039da}, FieldKind::Pager},
        {"plain phone number", {0x1000130e}, FieldKind::Telephone},
        {"phone number with voice dial and home", {0x1000130e, 0x100039dd, 0x10006646, 0x100039db},
         FieldKind::Telephone},
        {"last name after first name", {0x1000137d, 0x1000137c}, FieldKind::LastName},
        {"name prefix", {0x1000178c}, FieldKind::NamePrefix},
        {"job title after company", {0x10009398, 0x1000130d}, FieldKind::JobTitle},
        {"DTMF", {0x10006518}, FieldKind::Dtmf},
        {"ringing tone after a name part", {0x1000137c, 0x10006517}, FieldKind::RingingTone},
        {"birthday after note", {0x1000401c, 0x10004034}, FieldKind::Birthday},
        {"picture data", {0x10005dd1, 0x10004027}, FieldKind::Picture},
        {"picture file", {0x10005dd1}, FieldKind::PictureFile},
        {"user id", {0x101f6102}, FieldKind::UserId},
        {"e-mail at home", {0x1000178e, 0x100039db}, FieldKind::Email},
        {"web address after e-mail", {0x1000178e, 0x10004035}, FieldKind::WebAddress},
        {"post office box", {0x10004df4, 0x10003e70}, FieldKind::PostOfficeBox},
        {"address extension", {0x10004df5}, FieldKind::AddressExtension},
        {"street", {0x1000130c}, FieldKind::Street},
        {"one-line address", {0x1000130c, 0x10004022}, FieldKind::OneLineAddress},
        {"postal code after street", {0x1000130c, 0x10004df8}, FieldKind::PostalCode},
        {"city", {0x10004df6}, FieldKind::City},
        {"region", {0x10004df7}, FieldKind::Region},
        {"country", {0x10004df9}, FieldKind::Country},
        {"kind 30", {0x101f4e0f}, FieldKind::Unlabelled30},
        {"web-call mark alone", {0x10001793, 0x100039d9}, FieldKind::WebCall},
        {"nickname after e-mail", {0x1000178e, 0x101fd957}, FieldKind::Nickname},
        {"SIP", {0x10204bb0, 0x10204bb1}, FieldKind::Sip},
        {"push to talk", {0x10204fc8, 0x10204bb0}, FieldKind::PushToTalk},
        {"share view", {0x10204bb0, 0x10204fc9}, FieldKind::ShareView},
        {"internet telephone", {0x10204bb0, 0x10204fca}, FieldKind::InternetTelephone},
        {"internet-telephone mark without SIP", {0x10204fca}, FieldKind::Unknown},
        {"kind 39 after SIP", {0x10204bb0, 0x1000651a}, FieldKind::Unlabelled39},
        {"kind 40", {0x10004021}, FieldKind::Unlabelled40},
        {"kind 41", {0x10004024}, FieldKind::Unlabelled41},
        {"kind 42", {0x10004028}, FieldKind::Unlabelled42},
        {"spouse after a phone number", {0x1000130e, 0x100039dd, 0x10274da6}, FieldKind::Spouse},
        {"children", {0x10274da7}, FieldKind::Children},
        {"anniversary", {0x10274da5}, FieldKind::Anniversary},
        {"assistant", {0x10274da4}, FieldKind::Assistant},
        {"department after the other later fields", {0x10274da9, 0x10274da6, 0x10274da4}, FieldKind::Department},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TFieldList types;
        FillUids(types, c.uids);
        EXPECT_EQ(int(GetFieldKind(types)), int(c.kind));
    }
}

TEST(FieldKinds, EveryKindReadsBackWithItsLocationAndVoiceDial)
{
    // Writes each kind with each location and both voice-dial settings, then reads all three back
    // from the same list.
    for (int kind = 1; kind <= FieldKind::Last; ++kind) {
        // These two kinds have no UIDs to write, so they could not be read back as themselves.
        if (kind == FieldKind::Unlabelled8 || kind == FieldKind::Unlabelled34)
            continue;
        for (int location = FieldLocation::General; location <= FieldLocation::Business; ++location) {
            for (bool voiceDial : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " location " << location << " voice dial "
                                                << voiceDial);
                TFieldList types;
                // The list starts with a name field's UID and a default-for mark, so that
                // SetFieldKind has an old kind and a mark to clear away.
                FillUids(types, {0x1000137c, DefaultForSMS});
                // Location and voice dial are set before the kind on purpose: reading them back
                // afterwards shows that SetFieldKind carries them over.
                SetFieldLocation(types, location);
                SetVoiceDialFlag(types, voiceDial);
                SetFieldKind(types, TFieldKind(kind));
                EXPECT_EQ(int(GetFieldKind(types)), kind);
                EXPECT_EQ(GetFieldLocation(types), location);
                EXPECT_EQ(GetVoiceDialFlag(types), voiceDial);
                // A default-for mark does not survive a change of kind, unlike the location and
                // voice dial.
                EXPECT_EQ(types.IndexOf(DefaultForSMS), -1);
            }
        }
    }
}

TEST(FieldKinds, SettingTheKindLeavesExactlyItsUIDsLocationAndVoiceDial)
{
    // SetFieldKind rebuilds the set from the new kind, the location and voice dial. For the city,
    // postal code 0x10004df8 gives way to 0x10004df6, while 0x10003e70 and voice dial 0x10006646
    // remain. 0x10003e70 belongs to address parts at the general location: a post office box gains
    // it, a country turned into a note loses it. With both location UIDs present, home stays and
    // business goes.
    const struct
    {
        const char *label;
        std::initializer_list<qint32> before;
        // Kept as an int so that a row can also hold 50, a number above the table.
        int kind;
        std::initializer_list<qint32> after;
    } cases[] = {
        {"mobile over a pager at home with a default-for mark",
         {0x1000130e, 0x10003e72, DefaultForSMS, 0x100039db},
         FieldKind::Mobile,
         {0x1000130e, 0x10003e71, 0x100039db}},
        {"city over a general postal code with voice dial",
         {0x10004df8, 0x10003e70, 0x10006646},
         FieldKind::City,
         {0x10004df6, 0x10003e70, 0x10006646}},
        {"street at work drops what the phone sent",
         {0x1000130e, 0x100039da, NotKnownHere},
         FieldKind::Street,
         {0x1000130c, 0x100039da}},
        {"both locations are home", {0x1000178e, 0x100039da, 0x100039db}, FieldKind::Email, {0x1000178e, 0x100039db}},
        {"post office box gets the general-address mark", {}, FieldKind::PostOfficeBox, {0x10004df4, 0x10003e70}},
        {"a one-line address is no address part", {}, FieldKind::OneLineAddress, {0x1000130c, 0x10004022}},
        {"a general address part losing its kind loses the mark", {0x10004df9, 0x10003e70}, FieldKind::Note,
         {0x1000401c}},
        {"picture", {0x10005dd1}, FieldKind::Picture, {0x10005dd1, 0x10004027}},
        {"car phone", {}, FieldKind::CarTelephone, {0x1000130e, 0x100039d7}},
        {"unknown", {0x1000130e, 0x100039db}, FieldKind::Unknown, {0x100039db}},
        {"kind 8 writes nothing", {0x1000130e, 0x10006646}, FieldKind::Unlabelled8, {0x10006646}},
        {"kind 34 writes nothing", {0x1000130e}, FieldKind::Unlabelled34, {}},
        {"a kind above the table writes nothing", {0x1000130e, 0x100039da}, 50, {0x100039da}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TFieldList types;
        FillUids(types, c.before);
        int changes = 0;
        // Set after the list is filled, so the additions made by FillUids are not counted.
        types.OnChange = [&changes](TIntegerList *) { ++changes; };
        SetFieldKind(types, TFieldKind(c.kind));
        EXPECT_EQ(HexOfUids(Sorted(types)), HexOfUids(Sorted(c.after)));
        // The whole rewrite must be announced once, however many UIDs come and go, and also when
        // the new kind writes none.
        EXPECT_EQ(changes, 1);
    }
}

TEST(FieldKinds, SettingTheLocationSetsItsUIDs)
{
    // The general location removes the home and business UIDs and adds 0x10003e70 if the field is
    // an address part, so the street gets it and the telephone does not. Going to business leaves
    // that mark in place beside 0x100039da. Any and -1 are no settable locations and must leave
    // even an existing home UID alone.
    const struct
    {
        const char *label;
        std::initializer_list<qint32> before;
        int location;
        std::initializer_list<qint32> after;
    } cases[] = {
        {"general street gets the general-address mark", {0x1000130c, 0x100039db}, FieldLocation::General,
         {0x1000130c, 0x10003e70}},
        {"general telephone does not", {0x1000130e, 0x100039dd, 0x100039da}, FieldLocation::General,
         {0x1000130e, 0x100039dd}},
        {"the mark is not added twice", {0x10004df9, 0x10003e70}, FieldLocation::General, {0x10004df9, 0x10003e70}},
        {"home", {0x1000130c, 0x100039da}, FieldLocation::Home, {0x1000130c, 0x100039db}},
        {"business", {0x1000130c, 0x100039db}, FieldLocation::Business, {0x1000130c, 0x100039da}},
        {"home over both", {0x1000178e, 0x100039da, 0x100039db}, FieldLocation::Home, {0x1000178e, 0x100039db}},
        {"business keeps the general-address mark", {0x10004df6, 0x10003e70}, FieldLocation::Business,
         {0x10004df6, 0x10003e70, 0x100039da}},
        {"any location changes nothing", {0x1000130c, 0x100039db}, FieldLocation::Any, {0x1000130c, 0x100039db}},
        {"a negative location changes nothing", {0x1000130c}, -1, {0x1000130c}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TFieldList types;
        FillUids(types, c.before);
        SetFieldLocation(types, c.location);
        EXPECT_EQ(HexOfUids(Sorted(types)), HexOfUids(Sorted(c.after)));
    }
}

TEST(FieldKinds, LocationAndVoiceDialAreReadFromTheirUIDs)
{
    // General is the answer when neither location UID is present. With both present home wins, the
    // same choice SetFieldKind makes when it tidies such a set.
    const struct
    {
        std::initializer_list<qint32> uids;
        int location;
        bool voiceDial;
    } cases[] = {
        {{}, FieldLocation::General, false},
        {{0x1000130e, 0x10006646}, FieldLocation::General, true},
        {{0x100039db}, FieldLocation::Home, false},
        {{0x100039da, 0x10006646}, FieldLocation::Business, true},
        {{0x100039da, 0x100039db}, FieldLocation::Home, false},
    };
    for (const auto &c : cases) {
        TFieldList types;
        FillUids(types, c.uids);
        EXPECT_EQ(GetFieldLocation(types), c.location) << HexOfUids(Sorted(types));
        EXPECT_EQ(GetVoiceDialFlag(types), c.voiceDial) << HexOfUids(Sorted(types));
    }

    TFieldList types;
    FillUids(types, {0x1000130e});
    // Setting the flag twice must leave one UID, so that clearing it once is enough and the phone
    // number alone remains.
    SetVoiceDialFlag(types, true);
    SetVoiceDialFlag(types, true);
    EXPECT_EQ(HexOfUids(Sorted(types)), HexOfUids(Sorted({0x1000130e, 0x10006646})));
    SetVoiceDialFlag(types, false);
    EXPECT_EQ(HexOfUids(Sorted(types)), HexOfUids(Sorted({0x1000130e})));
}

TEST(FieldKinds, VCardTypesFollowTheRawKindAndTheModelFamily)
{
    constexpr int uiq = 800;
    constexpr int nokia = 6600;
    // The rows below rely on these two numbers belonging to different families. If that changed,
    // the ringing tone rows would no longer test the difference, so the test stops here.
    ASSERT_TRUE(IsUIQModel(uiq));
    ASSERT_FALSE(IsUIQModel(nokia));

    // Few rows depend on the model: ringing tone gives 0x1000402e on a UIQ phone and 0x10004032
    // elsewhere, also for model 0. 0x10004032 is likewise the answer for a picture file and for an
    // unknown kind.
    const struct
    {
        const char *label;
        std::initializer_list<qint32> uids;
        int model;
        qint32 vCardType;
    } cases[] = {
        {"picture data", {0x10005dd1, 0x10004027}, nokia, 0x10004027},
        {"picture file", {0x10005dd1}, nokia, 0x10004032},
        {"one-line address", {0x1000130c, 0x10004022}, nokia, 0x10004022},
        {"street", {0x1000130c}, nokia, 0x1000401d},
        {"mobile", {0x1000130e, 0x10003e71}, uiq, 0x1000402a},
        {"web call", {0x1000178e, 0x10001793}, nokia, 0x10004020},
        {"ringing tone on a UIQ phone", {0x10006517}, uiq, 0x1000402e},
        {"ringing tone elsewhere", {0x10006517}, nokia, 0x10004032},
        {"ringing tone with no model", {0x10006517}, 0, 0x10004032},
        {"SIP", {0x10204bb0}, nokia, 0x10204bb1},
        {"user id", {0x101f6102}, nokia, 0x101fa9bf},
        {"car phone", {0x1000130e, 0x100039d7}, nokia, 0x100039d7},
        {"unknown", {NotKnownHere}, nokia, 0x10004032},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TFieldList types;
        FillUids(types, c.uids);
        EXPECT_EQ(GetVCardFieldType(types, c.model), c.vCardType);
        // The type must be the same whether it is taken from the UID set or from the kind decoded
        // out of it.
        EXPECT_EQ(VCardFieldTypeOfKind(GetFieldKind(types), c.model), c.vCardType);
    }
    // Kinds without a vCard type of their own, and numbers outside the table such as 50 and 255,
    // must fall back to 0x10004032.
    for (int kind : {0, int(FieldKind::Unlabelled8), int(FieldKind::Dtmf), int(FieldKind::Unlabelled34), 50, 255})
        EXPECT_EQ(VCardFieldTypeOfKind(TFieldKind(kind), nokia), 0x10004032) << kind;
}

TEST(FieldKinds, BuiltInLabelsByKindAndLocation)
{
    // Some kinds have a label for each location, and others, such as pager and postal code, have
    // one for all. A location that is not one of the three gives an empty label even for a first
    // name, and so do kinds without a label and the number 50.
    const struct
    {
        // Plain ints, so that rows can hold 50 and -1 beside the named values.
        int kind;
        int location;
        const char *label;
    } cases[] = {
        {FieldKind::Telephone, FieldLocation::General, "Telephone"},
        {FieldKind::Telephone, FieldLocation::Home, "Telephone (home)"},
        {FieldKind::Telephone, FieldLocation::Business, "Telephone (business)"},
        {FieldKind::WebAddress, FieldLocation::Home, "URL add. (home)"},
        {FieldKind::OneLineAddress, FieldLocation::Business, "Address (business)"},
        {FieldKind::VideoCall, FieldLocation::Business, "Video call (bus.)"},
        {FieldKind::InternetTelephone, FieldLocation::Home, "Internet telephone (home)"},
        {FieldKind::Pager, FieldLocation::Business, "Pager"},
        {FieldKind::PostalCode, FieldLocation::Home, "Postal/ZIP code"},
        {FieldKind::WebCall, FieldLocation::General, "Web Call"},
        {FieldKind::AssistantTelephone, FieldLocation::Business, "Assistant phone"},
        {FieldKind::CarTelephone, FieldLocation::General, "Car phone"},
        {FieldKind::Telephone, FieldLocation::Any, ""},
        {FieldKind::FirstName, -1, ""},
        {FieldKind::Picture, FieldLocation::General, ""},
        {FieldKind::PictureFile, FieldLocation::Home, ""},
        {FieldKind::Unlabelled8, FieldLocation::General, ""},
        {FieldKind::Unlabelled30, FieldLocation::General, ""},
        {FieldKind::Unlabelled42, FieldLocation::Business, ""},
        {FieldKind::Unknown, FieldLocation::General, ""},
        {50, FieldLocation::General, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuiltInFieldLabel(TFieldKind(c.kind), c.location), QString::fromUtf8(c.label))
            << c.kind << " at " << c.location;
}

// Stands in for a language pack: gives every field label of one kind a
// different text.
class PagerTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Answers for one text in the FieldLabels context. For the rest it returns a null string,
        // on which Qt shows the source text.
        if (QByteArray(context) == "FieldLabels" && QByteArray(sourceText) == "Pager")
            return QStringLiteral("Funkrufempfänger");
        return QString();
    }
    // The base class calls itself empty when no translation file is loaded, and installTranslator
    // then returns false, which would end the test at its ASSERT_TRUE.
    bool isEmpty() const override { return false; }
};

TEST(FieldKinds, BuiltInLabelsAreTranslated)
{
    PagerTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Both labels are fetched while the translator is installed and checked after it is removed,
    // so a failing check cannot leave it active for later tests.
    const QString pager = BuiltInFieldLabel(FieldKind::Pager, FieldLocation::Home);
    // This label is not in the translator, so it must come back in English.
    const QString mobile = BuiltInFieldLabel(FieldKind::Mobile, FieldLocation::Home);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(pager, QStringLiteral("Funkrufempfänger"));
    EXPECT_EQ(mobile, QStringLiteral("Mobile (home)"));
}

// Stands in for the German language pack for the labels phonesim gives.
class GermanLabelsTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Built on the first call and kept, as translate runs for many labels. The keys must equal
        // the English source texts exactly, full stops included.
        static const QHash<QByteArray, QString> german = {{"City", QStringLiteral("Ort")},
                                                          {"First name", QStringLiteral("Vorname")},
                                                          {"Mobile (home)", QStringLiteral("Mobil (privat)")},
                                                          {"P.O. Box", QStringLiteral("Postfach")},
                                                          {"Telephone", QStringLiteral("Telefon")}};
        // A label missing from the table gives a null string, so it stays in English as in
        // PagerTranslator.
        return QByteArray(context) == "FieldLabels" ? german.value(sourceText) : QString();
    }
    // Must be false for the same reason as in PagerTranslator: no file is loaded, and an empty
    // translator is not accepted.
    bool isEmpty() const override { return false; }
};

TEST(FieldKinds, APhonesEnglishBuiltInLabelIsShownInTheProgramsLanguageAndItsOwnWordsAsTheyAre)
{
    // A label is translated if it equals an English built-in label of the field's own kind, full
    // stops aside: "PO Box" finds "P.O. Box" and shows "Postfach". Letter case and a trailing
    // blank count, so "city" and "City " stay as they are. "First name" on a last-name field stays
    // too, though the translator knows that text.
    const struct
    {
        TFieldKind kind;
        const char *label;
        const char *shown;
    } cases[] = {
        {FieldKind::City, "City", "Ort"},
        {FieldKind::FirstName, "First name", "Vorname"},
        // Any of the kind's locations: the phone may keep a home mobile in
        // a field of its own location.
        {FieldKind::Mobile, "Mobile (home)", "Mobil (privat)"},
        {FieldKind::Telephone, "Telephone", "Telefon"},
        // As the phone keeps labels: without full stops.
        {FieldKind::PostOfficeBox, "PO Box", "Postfach"},
        {FieldKind::PostOfficeBox, "P.O. Box", "Postfach"},
        // The phone's or the user's own words.
        {FieldKind::City, "Town", "Town"},
        {FieldKind::City, "city", "city"},
        {FieldKind::City, "City ", "City "},
        {FieldKind::FirstName, "Vorname", "Vorname"},
        // Another kind's label is the user's word for this field.
        {FieldKind::LastName, "First name", "First name"},
        {FieldKind::City, "", ""},
        {FieldKind::Unknown, "City", "City"},
        {50, "City", "City"},
    };
    GermanLabelsTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    for (const auto &c : cases) {
        EXPECT_EQ(ShownFieldLabel(c.kind, QString::fromUtf8(c.label)), QString::fromUtf8(c.shown))
            << int(c.kind) << " " << c.label;
    }
    // Removed before the last check, which needs the labels without a translation.
    QCoreApplication::removeTranslator(&translator);
    // In English each label shows as it is.
    EXPECT_EQ(ShownFieldLabel(FieldKind::City, QStringLiteral("City")), QStringLiteral("City"));
}

} // namespace
