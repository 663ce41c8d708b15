#include "exchange/tables/XlsRecords.h"

#include "exchange/tables/VBaseExport.h"
#include "platform/AnsiCodec.h"

#include <QCoreApplication>
#include <QtEndian>

#include <bit>

namespace Zandrel {

namespace {

enum : quint16 {
    XlsBof = 0x0809,
    XlsCodePage = 0x0042,
    XlsFont = 0x0031,
    XlsEarlyFormat = 0x001E,
    Xls97Format = 0x041E,
    XlsEarlyXf = 0x0043,
    Xls97Xf = 0x00E0,
    XlsSheetList = 0x0085,
    XlsDimensions = 0x0200,
    XlsEarlyInteger = 0x0002,
    XlsEarlyNumber = 0x0003,
    Xls97Number = 0x0203,
    XlsEarlyLabel = 0x0004,
    Xls97Label = 0x0204,
    XlsEarlyColWidth = 0x0024,
    Xls97ColInfo = 0x007D,
    XlsEof = 0x000A,
    XlsSharedStrings = 0x00FC,
    XlsContinue = 0x003C,
    XlsSharedLabel = 0x00FD,
};

// The most data bytes a 97 record carries; more goes on in CONTINUE records.
constexpr int Xls97RecordData = 8224;

// The early sheet's first two records as every reader of that form expects
// them: a worksheet BOF and fixed dimensions (readers take the cells beyond).
const char XlsEarlyStart[] = "\x09\x08\x06\x00\x00\x00\x10\x00\x00\x00"
                             "\x00\x02\x0A\x00\x00\x00\x04\x00\x00\x00\x0E\x00\x00\x00";

constexpr int XlsLocked = 0x40;
// The 97 form's own number formats follow its 164 built-in ones.
constexpr int Xls97FirstFormat = 164;
constexpr int XlsEarlyCodePage = 1252;
constexpr int Xls97CodePage = 1200; // UTF-16

void Append16(QByteArray &data, int value)
{
    const quint16 little = qToLittleEndian(quint16(value));
    data.append(reinterpret_cast<const char *>(&little), 2);
}

void Append32(QByteArray &data, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    data.append(reinterpret_cast<const char *>(&little), 4);
}

void PutDouble(QByteArray &data, double value)
{
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(value));
    data.append(reinterpret_cast<const char *>(&bits), 8);
}

// One length byte and up to 255 Windows-1252 characters.
QByteArray ShortText(const QString &text)
{
    QByteArray bytes = AnsiCodec::fromUnicode(text.left(XlsMaxText));
    bytes.truncate(XlsMaxText);
    bytes.prepend(char(quint8(bytes.size())));
    return bytes;
}

// The 97 form's text: its length in characters (one or two bytes), an
// option byte and the characters, one byte each while every one is below
// 256, else UTF-16.
QByteArray WideText(const QString &text, int lengthBytes)
{
    const QString kept = text.left(lengthBytes == 1 ? XlsMaxText : 0xFFFF);
    QByteArray data;
    if (lengthBytes == 1)
        data.append(char(quint8(kept.size())));
    else
        Append16(data, int(kept.size()));
    bool narrow = true;
    for (const QChar c : kept)
        narrow = narrow && c.unicode() < 0x100;
    data.append(narrow ? '\0' : '\x01');
    for (const QChar c : kept) {
        if (narrow)
            data.append(char(c.unicode()));
        else
            Append16(data, c.unicode());
    }
    return data;
}

QByteArray Bof97(int kind)
{
    QByteArray data;
    Append16(data, 0x0600);
    Append16(data, kind);
    Append16(data, 0x0DBB); // build
    Append16(data, 0x07CC); // year
    Append32(data, 0);      // history
    Append32(data, 6);      // lowest version that reads the file
    return XlsRecord(XlsBof, data);
}

int FormatIndex97(int format)
{
    return format == 0 ? 0 : Xls97FirstFormat + format - 1;
}

} // namespace

int XlsRowLimit(TXlsForm form)
{
    return form == TXlsForm::Excel97 ? 65536 : 16384;
}

