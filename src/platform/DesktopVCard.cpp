// The vCard reader and writer of the desktop contact folders.

#include "platform/DesktopVCard.h"

#include "platform/AnsiCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include <iconv.h>

namespace Zandrel {

namespace {

bool IsFoldBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One physical line: its bytes without the line end, and where it lies in
// the input (line end included), so a card's own bytes can be kept.
struct TLine
{
    QByteArray text;
    qsizetype begin;
    qsizetype end;
};

// Cuts the input at each "\n" and drops one "\r" before it, while begin and end still cover both.
// "A\r\nB" gives "A" with 0 to 3 and "B" with 3 to 4. Blank lines stay in the list, and a last
// line without a line end runs to the end of the input.
QList<TLine> SplitCardLines(const QByteArray &bytes)
{
    QList<TLine> lines;
    // Editors on Windows begin a UTF-8 file with a byte-order mark; it is no
    // part of the first line, which must read "BEGIN:VCARD".
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size()) {
        qsizetype eol = bytes.indexOf('\n', pos);
        const qsizetype next = eol < 0 ? bytes.size() : eol + 1;
        if (eol < 0)
            eol = bytes.size();
        qsizetype stop = eol;
        if (stop > pos && bytes.at(stop - 1) == '\r')
            --stop;
        lines.append({bytes.mid(pos, stop - pos), pos, next});
        pos = next;
    }
    return lines;
}

// The index of the first `c` outside double quotes at or after `from`.
qsizetype IndexOutsideQuotes(const QByteArray &text, char c, qsizetype from = 0)
{
    // The scan takes `from` to lie outside quotes, which holds for SplitOutsideQuotes because it
    // goes on just after a separator found outside them. A quote that is never closed hides
    // everything after it, and the result is -1.
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == c && !quoted)
            return i;
    }
    return -1;
}

// The result holds one part more than there are separators, so even an empty text gives one empty
// part and callers may use first() unchecked.
QList<QByteArray> SplitOutsideQuotes(const QByteArray &text, char c)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = IndexOutsideQuotes(text, c, from);
        if (at < 0) {
            parts.append(text.mid(from));
            return parts;
        }
        parts.append(text.mid(from, at - from));
        from = at + 1;
    }
}

// Whether a logical line's parameters ask for quoted-printable: its soft
// line breaks ("=" at a line end) then join the next physical line.
bool IsQuotedPrintable(const QByteArray &line)
{
    // Only the part before the colon counts, so a note that mentions the encoding in its text is
    // not taken for encoded. A line without a colon yet is searched whole, as its header may go on
    // in the next folded line.
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    const QByteArray header = colon < 0 ? line : line.left(colon);
    return header.toUpper().contains("QUOTED-PRINTABLE");
}

// Gives bytes, not characters: "=C3=A4" becomes two bytes that are one letter only once DecodeText
// has applied the charset. An "=" that no hexadecimal pair follows is kept as text.
QByteArray DecodeQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Code pages Qt's own converter does not know (the Cyrillic and Greek ones
// old phones write) through the C library's converter.
bool DecodeWithIconv(const QByteArray &bytes, const QByteArray &charset, QString &text)
{
    iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == iconv_t(-1))
        return false;
    QByteArray in = bytes;
    // Four output bytes for each input byte leave room for the longest UTF-8 sequence. Should the
    // room still run out, iconv reports an error and the caller falls back.
    QByteArray out(in.size() * 4 + 4, Qt::Uninitialized);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // An invalid sequence or one cut off at the end counts as failure of the whole text, so `text`
    // is left alone rather than set to half a value.
    if (done == size_t(-1) || inLeft != 0)
        return false;
    out.truncate(out.size() - qsizetype(outLeft));
    text = QString::fromUtf8(out);
    return true;
}

// Yields a text for whatever bytes come in. A named charset is tried with Qt, then with iconv;
// without one, or with UTF-8 named, the bytes must be valid UTF-8. Whatever fails goes through
// AnsiCodec: a lone byte E4, for one, is no UTF-8 and is decoded there.
QString DecodeText(const QByteArray &bytes, const QString &charset)
{
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        const QByteArray name = charset.toLatin1();
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
        QString text;
        if (DecodeWithIconv(bytes, name, text))
            return text;
        // A code page nobody here knows: the Windows one is the likeliest.
        return AnsiCodec::toUnicode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return AnsiCodec::toUnicode(bytes);
}

