// The phone model tables and the capability predicates on the model number.
// The rows are constant data; a small index over them, built once, makes every
// lookup a hash probe.

#include "link/core/ModelTables.h"

#include <QHash>

#include <initializer_list>
#include <iterator>

namespace {

// Both members point at string literals, which live as long as the program, so the index can keep
// the pointers without copying the text.
struct TTextRow
{
    const char *Key;
    const char *Value;
};

struct TUIDRow
{
    quint32 UID;
    int ModelNumber;
};

// Product code = display name.
constexpr TTextRow kDisplayNames[] = {
    {"NHM-10", "Nokia 3600"},
    {"NHL-8", "Nokia 3650"},
    {"NHL-8J", "Nokia 3620"},
    {"NHM-10X", "Nokia 3620"},
    {"NHL-8X", "Nokia 3660"},
    {"NHL-2NA", "Nokia 7650"},
    {"NEM-4", "Nokia N-Gage"},
    {"RH-29", "Nokia N-Gage QD"},
    {"RH-47", "Nokia N-Gage QD"},
    {"NHL-10", "Nokia 6600"},
    {"NHL-12", "Nokia 6620"},
    {"RH-51", "Nokia 7610"},
    {"RH-52", "Nokia 7610B"},
    {"RAL-2", "Nokia 7700"},
    {"RA-2", "Nokia 9500"},
    {"RA-3", "Nokia 9500"},
    {"7130501-BV", "SonyEricsson P800"},
    {"7130501-CN", "SonyEricsson P802"},
    {"1021011-BV", "SonyEricsson P900"},
    {"1021011-CN", "SonyEricsson P908"},
    {"1021012-BV", "SonyEricsson P910i"},
    {"1021012-CN", "SonyEricsson P910c"},
    {"1031012-BV", "SonyEricsson P910a"},
    {"FAD-3022011-BV", "SonyEricsson P990i"},
    {"FAD-3022012-BV", "SonyEricsson M600i"},
    {"FAB-1022011-BV", "SonyEricsson M608c"},
    {"FAD-3022013-BV", "SonyEricsson W950i"},
    {"FAB-1022012-BV", "SonyEricsson W958c"},
    {"FAD-3022015-BV", "SonyEricsson P1i"},
    {"FAB-1022013-BV", "SonyEricsson P1c"},
    {"SX1", "Siemens SX1"},
    {"RM-25", "Nokia 6260"},
    {"RM-29", "Nokia 6260"},
    {"RM-175", "Nokia 6290"},
    {"RM-176", "Nokia 6290"},
    {"RM-1", "Nokia 6630"},
    {"RM-109", "Nokia 6631"},
    {"RM-18", "Nokia 6638"},
    {"RH-67", "Nokia 6670"},
    {"RH-68", "Nokia 6670B"},
    {"RAE-6", "Nokia 9300"},
    {"RA-4", "Nokia 9300"},
    {"RA-8", "Nokia 9300i"},
    {"RM-51", "Nokia 3230"},
    {"RM-52", "Nokia 3230B"},
    {"X", "Sendo X"},
    {"X700", "Panasonic X700"},
    {"A1000", "Motorola A1000"},
    {"P30", "BenQ P30"},
    {"RM-12", "Nokia 7710"},
    {"A925", "Motorola A925"},
    {"RM-36", "Nokia 6680"},
    {"RM-57", "Nokia 6681"},
    {"RM-58", "Nokia 6682"},
    {"X800", "Panasonic X800"},
    {"RM-84", "Nokia N70-1"},
    {"RM-99", "Nokia N70-5"},
    {"RM-67", "Nokia N71-1"},
    {"RM-112", "Nokia N71-5"},
    {"RM-180", "Nokia N72-5"},
    {"RM-133", "Nokia N73-1"},
    {"RM-132", "Nokia N73-5"},
    {"RM-128", "Nokia N75-3"},
    {"RM-135", "Nokia N76-1"},
    {"RM-149", "Nokia N76-5"},
    {"RM-194", "Nokia N77-1"},
    {"RM-195", "Nokia N77-5"},
    {"RM-92", "Nokia N80-1"},
    {"RM-93", "Nokia N80-2"},
    {"RM-91", "Nokia N80-3"},
    {"RM-179", "Nokia N81-1"},
    {"RM-223", "Nokia N81-3"},
    {"RM-256", "Nokia N81-5"},
    {"RM-42", "Nokia N90-1"},
    {"RM-43", "Nokia N91-1"},
    {"RM-158", "Nokia N91-5"},
    {"RM-100", "Nokia N92-1"},
    {"RM-101", "Nokia N92-2"},
    {"RM-55", "Nokia N93-1"},
    {"RM-153", "Nokia N93-5"},
    {"RM-156", "Nokia N93i-1"},
    {"RM-157", "Nokia N93i-5"},
    {"RM-159", "Nokia N95-1"},
    {"RM-160", "Nokia N95-3"},
    {"RM-245", "Nokia N95-5"},
    {"RM-320", "Nokia N95 8GB"},
    {"RM-170", "Nokia E50-1"},
    {"RM-171", "Nokia E50-2"},
    {"RM-49", "Nokia E60"},
    {"RM-89", "Nokia E61"},
    {"RM-227", "Nokia E61i-1"},
    {"RM-294", "Nokia E61i-2"},
    {"RM-88", "Nokia E62-1"},
    {"RM-88A", "Nokia E62-1"},
    {"RM-208", "Nokia E65-1"},
    {"RM-10", "Nokia E70-1"},
    {"RM-24", "Nokia E70-2"},
    {"RA-6", "Nokia E90-1"},
    {"RA-7", "Nokia E90-2"},
    {"A1010", "Motorola A1010"},
    {"A920", "Motorola A920"},
    {"M1000", "FOMA M1000"},
    {"P31", "BenQ P31"},
    {"RM-139", "Nokia 6708"},
    {"SGH-D720", "Samsung SGH-D720"},
    {"SGH-D720S", "Samsung SGH-D720S"},
    {"SGH-D728", "Samsung SGH-D728"},
    {"SGH-D730", "Samsung SGH-D730"},
    {"RM-38", "Nokia 3250"},
    {"RM-86", "Nokia 5500"},
    {"RM-122", "Nokia 6110 Navigator"},
    {"RM-230", "Nokia 5700"},
    {"RM-302", "Nokia 5700b"},
    {"RM-243", "Nokia 6120 Classic"},
    {"RM-310", "Nokia 6120 Classic"},
    {"RM-308", "Nokia 6121 Classic"},
    {"SGH-i400", "Samsung SGH-i400"},
    {"Z8", "Motorola MOTORIZR Z8"},
};

// Product code = model number. The value stays text because one row holds a
// value that is not a number: a phone with that code gets no model number
// from the table.
constexpr TTextRow kModels[] = {
    {"NHM-10", "3600"},
    {"NHL-8", "3650"},
    {"NHL-8J", "3620"},
    {"NHM-10X", "3620"},
    {"NHL-8X", "3660"},
    {"NHL-2NA", "7650"},
    {"NEM-4", "666"},
    {"RH-29", "667"},
    {"RH-47", "667"},
    {"NHL-10", "6600"},
    {"NHL-12", "6620"},
    {"RH-51", "7610"},
    {"RH-52", "7610"},
    {"RAL-2", "7700"},
    {"RA-2", "9500"},
    {"RA-3", "9500"},
    {"7130501-BV", "800"},
    {"7130501-CN", "800"},
    {"1021011-BV", "900"},
    {"1021011-CN", "900"},
    {"1021012-BV", "910"},
    {"1021012-CN", "910"},
    {"1031012-BV", "910"},
    {"FAD-3022011-BV", "990"},
    {"FAD-3022012-BV", "600"},
    {"FAB-1022011-BV", "608"},
    {"FAD-3022013-BV", "950"},
    {"FAB-1022012-BV", "958"},
    {"FAD-3022015-BV", "11"},
    {"FAB-1022013-BV", "11"},
    {"SX1", "1"},
    {"RM-25", "6260"},
    {"RM-29", "6260"},
    {"RM-175", "6290"},
    {"RM-176", "6290"},
    {"RM-1", "6630"},
    {"RM-109", "6631"},
    {"RM-18", "6638"},
    {"RH-67", "6670"},
    {"RH-68", "6670"},
    {"RAE-6", "9300"},
    {"RA-4", "9300"},
    {"RA-8", "9300"},
    {"RM-51", "3230"},
    {"RM-52", "3230"},
    {"X", "2"},
    {"X700", "700"},
    {"A1000", "1000"},
    {"P30", "30"},
    {"RM-12", "7710"},
    {"A925", "925"},
    {"RM-36", "6680"},
    {"RM-57", "6681"},
    {"RM-58", "6682"},
    {"X800", "801"},
    {"RM-84", "70"},
    {"RM-99", "70"},
    {"RM-67", "71"},
    {"RM-112", "71"},
    {"RM-180", "72"},
    {"RM-133", "73"},
    {"RM-132", "73"},
    {"RM-128", "75"},
    {"RM-135", "76"},
    {"RM-149", "76"},
    {"RM-194", "77"},
    {"RM-195", "77"},
    {"RM-91", "80"},
    {"RM-92", "80"},
    {"RM-93", "80"},
    {"RM-179", "81"},
    {"RM-223", "81"},
    {"RM-256", "81"},
    {"RM-42", "90"},
    {"RM-43", "91"},
    {"RM-158", "91"},
    {"RM-100", "92"},
    {"RM-101", "92"},
    {"RM-55", "93"},
    {"RM-153", "93"},
    {"RM-156", "293"},
    {"RM-157", "293"},
    {"RM-159", "95"},
    {"RM-160", "95"},
    {"RM-245", "95"},
    {"RM-320", "95"},
    {"RM-170", "150"},
    {"RM-171", "150"},
    {"RM-49", "160"},
    {"RM-89", "161"},
    {"RM-227", "261"},
    {"RM-294", "261"},
    {"RM-88", "162"},
    {"RM-88A", "162"},
    {"RM-208", "165"},
    {"RM-10", "170"},
    {"RM-24", "170"},
    {"RA-6", "190"},
    {"RA-7", "190"},
    {"A1010", "1010"},
    {"A920", "920"},
    {"M1000", "1001"},
    {"P31", "31"},
    {"RM-139", "6708"},
    {"SGH-D720", "720"},
    {"SGH-D720S", "720"},
    {"SGH-D728", "728"},
    {"SGH-D730", "730"},
    {"RM-38", "3250"},
    {"RM-86", "5500"},
    {"RM-122", "6110"},
    {"RM-230", "5700"},
    {"RM-302", "5700b"},
    {"RM-243", "6120"},
    {"RM-310", "6120"},
    {"RM-308", "6121"},
    {"SGH-i400", "400"},
    {"Z8", "10008"},
};

// Machine UID = model number. One UID stands twice; its first row wins.
constexpr TUIDRow kUIDs[] = {
    {0x10200f97u, 3230},
    {0x101f466au, 3650},
    {0x301f466au, 3660},
    {0x101fbc19u, 666},
    {0x101fb2b1u, 667},
    {0x101fb3f4u, 6260},
    {0x101fb3ddu, 6600},
    {0x101f3ee3u, 6620},
    {0x101fbb55u, 6630},
    {0x101fb3f3u, 7610},
    {0x101f4fc3u, 7650},
    {0x101f8ed1u, 9300},
    {0x101f8ddbu, 9500},
    {0x101fbe09u, 7710},
    {0x101f408bu, 800},
    {0x101fb2aeu, 900},
    {0x10200ac6u, 910},
    {0x101f9071u, 1},
    {0x10005f60u, 2},
    {0x101f3ee3u, 700},
    {0x101f6b26u, 1000},
    {0x101fd279u, 30},
    {0x10200f99u, 6680},
    {0x10200f9cu, 6681},
    {0x10200f9bu, 6682},
    {0x10200f98u, 90},
    {0x10200f9au, 70},
    {0x10272fb8u, 720},
    {0x10206dc6u, 6708},
    {0x200005f8u, 3250},
    {0x20000602u, 5500},
    {0x20002d7cu, 5700},
    {0x20002d7bu, 6110},
    {0x20002d7eu, 6120},
    {0x20000606u, 6290},
    {0x200005ffu, 71},
    {0x200005fbu, 73},
    {0x200005feu, 75},
    {0x2000060au, 76},
    {0x20000601u, 77},
    {0x200005f9u, 80},
    {0x200005fcu, 91},
    {0x200005fau, 92},
    {0x20000600u, 93},
    {0x20000605u, 293},
    {0x2000060bu, 95},
    {0x20002495u, 150},
    {0x20001856u, 160},
    {0x20001858u, 161},
    {0x20002d7fu, 261},
    {0x20001859u, 162},
    {0x20000604u, 165},
    {0x20001857u, 170},
    {0x20002496u, 190},
    {0x10274bf9u, 600},
    {0x1020e285u, 990},
    {0x1027400du, 10008},
};

// A row added or lost stops the build until the count here is changed too. Only the counts are
// checked: a new product code needs a row in both text tables, or it has a name without a number
// or the reverse.
static_assert(std::size(kDisplayNames) == 118);
static_assert(std::size(kModels) == 118);
static_assert(std::size(kUIDs) == 57);

// Has to be applied both when the index is filled and when it is searched; a key folded on one
// side only would not be found. With it "rm-36" finds the row "RM-36".
QString FoldedKey(QAnyStringView key)
{
    return key.toString().toCaseFolded();
}

// The value of a text that is a whole decimal number and nothing else.
bool ParseModelValue(const char *text, int &value)
{
    bool ok = false;
    const int parsed = QByteArray(text).toInt(&ok, 10);
    // Written only on success, so that a caller's variable keeps its value when the text is not a
    // number, as with "5700b".
    if (ok)
        value = parsed;
    return ok;
}

// Keys compare without regard to letter case and the first row of a key wins,
// as a name=value list finds its keys.
struct TModelIndex
{
    QHash<QString, const char *> DisplayNames;
    // Kept as text, so that ProductCodeToModelValue can return "5700b" as it stands; the number is
    // parsed at each numeric lookup.
    QHash<QString, const char *> Models;
    // The way back from a model number to a code. Several codes can share a number, and the one
    // that stands first in kModels is kept: 3620 gives "NHL-8J", not "NHM-10X".
    QHash<int, const char *> ProductCodes;
    QHash<quint32, int> UIDs;