QByteArray XlsRecord(quint16 number, const QByteArray &data)
{
    QByteArray record;
    record.reserve(4 + data.size());
    Append16(record, number);
    Append16(record, int(data.size()));
    record.append(data);
    return record;
}

QByteArray TXlsRecords::Start() const
{
    QByteArray codePage;
    if (form_ == TXlsForm::Early) {
        Append16(codePage, XlsEarlyCodePage);
        return QByteArray(XlsEarlyStart, sizeof XlsEarlyStart - 1) + XlsRecord(XlsCodePage, codePage);
    }
    Append16(codePage, Xls97CodePage);
    return Bof97(0x0005) + XlsRecord(XlsCodePage, codePage);
}

QByteArray TXlsRecords::Font(const TExportFont &font) const
{
    QByteArray data;
    Append16(data, font.Size * 20);
    if (form_ == TXlsForm::Early) {
        Append16(data, int(font.Style.toInt()));
        return XlsRecord(XlsFont, data + ShortText(font.Name));
    }
    // Bold is a weight here, the other styles are bits of their own.
    int options = 0;
    if (font.Style.testFlag(TFontStyle::fsItalic))
        options |= 0x02;
    if (font.Style.testFlag(TFontStyle::fsStrikeOut))
        options |= 0x08;
    Append16(data, options);
    Append16(data, 0x7FFF); // the window's text colour
    Append16(data, font.Style.testFlag(TFontStyle::fsBold) ? 700 : 400);
    Append16(data, 0); // no superscript or subscript
    data.append(char(font.Style.testFlag(TFontStyle::fsUnderline) ? 1 : 0));
    data.append('\0'); // family
    data.append('\x01'); // the default character set
    data.append('\0');
    return XlsRecord(XlsFont, data + WideText(font.Name, 1));
}

QByteArray TXlsRecords::Format(int index, const QString &format) const
{
    if (form_ == TXlsForm::Early)
        return XlsRecord(XlsEarlyFormat, ShortText(format));
    QByteArray data;
    Append16(data, FormatIndex97(index));
    return XlsRecord(Xls97Format, data + WideText(format, 2));
}

QByteArray TXlsRecords::StyleXf() const
{
    if (form_ == TXlsForm::Early)
        return QByteArray();
    QByteArray data;
    Append16(data, 0);
    Append16(data, 0);
    Append16(data, 0xFFF5); // locked, a style, no parent
    data.append('\x20'); // bottom-aligned
    data.append(QByteArray(3, '\0'));
    data.append(QByteArray(8, '\0')); // no borders
    Append16(data, 0x20C0);              // the window's colours, no pattern
    return XlsRecord(Xls97Xf, data);
}

QByteArray TXlsRecords::Xf(int fontIndex, int format) const
{
    QByteArray data;
    if (form_ == TXlsForm::Early) {
        data.append(char(fontIndex));
        data.append('\0');
        data.append(char(format + XlsLocked));
        data.append('\0');
        return XlsRecord(XlsEarlyXf, data);
    }
    Append16(data, fontIndex);
    Append16(data, FormatIndex97(format));
    Append16(data, 0x0001); // locked, a cell, the style XF 0 its parent
    data.append('\x20');
    data.append('\0');
    data.append('\0');
    data.append('\xFC'); // its own font, format and the rest
    data.append(QByteArray(8, '\0'));
    Append16(data, 0x20C0);
    return XlsRecord(Xls97Xf, data);
}

int TXlsRecords::SheetListSize()
{
    return 4 + 6 + 8 + 4; // the sheet list record with "Sheet1", then EOF
}

QByteArray TXlsRecords::SheetStart(quint32 sheetAt, int rows, int columns, const QByteArray &sharedStrings) const
{
    if (form_ == TXlsForm::Early)
        return QByteArray();
    QByteArray sheet;
    Append32(sheet, sheetAt);
    sheet.append('\0'); // visible
    sheet.append('\0'); // a worksheet
    sheet.append(WideText(QStringLiteral("Sheet1"), 1));
    QByteArray dimensions;
    Append32(dimensions, 0);
    Append32(dimensions, quint32(rows));
    Append16(dimensions, 0);
    Append16(dimensions, columns);
    Append16(dimensions, 0);
    return XlsRecord(XlsSheetList, sheet) + sharedStrings + End() + Bof97(0x0010)
           + XlsRecord(XlsDimensions, dimensions);
}

