#include "platform/calendar/ICalendarNesting.h"

#include <QByteArrayView>

namespace Zandrel {

bool ICalendarNestsDeeperThan(const QByteArray &bytes, int limit)
{
    // Of each unfolded line only its property name counts: what comes
    // before the first ":" or ";". Blanks in it are passed over, so that no
    // reader that trims them sees a BEGIN this count did not; a name longer
    // than "BEGIN" is kept as too long.
    constexpr qsizetype longest = 5;
    char name[longest + 1];
    qsizetype nameLength = 0;
    bool nameEnded = false;
    int depth = 0;
    const auto endLine = [&] {
        const QByteArrayView seen(name, qMin(nameLength, longest + 1));
        if (nameLength <= longest && seen.compare("BEGIN", Qt::CaseInsensitive) == 0)
            ++depth;
        else if (nameLength <= longest && seen.compare("END", Qt::CaseInsensitive) == 0 && depth > 0)
            --depth;
        nameLength = 0;
        nameEnded = false;
        return depth > limit;
    };
    const qsizetype size = bytes.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char c = bytes[at];
        if (c == '\n') {
            // A line break before a blank or a tab folds the next line into
            // this one.
            if (at + 1 < size && (bytes[at + 1] == ' ' || bytes[at + 1] == '\t')) {
                ++at;
                continue;
            }
            if (endLine())
                return true;
            continue;
        }
        if (nameEnded || c == '\r' || c == ' ' || c == '\t')
            continue;
        if (c == ':' || c == ';') {
            nameEnded = true;
            continue;
        }
        if (nameLength <= longest)
            name[nameLength] = c;
        ++nameLength;
    }
    return endLine();
}

} // namespace Zandrel
