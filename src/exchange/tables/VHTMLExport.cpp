/*
 * Turns a dataset into HTML table pages, written to one device or to files. Prepare settles what
 * the pages share: the exported field numbers, the alignments, the style lines and one encoding,
 * picked in a pass over the data before anything is written. A page is then WritePageStart,
 * WritePageRows and the ending from WritePageEnd, all through out_. The dataset cursor and
 * rowsWritten_ carry on from page to page, so a page begins where the last one broke off.
 * WriteFiles saves an external style sheet first and the index last, once the page names are
 * known.
 */
#include "exchange/tables/VHTMLExport.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace Zandrel {

namespace {

QString HtmlAlignName(THTMLAlign align)
{
    switch (align) {
    case THTMLAlign::haLeft:
        return QStringLiteral("Left");
    case THTMLAlign::haRight:
        return QStringLiteral("Right");
    case THTMLAlign::haCenter:
        return QStringLiteral("Center");
    case THTMLAlign::haNone:
        break;
    }
    return QString();
}

// The text after "=" of a ColumnsAllign line; false for another text.
bool HtmlParseAlign(const QString &text, THTMLAlign &align)
{
    // Case and outer blanks do not count, so " alRight " matches "ALRIGHT". An unknown word leaves
    // align as it was, and Prepare relies on that to keep the alignment it took from the field
    // type.
    const QString word = text.trimmed().toUpper();
    if (word == QLatin1String("L") || word == QLatin1String("LEFT") || word == QLatin1String("ALLEFT"))
        align = THTMLAlign::haLeft;
    else if (word == QLatin1String("R") || word == QLatin1String("RIGHT") || word == QLatin1String("ALRIGHT"))
        align = THTMLAlign::haRight;
    else if (word == QLatin1String("C") || word == QLatin1String("CENTER") || word == QLatin1String("ALCENTER"))
        align = THTMLAlign::haCenter;
    else
        return false;
    return true;
}

} // namespace

void THTMLOptions::Assign(const THTMLOptions &other)
{
    // The plain assignment overwrites the flags too, so they are put aside first and restored
    // after it.
    const THTMLDefaultOptions kept = DefaultOptions;
    *this = other;
    DefaultOptions = kept;
}

TVHTMLExport::TVHTMLExport()
{
    SetHeader({QStringLiteral("<br>")});
    SetFooter({QStringLiteral("<br>")});
    // htmlTemplate_ starts as htCustom, so the test for an unchanged template does not stop this
    // first call.
    SetHTMLTemplate(THTMLTemplate::htClassic);
}

TVHTMLExport::~TVHTMLExport() = default;

void TVHTMLExport::SetHTMLTemplate(THTMLTemplate htmlTemplate)
{
    THTMLTemplateValues values;
    // Choosing the template already set copies nothing, so colours changed since then are kept. A
    // template for which HTMLTemplateValues returns false is just remembered.
    if (htmlTemplate == htmlTemplate_ || !HTMLTemplateValues(htmlTemplate, values)) {
        htmlTemplate_ = htmlTemplate;
        return;
    }
    htmlTemplate_ = htmlTemplate;
    htmlOptions_.BackgroundColor = values.BackgroundColor;
    htmlOptions_.LinkColor = values.LinkColor;
    htmlOptions_.VLinkColor = values.VLinkColor;
    htmlOptions_.ALinkColor = values.ALinkColor;
    htmlOptions_.TextFont.Color = values.TextColor;
    htmlOptions_.TextFont.Name = values.FontName;
    tableOptions_.HeadersRowBgColor = values.HeadersRowBgColor;
    tableOptions_.HeadersRowFontColor = values.HeadersRowFontColor;
    tableOptions_.TableBgColor = values.TableBgColor;
    tableOptions_.TableFontColor = values.TableFontColor;
    tableOptions_.OddRowBgColor = values.OddRowBgColor;
}