    // Fills the maps in table order, which decides between rows with the same key, so moving a row
    // can change a lookup's answer.
    TModelIndex()
    {
        for (const auto &row : kDisplayNames)
            AddFirst(DisplayNames, FoldedKey(row.Key), row.Value);
        for (const auto &row : kModels) {
            AddFirst(Models, FoldedKey(row.Key), row.Value);
            // A row's text ends with "=" and the number in decimal exactly
            // when its value is that number's canonical decimal text.
            int model = 0;
            // "5700b" fails the parse, so "RM-302" is never the answer for a number, and 5700
            // leads to "RM-230".
            if (ParseModelValue(row.Value, model) && QByteArray::number(model) == row.Value)
                AddFirst(ProductCodes, model, row.Key);
        }
        for (const auto &row : kUIDs)
            AddFirst(UIDs, row.UID, row.ModelNumber);
    }

    // QHash::insert replaces the value of a key that is already there, hence the test first. UID
    // 0x101f3ee3 is thus 6620, and its later row with 700 has no effect.
    template <typename K, typename V> static void AddFirst(QHash<K, V> &hash, const K &key, V value)
    {
        if (!hash.contains(key))
            hash.insert(key, value);
    }
};

const TModelIndex &Index()
{
    static const TModelIndex index; // built once, safely from any thread
    return index;
}

// True when the model is one of the listed numbers; the order of a list does not matter. The
// predicates below are built on it, and an unknown model, passed as 0, is in none of their model
// lists.
bool In(int model, std::initializer_list<int> models)
{
    for (int m : models)
        if (m == model)
            return true;
    return false;
}

} // namespace

