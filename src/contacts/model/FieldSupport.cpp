// Which field kinds a phone model stores, and the longest text of each, by
// the model predicates. Model 0 (no model known yet) accepts everything and
// limits nothing; -1 is a reference model with the common kinds and the
// Nokia platform's limits.

#include "contacts/model/PhoneNumber.h"

#include "link/core/ModelTables.h"

namespace {

constexpr int NoModel = 0;
constexpr int ReferenceModel = -1;

// Both ends belong to the range.
bool InRange(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

// The limits the Nokia platform (and the reference model) set per kind; 0
// where a kind has none of its own.
int NokiaMaxLengthOf(int kind)
{
    using namespace FieldKind;
    switch (kind) {
    case Telephone:
    case Mobile:
    case Fax:
    case Pager:
    case Dtmf:
    case WebCall:
    case VideoCall:
    case AssistantTelephone:
    case CarTelephone:
        return 48;
    case Email:
        return 150;
    case WebAddress:
    case Note:
    case OneLineAddress:
        return 1000;
    case PostOfficeBox:
    case PostalCode:
        return 20;
    case FirstName:
    case LastName:
    case Company:
    case JobTitle:
    case AddressExtension:
    case Street:
    case City:
    case Region:
    case Country:
    case MiddleName:
    case NameSuffix:
    case NamePrefix:
    case UserId:
    case Nickname:
    case Spouse:
    case Children:
    case Assistant:
    case Department:
        return 50;
    default:
        // Kinds 35 to 42 share one limit. What remains gives 0: the unknown kind, 8, 22 to 25
        // (ringing tone, pictures, birthday), 30, 34 and 45.
        return InRange(kind, InternetTelephone, Unlabelled42) ? 100 : 0;
    }
}

// A UIQ phone keeps the same kinds at home and at work, but has no field of
// the general location for them; the web address is the other way round.
bool IsUIQFieldSupported(int kind, int location)
{
    using namespace FieldKind;
    // True for 1, 2 and 3: a lookup for any location succeeds because home or business would.
    const bool homeBusinessOrAny = location >= FieldLocation::Home && location <= FieldLocation::Any;
    switch (kind) {
    case Note:
    case FirstName:
    case LastName:
    case Company:
    case JobTitle:
    case RingingTone:
    case Picture:
    case MiddleName:
    case NameSuffix:
    case NamePrefix:
        return true;
    case Telephone:
    case Mobile:
    case Fax:
    case Email:
    case Unlabelled8:
    case PostOfficeBox:
        return homeBusinessOrAny;
    case WebAddress:
        return location == FieldLocation::General || location == FieldLocation::Any;
    default:
        // Street to one-line address, 16 to 21, at home, at work or for any location; a general
        // address is refused. Address extension (15) lies outside the range, so it is refused
        // everywhere.
        return InRange(kind, Street, OneLineAddress) && homeBusinessOrAny;
    }
}

} // namespace

int TSymbianPhoneNumber::MaxLengthOf(int kind, int modelNumber)
{
    // 0 means no limit, so a caller must not take it for a longest length of zero.
    int result = 0;
    if (IsUIQModel(modelNumber)) {
        // Each kind gets the general UIQ limit of 127 except the note; the name prefix of a UIQ 3
        // model is narrowed to 12 just below.
        result = kind == FieldKind::Note ? 2000 : 127;
        if (IsUIQ3Model(modelNumber) && kind == FieldKind::NamePrefix)
            result = 12;
    }
    // The per-kind table replaces the UIQ value when a model answers to both groups. A model in
    // neither group leaves here with 0.
    if (!IsNokiaPlatformModel(modelNumber) && !IsGeneration1Model(modelNumber) && modelNumber != ReferenceModel)
        return result;
    return NokiaMaxLengthOf(kind);
}

bool TSymbianPhoneNumber::IsFieldSupported(int kind, int location, int modelNumber)
{
    using namespace FieldKind;
    if (modelNumber == NoModel)
        return true;
    // The location plays no part here. Accepted are kinds 1 to 12, 16 to 21, 23, 25 and 27, so the
    // post office box (14) and address extension (15) are refused.
    if (modelNumber == ReferenceModel)
        return InRange(kind, Telephone, JobTitle) || InRange(kind, Street, OneLineAddress) || kind == Picture ||
               kind == Birthday || kind == NameSuffix;

    const bool generalOrAny = location == FieldLocation::General || location == FieldLocation::Any;
    // The rules below run in order and a later one overrides an earlier one, so moving a block can
    // change the answer for models that belong to several groups.
    bool result = false;
    if (IsNokiaPlatformModel(modelNumber) || IsGeneration1Model(modelNumber)) {
        // Kinds 1 to 25 at every location, before the exceptions that follow.
        result = InRange(kind, Telephone, Birthday) || (kind == UserId && !IsGeneration1Model(modelNumber));
        if (IsModel9x00Or77x0(modelNumber)) {
            if (kind == PictureFile)
                result = false;
            if (InRange(kind, MiddleName, NamePrefix))
                result = true;
            // Kind 21 was let in by the range above and stays only for the general location; a
            // lookup for any location (3) is refused too.
            if (kind == OneLineAddress && location != FieldLocation::General)
                result = false;
        }
        if (kind == Nickname && IsModelWithContactFieldSetA(modelNumber))
            result = true;
        if (kind == VideoCall && IsModelWithContactFieldSetB(modelNumber))
            result = true;
    }
    // Assigns instead of adding: for a UIQ model, whatever the blocks above decided is dropped,
    // and the blocks below start from this table.
    if (IsUIQModel(modelNumber))
        result = IsUIQFieldSupported(kind, location);
    if (IsMotorolaModel(modelNumber) && kind == WebCall && location == FieldLocation::General)
        result = true;
    if (IsGeneration3Model(modelNumber)) {
        if (kind == InternetTelephone || InRange(kind, MiddleName, NamePrefix) || kind == Nickname ||
            kind == VideoCall)
            result = true;
        // Kinds 36 to 38 have no home or business form, so locations 1 and 2 keep the earlier
        // answer.
        if (InRange(kind, PushToTalk, Sip) && generalOrAny)
            result = true;
    }
    // Widens the UIQ table for the newer models. A web address at home, for example, is refused by
    // the table (general or any only) and accepted here, where the location is not asked.
    if (IsUIQ3Model(modelNumber)) {
        if (kind == Pager || kind == WebAddress)
            result = true;
        if (InRange(kind, Unlabelled39, Unlabelled42) && generalOrAny)
            result = true;
        if ((kind == Email || kind == Birthday) && location == FieldLocation::General)
            result = true;
    }
    // Has to stand after the UIQ table and the generation 3 block, which both let these two kinds
    // in.
    if (IsUIQ3Model(modelNumber) && IsMotorolaModel(modelNumber) && (kind == MiddleName || kind == NameSuffix))
        result = false;
    // Kinds 43 to 49, at every location.
    if (IsLateGeneration3Model(modelNumber) && InRange(kind, Spouse, CarTelephone))
        result = true;
    return result;
}
