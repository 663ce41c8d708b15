/*
 * Turns a dataset into an XML packet, one element or tag per line, with cell texts escaped as
 * attribute values. The encoding is settled first, because both the output file and the XML
 * declaration need it. Optional field definitions follow, then a ROW element per record. The
 * methods share file_, which exists only while WriteExport runs, so the closing tags must be
 * written before it returns, either by the finished export or by DoStopExport.
 */
#include "exchange/tables/VXMLExport.h"

#include "link/core/TraceLog.h"

#include <QScopeGuard>

namespace Zandrel {

namespace {

// The characters XML 1.0 has no place for: controls other than TAB, LF
// and CR, the two non-characters at the plane's end, and halves of pairs
// that stand alone.
bool IsXmlChar(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    if (unit < 0x20)
        return unit == '\t' || unit == '\n' || unit == '\r';
    if (unit == 0xFFFE || unit == 0xFFFF)
        return false;
    // Each half of a pair is tested by its neighbour, so both pass on their own: in D83D DE00 the
    // first sees a low half after it, the second a high half before it. In D83D D83D DE00 the
    // first unit fails and the other two pass.
    if (QChar::isHighSurrogate(unit))
        return at + 1 < text.size() && text[at + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(unit))
        return at > 0 && text[at - 1].isHighSurrogate();
    return true;
}

// The text as an attribute value holds it, after `out`.
void AppendXmlEncoded(QString &out, QStringView text)
{
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    qsizetype plain = 0; // the start of the run not yet copied
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        // Most characters stand for themselves: they are copied in runs.
        if (unit >= 0x20 && unit != '"' && unit != '&' && unit != '<' && unit != '>'
            && (unit < 0xD800 || (unit > 0xDFFF && unit < 0xFFFE))) {
            continue;
        }
        // The run before the special unit is copied first, and the next run begins after it. For
        // a<b this appends "a", then "&lt;", and the append after the loop adds "b".
        out.append(units + plain, i - plain);
        plain = i + 1;
        switch (unit) {
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        default:
            // Only controls, surrogates and the two non-characters get here. The run start has
            // already moved past the unit, so one that fails the test simply vanishes.
            if (IsXmlChar(text, i))
                out += units[i];
        }
    }
    out.append(units + plain, size - plain);
}

} // namespace

void TXMLFile::StartTag(const QString &name, const TAttributes &attributes)
{
    const QString text = AttributeText(attributes);
    WriteLn(QLatin1Char('<') + name + (text.isEmpty() ? QString() : QLatin1Char(' ') + text) + QLatin1Char('>'));
}

void TXMLFile::EndTag(const QString &name)
{
    WriteLn(QLatin1String("</") + name + QLatin1Char('>'));
}

void TXMLFile::EmptyElement(const QString &name, const TAttributes &attributes)
{
    WriteLn(QLatin1Char('<') + name + QLatin1Char(' ') + AttributeText(attributes) + QLatin1String("/>"));
}

QString TXMLFile::AttributeText(const TAttributes &attributes)
{
    QString text;
    for (const auto &[name, value] : attributes) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += name + QLatin1String("=\"") + value + QLatin1Char('"');
    }
    return text;
}

TVXMLExport::TVXMLExport() = default;
TVXMLExport::~TVXMLExport() = default;

QString TVXMLExport::EncodeText(const QString &text) const
{
    QString encoded;
    encoded.reserve(text.size() + 8);
    AppendXmlEncoded(encoded, text);
    return encoded;
}

