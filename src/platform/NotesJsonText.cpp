// A Notes database file's JSON text in QJsonDocument's indented layout.

#include "platform/NotesJsonText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Zandrel {

namespace {

constexpr char NotesJsonHexDigits[] = "0123456789abcdef";

char *NotesJsonEscapedUnit(char *to, char16_t unit)
{
    *to++ = '\\';
    *to++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *to++ = NotesJsonHexDigits[(unit >> shift) & 0xF];
    return to;
}

} // namespace

// Writes the comma, line break and indentation itself, then sets afterKey_ so that the value that
// follows stays on the same line. A container must be open, since filled_.back() needs an element.
void TNotesJsonText::Key(const char *name)
{
    if (filled_.back())
        out_ += ",\n";
    filled_.back() = true;
    Indent(filled_.size());
    out_ += '"';
    out_ += name;
    out_ += "\": ";
    afterKey_ = true;
}

void TNotesJsonText::Text(const QString &text)
{
    // Has to come before the start is measured, because it may append a separator and indentation
    // to out_.
    BeginValue();
    // At most six bytes a UTF-16 unit (an escaped one), and the quotes.
    const qsizetype start = out_.size();
    const qsizetype most = start + 6 * text.size() + 2;
    // Grown by half again at a time: a database's text is megabytes of
    // short texts, and growing to fit each one would copy it every time.
    if (most > out_.capacity())
        out_.reserve(std::max(most, out_.capacity() + out_.capacity() / 2));
    // Sized for the worst case so that the loop can write through a bare pointer without checking
    // for room. The pointer is taken only afterwards, as resizing may move the buffer.
    out_.resize(most);
    char *to = out_.data() + start;
    *to++ = '"';
    const char16_t *from = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = from + text.size();
    for (; from < end; ++from) {
        const char16_t unit = *from;
        if (unit >= 0x20 && unit < 0x80) {
            if (unit == '"' || unit == '\\')
                *to++ = '\\';
            *to++ = char(unit);
        } else if (unit < 0x20) {
            *to++ = '\\';
            switch (unit) {
            case '\b':
                *to++ = 'b';
                break;
            case '\f':
                *to++ = 'f';
                break;
            case '\n':
                *to++ = 'n';
                break;
            case '\r':
                *to++ = 'r';
                break;
            case '\t':
                *to++ = 't';
                break;
            default:
                // Steps back over the backslash already written, since the helper writes its own.
                to = NotesJsonEscapedUnit(to - 1, unit);
                break;
            }
        } else if (unit < 0x800) {
            *to++ = char(0xC0 | (unit >> 6));
            *to++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && from + 1 < end && QChar::isLowSurrogate(from[1])) {
            // A full pair becomes four UTF-8 bytes: D83D DE00 is U+1F600, written as F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(unit, from[1]);
            ++from;
            *to++ = char(0xF0 | (code >> 18));
            *to++ = char(0x80 | ((code >> 12) & 0x3F));
            *to++ = char(0x80 | ((code >> 6) & 0x3F));
            *to++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(unit)) {
            // Half a pair has no UTF-8 form; JSON keeps it as an escape.
            to = NotesJsonEscapedUnit(to, unit);
        } else {
            *to++ = char(0xE0 | (unit >> 12));
            *to++ = char(0x80 | ((unit >> 6) & 0x3F));
            *to++ = char(0x80 | (unit & 0x3F));
        }
    }
    *to++ = '"';
    // Cuts off the unused part of the estimate: "ab" reserves 14 bytes and keeps 4.
    out_.resize(to - out_.constData());
}

void TNotesJsonText::Integer(qint64 value)
{
    BeginValue();
    out_ += QByteArray::number(value);
}

void TNotesJsonText::Number(double value)
{
    BeginValue();
    // The range is tested before the cast, because converting a double outside qint64 is
    // undefined. So 3.0 gives 3, while 0.5 and 1e300 take the shortest form.
    if (!std::isfinite(value))
        out_ += "null";
    else if (value == std::trunc(value) && value > -0x1p63 && value < 0x1p63)
        out_ += QByteArray::number(qint64(value));
    else
        out_ += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void TNotesJsonText::Boolean(bool value)
{
    BeginValue();
    out_ += value ? "true" : "false";
}

void TNotesJsonText::Open(char bracket)
{
    BeginValue();
    out_ += bracket;
    out_ += '\n';
    // Pushed after BeginValue(), which has to see the parent's state; false means that the first
    // member gets no comma.
    filled_.push_back(false);
}

void TNotesJsonText::Close(char bracket)
{
    const bool filled = filled_.back();
    // Popped before indenting, so that the bracket lines up with the line that opened the
    // container. An empty container needs no further line break, as Open() already wrote one.
    filled_.pop_back();
    if (filled)
        out_ += '\n';
    Indent(filled_.size());
    out_ += bracket;
    if (filled_.empty())
        out_ += '\n';
}

void TNotesJsonText::BeginValue()
{
    // The value after a key needs no separator, as Key() has already marked the object as filled.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // The outermost value has no container around it and starts without indentation.
    if (filled_.empty())
        return;
    if (filled_.back())
        out_ += ",\n";
    filled_.back() = true;
    Indent(filled_.size());
}

void TNotesJsonText::Indent(size_t levels)
{
    out_.append(qsizetype(4 * levels), ' ');
}

} // namespace Zandrel