QString UnquoteParameter(QByteArray text)
{
    text = text.trimmed();
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        text = text.mid(1, text.size() - 2);
    return QString::fromUtf8(text);
}

bool IsEncodingWord(const QString &word)
{
    static const QStringList words{QStringLiteral("QUOTED-PRINTABLE"), QStringLiteral("BASE64"),
                                   QStringLiteral("8BIT"), QStringLiteral("7BIT"), QStringLiteral("B")};
    // The comparison minds case, so the caller passes the word in upper case.
    return words.contains(word);
}

TVCardParam ParseParam(const QByteArray &text)
{
    const qsizetype eq = IndexOutsideQuotes(text, '=');
    if (eq < 0) {
        // 2.1 writes the bare value: TEL;HOME;VOICE, PHOTO;BASE64.
        const QString word = QString::fromUtf8(text.trimmed()).toUpper();
        return {IsEncodingWord(word) ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), {word}};
    }
    // The name is put in upper case before it is compared with "TYPE" below. Values are cut at
    // commas outside quotes first, and a quoted type list is cut again: TYPE=HOME,"work,voice"
    // ends as the three values HOME, work and voice.
    TVCardParam param{QString::fromUtf8(text.left(eq).trimmed()).toUpper(), {}};
    for (const QByteArray &part : SplitOutsideQuotes(text.mid(eq + 1), ',')) {
        const QString value = UnquoteParameter(part);
        // 4.0 lets a type list stand in one quoted value: TYPE="work,voice".
        if (param.name == QLatin1String("TYPE"))
            for (const QString &type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                param.values.append(type.trimmed());
        else
            param.values.append(value);
    }
    return param;
}

// A 2.1 value (already decoded) in the 3.0 escaped form: "\;" stays the
// escaped separator, other backslashes, line breaks and (but in the list
// properties) commas are escaped. Only the structured properties part their
// value at ";": in any other (a NOTE, a TITLE) it is the text's own.
QString EscapeLegacyValue(const QString &value, bool list, bool structured)
{
    // In a NOTE, the text "a;b,c" becomes "a\;b\,c"; in an N, "Smith;John" keeps its bare ";" and
    // so its two parts. A backslash in "C:\dir" is doubled, so UnescapeVCardText later gives back
    // the same path.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char(';')) {
                out += QStringLiteral("\\;");
                ++i;
            } else {
                out += QStringLiteral("\\\\");
            }
        } else if (c == QLatin1Char('\r')) {
            // The "\r\n" pair is taken as one break; otherwise the text would gain an empty line.
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char(',') && !list) {
            out += QStringLiteral("\\,");
        } else if (c == QLatin1Char(';') && !structured) {
            out += QStringLiteral("\\;");
        } else {
            out += c;
        }
    }
    return out;
}

// The properties whose value is a list of parts separated by ";".
bool IsStructuredProperty(const QString &name)
{
    static const QStringList names{QStringLiteral("N"), QStringLiteral("ADR"), QStringLiteral("ORG"),
                                   QStringLiteral("GEO"), QStringLiteral("CLIENTPIDMAP"), QStringLiteral("GENDER")};
    return names.contains(name);
}

