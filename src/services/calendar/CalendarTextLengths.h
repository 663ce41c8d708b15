#pragma once
// How long a phone keeps an entry's three texts (subject, location,
// notes), so that a write knows what the phone keeps of what it sent
// without reading every entry back: a text no longer than one the phone
// gave back whole is kept whole, and a text the phone was once seen to cut
// is cut to the same length again. Only a text longer than anything known
// leaves the question open, and the write then reads that entry back.

#include "services/calendar/CalendarEntry.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>

class TPhoneTextLengths
{
public:
    // The phone holds this copy as it is (read from it, or agreed on): its
    // texts are lengths the phone keeps whole.
    void SeenWhole(const T7650CalendarBasicEntry &held)
    {
        const std::array<qsizetype, 3> lengths = LengthsOf(held);
        for (size_t i = 0; i < lengths.size(); ++i)
            Whole[i] = std::max(Whole[i], lengths[i]);
    }

    // The phone gave back `kept` for what was sent as `sent`: a text it
    // holds shorter and as the start of the one sent is the phone's cut.
    void Learn(const T7650CalendarBasicEntry &sent, const T7650CalendarBasicEntry &kept)
    {
        const std::array<QString, 3> sentTexts = TextsOf(sent);
        const std::array<QString, 3> keptTexts = TextsOf(kept);
        for (size_t i = 0; i < sentTexts.size(); ++i) {
            if (keptTexts[i].size() < sentTexts[i].size() && sentTexts[i].startsWith(keptTexts[i]))
                Cut[i] = keptTexts[i].size();
            else if (keptTexts[i] == sentTexts[i])
                Whole[i] = std::max(Whole[i], sentTexts[i].size());
        }
    }

    // The texts the phone keeps of `sent` (subject, location, notes), or
    // none when one of them is longer than the phone is known to keep.
    std::optional<std::array<QString, 3>> KeptTexts(const T7650CalendarBasicEntry &sent) const
    {
        std::array<QString, 3> texts = TextsOf(sent);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].size() <= Whole[i])
                continue;
            if (Cut[i] == 0)
                return std::nullopt;
            texts[i].truncate(Cut[i]);
        }
        return texts;
    }

private:
    // The texts as the phone stores them: a line break is one character.
    static std::array<QString, 3> TextsOf(const T7650CalendarBasicEntry &entry)
    {
        const auto stored = [](QString text) { return text.replace(QStringLiteral("\r\n"), QString(QChar(0x2029))); };
        return {stored(entry.GetText()), stored(entry.Location), stored(entry.NotesText)};
    }
    static std::array<qsizetype, 3> LengthsOf(const T7650CalendarBasicEntry &entry)
    {
        const std::array<QString, 3> texts = TextsOf(entry);
        return {texts[0].size(), texts[1].size(), texts[2].size()};
    }

    std::array<qsizetype, 3> Whole{};
    // 0: no cut seen.
    std::array<qsizetype, 3> Cut{};
};