QByteArray TXlsRecords::PageText(quint16 number, const QString &text) const
{
    return XlsRecord(number, form_ == TXlsForm::Early ? ShortText(text) : WideText(text, 2));
}

QByteArray TXlsRecords::CellStart(int row, int column, int xf) const
{
    // A row beyond the form's last would wrap onto the first rows (or be
    // refused by readers) and write over them.
    const int limit = XlsRowLimit(form_);
    if (row >= limit)
        throw TExportError(QCoreApplication::translate("VExcelExport", "A sheet holds at most %1 rows").arg(limit));
    QByteArray data;
    Append16(data, row);
    Append16(data, column);
    if (form_ == TXlsForm::Early) {
        data.append(char(XlsLocked + xf));
        data.append('\0');
        data.append('\0');
    } else {
        Append16(data, XfIndex(xf));
    }
    return data;
}

QByteArray TXlsRecords::Label(int row, int column, int xf, const QString &text) const
{
    if (form_ == TXlsForm::Early)
        return XlsRecord(XlsEarlyLabel, CellStart(row, column, xf) + ShortText(text));
    return XlsRecord(Xls97Label, CellStart(row, column, xf) + WideText(text.left(XlsMaxText), 2));
}

QByteArray TXlsRecords::SharedStrings(const QStringList &texts)
{
    QList<QByteArray> parts;
    QByteArray data;
    Append32(data, quint32(texts.size())); // cells that show them
    Append32(data, quint32(texts.size())); // texts in the table
    for (const QString &text : texts) {
        bool narrow = true;
        for (const QChar c : text)
            narrow = narrow && c.unicode() < 0x100;
        const int width = narrow ? 1 : 2;
        // A text's length and options never part from its first character.
        if (data.size() + 3 + width > Xls97RecordData) {
            parts.append(data);
            data.clear();
        }
        Append16(data, int(text.size()));
        data.append(narrow ? '\0' : '\x01');
        for (const QChar c : text) {
            // A text that goes on in the next record starts it with its
            // options byte again; a character is never split.
            if (data.size() + width > Xls97RecordData) {
                parts.append(data);
                data = QByteArray(1, narrow ? '\0' : '\x01');
            }
            if (narrow)
                data.append(char(c.unicode()));
            else
                Append16(data, c.unicode());
        }
    }
    parts.append(data);
    QByteArray records = XlsRecord(XlsSharedStrings, parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        records += XlsRecord(XlsContinue, parts.at(i));
    return records;
}

QByteArray TXlsRecords::SharedLabel(int row, int column, int xf, int index) const
{
    QByteArray data = CellStart(row, column, xf);
    Append32(data, quint32(index));
    return XlsRecord(XlsSharedLabel, data);
}

QByteArray TXlsRecords::Number(int row, int column, int xf, double value) const
{
    QByteArray data = CellStart(row, column, xf);
    PutDouble(data, value);
    return XlsRecord(form_ == TXlsForm::Early ? XlsEarlyNumber : Xls97Number, data);
}

QByteArray TXlsRecords::Integer(int row, int column, int xf, int value) const
{
    if (form_ == TXlsForm::Excel97)
        return Number(row, column, xf, double(value));
    QByteArray data = CellStart(row, column, xf);
    Append16(data, value);
    return XlsRecord(XlsEarlyInteger, data);
}

QByteArray TXlsRecords::ColumnWidth(int column, int width) const
{
    QByteArray data;
    if (form_ == TXlsForm::Early) {
        data.append(char(column));
        data.append(char(column));
        Append16(data, width * 256);
        return XlsRecord(XlsEarlyColWidth, data);
    }
    Append16(data, column);
    Append16(data, column);
    Append16(data, width * 256);
    Append16(data, XfIndex(0));
    Append16(data, 0);
    Append16(data, 0);
    return XlsRecord(Xls97ColInfo, data);
}

QByteArray TXlsRecords::End() const
{
    return XlsRecord(XlsEof, QByteArray());
}

} // namespace Zandrel
