#pragma once
// How deep the components of an iCalendar text nest: libical's parser and
// its component tree recurse once per level, so a file of a few megabytes
// nesting hundreds of thousands of components would overflow the stack of
// the thread that reads it. The depth is counted before libical sees a
// file, and again on the lines libical's own parser takes (ical/).

#include <QByteArray>
#include <QByteArrayView>

namespace Zandrel {

// Far above any real calendar item (VCALENDAR, VEVENT, VALARM nest three
// deep; a time zone's STANDARD as deep).
inline constexpr int ICalendarNestingLimit = 10;

// The depth of the components line by line, as libical's parser moves it:
// a BEGIN opens a component, an END closes the innermost one. The count is
// never below libical's: a name is a BEGIN whatever blanks or control
// characters it holds, and an END only where libical takes one ("END",
// then nothing but blanks before its ":" or ";").
class TICalendarDepth
{
public:
    explicit TICalendarDepth(int limit = ICalendarNestingLimit) : Limit(limit) {}

    // A character of the line's property name: what comes before its
    // first ":" or ";".
    void TakeNameCharacter(char c)
    {
        if (c > ' ' && c < 0x7F) {
            if (NameLength < qsizetype(sizeof Name))
                Name[NameLength] = c;
            ++NameLength;
            // An END holds nothing before or between its letters.
            if (Gap)
                EndShape = false;
        } else {
            // libical drops only blanks at the end of a name.
            if (!IsBlank(c))
                EndShape = false;
            Gap = true;
        }
    }
    // The ":" or ";" that ends the name.
    void EndName() { NameEnded = true; }
    bool NameEnds() const { return NameEnded; }

    // The line ended. True when the components now stand deeper than the
    // limit.
    bool EndLine()
    {
        const QByteArrayView name(Name, qMin(NameLength, qsizetype(sizeof Name)));
        if (NameLength == 5 && name.compare("BEGIN", Qt::CaseInsensitive) == 0)
            ++Depth;
        else if (NameEnded && EndShape && NameLength == 3 && name.compare("END", Qt::CaseInsensitive) == 0
                 && Depth > 0)
            --Depth;
        NameLength = 0;
        NameEnded = false;
        Gap = false;
        EndShape = true;
        return Depth > Limit;
    }

    // One whole line, unfolded and without its line end: EndLine's answer.
    bool Line(QByteArrayView line)
    {
        for (const char c : line) {
            if (c == ':' || c == ';') {
                EndName();
                break;
            }
            TakeNameCharacter(c);
        }
        return EndLine();
    }

    int Current() const { return Depth; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    int Limit;
    int Depth = 0;
    // The name's first characters; a longer one is neither BEGIN nor END.
    char Name[6] = {};
    qsizetype NameLength = 0;
    bool NameEnded = false;
    bool Gap = false;
    bool EndShape = true;
};

// True when the BEGIN lines of `bytes` stand deeper than `limit` at some
// point, counted on the lines libical's parser makes of the text: a line
// ends at an LF (a CR right before it goes with it), and at a bare CR only
// where no LF follows anywhere in the text; a line end before a blank or a
// tab folds the next line into a line that holds anything.
bool ICalendarNestsDeeperThan(const QByteArray &bytes, int limit = ICalendarNestingLimit);

} // namespace Zandrel
