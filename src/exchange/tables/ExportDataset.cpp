/*
 * Answers questions about a field type from its number or its kind, without looking at a field's
 * value. The name lookup depends on the enum's order, while the two predicates list their kinds
 * explicitly, so a type added to the enum is neither blob nor numeric until it is listed here.
 */
#include "exchange/tables/ExportDataset.h"

#include <array>

namespace Zandrel {

namespace {

// Indexed by the enum's number, so both lists must keep the same order.
constexpr std::array<const char *, 36> FieldTypeNames = {
    "ftUnknown",   "ftString",     "ftSmallint",    "ftInteger",  "ftWord",       "ftBoolean",  "ftFloat",
    "ftCurrency",  "ftBCD",        "ftDate",        "ftTime",     "ftDateTime",   "ftBytes",    "ftVarBytes",
    "ftAutoInc",   "ftBlob",       "ftMemo",        "ftGraphic",  "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle",
    "ftTypedBinary", "ftCursor",   "ftFixedChar",   "ftWideString", "ftLargeint", "ftADT",      "ftArray",
    "ftReference", "ftDataSet",    "ftOraBlob",     "ftOraClob",  "ftVariant",    "ftInterface", "ftIDispatch",
    "ftGuid",
};

} // namespace

QString FieldTypeName(TFieldType type)
{
    // A negative number turns into a huge unsigned one, so the single upper bound below catches
    // both ends.
    const auto index = static_cast<std::size_t>(type);
    return QLatin1String(index < FieldTypeNames.size() ? FieldTypeNames[index] : FieldTypeNames[0]);
}

bool IsBlobType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
        return true;
    // ftBytes and ftVarBytes land here too: they are binary but not blobs.
    default:
        return false;
    }
}

bool IsNumericType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return true;
    default:
        return false;
    }
}

} // namespace Zandrel
