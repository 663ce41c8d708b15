#pragma once
// A Notes data folder's database file over arbitrary bytes: what reads as a
// database is written again, and that file reads as the same database and
// is written the same; what does not read is refused with an automation
// error, never a crash.

#include "FuzzInput.h"
#include "platform/NotesDatabaseFile.h"

namespace NotesDatabaseFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    Zandrel::TNotesDatabaseData first;
    try {
        first = Zandrel::ParseNotesDatabase(FuzzInput::Bytes(data, size), QStringLiteral("in.json"));
    } catch (const Zandrel::ENotesAutomationError &) {
        return 0;
    }
    const QByteArray written = FuzzInput::Written(
        [&](QIODevice &device) { return Zandrel::WriteNotesDatabase(device, first); });
    const Zandrel::TNotesDatabaseData second = Zandrel::ParseNotesDatabase(written, QStringLiteral("again.json"));
    ZANDREL_FUZZ_CHECK(Zandrel::NotesDatabaseJson(second) == written);
    ZANDREL_FUZZ_CHECK(second.Documents.size() == first.Documents.size());
    return 0;
}

} // namespace NotesDatabaseFuzz
