/*
 * Builds an RTF document with one table in memory and writes it out at the end. TRTF collects the
 * body and, as commands ask for them, the fonts and colours; their tables stand at the head of the
 * file, so they are written once the body is complete. WriteExport adds the header lines, column
 * boundaries, captions and rows. WriteClosing and Finish then end the document and send it to
 * device_, also when DoStopExport cuts the export short.
 */
#include "exchange/tables/VRTFExport.h"

#include "platform/AnsiCodec.h"

namespace Zandrel {

namespace {

// \pard resets the paragraph, so the alignment and shading of the cell before do not carry over;
// \intbl then marks the new one as part of the table.
const QByteArray RtfCellStart = QByteArrayLiteral("\\pard\\intbl\\li30\\ri30");
const QByteArray RtfBorders =
    QByteArrayLiteral("\\clbrdrl\\brdrth \\clbrdrr\\brdrth \\clbrdrt\\brdrth \\clbrdrb\\brdrth");
// In twips. It must agree with the \trleft36 in WriteExport, as the column boundaries are counted
// on from it.
constexpr int RtfTableLeft = 36;

// A character beyond ASCII: its Windows-1252 byte as "\'hh" when it has one
// (what every reader of an "\ansi" document takes), else its UTF-16 unit as
// a signed "\uN" with "?" for readers that know no Unicode.
void RtfAppendEscaped(QString &out, QChar c)
{
    // From 0xA0 to 0xFF the byte is the character's own number.
    if (c.unicode() >= 0xA0 && c.unicode() <= 0xFF) {
        static constexpr char Digits[] = "0123456789abcdef";
        // For 0xE9 this gives \'e9. The array has no closing zero, so its length is passed along.
        const char escape[] = {'\\', '\'', Digits[c.unicode() >> 4], Digits[c.unicode() & 0xF]};
        out += QLatin1String(escape, 4);
        return;
    }
    // Here the byte can differ from the character's number: the euro sign, U+20AC, has the byte
    // 0x80 and becomes \'80.
    if (FitsWindows1252(QStringView(&c, 1))) {
        const QByteArray byte = AnsiCodec::fromUnicode(QString(c));
        out += QStringLiteral("\\'%1").arg(quint8(byte.at(0)), 2, 16, QLatin1Char('0'));
    } else {
        out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
}

// Header and footer lines are the caller's RTF: only their characters
// beyond ASCII are escaped, so the file stays 7-bit.
QByteArray RtfSevenBit(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            out += c;
        else
            RtfAppendEscaped(out, c);
    }
    return out.toLatin1();
}

// The codes end without a space, so a caller must add one before any text.
QByteArray RtfStyleCodes(TFontStyles style)
{
    QByteArray codes;
    if (style & TFontStyle::fsBold)
        codes += "\\b";
    if (style & TFontStyle::fsItalic)
        codes += "\\i";
    if (style & TFontStyle::fsUnderline)
        codes += "\\ul";
    if (style & TFontStyle::fsStrikeOut)
        codes += "\\strike";
    return codes;
}

QByteArray RtfAlignCode(TRTFAlign align)
{
    switch (align) {
    case TRTFAlign::raLeft:
        return QByteArrayLiteral("\\ql");
    case TRTFAlign::raRight:
        return QByteArrayLiteral("\\qr");
    case TRTFAlign::raCenter:
        return QByteArrayLiteral("\\qc");
    case TRTFAlign::raNone:
        break;
    }
    return QByteArray();
}

} // namespace

// ---- TRTF ----

TRTF::TRTF()
{
    body_.reserve(64 * 1024);
}

// Adds an entry even if the name is there already. The new index is one above the highest,
// starting at 0.
int TRTF::AddFont(const TExportFont &font)
{
    int index = 0;
    for (const Font &entry : std::as_const(fonts_))
        index = qMax(index, entry.index + 1);
    fonts_.append({index, font.Name});
    return index;
}

// Looks up by name alone, as FontCommand writes the size itself. Among entries of the same name
// the first wins.
int TRTF::FontIndex(const TExportFont &font)
{
    for (const Font &entry : std::as_const(fonts_)) {
        if (entry.name.compare(font.Name, Qt::CaseInsensitive) == 0)
            return entry.index;
    }
    return AddFont(font);
}

// The index is the place in colors_, and the body already refers to it, so entries may be added
// but not moved or removed.
int TRTF::ColorIndex(TColor color)
{
    const TColor rgb = color & 0xFFFFFF;
    const qsizetype found = colors_.indexOf(rgb);
    if (found >= 0)
        return int(found);
    colors_.append(rgb);
    return int(colors_.size() - 1);
}

// \fs counts half points: 10 pt becomes \fs20. The lookup may add the font, so this must run
// before WriteTo.
QByteArray TRTF::FontCommand(const TExportFont &font)
{
    return "\\f" + QByteArray::number(FontIndex(font)) + "\\fs" + QByteArray::number(font.Size * 2);
}

QByteArray TRTF::ColorCommand(TColor color, bool background)
{
    return (background ? "\\cbpat" : "\\cf") + QByteArray::number(ColorIndex(color));
}

void TRTF::WriteTo(TVExportStream &out) const
{
    QByteArray head = "{\\rtf1\\ansi\\deff0\\deftab720\r\n{\\fonttbl";
    for (const Font &font : fonts_)
        head += "{\\f" + QByteArray::number(font.index) + "\\fnil " + RtfSevenBit(font.name) + ";}";
    head += "}\r\n{\\colortbl";
    // Red is the low byte of a TColor: 0x0000FF becomes \red255\green0\blue0.
    for (TColor color : colors_) {
        head += "\\red" + QByteArray::number(color & 0xFF) + "\\green" + QByteArray::number((color >> 8) & 0xFF)
                + "\\blue" + QByteArray::number((color >> 16) & 0xFF) + ";";
    }
    head += "}\r\n";
    out.WriteBytes(head);
    out.WriteBytes(body_);
    out.WriteBytes(QByteArrayLiteral("}"));
}

// ---- TVRTFExport ----

TVRTFExport::TVRTFExport() = default;
TVRTFExport::~TVRTFExport() = default;

// Backslash and braces would otherwise be read as RTF. The result is 7-bit, which WriteExport
// relies on when it copies the characters as bytes.
QString TVRTFExport::EncodeText(const QString &text) const
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '{':
            out += QLatin1String("\\{");
            break;
        case '}':
            out += QLatin1String("\\}");
            break;
        case '\r':
            // CR LF is one break.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                break;
            Q_FALLTHROUGH();
        case '\n':
            out += QLatin1String("\\line ");
            break;
        default:
            if (c.unicode() < 0x80)
                out += c;
            else
                RtfAppendEscaped(out, c);
        }
    }
    return out;
}