QString TVHTMLExport::PageFileName(int page) const
{
    const QString name = FileName();
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "out.v1/list" gets its number at the
    // end, as "out.v1/list01", while "out/list.html" gives "out/list01.html". The test also covers
    // a name with neither dot nor separator, where both are -1.
    if (dot <= slash)
        dot = name.size();
    return name.left(dot) + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')) + name.mid(dot);
}

QString TVHTMLExport::EncodeText(const QString &text) const
{
    // The four characters markup reads ('"', '&', '<' and '>') as their
    // entities, and line breaks as "<br>". The second of two break
    // characters in a row is dropped, so CR LF is one break. Characters that
    // stand for themselves are copied in runs.
    QString out;
    out.reserve(text.size() + 16);
    const QChar *units = text.constData();
    // Start of the run not copied yet. Each special character flushes the run before it and starts
    // the next one just behind itself.
    qsizetype plain = 0;
    bool afterBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i].unicode();
        const bool isBreak = unit == '\r' || unit == '\n';
        if (!isBreak) {
            afterBreak = false;
            if (unit != '"' && unit != '&' && unit != '<' && unit != '>')
                continue;
        }
        out.append(units + plain, i - plain);
        plain = i + 1;
        switch (unit) {
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default:
            // The flag flips with each break character: CR LF CR LF writes, drops, writes and
            // drops, which leaves two breaks.
            if (!afterBreak)
                out += QLatin1String("<br>");
            afterBreak = !afterBreak;
        }
    }
    out.append(units + plain, text.size() - plain);
    return out;
}

// Prepare keeps the result in styleLines_, for the page heads or the external file. The class
// names must match those WritePageStart, CellLine and WritePageRows put into their tags.
QStringList TVHTMLExport::StyleLines() const
{
    const THTMLOptions &page = htmlOptions_;
    const TTableOptions &table = tableOptions_;
    const TExportFont &font = page.TextFont;
    const auto fontLines = [&](QStringList &lines, int indent) {
        const QString blanks(indent, QLatin1Char(' '));
        if (!(page.DefaultOptions & THTMLDefaultOption::doFontName))
            lines.append(blanks + QStringLiteral("font-family: ") + font.Name + QLatin1Char(';'));
        if (!(page.DefaultOptions & THTMLDefaultOption::doFontSize))
            lines.append(blanks + QStringLiteral("font-size: %1pt;").arg(font.Size));
    };
    QStringList lines;
    lines.append(QStringLiteral("  BODY { background: ") + HTMLColor(page.BackgroundColor) + QStringLiteral("; color: ")
                 + HTMLColor(font.Color) + QLatin1Char(';'));
    fontLines(lines, 9);
    if (!page.BackgroundFileName.isEmpty())
        lines.append(QStringLiteral("background-image: url(%1)").arg(page.BackgroundFileName));
    lines.append(QStringLiteral("  }"));
    lines.append(QStringLiteral("  A:link { color: ") + HTMLColor(page.LinkColor) + QStringLiteral(" }"));
    lines.append(QStringLiteral("  A:visited { color: ") + HTMLColor(page.VLinkColor) + QStringLiteral(" }"));
    lines.append(QStringLiteral("  A:active { color: ") + HTMLColor(page.ALinkColor) + QStringLiteral(" }"));
    if (ColHeaders()) {
        lines.append(QStringLiteral("  .ThRows { background-color: ") + HTMLColor(table.HeadersRowBgColor)
                     + QStringLiteral(";  color: ") + HTMLColor(table.HeadersRowFontColor) + QLatin1Char(';'));
        lines.append(QStringLiteral("            font-weight: bold; text-align: center;"));
        fontLines(lines, 12);
        lines.append(QStringLiteral("  }"));
    }
    lines.append(QStringLiteral("  .TrRows { background-color: ") + HTMLColor(table.TableBgColor)
                 + QStringLiteral(";  color: ") + HTMLColor(table.TableFontColor) + QLatin1Char(';'));
    fontLines(lines, 12);
    lines.append(QStringLiteral("  }"));
    lines.append(QStringLiteral("  .TrOdd  { background-color: ") + HTMLColor(table.OddRowBgColor)
                 + QStringLiteral(";  color: ") + HTMLColor(table.TableFontColor) + QLatin1Char(';'));
    fontLines(lines, 12);
    lines.append(QStringLiteral("  }"));
    // The mask compares the three colour bytes alone. WritePageStart and WritePageEnd make the
    // same test, so the class exists just when the frame that uses it is drawn.
    if ((table.BorderColor & 0xFFFFFF) != clWhite) {
        lines.append(QStringLiteral("  .TrBC { background-color: ") + HTMLColor(table.BorderColor)
                     + QStringLiteral(" }"));
    }
    return lines;
}

