#pragma once
// "BasicInfo.dat" over arbitrary bytes: a record read from a file and saved
// over it (its foreign keys and sections kept) reads back the same.

#include "FuzzInput.h"
#include "link/store/PhoneBasicInfo.h"

#include <QFile>

namespace BasicInfoFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    const QString path = FuzzInput::ScratchFile(QStringLiteral("BasicInfo.dat"), FuzzInput::Bytes(data, size));
    TPhoneBasicInfo first;
    first.LoadFromFile(path);
    // Without an IMEI nothing is written, and an IMEI of blanks (a zero
    // byte among them) is none; the password is kept under it.
    if (!first.SaveToFile(path, first.StoredModelNumber, first.StoredPhoneModel)) {
        ZANDREL_FUZZ_CHECK(first.IMEI.trimmed().isEmpty());
        return 0;
    }
    TPhoneBasicInfo second;
    ZANDREL_FUZZ_CHECK(second.LoadFromFile(path));
    ZANDREL_FUZZ_CHECK(second == first);
    return 0;
}

} // namespace BasicInfoFuzz
