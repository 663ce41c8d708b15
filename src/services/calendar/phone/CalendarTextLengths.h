#pragma once
// How long a phone keeps an entry's three texts (subject, location,
// notes), so that a write knows what the phone keeps of what it sent
// without reading every entry back: a text no longer than one the phone
// gave back whole is kept whole, and a text the phone was once seen to cut
// is cut to the same length again. Only a text longer than anything known
// leaves the question open, and the write then reads that entry back. So
// does a text that ends in blanks until the phone has shown whether it
// keeps them: some phones store a text without them, and a copy guessed
// from what was sent would then never be the one the phone holds.

#include "services/calendar/model/CalendarEntry.h"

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
            const QString &sentText = sentTexts[i];
            const QString &keptText = keptTexts[i];
            const bool blankEnd = EndsInBlanks(sentText);
            if (keptText == sentText) {
                Whole[i] = std::max(Whole[i], sentText.size());
                if (blankEnd)
                    EndBlanks = TEndBlanks::Kept;
            } else if (blankEnd && keptText == WithoutEndBlanks(sentText)) {
                // Stored in the phone's own form, not cut.
                EndBlanks = TEndBlanks::Dropped;
                Whole[i] = std::max(Whole[i], sentText.size());
            } else if (keptText.size() < sentText.size() && sentText.startsWith(keptText)) {
                Cut[i] = keptText.size();
            }
        }
    }

    // The texts the phone keeps of `sent` (subject, location, notes), or
    // none when one of them is longer than the phone is known to keep.
    std::optional<std::array<QString, 3>> KeptTexts(const T7650CalendarBasicEntry &sent) const
    {
        std::array<QString, 3> texts = TextsOf(sent);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].size() > Whole[i]) {
                if (Cut[i] == 0)
                    return std::nullopt;
                texts[i].truncate(Cut[i]);
            }
            if (!EndsInBlanks(texts[i]))
                continue;
            if (EndBlanks == TEndBlanks::Unknown)
                return std::nullopt;
            if (EndBlanks == TEndBlanks::Dropped)
                texts[i] = WithoutEndBlanks(texts[i]);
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

    static bool EndsInBlanks(const QString &text) { return !text.isEmpty() && text.back().isSpace(); }
    static QString WithoutEndBlanks(QString text)
    {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        return text;
    }

    std::array<qsizetype, 3> Whole{};
    // 0: no cut seen.
    std::array<qsizetype, 3> Cut{};
    // Whether the phone keeps the blanks that end a text, as a read back
    // after a write has shown.
    enum class TEndBlanks { Unknown, Kept, Dropped };
    TEndBlanks EndBlanks = TEndBlanks::Unknown;
};