// With no style sheet name set, "/out/list.v2.html" gives "/out/list.v2.css", as just the last
// extension is replaced. With neither name the result is empty, and WriteHead then puts the styles
// into the page.
QString TVHTMLExport::CSSPath() const
{
    const QFileInfo page(FileName());
    if (cssFileName_.isEmpty()) {
        if (FileName().isEmpty())
            return QString();
        return page.dir().filePath(page.completeBaseName() + QStringLiteral(".css"));
    }
    return QFileInfo(cssFileName_).isAbsolute() || FileName().isEmpty() ? cssFileName_
                                                                        : page.dir().filePath(cssFileName_);
}

QString TVHTMLExport::CSSLink() const
{
    // The pages lie beside FileName: the link holds the way from there, so
    // the pages still find their style sheet when the folder moves.
    const QString path = CSSPath();
    if (FileName().isEmpty())
        return path;
    // Both sides are made absolute first, so they can be compared: pages in "/out" and a sheet at
    // "/out/css/a.css" give the link "css/a.css".
    return QDir(QFileInfo(FileName()).absolutePath()).relativeFilePath(QFileInfo(path).absoluteFilePath());
}

QString TVHTMLExport::CellText(const IExportField &field)
{
    QString text = GetFieldText(field);
    if (field.DataType() != TFieldType::ftBoolean && !boolAsCheckBox_)
        DoGetExportText(field, text);
    // Escaping follows DoGetExportText, so the text it leaves is escaped as well. The blank entity
    // is put in afterwards, since its "&" must stay as it is.
    text = EncodeText(text);
    return text.isEmpty() ? QStringLiteral("&nbsp;") : text;
}

// Runs once per export and before the page stream is made, because that stream is built with
// encoding_.
void TVHTMLExport::Prepare()
{
    IExportDataset &data = *Dataset();
    exported_.clear();
    aligns_.clear();
    for (int i = 0; i < data.FieldCount(); ++i) {
        const IExportField &field = data.Field(i);
        // aligns_ gets an entry for every field, exported or not, so it is indexed by field
        // number. exported_ holds the field numbers of the columns in their order.
        THTMLAlign align = THTMLAlign::haNone;
        if (IsNumericType(field.DataType()))
            align = THTMLAlign::haRight;
        else if (field.DataType() == TFieldType::ftBoolean && boolAsCheckBox_)
            align = THTMLAlign::haCenter;
        // A readable setting overrides the alignment taken from the type; with several for one
        // field the last in the list wins.
        for (const QString &value : NamedValues(columnsAllign_, {field.DisplayName()}))
            HtmlParseAlign(value, align);
        aligns_.append(align);
        if (IsFieldExported(field))
            exported_.append(i);
    }
    if (usingCSS_ == TUsingCSS::usExternal && cssFileName_.isEmpty())
        cssFileName_ = CSSPath();
    styleLines_ = StyleLines();
    // The first pass: every text the pages will hold.
    QStringList texts = Header() + Footer() + styleLines_;
    // The index names the pages by their file names.
    texts << Title() << CSSLink() << QFileInfo(FileName()).fileName();
    for (int i : std::as_const(exported_))
        texts.append(ColumnCaptions().at(i));
    data.First();
    encoding_ = ChooseTextEncoding(texts, [this](const IExportField &field) { return CellText(field); });
    // Back to the start for the writing pass; without it the pages would begin wherever the
    // encoding pass left the cursor.
    data.First();
    // Counts over all pages of the export, so it is reset here and not at a page start.
    rowsWritten_ = 0;
}