// Builds the index ahead of time. Lookups work without this call, but then the first of them bears
// the cost of the building.
void InitModelTables()
{
    Index();
}

// Gives a null string for an unknown code, so a caller that shows the name has to supply its own
// text for that case.
QString ProductCodeToDisplayName(QAnyStringView productCode)
{
    const auto &names = Index().DisplayNames;
    const auto it = names.constFind(FoldedKey(productCode));
    return it == names.cend() ? QString() : QString::fromLatin1(*it);
}

// The text of the table, number or not: "RM-302" gives "5700b" here, while
// ProductCodeToModelNumber gives 0 for it.
QString ProductCodeToModelValue(QAnyStringView productCode)
{
    const auto &models = Index().Models;
    const auto it = models.constFind(FoldedKey(productCode));
    return it == models.cend() ? QString() : QString::fromLatin1(*it);
}

bool TryProductCodeToModelNumber(QAnyStringView productCode, int &modelNumber)
{
    const auto &models = Index().Models;
    const auto it = models.constFind(FoldedKey(productCode));
    // The end test comes first because the end iterator must not be dereferenced. False means
    // either an unknown code or a value that is no number, and `modelNumber` is unchanged in both
    // cases.
    return it != models.cend() && ParseModelValue(*it, modelNumber);
}

