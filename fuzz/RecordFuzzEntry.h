#pragma once
// Records of the cache and contact files over arbitrary bytes: the items a
// comma text reads as are written again and read back as the same items, the
// Base64 and hex codings round-trip, and looking values up never fails.

#include "FuzzInput.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/RecordText.h"

namespace RecordFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::Bytes(data, size);

    const QByteArrayList items = SplitCommaText(bytes);
    ZANDREL_FUZZ_CHECK(SplitCommaText(JoinCommaText(items)) == items);

    ZANDREL_FUZZ_CHECK(Base64Decode(Base64Encode(bytes)) == bytes);
    const QString wide = UCS2ToWideStrAll(bytes);
    ZANDREL_FUZZ_CHECK(HexToWideStr(WideStrToHex(wide)) == wide);

    // The record as a contact or field record arrives: Base64 of its text.
    for (const TRecordText &record : {TRecordText::FromCommaText(bytes), TRecordText::FromBase64(bytes)}) {
        qint32 number = 0;
        double value = 0;
        for (const char *name : {"ID", "ValueDateTime", "FieldTypes", "Numbers"}) {
            (void)record.Value(name);
            (void)record.ReadNumber(name, &number);
            (void)record.ReadFloat(name, &value);
        }
    }
    return 0;
}

} // namespace RecordFuzz