bool TVXMLExport::WriteExport(QIODevice &device)
{
    IExportDataset &table = *Dataset();
    QList<int> exported;
    // Every fixed text that could hold characters outside the narrower encoding is gathered here
    // for the choice. Captions are looked up by the field's index in the table, not by its place
    // among the exported fields.
    QStringList fixedTexts = {options_.Version()};
    for (int i = 0; i < table.FieldCount(); ++i) {
        const IExportField &field = table.Field(i);
        if (!IsFieldExported(field))
            continue;
        exported.append(i);
        fixedTexts << field.FieldName() << ColumnCaptions().at(i) << field.ClassName();
    }
    // Used for the encoding choice and again for the rows, so both work on text made in the same
    // way.
    const auto cell = [this](const IExportField &field) {
        QString text = GetFieldText(field);
        DoGetExportText(field, text);
        return text;
    };
    const TTextEncoding encoding = ChooseTextEncoding(fixedTexts, cell);
    const QString encodingName = EncodingName(encoding);
    if (!options_.Encoding().isEmpty() && options_.Encoding().compare(encodingName, Qt::CaseInsensitive) != 0) {
        CallLogger.Log(QStringLiteral("XML export: encoding \"%1\" asked for, the file is %2")
                           .arg(options_.Encoding(), encodingName));
    }

    // The file lives for this export only, also when the device fails.
    file_ = std::make_unique<TXMLFile>(device, encoding);
    // Declared after file_ is set, so the file is destroyed on every way out, exceptions included.
    const auto release = qScopeGuard([this] { file_.reset(); });
    file_->WriteStart();
    file_->WriteLn(QStringLiteral("<?xml version=\"%1\" encoding=\"%2\" standalone=\"%3\"?>")
                       .arg(EncodeText(options_.Version()), encodingName,
                            options_.StandAlone() ? QStringLiteral("yes") : QStringLiteral("no")));
    file_->WriteLn(QStringLiteral("<DATAPACKET Version=\"2.0\">"));
    if (ColHeaders()) {
        file_->StartTag(QStringLiteral("METADATA"));
        file_->StartTag(QStringLiteral("FIELDS"));
        for (int i : exported) {
            const IExportField &field = table.Field(i);
            file_->EmptyElement(QStringLiteral("FIELD"),
                                {{QStringLiteral("FieldName"), EncodeText(field.FieldName())},
                                 {QStringLiteral("DisplayLabel"), EncodeText(ColumnCaptions().at(i))},
                                 {QStringLiteral("FieldType"), FieldTypeName(field.DataType())},
                                 {QStringLiteral("FieldClass"), EncodeText(field.ClassName())}});
        }
        file_->EndTag(QStringLiteral("FIELDS"));
        file_->EndTag(QStringLiteral("METADATA"));
    }
    file_->StartTag(QStringLiteral("ROWDATA"));
    bool finished = true;
    // The attribute names are the same in every row.
    QStringList names;
    for (int i : exported)
        names.append(QLatin1Char(' ') + table.Field(i).FieldName() + QLatin1String("=\""));
    QString row;
    QString made;
    QStringView text;
    // An empty table skips the loop and leaves ROWDATA without rows.
    while (!table.Eof()) {
        row = QStringLiteral("<ROW");
        for (qsizetype n = 0; n < exported.size(); ++n) {
            // The position counts exported fields only, unlike the table index used below. The
            // view may point into "made", which is therefore declared outside the loop and stays
            // unchanged until the text is appended.
            if (!FirstPassText(int(n), text)) {
                made = cell(table.Field(exported[n]));
                text = made;
            }
            // For a field ID holding 7 the pieces join as <ROW ID="7"/>.
            row += names.at(n);
            AppendXmlEncoded(row, text);
            row += QLatin1Char('"');
        }
        // As every empty element: a blank after the name also without
        // attributes.
        if (exported.isEmpty())
            row += QLatin1Char(' ');
        row += QLatin1String("/>");
        file_->WriteLn(row);
        table.Next();
        DoRecordExported(table.RecNo());
        // Asked only after a whole row is written, so a stop never cuts an element; a stop after
        // the last row still counts as unfinished.
        if (StopAfterRow()) {
            finished = false;
            break;
        }
    }
    // A stopped export skips this because DoStopExport writes the same tags, and a second pair
    // would break the document.
    if (finished)
        WriteClosing();
    file_->Flush();
    return finished;
}

void TVXMLExport::WriteClosing()
{
    file_->EndTag(QStringLiteral("ROWDATA"));
    file_->WriteLn(QStringLiteral("</DATAPACKET>"));
}

// Needs file_ to be alive, so it has to run while WriteExport is still active.
void TVXMLExport::DoStopExport()
{
    WriteClosing();
    TVExport::DoStopExport();
}

} // namespace Zandrel
