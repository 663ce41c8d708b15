/*
 * Translates between the list of UIDs a contact field carries and the program's field kind,
 * location and voice-dial mark, and gives each kind its vCard type and labels. Reading a kind goes
 * through KindRules, which are turned at compile time into a sorted table of bit masks; writing a
 * kind and looking up its type or label go through KindTable, indexed by the kind itself. The two
 * tables are separate, so a change to a kind's UIDs has to be made in both for a written field to
 * be read back as the same kind. Location and voice dialling are marks in the same UID list, which
 * is why setting a kind has to carry them over.
 */
#include "contacts/model/FieldKinds.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>

namespace {

// ---- Decoding ----------------------------------------------------------------

// One step of the decoding: the UID (and, when `also` is not 0, a second UID
// that must be present too) gives the kind. The steps stand in the order the
// phone's own coding tests them; a later match replaces an earlier one.
struct TKindRule
{
    // The UID that opens the rule; without it in the field the rule cannot match.
    qint32 uid;
    // 0 means that the rule needs no second UID.
    qint32 also;
    TFieldKind kind;
};

// These UIDs are named because several rules or table rows share them and must agree on the value.
constexpr qint32 PhoneNumberUid = 0x1000130e;
constexpr qint32 StreetUid = 0x1000130c;
constexpr qint32 EmailUid = 0x1000178e;
constexpr qint32 WebCallUid = 0x10001793;
constexpr qint32 PictureUid = 0x10005dd1;
constexpr qint32 InternetCallUid = 0x10204bb0;

// A rule's position is also its bit number and its priority, so a general rule must stand before
// the more specific ones that refine it. PictureUid alone gives PictureFile, and the next rule
// turns that into Picture when the vCard picture UID is there too. Swapped, the general rule would
// win each time.
constexpr TKindRule KindRules[] = {
    // Name parts
    {0x1000137c, 0, FieldKind::FirstName},
    {0x1000137d, 0, FieldKind::LastName},
    {0x1000178a, 0, FieldKind::MiddleName},
    {0x1000178b, 0, FieldKind::NameSuffix},
    {0x1000178c, 0, FieldKind::NamePrefix},
    // Work
    {0x1000130d, 0, FieldKind::Company},
    {0x10009398, 0, FieldKind::JobTitle},
    {0x10006518, 0, FieldKind::Dtmf},
    // Note, birthday, ringing tone
    {0x1000401c, 0, FieldKind::Note},
    {0x10004034, 0, FieldKind::Birthday},
    {0x10006517, 0, FieldKind::RingingTone},
    // Pictures: image data carries the vCard picture UID as well
    {PictureUid, 0, FieldKind::PictureFile},
    {PictureUid, VCardType::Picture, FieldKind::Picture},
    {0x101f6102, 0, FieldKind::UserId},
    // Numbers: the marks count only on a phone number
    {PhoneNumberUid, 0, FieldKind::Telephone},
    {0x100039dd, PhoneNumberUid, FieldKind::Telephone},
    {0x10003e71, PhoneNumberUid, FieldKind::Mobile},
    {0x10003e72, PhoneNumberUid, FieldKind::Pager},
    {0x100039d9, PhoneNumberUid, FieldKind::VideoCall},
    {0x10274dab, PhoneNumberUid, FieldKind::AssistantTelephone},
    {0x100039d7, PhoneNumberUid, FieldKind::CarTelephone},
    {0x10001791, 0, FieldKind::Fax},
    {EmailUid, 0, FieldKind::Email},
    {EmailUid, WebCallUid, FieldKind::WebCall},
    {0x10004035, 0, FieldKind::WebAddress},
    // Address
    {0x10004df4, 0, FieldKind::PostOfficeBox},
    {0x10004df5, 0, FieldKind::AddressExtension},
    {StreetUid, 0, FieldKind::Street},
    {StreetUid, VCardType::OneLineAddress, FieldKind::OneLineAddress},
    {0x10004df8, 0, FieldKind::PostalCode},
    {0x10004df6, 0, FieldKind::City},
    {0x10004df7, 0, FieldKind::Region},
    {0x10004df9, 0, FieldKind::Country},
    {0x101f4e0f, 0, FieldKind::Unlabelled30},
    {WebCallUid, 0, FieldKind::WebCall},
    {0x101fd957, 0, FieldKind::Nickname},
    // Internet calls: the service marks count only with the SIP UID
    {InternetCallUid, 0, FieldKind::Sip},
    {0x10204fc8, InternetCallUid, FieldKind::PushToTalk},
    {0x10204fc9, InternetCallUid, FieldKind::ShareView},
    {0x10204fca, InternetCallUid, FieldKind::InternetTelephone},
    {0x1000651a, 0, FieldKind::Unlabelled39},
    {0x10004021, 0, FieldKind::Unlabelled40},
    {0x10004024, 0, FieldKind::Unlabelled41},
    {0x10004028, 0, FieldKind::Unlabelled42},
    // The later contact fields
    {0x10274da6, 0, FieldKind::Spouse},
    {0x10274da7, 0, FieldKind::Children},
    {0x10274da5, 0, FieldKind::Anniversary},
    {0x10274da4, 0, FieldKind::Assistant},
    {0x10274da9, 0, FieldKind::Department},
};

// The rules as bits by their place in KindRules: for every UID a rule names,
// the rules it opens (as their `uid`) and those it completes (as their
// `also`). A field's kind is then one look-up per UID it holds, not a walk
// over every rule, which the contacts grid would pay for each cell.
constexpr size_t KindRuleCount = std::size(KindRules);
// A rule at position 64 or above would need a shift as wide as the word, which is undefined. More
// rules than that call for a wider mask here and in GetFieldKind.
static_assert(KindRuleCount <= 64, "the rules are kept as bits of one 64-bit word");

// One row of the look-up table: a UID with the rules it takes part in. A UID can play both roles:
// PhoneNumberUid opens the plain telephone rule and completes the rules for mobile, pager and the
// other number marks.
struct TUidRuleBits
{
    qint32 uid = 0;
    quint64 opens = 0;
    quint64 completes = 0;
};

// Counts the distinct UIDs in the rules, so that the look-up table gets exactly that many rows. A
// spare row would keep the UID 0 and be sorted in among the real ones.
constexpr size_t KindRuleUidCount()
{
    // Room for the worst case, in which every rule names two UIDs found nowhere else.
    std::array<qint32, 2 * KindRuleCount> seen{};
    size_t count = 0;
    const auto note = [&](qint32 uid) {
        if (uid != 0 && std::find(seen.begin(), seen.begin() + count, uid) == seen.begin() + count)
            seen[count++] = uid;
    };
    for (const TKindRule &rule : KindRules) {
        note(rule.uid);
        note(rule.also);
    }
    return count;
}

// Builds the look-up table while compiling, so no start-up work or initialization order is
// involved.
constexpr auto MakeUidRuleBits()
{
    std::array<TUidRuleBits, KindRuleUidCount()> table{};
    size_t used = 0;
    // Returns the row of a UID, claiming the next free one at first sight. It cannot run past the
    // end, because KindRuleUidCount counted the same UIDs.
    const auto slot = [&](qint32 uid) -> TUidRuleBits & {
        for (size_t i = 0; i < used; ++i)
            if (table[i].uid == uid)
                return table[i];
        table[used].uid = uid;
        return table[used++];
    };
    for (size_t i = 0; i < KindRuleCount; ++i) {
        // The 1 is widened before the shift, since rules beyond bit 31 would not fit an int.
        slot(KindRules[i].uid).opens |= quint64(1) << i;
        if (KindRules[i].also != 0)
            slot(KindRules[i].also).completes |= quint64(1) << i;
    }
    // RuleBitsOf searches by halving and relies on this ascending order.
    std::sort(table.begin(), table.end(), [](const TUidRuleBits &a, const TUidRuleBits &b) { return a.uid < b.uid; });
    return table;
}

constexpr auto UidRuleBits = MakeUidRuleBits();

// The rules that need no second UID count as completed from the start, so GetFieldKind can treat
// both sorts of rule alike.
constexpr quint64 RulesWithoutSecondUid()
{
    quint64 bits = 0;
    for (size_t i = 0; i < KindRuleCount; ++i)
        if (KindRules[i].also == 0)
            bits |= quint64(1) << i;
    return bits;
}

// Gives nullptr for a UID that no rule names; GetFieldKind passes over such UIDs.
const TUidRuleBits *RuleBitsOf(qint32 uid)
{
    const auto found = std::lower_bound(UidRuleBits.begin(), UidRuleBits.end(), uid,
                                        [](const TUidRuleBits &bits, qint32 value) { return bits.uid < value; });
    return found != UidRuleBits.end() && found->uid == uid ? &*found : nullptr;
}

// ---- The kind table -------------------------------------------------------------

// What a kind writes, which vCard type it has and its labels at the general,
// home and business locations (one label for all when only the first is
// given). Texts are marked for the translators here and translated when
// asked for.
struct TKindInfo
{
    // The UIDs to write, with 0 for an unused place. A 0 in the first place marks a kind that has
    // no UIDs at all, which IsKindWithoutUids tests.
    std::array<qint32, 2> uids;
    qint32 vCardType;
    // A null entry falls back to the first label; a null first label means the kind has no
    // built-in label.
    std::array<const char *, 3> labels;
};

// Stands in for the ringing tone row's own type on UIQ models; see VCardFieldTypeOfKind.
constexpr qint32 RingingToneUIQType = 0x1000402e;

// The row number is the kind's numeric value, so rows must not be reordered or left out; a kind
// without data still needs its empty row. The second UID of a row need not appear in KindRules:
// the fax row writes 0x100039de, which no rule names, and the field is recognised by its first UID
// alone.
constexpr TKindInfo KindTable[FieldKind::Last + 1] = {
    /*  0 */ {{}, VCardType::Unknown, {}},
    /*  1 */
    {{PhoneNumberUid, 0x100039dd},
     0x1000402a,
     {QT_TRANSLATE_NOOP("FieldLabels", "Telephone"), QT_TRANSLATE_NOOP("FieldLabels", "Telephone (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Telephone (business)")}},
    /*  2 */
    {{PhoneNumberUid, 0x10003e71},
     0x1000402a,
     {QT_TRANSLATE_NOOP("FieldLabels", "Mobile"), QT_TRANSLATE_NOOP("FieldLabels", "Mobile (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Mobile (business)")}},
    /*  3 */
    {{0x10001791, 0x100039de},
     0x1000402a,
     {QT_TRANSLATE_NOOP("FieldLabels", "Fax"), QT_TRANSLATE_NOOP("FieldLabels", "Fax (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Fax (business)")}},
    /*  4 */ {{PhoneNumberUid, 0x10003e72}, 0x1000402a, {QT_TRANSLATE_NOOP("FieldLabels", "Pager")}},
    /*  5 */
    {{EmailUid},
     0x10004020,
     {QT_TRANSLATE_NOOP("FieldLabels", "E-mail"), QT_TRANSLATE_NOOP("FieldLabels", "E-mail (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "E-mail (business)")}},
    /*  6 */
    {{0x10004035},
     0x1000402d,
     {QT_TRANSLATE_NOOP("FieldLabels", "URL address"), QT_TRANSLATE_NOOP("FieldLabels", "URL add. (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "URL add. (business)")}},
    /*  7 */ {{0x1000401c}, 0x10004025, {QT_TRANSLATE_NOOP("FieldLabels", "Note")}},
    /*  8 */ {{}, VCardType::Unknown, {}},
    /*  9 */ {{0x1000137c}, 0x1000402e, {QT_TRANSLATE_NOOP("FieldLabels", "First name")}},
    /* 10 */ {{0x1000137d}, 0x1000402e, {QT_TRANSLATE_NOOP("FieldLabels", "Last name")}},
    /* 11 */ {{0x1000130d}, 0x10004026, {QT_TRANSLATE_NOOP("FieldLabels", "Company")}},
    /* 12 */ {{0x10009398}, 0x1000402c, {QT_TRANSLATE_NOOP("FieldLabels", "Job title")}},
    /* 13 */ {{0x10006518}, VCardType::Unknown, {QT_TRANSLATE_NOOP("FieldLabels", "DTMF")}},
    /* 14 */ {{0x10004df4}, 0x10004dea, {QT_TRANSLATE_NOOP("FieldLabels", "P.O. Box")}},
    /* 15 */ {{0x10004df5}, 0x10004deb, {QT_TRANSLATE_NOOP("FieldLabels", "Extension")}},
    /* 16 */ {{StreetUid}, 0x1000401d, {QT_TRANSLATE_NOOP("FieldLabels", "Street")}},
    /* 17 */ {{0x10004df8}, 0x10004dee, {QT_TRANSLATE_NOOP("FieldLabels", "Postal/ZIP code")}},
    /* 18 */ {{0x10004df6}, 0x10004dec, {QT_TRANSLATE_NOOP("FieldLabels", "City")}},
    /* 19 */ {{0x10004df7}, 0x10004ded, {QT_TRANSLATE_NOOP("FieldLabels", "State/Province")}},
    /* 20 */ {{0x10004df9}, 0x10004def, {QT_TRANSLATE_NOOP("FieldLabels", "Country/Region")}},
    /* 21 */
    {{StreetUid, VCardType::OneLineAddress},
     VCardType::OneLineAddress,
     {QT_TRANSLATE_NOOP("FieldLabels", "Address"), QT_TRANSLATE_NOOP("FieldLabels", "Address (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Address (business)")}},
    /* 22 */ {{0x10006517}, VCardType::Unknown, {QT_TRANSLATE_NOOP("FieldLabels", "Ringing tone")}}, // 0x1000402e on
                                                                                                     // UIQ phones
    /* 23 */ {{PictureUid, VCardType::Picture}, VCardType::Picture, {}},
    /* 24 */ {{PictureUid}, VCardType::Unknown, {}},
    /* 25 */ {{0x10004034}, 0x1000401f, {QT_TRANSLATE_NOOP("FieldLabels", "Birthday")}},
    /* 26 */ {{0x1000178a}, 0x1000402e, {QT_TRANSLATE_NOOP("FieldLabels", "Middle name")}},
    /* 27 */ {{0x1000178b}, 0x1000402e, {QT_TRANSLATE_NOOP("FieldLabels", "Suffix")}},
    /* 28 */ {{0x1000178c}, 0x1000402e, {QT_TRANSLATE_NOOP("FieldLabels", "Prefix")}},
    /* 29 */ {{0x101f6102}, 0x101fa9bf, {QT_TRANSLATE_NOOP("FieldLabels", "User ID")}},
    /* 30 */ {{0x101f4e0f}, 0x10004030, {}},
    /* 31 */ {{WebCallUid, 0x100039d9}, 0x10004020, {QT_TRANSLATE_NOOP("FieldLabels", "Web Call")}},
    /* 32 */ {{0x101fd957}, 0x101fd9b7, {QT_TRANSLATE_NOOP("FieldLabels", "Nickname")}},
    /* 33 */
    {{PhoneNumberUid, 0x100039d9},
     0x1000402a,
     {QT_TRANSLATE_NOOP("FieldLabels", "Video call"), QT_TRANSLATE_NOOP("FieldLabels", "Video call (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Video call (bus.)")}},
    /* 34 */ {{}, VCardType::Unknown, {}},
    /* 35 */
    {{InternetCallUid, 0x10204fca},
     0x10204bb1,
     {QT_TRANSLATE_NOOP("FieldLabels", "Internet telephone"),
      QT_TRANSLATE_NOOP("FieldLabels", "Internet telephone (home)"),
      QT_TRANSLATE_NOOP("FieldLabels", "Internet telephone (bus.)")}},
    /* 36 */ {{InternetCallUid, 0x10204fc8}, 0x10204bb1, {QT_TRANSLATE_NOOP("FieldLabels", "Push to talk")}},
    /* 37 */ {{InternetCallUid, 0x10204fc9}, 0x10204bb1, {QT_TRANSLATE_NOOP("FieldLabels", "Share view")}},
    /* 38 */ {{InternetCallUid, 0x10204bb1}, 0x10204bb1, {QT_TRANSLATE_NOOP("FieldLabels", "SIP")}},
    /* 39 */ {{0x1000651a}, 0x1000651a, {}},
    /* 40 */ {{0x10004021}, 0x10004021, {}},
    /* 41 */ {{0x10004024}, 0x10004024, {}},
    /* 42 */ {{0x10004028}, 0x10004028, {}},
    /* 43 */ {{0x10274da6}, 0x10274dad, {QT_TRANSLATE_NOOP("FieldLabels", "Spouse")}},
    /* 44 */ {{0x10274da7}, 0x10274dae, {QT_TRANSLATE_NOOP("FieldLabels", "Children")}},
    /* 45 */ {{0x10274da5}, 0x10274dac, {QT_TRANSLATE_NOOP("FieldLabels", "Anniversary")}},
    /* 46 */ {{0x10274da4}, 0x10274daa, {QT_TRANSLATE_NOOP("FieldLabels", "Assistant")}},
    /* 47 */ {{PhoneNumberUid, 0x10274dab}, 0x10274dab, {QT_TRANSLATE_NOOP("FieldLabels", "Assistant phone")}},
    /* 48 */ {{0x10274da9}, 0x10274db0, {QT_TRANSLATE_NOOP("FieldLabels", "Department")}},
    /* 49 */ {{PhoneNumberUid, 0x100039d7}, 0x100039d7, {QT_TRANSLATE_NOOP("FieldLabels", "Car phone")}},
};

} // namespace

// Collects the rules opened and the rules completed by the field's UIDs, in whatever order the
// list holds them, and takes the last rule that is both. PhoneNumberUid with 0x10003e71 opens
// rules 14 and 16; rule 14 needs nothing more and PhoneNumberUid completes 16, so the highest bit
// is 16 and the kind is Mobile. With 0x10003e71 alone, rule 16 is opened but not completed, and
// the result is Unknown.
TFieldKind GetFieldKind(const TFieldList &types)
{
    quint64 opened = 0;
    quint64 completed = RulesWithoutSecondUid();
    for (qint32 uid : types.Values()) {
        if (const TUidRuleBits *bits = RuleBitsOf(uid)) {
            opened |= bits->opens;
            completed |= bits->completes;
        }
    }
    // The last matching step wins: the highest bit.
    const quint64 matching = opened & completed;
    // This must precede the look-up: with no bit set, countl_zero gives 64 and the index would be
    // -1.
    if (matching == 0)
        return FieldKind::Unknown;
    // With bit 16 the highest there are 47 leading zeros, and 63 - 47 leads back to rule 16.
    return KindRules[63 - std::countl_zero(matching)].kind;
}

// Replaces the whole list: only the new kind's UIDs, the location and the voice-dial mark are in
// it afterwards, and other UIDs are dropped. A kind beyond the table writes no UIDs but still
// keeps location and voice dialling.
void SetFieldKind(TFieldList &types, TFieldKind kind)
{
    // Built aside and taken over in one step: the field (and its contact)
    // hear of one change, not of every UID.
    TFieldList written;
    if (kind <= FieldKind::Last)
        for (qint32 uid : KindTable[kind].uids)
            if (uid != 0)
                written.AddUnique(uid);
    // The kind's UIDs have to be in the list by now, because SetFieldLocation reads the kind back
    // from it to decide on the general address mark.
    SetFieldLocation(written, GetFieldLocation(types));
    SetVoiceDialFlag(written, GetVoiceDialFlag(types));
    types.Assign(written);
}

// Unknown is excluded by name, so that true means a known kind which SetFieldKind cannot express
// in UIDs. The range test comes before the table access and guards it.
bool IsKindWithoutUids(TFieldKind kind)
{
    return kind != FieldKind::Unknown && kind <= FieldKind::Last && KindTable[kind].uids[0] == 0;
}

// General is the absence of both marks, not a mark of its own. Should a list hold both, Home wins.
int GetFieldLocation(const TFieldList &types)
{
    if (types.IndexOf(FieldUid::Home) >= 0)
        return FieldLocation::Home;
    if (types.IndexOf(FieldUid::Business) >= 0)
        return FieldLocation::Business;
    return FieldLocation::General;
}

// Keeps the home and business marks exclusive by removing the one not wanted. A location outside
// the three leaves the list untouched.
void SetFieldLocation(TFieldList &types, int location)
{
    switch (location) {
    case FieldLocation::General:
        types.Remove(FieldUid::Business);
        types.Remove(FieldUid::Home);
        // Only the parts of an address carry a mark for the general location. The test depends on
        // the kind, so set the kind's UIDs before the location.
        if (IsAddressPartKind(GetFieldKind(types)))
            types.AddUnique(FieldUid::GeneralAddressOrDefault);
        break;
    case FieldLocation::Home:
        types.AddUnique(FieldUid::Home);
        types.Remove(FieldUid::Business);
        break;
    case FieldLocation::Business:
        types.AddUnique(FieldUid::Business);
        types.Remove(FieldUid::Home);
        break;
    default:
        break;
    }
}

bool GetVoiceDialFlag(const TFieldList &types)
{
    return types.IndexOf(FieldUid::VoiceDial) >= 0;
}

void SetVoiceDialFlag(TFieldList &types, bool flag)
{
    if (flag)
        types.AddUnique(FieldUid::VoiceDial);
    else
        types.Remove(FieldUid::VoiceDial);
}

qint32 GetVCardFieldType(const TFieldList &types, int modelNumber)
{
    return VCardFieldTypeOfKind(GetFieldKind(types), modelNumber);
}

qint32 VCardFieldTypeOfKind(TFieldKind kind, int modelNumber)
{
    // Kinds are used as an index below, so anything past the last row has to leave here.
    if (kind > FieldKind::Last)
        return VCardType::Unknown;
    // Tested before the table is read, as the ringing tone's row holds Unknown, which is right
    // only for the other models.
    if (kind == FieldKind::RingingTone && IsUIQModel(modelNumber))
        return RingingToneUIQType;
    return KindTable[kind].vCardType;
}

// The English text from the table is the translation key, so the label must be looked up
// untranslated first. An empty result is returned as it is, without asking the translator.
QString BuiltInFieldLabel(TFieldKind kind, int location)
{
    const QString native = NativeFieldLabel(kind, location);
    return native.isEmpty() ? native : QCoreApplication::translate("FieldLabels", native.toLatin1().constData());
}

QString NativeFieldLabel(TFieldKind kind, int location)
{
    // Both values index the table, so kind and location are checked at both ends where they can go
    // wrong; a location outside the three gives an empty label.
    if (kind > FieldKind::Last || location < FieldLocation::General || location > FieldLocation::Business)
        return QString();
    const auto &labels = KindTable[kind].labels;
    // Kinds with a single label use it everywhere: a pager at the home location is still "Pager",
    // while a fax there is "Fax (home)".
    const char *text = labels[location] ? labels[location] : labels[0];
    return text ? QString::fromLatin1(text) : QString();
}

// Translates a stored label only if it is one of the kind's built-in English texts; a label of the
// user's own comes back unchanged. The location is not asked for, so a field labelled "Fax (home)"
// is translated as such wherever it is filed.
QString ShownFieldLabel(TFieldKind kind, const QString &label)
{
    if (kind > FieldKind::Last || label.isEmpty())
        return label;
    // Compared as the phone keeps labels: without the characters a label
    // loses on its way there, so "PO Box" is still the built-in "P.O. Box".
    const QString stored = CleanFieldLabel(label);
    // Unused label places are null and must be skipped before the text is read.
    for (const char *text : KindTable[kind].labels) {
        if (text && stored == CleanFieldLabel(QLatin1String(text)))
            return QCoreApplication::translate("FieldLabels", text);
    }
    return label;
}