bool ParseProperty(const QByteArray &line, TVCardProperty &property)
{
    // False, for a line without a colon or without a name, tells ReadVCards to keep the line's
    // bytes as they are instead of making a property of it.
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    if (colon <= 0)
        return false;
    const QList<QByteArray> header = SplitOutsideQuotes(line.left(colon), ';');
    QString name = QString::fromUtf8(header.first().trimmed());
    // "item1.TEL" gives the group "item1" and the name "TEL". The group keeps its case; the name
    // goes to upper case, which Find and IndexesOf rely on.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        property.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    if (name.isEmpty())
        return false;
    property.name = name.toUpper();
    for (qsizetype i = 1; i < header.size(); ++i) {
        if (header.at(i).trimmed().isEmpty())
            continue;
        // TEL;HOME;VOICE and TYPE=HOME;TYPE=VOICE are one list of types.
        TVCardParam param = ParseParam(header.at(i));
        // Parameters of one name are merged into the first, and a value already there in any case
        // is not added again: TEL;HOME;TYPE=home,VOICE ends with HOME and VOICE.
        auto same = std::find_if(property.params.begin(), property.params.end(),
                                 [&](const TVCardParam &p) { return p.name == param.name; });
        if (same == property.params.end())
            property.params.append(param);
        else
            for (const QString &value : param.values)
                if (!same->values.contains(value, Qt::CaseInsensitive))
                    same->values.append(value);
    }

    QByteArray value = line.mid(colon + 1);
    const QStringList encoding = property.ParamValues(QStringLiteral("ENCODING"));
    const QString how = encoding.isEmpty() ? QString() : encoding.first().toUpper();
    // Quoted-printable is undone before the charset is applied, because it encodes the bytes of
    // that charset and not characters.
    if (how == QLatin1String("QUOTED-PRINTABLE"))
        value = DecodeQuotedPrintable(value);
    const QStringList charset = property.ParamValues(QStringLiteral("CHARSET"));
    property.value = DecodeText(value, charset.isEmpty() ? QString() : charset.first());
    // The value is now plain Unicode; these parameters would only mislead a
    // 3.0 reader of the rewritten card.
    property.RemoveParam(QStringLiteral("CHARSET"));
    // Encodings that are now undone are dropped, while base64 data stays encoded and is marked
    // "b", as 3.0 writes it. An ENCODING that is left also tells ReadVCards not to escape the
    // value as text.
    if (how == QLatin1String("QUOTED-PRINTABLE") || how == QLatin1String("8BIT") || how == QLatin1String("7BIT"))
        property.RemoveParam(QStringLiteral("ENCODING"));
    else if (how == QLatin1String("BASE64"))
        property.SetParam(QStringLiteral("ENCODING"), {QStringLiteral("b")});
    // Folded base64 keeps the blanks 2.1 writers indent it with.
    if (how == QLatin1String("BASE64") || how == QLatin1String("B"))
        property.value.remove(QRegularExpression(QStringLiteral("\\s")));
    return true;
}

bool IsLine(const QByteArray &line, const char *what)
{
    return line.trimmed().toUpper() == what;
}