void TVHTMLExport::WriteHead(bool withTitle)
{
    out_->WriteLn(u"<HTML>");
    out_->WriteLn(u"<HEAD>");
    // The charset comes from encoding_, the value the page's stream was made with, so the label
    // and the bytes agree.
    out_->WriteLn(QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                      .arg(EncodingName(encoding_)));
    if (withTitle)
        out_->WriteLn(QStringLiteral(" <Title>") + EncodeText(Title()) + QStringLiteral("</Title>"));
    const QString link = usingCSS_ == TUsingCSS::usExternal ? CSSLink() : QString();
    if (!link.isEmpty()) {
        out_->WriteLn(QStringLiteral(" <link rel=\"stylesheet\" type=\"text/css\" href=\"") + EncodeText(link)
                      + QStringLiteral("\">"));
    } else {
        out_->WriteLn(u" <Style type=\"text/css\">");
        for (const QString &line : std::as_const(styleLines_))
            out_->WriteLn(line);
        out_->WriteLn(u" </Style>");
    }
    out_->WriteLn(u"</HEAD>");
}

void TVHTMLExport::WritePageStart()
{
    WriteHead(true);
    out_->WriteLn(u"<BODY>");
    for (const QString &line : Header())
        out_->WriteLn(line);
    // The frame is an outer table of one cell, whose background lies behind the inner table. Its
    // tags stay open here and WritePageEnd closes them under the same condition, so BorderColor
    // must not change while a page is being written.
    if ((tableOptions_.BorderColor & 0xFFFFFF) != clWhite) {
        out_->WriteLn(u"<Table cellspacing=0 cellpadding=0 class=\"TrBC\">");
        out_->WriteLn(u"<tr><td>");
    }
    out_->WriteLn(QStringLiteral("<Table Border=\"%1\" Cellpadding=\"%2\" Cellspacing=\"%3\">")
                      .arg(tableOptions_.Border)
                      .arg(tableOptions_.CellPadding)
                      .arg(tableOptions_.CellSpacing));
    if (ColHeaders()) {
        out_->WriteLn(u"  <tr>");
        for (int i : std::as_const(exported_))
            out_->WriteLn(QStringLiteral("    <td class=\"ThRows\">") + EncodeText(ColumnCaptions().at(i))
                          + QStringLiteral("</td>"));
        out_->WriteLn(u"  </tr>");
    }
}

// Used when a handler is set. The handler works on copies of the alignment, font and background,
// so its changes end with the cell. What then differs from the page font or the row colour becomes
// an inline style, which wins over the class.
QString TVHTMLExport::CellLine(const IExportField &field, int fieldIndex, bool odd, const QString &text)
{
    const TExportFont &textFont = htmlOptions_.TextFont;
    const TColor rowColor = odd ? tableOptions_.OddRowBgColor : tableOptions_.TableBgColor;
    THTMLAlign align = aligns_.at(fieldIndex);
    QString line;
    line.reserve(text.size() + 48);
    line += odd ? QLatin1String("    <td class=\"TrOdd\"") : QLatin1String("    <td class=\"TrRows\"");
    TColor background = rowColor;
    TExportFont font = textFont;
    if (OnGetHTMLCellParams)
        OnGetHTMLCellParams(*this, field, align, font, background);
    if (align != THTMLAlign::haNone)
        line += QLatin1String(" align=") + HtmlAlignName(align);
    QString style;
    if (background != rowColor)
        style += QStringLiteral("background-color: %1; ").arg(HTMLColor(background));
    if (font.Name.compare(textFont.Name, Qt::CaseInsensitive) != 0)
        style += QStringLiteral("font-family: %1; ").arg(font.Name);
    if (font.Size != textFont.Size)
        style += QStringLiteral("font-size: %1pt; ").arg(font.Size);
    if (font.Color != textFont.Color)
        style += QStringLiteral("color: %1; ").arg(HTMLColor(font.Color));
    // A flag that is set in both fonts or clear in both writes nothing.
    const auto differs = [&](TFontStyle s) { return font.Style.testFlag(s) != textFont.Style.testFlag(s); };
    if (differs(TFontStyle::fsBold))
        style += QStringLiteral("font-weight: %1; ").arg(font.Style & TFontStyle::fsBold ? u"bold" : u"normal");
    if (differs(TFontStyle::fsItalic))
        style += QStringLiteral("font-style: %1; ").arg(font.Style & TFontStyle::fsItalic ? u"italic" : u"normal");
    if (differs(TFontStyle::fsUnderline))
        style += QStringLiteral("text-decoration: %1; ")
                     .arg(font.Style & TFontStyle::fsUnderline ? u"underline" : u"none");
    if (!style.isEmpty()) {
        // Every part ends in "; ", so the last two characters go: bold alone gives
        // style="font-weight: bold".
        style.chop(2);
        line += QStringLiteral(" style=\"") + style + QLatin1Char('"');
    }
    line += QLatin1Char('>');
    line += text;
    line += QLatin1String("</td>");
    return line;
}

