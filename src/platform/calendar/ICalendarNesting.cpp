#include "platform/calendar/ICalendarNesting.h"

namespace Zandrel {

bool ICalendarNestsDeeperThan(const QByteArray &bytes, int limit)
{
    TICalendarDepth depth(limit);
    // libical's reader ends its pieces at an LF; once none follows, it ends
    // them at a CR instead, and takes that CR as an LF.
    const qsizetype lastLineFeed = bytes.lastIndexOf('\n');
    const qsizetype size = bytes.size();
    // The bytes of the current line so far, folded pieces included: a line
    // end folds the next line in only behind a line that holds a byte.
    qsizetype lineLength = 0;
    for (qsizetype at = 0; at < size; ++at) {
        char c = bytes[at];
        // The CR of a CR LF ends the line with its LF (and counts as a byte
        // of it, as libical counts it).
        if (c == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
            ++lineLength;
            c = bytes[++at];
        } else if (c == '\r' && at > lastLineFeed)
            c = '\n';
        if (c == '\n') {
            if (lineLength > 0 && at + 1 < size && (bytes[at + 1] == ' ' || bytes[at + 1] == '\t')) {
                ++at;
                continue;
            }
            if (depth.EndLine())
                return true;
            lineLength = 0;
            continue;
        }
        ++lineLength;
        if (depth.NameEnds())
            continue;
        if (c == ':' || c == ';')
            depth.EndName();
        else
            depth.TakeNameCharacter(c);
    }
    return lineLength > 0 && depth.EndLine();
}

} // namespace Zandrel