// With no textWidth_ set, the width is a guess from the font size: 9 characters at 10 pt give 9 *
// 10 * 2 / 3 = 60. Dividing first would make 2 / 3 zero.
int TVRTFExport::TextWidth(const TExportFont &font, const QString &text) const
{
    if (textWidth_)
        return textWidth_(font, text);
    return int(text.size() * font.Size * 2 / 3);
}

bool TVRTFExport::WriteExport(QIODevice &device)
{
    IExportDataset &data = *Dataset();
    device_ = &device;
    rtf_ = std::make_unique<TRTF>();
    TRTF &rtf = *rtf_;
    const TExportFont defaultFont = rtfOptions_.DefaultFont();
    const TExportFont headerFont = rtfOptions_.HeaderFont();

    // Called on empty tables, these lines fix the numbers: header font 0, which \deff0 names,
    // default font 1, and black as colour 0.
    rtf.AddFont(headerFont);
    rtf.AddFont(defaultFont);
    rtf.ColorIndex(clBlack);
    rtf.WriteLn(rtf.FontCommand(defaultFont));
    for (const QString &line : Header()) {
        rtf.WriteLn(RtfSevenBit(line));
        rtf.ParagraphEnd();
    }
    rtf.ParagraphEnd();

    QList<int> exported;
    for (int i = 0; i < data.FieldCount(); ++i) {
        if (IsFieldExported(data.Field(i)))
            exported.append(i);
    }

    // The column boundaries, in twips, from the captions' pixel widths.
    rtf.WriteLn("\\trowd\\trql\\trgaph0\\trleft36");
    // \cellx takes a right edge, not a width, so x adds up over the columns. A first column of
    // width 60 ends at 36 + 60 * 20 + 10 = 1246.
    qint64 x = RtfTableLeft;
    for (int i : exported) {
        int width = TextWidth(headerFont, ColumnCaptions().at(i));
        for (const QString &value : NamedValues(columnsWidth_, {data.Field(i).FieldName()})) {
            bool ok = false;
            const int chars = value.toInt(&ok);
            if (ok && chars != width)
                width = chars * TextWidth(headerFont, QStringLiteral("W"));
        }
        x += qint64(width) * 20 + 10;
        // Borders apply to the next \cellx, so they are repeated for each column.
        rtf.WriteLn(RtfBorders);
        rtf.WriteLn("\\cellx" + QByteArray::number(x));
    }

    if (ColHeaders()) {
        rtf.WriteLn(rtf.FontCommand(headerFont));
        QByteArray line;
        const QByteArray styles = RtfStyleCodes(headerFont.Style);
        for (int i : exported)
            line += RtfCellStart + "{" + styles + " " + EncodeText(ColumnCaptions().at(i)).toLatin1() + "}\\cell";
        rtf.WriteLn(line + "\\row");
    }
    // The header font was set outside the cells' braces and would otherwise run on into the rows.
    rtf.WriteLn(rtf.FontCommand(defaultFont));

    // A cell no handler sets apart has the default font's codes.
    QByteArray defaultFontPart = RtfStyleCodes(defaultFont.Style);
    // The space keeps the cell text from being read as part of the last code: \b and "ad" would
    // become \bad.
    if (!defaultFontPart.isEmpty())
        defaultFontPart += ' ';
    QByteArray line;
    QByteArray fontPart;
    while (!data.Eof()) {
        line.clear();
        for (int i : exported) {
            const IExportField &field = data.Field(i);
            QString text = GetFieldText(field);
            DoGetExportText(field, text);

            TRTFAlign align = IsNumericType(field.DataType()) ? TRTFAlign::raRight : TRTFAlign::raNone;
            TColor background = clWhite;
            line += RtfCellStart;
            if (OnGetRTFCellParams) {
                TExportFont font = defaultFont;
                OnGetRTFCellParams(*this, field, align, font, background);
                fontPart.clear();
                if (font.Name.compare(defaultFont.Name, Qt::CaseInsensitive) != 0)
                    fontPart += rtf.FontCommand(font);
                if (font.Color != defaultFont.Color)
                    fontPart += rtf.ColorCommand(font.Color, false);
                fontPart += RtfStyleCodes(font.Style | defaultFont.Style);
                if (!fontPart.isEmpty())
                    fontPart += ' ';
                // Shading belongs to the paragraph, so it stands before the brace. The font codes
                // go inside, where they end with the cell.
                if ((background & 0xFFFFFF) != clWhite)
                    line += rtf.ColorCommand(background, true);
            }
            line += RtfAlignCode(align);
            line += '{';
            line += OnGetRTFCellParams ? fontPart : defaultFontPart;
            // The escaped text is 7-bit: its bytes are its characters.
            const QString encoded = EncodeText(text);
            // The pointer is taken after the resize, because resizing may move the buffer.
            const qsizetype at = line.size();
            line.resize(at + encoded.size());
            char *bytes = line.data() + at;
            for (qsizetype k = 0; k < encoded.size(); ++k)
                bytes[k] = char(encoded[k].unicode());
            line += "}\\cell";
        }
        line += "\\row";
        rtf.WriteLn(line);
        DoRecordExported(data.RecNo());
        data.Next();
        // On a stop the closing is left to DoStopExport. Finish frees the object behind rtf, so
        // the reference must not be used after it.
        if (StopAfterRow())
            return false;
    }
    WriteClosing();
    Finish();
    return true;
}

// \pard without \intbl leaves the table, so the footer lines become ordinary text.
void TVRTFExport::WriteClosing()
{
    rtf_->WriteLn("\\pard");
    rtf_->ParagraphEnd();
    for (const QString &line : Footer()) {
        rtf_->ParagraphEnd();
        rtf_->WriteLn(RtfSevenBit(line));
    }
}

// Needs device_ and rtf_ as WriteExport set them, and can run once per export, as it frees rtf_.
void TVRTFExport::Finish()
{
    TVExportStream out(*device_, TTextEncoding::Windows1252);
    rtf_->WriteTo(out);
    out.Flush();
    rtf_.reset();
}

void TVRTFExport::DoStopExport()
{
    // The closing must come first, because Finish writes the body out and frees it.
    WriteClosing();
    Finish();
    TVExport::DoStopExport();
}

} // namespace Zandrel