// Writes rows from the cursor on until the page is full, the data ends or a stop comes. True means
// the page was closed, and the caller must ask Eof whether rows are left. False means a stop,
// where the page ending is left to DoStopExport.
bool TVHTMLExport::WritePageRows()
{
    IExportDataset &data = *Dataset();
    bool odd = true;
    // Declared outside the loops because text is a view that may point into it, and the characters
    // must live until the cell is written.
    QString made;
    QStringView text;
    while (!data.Eof()) {
        out_->WriteLn(u"  <tr>");
        for (qsizetype n = 0; n < exported_.size(); ++n) {
            const int i = exported_.at(n);
            const IExportField &field = data.Field(i);
            // n is the place among the exported columns, i the field number. When FirstPassText
            // has no text to give, CellText makes it anew.
            if (!FirstPassText(int(n), text)) {
                made = CellText(field);
                text = made;
            }
            if (OnGetHTMLCellParams) {
                out_->WriteLn(CellLine(field, i, odd, text.toString()));
                continue;
            }
            // Nothing sets the cell apart from its row: its parts go
            // straight to the file.
            out_->Write(odd ? u"    <td class=\"TrOdd\"" : u"    <td class=\"TrRows\"");
            if (aligns_.at(i) != THTMLAlign::haNone) {
                out_->Write(u" align=");
                out_->Write(HtmlAlignName(aligns_.at(i)));
            }
            out_->Write(u">");
            out_->Write(text);
            out_->WriteLn(u"</td>");
        }
        out_->WriteLn(u"  </tr>");
        odd = !odd;
        ++rowsWritten_;
        // Comes before Next, while RecNo is still that of the row just written.
        DoRecordExported(data.RecNo());
        data.Next();
        if (StopAfterRow())
            return false;
        // With MaxRecords 50 the page breaks after rows 50, 100 and so on. paged_ is tested first,
        // and WriteFiles sets it just for a count above 0, which keeps the remainder from dividing
        // by zero.
        if (paged_ && rowsWritten_ % maxRecords_ == 0)
            break;
    }
    WritePageEnd();
    return true;
}

// Closes in reverse order what WritePageStart opened, so a tag added there needs its end here.
void TVHTMLExport::WritePageEnd()
{
    out_->WriteLn(u"</Table>");
    if ((tableOptions_.BorderColor & 0xFFFFFF) != clWhite) {
        out_->WriteLn(u"</td></tr>");
        out_->WriteLn(u"</Table>");
    }
    for (const QString &line : Footer())
        out_->WriteLn(line);
    out_->WriteLn(u"</BODY>");
    out_->WriteLn(u"</HTML>");
}