QString QuoteParamValue(QString value)
{
    // A quoted parameter value has no way to hold a double quote, so quotes are removed. The value
    // is then quoted if it holds a character at which the reader would cut the header or the list.
    value.remove(QLatin1Char('"'));
    if (value.contains(QLatin1Char(':')) || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char(',')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// One content line, folded so that no physical line exceeds 75 octets and
// no UTF-8 sequence is cut.
void AppendFolded(QByteArray &out, const QByteArray &line, const QByteArray &eol)
{
    constexpr qsizetype Limit = 75;
    qsizetype pos = 0;
    qsizetype room = Limit;
    // A line of 200 ASCII bytes is cut into 75, 74 and 51; with the leading blank the later lines
    // are 75 and 52 octets long.
    while (line.size() - pos > room) {
        qsizetype cut = pos + room;
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so the cut moves back to the byte
        // that begins the character, at most three steps in valid UTF-8.
        while (cut > pos && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(pos, cut - pos);
        out += eol;
        out += ' ';
        pos = cut;
        room = Limit - 1; // the leading blank counts
    }
    out += line.mid(pos);
    out += eol;
}

// The property as one unfolded 3.0 content line.
QString PropertyLine(const TVCardProperty &p)
{
    // The value is expected in its escaped form already and is not escaped again here. A parameter
    // without values is written as its bare name.
    QString line = p.group.isEmpty() ? p.name : p.group + QLatin1Char('.') + p.name;
    for (const TVCardParam &param : p.params) {
        line += QLatin1Char(';') + param.name;
        if (param.values.isEmpty())
            continue;
        QStringList quoted;
        for (const QString &value : param.values)
            quoted.append(QuoteParamValue(value));
        line += QLatin1Char('=') + quoted.join(QLatin1Char(','));
    }
    // A raw line break would end the property early.
    QString value = p.value;
    // The pair has to go first; replaced one by one, "\r\n" would turn into two breaks.
    value.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    value.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return line + QLatin1Char(':') + value;
}

// What a property reads as, to tell whether it changed since: its group,
// name, parameters and value.
QString ReadForm(const TVCardProperty &p)
{
    // Control characters part the fields, so a value moved from one field to another does not read
    // the same. The form is only compared with readAs and never written to a card.
    QString form = p.group + QChar(0x1F) + p.name;
    for (const TVCardParam &param : p.params)
        form += QChar(0x1E) + param.name + QChar(0x1D) + param.values.join(QChar(0x1C));
    return form + QChar(0x1F) + p.value;
}

} // namespace

QStringList TVCardProperty::ParamValues(const QString &param) const
{
    // Collects the values of every parameter of that name, in order. A missing parameter and one
    // without values both give an empty list.
    QStringList values;
    for (const TVCardParam &p : params)
        if (p.name.compare(param, Qt::CaseInsensitive) == 0)
            values += p.values;
    return values;
}

bool TVCardProperty::Untouched() const
{
    // A property added by the program has no raw bytes and so is always written out. One that was
    // changed and then set back counts as untouched again.
    return !raw.isEmpty() && ReadForm(*this) == readAs;
}

bool TVCardProperty::HasType(const QString &type) const
{
    return ParamValues(QStringLiteral("TYPE")).contains(type, Qt::CaseInsensitive);
}

void TVCardProperty::RemoveParam(const QString &param)
{
    params.removeIf([&](const TVCardParam &p) { return p.name.compare(param, Qt::CaseInsensitive) == 0; });
}

// The first parameter of the name takes the new values in its old place, and later ones of that
// name are removed. As the order stays, setting the values a single parameter already has leaves
// the property untouched.
void TVCardProperty::SetParam(const QString &param, const QStringList &values)
{
    bool seen = false;
    for (TVCardParam &p : params)
        if (p.name.compare(param, Qt::CaseInsensitive) == 0) {
            p.values = values;
            seen = true;
            break;
        }
    if (!seen) {
        params.append({param.toUpper(), values});
        return;
    }
    bool first = true;
    params.removeIf([&](const TVCardParam &p) {
        if (p.name.compare(param, Qt::CaseInsensitive) != 0)
            return false;
        const bool drop = !first;
        first = false;
        return drop;
    });
}

// The name must be given in upper case, as ParseProperty stores it. Only the first match is
// returned, and the pointer holds only until properties are added to or removed from the list.
TVCardProperty *TVCard::Find(const QString &name)
{
    for (TVCardProperty &p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

const TVCardProperty *TVCard::Find(const QString &name) const
{
    return const_cast<TVCard *>(this)->Find(name);
}

QList<int> TVCard::IndexesOf(const QString &name) const
{
    // The positions are those at the time of the call: removing a property shifts the ones after
    // it, so a caller that removes several must go from the last to the first.
    QList<int> indexes;
    for (int i = 0; i < properties.size(); ++i)
        if (properties.at(i).name == name)
            indexes.append(i);
    return indexes;
}

bool LooksLikeVCard(const QByteArray &bytes)
{
    // The words must fill a line of their own, with case and outer blanks ignored; text before
    // that line does not matter.
    for (const TLine &line : SplitCardLines(bytes))
        if (IsLine(line.text, "BEGIN:VCARD"))
            return true;
    return false;
}

// Works in two stages: physical lines are first joined into one logical line, which is then sorted
// into the card being built. Every line between BEGIN and END ends up in a property's raw bytes or
// in `pending`, and from there in the head, a property's lead or the tail. That lets RewriteVCard
// return a 3.0 or 4.0 card byte for byte where nothing changed.
QList<TVCard> ReadVCards(const QByteArray &bytes)
{
    const QList<TLine> lines = SplitCardLines(bytes);
    QList<TVCard> cards;
    TVCard card;
    bool inCard = false;
    int nested = 0;
    qsizetype cardBegin = 0;
    // Lines of the card that are none of its properties, waiting for the
    // property they stand before (or for the card's head or tail).
    QByteArray pending;
    bool headDone = false;
    // Completes the current card and resets the state for the next one. An empty endLine means the
    // input stopped before END:VCARD.
    auto finish = [&](qsizetype end, const QByteArray &endLine) {
        const bool ended = !endLine.isEmpty();
        card.raw = bytes.mid(cardBegin, end - cardBegin);
        const QString version = card.version.trimmed();
        // This waits for the end of the card because VERSION may come after other properties. A
        // card without a version is treated as 2.1. Values that still have an ENCODING are data,
        // in which backslashes would do damage.
        if (version == QLatin1String("2.1") || version.isEmpty())
            for (TVCardProperty &p : card.properties)
                if (p.ParamValues(QStringLiteral("ENCODING")).isEmpty())
                    p.value = EscapeLegacyValue(p.value,
                                                p.name == QLatin1String("CATEGORIES")
                                                    || p.name == QLatin1String("NICKNAME"),
                                                IsStructuredProperty(p.name));
        // Taken only after the values were escaped, so that the conversion itself does not count
        // as a change.
        for (TVCardProperty &p : card.properties)
            p.readAs = ReadForm(p);
        // Only a whole card of a form this writer speaks keeps its lines.
        if (ended && (version == QLatin1String("3.0") || version == QLatin1String("4.0"))) {
            // A card without any property never closed its head, so everything before END goes
            // there. RewriteVCard needs a head that is not empty to keep the card's own lines.
            if (!headDone) {
                card.head = pending;
                pending.clear();
            }
            card.tail = pending + endLine;
        } else {
            // Without a head RewriteVCard writes the card anew as 3.0, because old lines of
            // another form must not be mixed with new ones.
            card.head.clear();
            card.tail.clear();
        }
        cards.append(card);
        card = TVCard();
        inCard = false;
        pending.clear();
        headDone = false;
    };

    qsizetype i = 0;
    while (i < lines.size()) {
        const qsizetype first = i;
        QByteArray logical = lines.at(i++).text;
        // Repeated because a folded header may show its encoding only once the next line is
        // joined, and soft breaks then have to be looked for again.
        for (;;) {
            // Soft breaks are joined before folds. After one, a blank at the start of the next
            // line is part of the text: "a=" and " b" make "a b", where unfolding would make "ab".
            if (IsQuotedPrintable(logical))
                while (logical.endsWith('=') && i < lines.size()) {
                    logical.chop(1);
                    logical += lines.at(i++).text;
                }
            if (i < lines.size() && !lines.at(i).text.isEmpty() && IsFoldBlank(lines.at(i).text.at(0))) {
                // Just the one blank that marks the fold is removed; further blanks belong to the
                // value.
                logical += lines.at(i++).text.mid(1);
                continue;
            }
            break;
        }
        const qsizetype end = lines.at(i - 1).end;
        // The bytes of all physical lines joined above, with their folds and line ends, so that an
        // untouched property can be written exactly as it came.
        const QByteArray own = bytes.mid(lines.at(first).begin, end - lines.at(first).begin);

        // Whatever stands between cards is passed over and belongs to none of them.
        if (!inCard) {
            if (IsLine(logical, "BEGIN:VCARD")) {
                inCard = true;
                nested = 0;
                cardBegin = lines.at(first).begin;
                pending = own;
            }
            continue;
        }
        if (IsLine(logical, "BEGIN:VCARD")) {
            // Counting the inner cards keeps their END:VCARD from ending the outer one. Their
            // lines go to `pending`, so their names and numbers do not become properties of the
            // outer card.
            ++nested; // an embedded card (2.1 AGENT) is no card of the file
            pending += own;
            continue;
        }
        if (IsLine(logical, "END:VCARD")) {
            if (nested > 0) {
                --nested;
                pending += own;
            } else {
                finish(end, own);
            }
            continue;
        }
        TVCardProperty property;
        if (nested > 0 || !ParseProperty(logical, property)) {
            pending += own;
            continue;
        }
        // The version is kept apart from the properties, since WriteVCard writes its own VERSION
        // line and would otherwise give the card two. The original line survives in `pending`.
        if (property.name == QLatin1String("VERSION") && property.group.isEmpty()) {
            card.version = property.value.trimmed();
            pending += own;
            continue;
        }
        // The lines before the first property become the head; lines kept later become the lead of
        // the property that follows, are written with it, and go with it when it is removed.
        if (!headDone) {
            card.head = pending;
            headDone = true;
        } else {
            property.lead = pending;
        }
        pending.clear();
        property.raw = own;
        card.properties.append(property);
    }
    // A card cut off before its END line is still returned with the properties read so far.
    if (inCard)
        finish(bytes.size(), QByteArray());
    return cards;
}

QByteArray WriteVCard(const TVCard &card)
{
    QByteArray out("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    for (const TVCardProperty &p : card.properties)
        AppendFolded(out, PropertyLine(p).toUtf8(), "\r\n");
    out += "END:VCARD\r\n";
    return out;
}

QByteArray RewriteVCard(const TVCard &card)
{
    // The head is empty for a card made by the program, a 2.1 card and one without its END line.
    if (card.head.isEmpty())
        return WriteVCard(card);
    // What changed is written in the card's own line ends.
    const QByteArray eol = card.head.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out = card.head;
    for (const TVCardProperty &p : card.properties) {
        out += p.lead;
        // Checked for each property on its own, so changing a telephone number leaves the folding
        // and spelling of all other lines alone.
        if (p.Untouched()) {
            out += p.raw;
            if (!p.raw.endsWith('\n'))
                out += eol;
        } else {
            AppendFolded(out, PropertyLine(p).toUtf8(), eol);
        }
    }
    out += card.tail;
    return out;
}

// Every kind of line break becomes "\n" in its escaped form, so text with "\r\n" comes back from
// UnescapeVCardText with plain line feeds.
QString EscapeVCardText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString UnescapeVCardText(const QString &escaped)
{
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == escaped.size()) {
            out += c;
            continue;
        }
        const QChar next = escaped.at(++i);
        // Both cases of the letter are read as a line break. An escaped colon is accepted as well,
        // although EscapeVCardText does not write one.
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('\\') || next == QLatin1Char(',') || next == QLatin1Char(';')
                 || next == QLatin1Char(':'))
            out += next;
        else
            out += c, out += next; // not an escape: kept as written
    }
    return out;
}

QStringList SplitVCardValue(const QString &escaped, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        // An escaped pair is copied whole, so a separator inside it does not cut, and each part is
        // unescaped only after the cutting. With a comma as separator, "a\,b,c" gives "a,b" and
        // "c". An empty value gives one empty part.
        if (c == QLatin1Char('\\') && i + 1 < escaped.size()) {
            current += c;
            current += escaped.at(++i);
        } else if (c == separator) {
            parts.append(UnescapeVCardText(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(UnescapeVCardText(current));
    return parts;
}

// Cuts at ";" into components and joins the comma-separated values of each with blanks: "Main
// St,Apt 4;;Town" gives "Main St Apt 4", an empty string and "Town". Empty components are kept,
// because a part of an address or name is known by its position.
QStringList SplitVCardComponents(const QString &escaped)
{
    QStringList parts;
    QString current;
    const auto take = [&parts, &current] {
        QStringList values = SplitVCardValue(current, QLatin1Char(','));
        // Empty values are dropped so that stray commas leave no double blanks in the joined text.
        values.removeAll(QString());
        parts.append(values.join(QLatin1Char(' ')));
        current.clear();
    };
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        // The pair stays escaped here, since SplitVCardValue still has to tell an escaped comma
        // from a separating one.
        if (c == QLatin1Char('\\') && i + 1 < escaped.size()) {
            current += c;
            current += escaped.at(++i);
        } else if (c == QLatin1Char(';')) {
            take();
        } else {
            current += c;
        }
    }
    // The last component has no ";" after it and has to be taken here.
    take();
    return parts;
}

// Undoes SplitVCardValue for "," and ";" as separator, line breaks aside. EscapeVCardText escapes
// both characters inside the parts; with another separator, a part that contains it would be cut
// on reading.
QString JoinVCardValue(const QStringList &parts, QChar separator)
{
    QStringList escaped;
    escaped.reserve(parts.size());
    for (const QString &part : parts)
        escaped.append(EscapeVCardText(part));
    return escaped.join(separator);
}

} // namespace Zandrel
