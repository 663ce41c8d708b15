#pragma once
// The table as an RTF document: optional header paragraphs, one table with
// a caption row and a row per record, optional footer paragraphs.
//
// Fonts and colours a cell asks for join the document's tables while the
// rows are written, so the body is held until the tables are complete and
// the document is then written in its order (header, fonts, colours, body):
// one pass over the table, any device, no moving of written bytes.
//
// Cell texts are escaped for RTF (backslash, braces, line breaks) and every
// character beyond ASCII is written as a code-page or Unicode escape, so the
// file is 7-bit and names in any script survive.

#include "exchange/tables/ExportFont.h"
#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

namespace Zandrel {

enum class TRTFAlign { raNone, raLeft, raRight, raCenter };

class TRTFOptions
{
public:
    TRTFOptions() : headerFont_(BoldFontOf(defaultFont_)) {}

    TExportFont DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(const TExportFont &font) { defaultFont_ = font; }
    TExportFont HeaderFont() const { return headerFont_; }
    void SetHeaderFont(const TExportFont &font) { headerFont_ = font; }
    void Assign(const TRTFOptions &other) { *this = other; }

private:
    TExportFont defaultFont_;
    TExportFont headerFont_;
};

// The document being written: its font and colour tables, which grow while
// the body is written, and the body itself.
class TRTF
{
public:
    TRTF();

    // The index of the font with that face (case-insensitive), added when
    // the table has none.
    int FontIndex(const TExportFont &font);
    // Adds the font whatever the table holds (the document's first fonts).
    int AddFont(const TExportFont &font);
    // The index of the colour, added when the table has none.
    int ColorIndex(TColor color);

    // "\f<index>\fs<half points>"
    QByteArray FontCommand(const TExportFont &font);
    // "\cf<index>" for text, "\cbpat<index>" for a cell background.
    QByteArray ColorCommand(TColor color, bool background);

    void Write(const QByteArray &text)
    {
        MakeRoom(text.size());
        body_.append(text);
    }
    void WriteLn(const QByteArray &text)
    {
        MakeRoom(text.size() + 2);
        body_.append(text);
        body_.append("\r\n");
    }
    void ParagraphEnd() { WriteLn("\\par"); }

    // The whole document: "{", the header line, both tables, the body, "}".
    void WriteTo(TVExportStream &out) const;

private:
    // The body grows by doubling, so a document of many rows is copied a
    // few times as it grows, not once a row.
    void MakeRoom(qsizetype more)
    {
        if (body_.size() + more > body_.capacity())
            body_.reserve(std::max(2 * body_.capacity(), body_.size() + more));
    }

    struct Font
    {
        int index;
        QString name;
    };
    QList<Font> fonts_;
    QList<TColor> colors_;
    QByteArray body_;
};

class TVRTFExport : public TVExport
{
public:
    using TCellParamsEvent = std::function<void(TVExport &sender, const IExportField &field, TRTFAlign &align,
                                                TExportFont &font, TColor &background)>;
    // The width in pixels of `text` drawn in `font`.
    using TTextWidth = std::function<int(const TExportFont &font, const QString &text)>;

    TVRTFExport();
    ~TVRTFExport() override;

    TRTFOptions &RTFOptions() { return rtfOptions_; }
    void SetRTFOptions(const TRTFOptions &options) { rtfOptions_.Assign(options); }
    // "field=width" lines, the field by its name, the width in characters.
    QStringList ColumnsWidth() const { return columnsWidth_; }
    void SetColumnsWidth(const QStringList &lines) { columnsWidth_ = lines; }
    // Measures the captions for the column widths; the windows pass one over
    // the font metrics of the screen. Without one, an average character
    // width of two thirds of the point size is taken.
    void SetTextWidth(TTextWidth measure) { textWidth_ = std::move(measure); }

    TCellParamsEvent OnGetRTFCellParams;

    // Backslash and braces escaped, line breaks as "\line", characters
    // beyond ASCII as "\'hh" when Windows-1252 has them, else "\uN?".
    QString EncodeText(const QString &text) const override;

protected:
    bool WriteExport(QIODevice &device) override;
    // Closes the table and the document after the stopped row.
    void DoStopExport() override;

private:
    int TextWidth(const TExportFont &font, const QString &text) const;
    void WriteClosing();
    void Finish();

    TRTFOptions rtfOptions_;
    QStringList columnsWidth_;
    TTextWidth textWidth_;
    std::unique_ptr<TRTF> rtf_;
    QIODevice *device_ = nullptr;
};

} // namespace Zandrel