QString TVHTMLExport::ResultFileName() const
{
    return maxRecords_ > 0 && !generateIndex_ ? PageFileName(1) : FileName();
}

// WritePageRows adds nothing after a stop, so without this ending the table and the page would
// stay open. It needs out_ still in place.
void TVHTMLExport::DoStopExport()
{
    WritePageEnd();
    TVExport::DoStopExport();
}

bool TVHTMLExport::WriteExport(QIODevice &device)
{
    // Keeps WritePageRows from breaking at MaxRecords, since nothing here would go on with a
    // second page.
    paged_ = false;
    Prepare();
    out_ = std::make_unique<TVExportStream>(device, encoding_);
    out_->WriteStart();
    WritePageStart();
    const bool finished = WritePageRows();
    out_->Flush();
    // The device belongs to the caller, so the stream must not outlive this call.
    out_.reset();
    return finished;
}

// The callback makes out_ on the file it is handed. The guard frees it on leaving by an exception
// too, so out_ does not keep pointing to a file that is gone.
void TVHTMLExport::SaveFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    // The stream goes with the file it wrote to, saved or not.
    const auto closeStream = qScopeGuard([this] { out_.reset(); });
    SaveExportFile(fileName, write);
}

bool TVHTMLExport::WriteFiles()
{
    BeginRun();
    paged_ = maxRecords_ > 0;
    Prepare();
    // Writes one page into an opened file with a fresh stream. The save callback returns nothing,
    // so the result of WritePageRows comes back through finished.
    const auto page = [this](QIODevice &file, bool &finished) {
        out_ = std::make_unique<TVExportStream>(file, encoding_);
        out_->WriteStart();
        WritePageStart();
        finished = WritePageRows();
        out_->Flush();
    };

    if (usingCSS_ == TUsingCSS::usExternal) {
        // Once an export, however many pages link it.
        TTextEncodingChoice choice;
        for (const QString &line : std::as_const(styleLines_))
            choice.Add(line);
        // The sheet's encoding is chosen from its own lines, so cell texts have no influence on
        // it.
        SaveFile(CSSPath(), [&](QIODevice &file) {
            out_ = std::make_unique<TVExportStream>(file, choice.Encoding());
            out_->WriteStart();
            for (const QString &line : std::as_const(styleLines_))
                out_->WriteLn(line);
            out_->Flush();
        });
    }

    bool finished = true;
    if (!paged_) {
        SaveFile(FileName(), [&](QIODevice &file) { page(file, finished); });
        return finished;
    }

    QStringList pages;
    // The body runs at least once, so an empty table still gives a page. Nothing rewinds the
    // cursor between turns, so each page goes on with the next row. With 100 rows and 50 a page,
    // Eof is true after the second page and no empty third one follows.
    do {
        const QString name = PageFileName(int(pages.size()) + 1);
        SaveFile(name, [&](QIODevice &file) { page(file, finished); });
        pages.append(name);
    } while (finished && !Dataset()->Eof());
    // A stopped export ends here too, with no index written.
    if (!finished || !generateIndex_)
        return finished;

    // The pages lie beside the index: linked by their file names.
    SaveFile(FileName(), [&](QIODevice &file) {
        out_ = std::make_unique<TVExportStream>(file, encoding_);
        out_->WriteStart();
        WriteHead(false);
        out_->WriteLn(u"<BODY>");
        out_->WriteLn(u"<UL>");
        // The index takes FileName itself: as "list.html" it links "list01.html", "list02.html"
        // and so on.
        for (const QString &name : std::as_const(pages)) {
            const QString shown = EncodeText(QFileInfo(name).fileName());
            out_->WriteLn(u"<LI>");
            out_->WriteLn(QStringLiteral("<a href=\"%1\">%1</a>").arg(shown));
        }
        out_->WriteLn(u"</UL>");
        out_->WriteLn(u"</BODY>");
        out_->WriteLn(u"</HTML>");
        out_->Flush();
    });
    return true;
}

} // namespace Zandrel
