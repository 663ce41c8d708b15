#include "contacts/Msvcard.h"

#include "platform/AnsiCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Blanks and control characters, as a card line's ends are trimmed of them.
QString TrimLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && line.at(end - 1).unicode() <= ' ')
        --end;
    return line.mid(begin, end - begin);
}

// Undoes the escapes of a value: "\;", "\\", "\," and "\n" (or "\N", a line
// break). Any other backslash stays as it stands, so a value written without
// escapes reads as before.
QString Unescape(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char(';') || next == QLatin1Char('\\') || next == QLatin1Char(',')) {
                plain += next;
                ++i;
                continue;
            }
            if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
                plain += QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        plain += c;
    }
    return plain;
}

QStringList CardLines(const TmsVCard &card)
{
    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0")};
    card.Identification.WriteTo(lines);
    card.DeliveryInfo.WriteTo(lines);
    card.TelecomInfo.WriteTo(lines);
    card.BusinessInfo.WriteTo(lines);
    card.ExplanatoryInfo.WriteTo(lines);
    lines.append(QStringLiteral("END:VCARD"));
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

} // namespace

// ---- TmsVCard -------------------------------------------------------------------

void TmsVCard::Clear()
{
    Identification.Clear();
    DeliveryInfo.Clear();
    TelecomInfo.Clear();
    BusinessInfo.Clear();
    ExplanatoryInfo.Clear();
}

QString TmsVCard::GetText() const
{
    return JoinLines(CardLines(*this));
}

void TmsVCard::SetText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Identification.ReadFrom(lines);
    DeliveryInfo.ReadFrom(lines);
    TelecomInfo.ReadFrom(lines);
    BusinessInfo.ReadFrom(lines);
    ExplanatoryInfo.ReadFrom(lines);
}

QByteArray TmsVCard::GetBytes() const
{
    // Version 3.0 has no character set of its own: its text is UTF-8.
    return GetText().toUtf8();
}

QString VCardTextFromBytes(const QByteArray &bytes)
{
    // Stateless: a sequence cut off at the end is an error too, not one
    // held back for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Zandrel::AnsiCodec::toUnicode(bytes);
}

// ---- TmsPropertyParser ------------------------------------------------------------

bool TmsPropertyParser::Parse(QStringList &lines, const QString &propName)
{
    Lines = &lines;
    PropName = propName;
    Params.clear();
    Values.clear();
    Buffer.clear();
    const qsizetype index = FindLine();
    if (index >= 0) {
        ExtractLine(index);
        SplitProperty();
    }
    Lines = nullptr;
    return index >= 0;
}

qsizetype TmsPropertyParser::FindLine() const
{
    if (!Lines)
        return -1;
    QString name = PropName.toUpper();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    for (qsizetype n = 0; n < Lines->size(); ++n) {
        const QString &line = Lines->at(n);
        if (line.size() <= name.size() || !line.startsWith(name, Qt::CaseInsensitive))
            continue;
        const QChar next = line.at(name.size());
        if (next == QLatin1Char(':') || next == QLatin1Char(';'))
            return n;
    }
    return -1;
}

void TmsPropertyParser::ExtractLine(qsizetype index)
{
    if (!Lines || index < 0 || index >= Lines->size())
        return;
    // Unfolded as the vCard standards say: a line break and the one blank
    // or tab after it go, nothing is put in their place. The lines go in
    // one removal, so a property folded over many lines costs no more than
    // its text.
    QString logical = Lines->at(index);
    qsizetype next = index + 1;
    while (next < Lines->size()) {
        const QString &line = Lines->at(next);
        if (!line.startsWith(QLatin1Char(' ')) && !line.startsWith(QLatin1Char('\t')))
            break;
        // A property longer than the buffer is cut, but its continuation
        // lines are still taken, so none is mistaken for a property later.
        if (logical.size() < 2 * MaxBuffer)
            logical += QStringView(line).sliced(1);
        ++next;
    }
    Lines->remove(index, next - index);
    Buffer = TrimLine(logical).left(MaxBuffer);
}

void TmsPropertyParser::SplitProperty()
{
    const qsizetype colon = Buffer.indexOf(QLatin1Char(':'));
    const QString head = Buffer.left(colon < 0 ? Buffer.size() : colon).left(MaxPart);
    Params.clear();
    for (const QString &param : head.split(QLatin1Char(';')))
        Params.append(param.left(MaxPart));
    Values.clear();
    if (colon < 0)
        return;
    for (const QString &part : SplitParts(Buffer.mid(colon + 1).left(MaxPart)))
        Values.append(Unescape(part));
}

QStringList TmsPropertyParser::SplitParts(const QString &text)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';')) {
            parts.append(part.left(MaxPart));
            part.clear();
            continue;
        }
        part += c;
        if (c == QLatin1Char('\\') && i + 1 < text.size())
            part += text.at(++i);
    }
    parts.append(part.left(MaxPart));
    return parts;
}

QString TmsPropertyParser::Value(qsizetype index) const
{
    QString value = Values.value(index);
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

bool TmsPropertyParser::HasType(const QString &name, Qt::CaseSensitivity bare) const
{
    for (qsizetype n = 1; n < Params.size(); ++n) {
        const QString &param = Params.at(n);
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        if (equals < 0) {
            if (param.compare(name, bare) == 0)
                return true;
            continue;
        }
        if (param.left(equals).trimmed().compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0)
            continue;
        QString list = param.mid(equals + 1).trimmed();
        if (list.size() >= 2 && list.startsWith(QLatin1Char('"')) && list.endsWith(QLatin1Char('"')))
            list = list.mid(1, list.size() - 2);
        for (const QString &type : list.split(QLatin1Char(','))) {
            if (type.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}