// No row has the model number 0, so 0 can stand for "not known"; a caller that needs the
// difference spelled out uses the Try form.
int ProductCodeToModelNumber(QAnyStringView productCode)
{
    int model = 0;
    return TryProductCodeToModelNumber(productCode, model) ? model : 0;
}

// Leaves `modelNumber` untouched when the UID is unknown, as the product code lookup does.
bool TryMachineUIDToModelNumber(quint32 uid, int &modelNumber)
{
    const auto &uids = Index().UIDs;
    const auto it = uids.constFind(uid);
    if (it == uids.cend())
        return false;
    modelNumber = *it;
    return true;
}

int MachineUIDToModelNumber(quint32 uid)
{
    int model = 0;
    return TryMachineUIDToModelNumber(uid, model) ? model : 0;
}

QString MachineUIDKey(quint32 uid)
{
    // Only the digits are raised to upper case, since toUpper belongs to the padded number and not
    // to the sum; the prefix keeps its small x. 0x5f60 gives "0x00005F60".
    return QStringLiteral("0x") + QString::number(uid, 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

// Does not always return the code that a number came from: "RA-8" has the number 9300, but 9300
// gives "RAE-6", its first row. A number without a row gives a null string.
QString ModelNumberToProductCode(int modelNumber)
{
    const auto &codes = Index().ProductCodes;
    const auto it = codes.constFind(modelNumber);
    return it == codes.cend() ? QString() : QString::fromLatin1(*it);
}

// ---- Makers and families ----

bool IsSonyEricssonModel(int model)
{
    // 902 and 908 are accepted although no table row yields them: the codes shown as P802 and P908
    // have the numbers 800 and 900.
    return In(model, {11, 600, 608, 800, 900, 902, 908, 910, 950, 958, 990});
}

// Follows the platform, not the maker's name: 1 is the Siemens SX1, and 720, 728 and 730 are
// Samsung models that IsSamsungModel accepts as well. The two tests therefore do not exclude each
// other.
bool IsNokiaPlatformModel(int model)
{
    return In(model, {1,    70,   71,   72,   73,   75,   76,   77,   80,   81,   90,   91,   92,
                      93,   95,   150,  160,  161,  162,  165,  170,  190,  261,  293,  666,  667,
                      720,  728,  730,  3230, 3250, 3600, 3620, 3650, 3660, 5500, 5700, 6110, 6120,
                      6260, 6290, 6600, 6620, 6630, 6631, 6638, 6670, 6680, 6681, 6682, 7610, 7650,
                      7700, 7710, 9300, 9500});
}

// Gives the same answer as IsNotModel7650 for every number. An unknown model, 0, counts as not
// being a 7650.
bool ModelIsNot7650(int model)
{
    return model != 7650;
}

bool IsNotModel7650(int model)
{
    return model != 7650;
}

// The X800 has the number 801 in the tables, because 800 is taken by the SonyEricsson P800.
bool IsPanasonicModel(int model)
{
    return In(model, {700, 801});
}

// The M1000 is 1001, apart from the A1000 with 1000, and the Z8 is 10008.
bool IsMotorolaModel(int model)
{
    return In(model, {920, 925, 1000, 1001, 1010, 10008});
}

// 6708 is shown as a Nokia but belongs here, and through this list it counts as a UIQ model.
bool IsBenQModel(int model)
{
    return In(model, {30, 31, 6708});
}

// These span two generations: 400 is in the third, the other three are in the first.
bool IsSamsungModel(int model)
{
    return In(model, {400, 720, 728, 730});
}

// ---- Platform generations ----

bool IsGeneration1Model(int model)
{
    return In(model, {1, 2, 666, 667, 700, 720, 728, 730, 3600, 3620, 3650, 3660, 7650});
}

// No number may stand in two of the three generation lists; GetModelGeneration would report the
// lower one, while the separate predicates would both be true.
bool IsGeneration2Model(int model)
{
    return In(model, {70, 72, 90, 801, 3230, 6260, 6600, 6620, 6630, 6631, 6638, 6670, 6680, 6681, 6682,
                      7610});
}

// The model numbers here are those of the tables, not of the names: the E70 is 170, which keeps it
// apart from the N70 with 70, the E61i is 261 and the N93i is 293.
bool IsGeneration3Model(int model)
{
    return In(model, {71,  73,  75,  76,  77,  80,  81,  91,   92,   93,   95,   150,  160,  161,
                      162, 165, 170, 190, 261, 293, 400, 3250, 5500, 5700, 6110, 6120, 6290});
}

bool IsLateGeneration3Model(int model)
{
    return In(model, {76, 81, 95, 190, 3250, 5700, 6110, 6120, 6121, 6290});
}

// 0 means none of the three: the UIQ models, the 7700, 7710, 9300 and 9500, and unknown numbers.
// It must not be read as older than 1.
int GetModelGeneration(int model)
{
    if (IsGeneration1Model(model))
        return 1;
    if (IsGeneration2Model(model))
        return 2;
    if (IsGeneration3Model(model))
        return 3;
    return 0;
}

// ---- Single models and model groups ----

bool IsModel9300Or9500(int model)
{
    return model == 9300 || model == 9500;
}

bool IsModel7700Or7710(int model)
{
    return model == 7700 || model == 7710;
}

// These four are the numbers that IsNokiaPlatformModel accepts but that have no generation, so
// code that branches on the generation needs this test to tell them from unknown models.
bool IsModel9x00Or77x0(int model)
{
    return IsModel9300Or9500(model) || IsModel7700Or7710(model);
}

// Decided by the maker alone, so a number added to one of the three maker lists becomes a UIQ
// model too, with all that follows for call log, phonebook kind and platform class.
bool IsUIQModel(int model)
{
    return IsSonyEricssonModel(model) || IsMotorolaModel(model) || IsBenQModel(model);
}

// Each number here is also in the SonyEricsson or Motorola list. GetUIQVersion relies on that,
// since it asks IsUIQModel first and would give 0 for a number that is only here.
bool IsUIQ3Model(int model)
{
    return In(model, {11, 600, 608, 950, 958, 990, 10008});
}

// 990 gives 3, 910 gives 2 and 6600 gives 0. Version 2 is what remains of the UIQ models, so a new
// one has it until it is added to IsUIQ3Model.
int GetUIQVersion(int model)
{
    if (!IsUIQModel(model))
        return 0;
    return IsUIQ3Model(model) ? 3 : 2;
}

bool IsModelN70N72N90(int model)
{
    return In(model, {70, 72, 90});
}

// 990 is left out: it is a UIQ 3 model, while these four are version 2.
bool IsModelP9xx(int model)
{
    return In(model, {900, 902, 908, 910});
}

// Joins two families: 95 is in by its generation and 990 by its UIQ version, while 6680 and 910
// are out. The calendar commands and the to-do support both hang on this answer.
bool IsSymbian9Model(int model)
{
    return IsGeneration3Model(model) || IsUIQ3Model(model);
}

// ---- What a model supports ----

bool SupportsProfiles(int model)
{
    // The first generation without 700, 720, 728 and 730. This leaves 1, 2, 666, 667, 3600, 3620,
    // 3650, 3660 and 7650.
    return IsGeneration1Model(model) && !IsPanasonicModel(model) && !IsSamsungModel(model);
}

// 2 is any UIQ model, 0 the first generation without the Panasonic 700, and 1 all the rest,
// unknown numbers included. The Samsung 720 has class 0 here, although SupportsProfiles is false
// for it.
int GetModelPlatformClass(int model)
{
    if (IsUIQModel(model))
        return 2;
    return IsGeneration1Model(model) && !IsPanasonicModel(model) ? 0 : 1;
}

bool SupportsCallLog(int model)
{
    // As each UIQ 3 model is a UIQ model too, the bracket is true just for the models outside UIQ.
    // 10008 is the one UIQ model that is let in again.
    return (!IsUIQModel(model) && !IsUIQ3Model(model)) || model == 10008;
}

bool SupportsCalendar(int)
{
    return true;
}

bool UsesNewCalendarCommands(int model)
{
    return IsSymbian9Model(model);
}

// The exact opposite of UsesNewCalendarCommands, so an unknown model has to-do support and the old
// calendar commands.
bool SupportsToDo(int model)
{
    return !IsSymbian9Model(model);
}

bool SupportsApplications(int)
{
    return true;
}

// 1 is for the SonyEricsson and BenQ models. The Motorola ones, although UIQ, share 2 with all
// others, and so does an unknown number.
int GetPhonebookKind(int model)
{
    return IsUIQModel(model) && !IsMotorolaModel(model) ? 1 : 2;
}

// Wider than set B by 6681 and 6682 only. 72 is in neither set, although 70 and 90 are in both.
bool IsModelWithContactFieldSetA(int model)
{
    return In(model, {70, 90, 6680, 6681, 6682}) || IsGeneration3Model(model);
}

bool IsModelWithContactFieldSetB(int model)
{
    return In(model, {70, 90, 6680}) || IsGeneration3Model(model);
}

// The lists name the group ids that are refused; any other id is accepted. Group 10 is refused for
// 990 but accepted for 10008, whose list ends at 8. The BenQ models, though UIQ, reach the last
// line and take every group, as does an unknown model.
bool ModelAcceptsCallerGroup(int model, int groupId)
{
    if (IsSonyEricssonModel(model))
        return IsUIQ3Model(model) ? !In(groupId, {2, 4, 6, 8, 10}) : !In(groupId, {1, 2});
    if (IsMotorolaModel(model))
        return IsUIQ3Model(model) ? !In(groupId, {2, 4, 6, 8}) : groupId != 4;
    return true;
}
