// Loading report definitions: <Report> with <Style> and <Band> elements,
// each band with its <Cell>s (see share/reports for the program's own).

#include "shell/reports/ReportDefinition.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Point sizes are given in screen pixels where the layouts speak of pixels.
constexpr qreal PointsPerPixel = 72.0 / 96.0;

// Splits at spaces and wants exactly `count` numbers: "5 5 5" fails where four are asked for.
// After a failure the list may hold the numbers read so far, so callers must go by the result.
bool ReadNumbers(const QString &text, int count, QList<qreal> &numbers)
{
    numbers.clear();
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.append(part.toDouble(&ok));
        if (!ok)
            return false;
    }
    return numbers.size() == count;
}

// A missing or unknown name falls back to left; the vertical part is top in each case.
Qt::Alignment AlignmentOf(const QString &name)
{
    Qt::Alignment alignment = Qt::AlignTop;
    if (name == QLatin1String("center"))
        return alignment | Qt::AlignHCenter;
    if (name == QLatin1String("right"))
        return alignment | Qt::AlignRight;
    return alignment | Qt::AlignLeft;
}

// Names match with their case. An unknown one leaves `kind` as it was, and the caller turns it
// into a load error.
bool BandKindOf(const QString &name, TReportBand::TKind &kind)
{
    static const QHash<QString, TReportBand::TKind> kinds{
        {QStringLiteral("ReportTitle"), TReportBand::ReportTitle},
        {QStringLiteral("PageHeader"), TReportBand::PageHeader},
        {QStringLiteral("MasterData"), TReportBand::MasterData},
        {QStringLiteral("Child"), TReportBand::Child},
        {QStringLiteral("PageFooter"), TReportBand::PageFooter},
        {QStringLiteral("DetailData"), TReportBand::DetailData},
        {QStringLiteral("Heading"), TReportBand::Heading},
    };
    const auto found = kinds.constFind(name);
    if (found == kinds.constEnd())
        return false;
    kind = *found;
    return true;
}

// Only the exact text "true" counts; "True", "1" and a missing attribute are all false.
bool IsTrueAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)) == QLatin1String("true");
}

// Reads the XML in one forward pass and fills the definition as it goes. Each Read method is
// entered on its element's start tag and, when it succeeds, leaves the reader on the matching end
// tag, so the caller's loop finds the next sibling. Errors are raised on the reader itself: from
// then on readNextStartElement returns false, the nested loops run out, and Read reports the
// message once.
class TDefinitionReader
{
public:
    TDefinitionReader(QIODevice &device, TReportDefinition &definition) : xml_(&device), def_(definition) {}

    bool Read(QString *error)
    {
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("Report"))
            return Failed(error, QStringLiteral("not a report definition"));
        ReadReport();
        if (xml_.hasError())
            return Failed(error, xml_.errorString() + QStringLiteral(" (line %1)").arg(xml_.lineNumber()));
        return true;
    }

private:
    static bool Failed(QString *error, const QString &text)
    {
        if (error)
            *error = text;
        return false;
    }

    void ReadReport()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        def_.Name = attributes.value(QLatin1String("Name")).toString();
        // Turns the default 210 x 297 page into 297 x 210.
        if (attributes.value(QLatin1String("Orientation")) == QLatin1String("Landscape"))
            def_.PageSize.transpose();
        QList<qreal> margins;
        if (attributes.hasAttribute(QLatin1String("Margins"))) {
            if (!ReadNumbers(attributes.value(QLatin1String("Margins")).toString(), 4, margins))
                return xml_.raiseError(QStringLiteral("Margins needs four numbers"));
            // The order in the file is left, top, right, bottom.
            def_.Margins = QMarginsF(margins[0], margins[1], margins[2], margins[3]);
        }
        // Elements are taken in file order, and a cell's style is looked up while the cell is
        // read, so a style must stand before the bands that use it.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("Style"))
                ReadStyle();
            else if (xml_.name() == QLatin1String("Variable"))
                ReadVariable();
            else if (xml_.name() == QLatin1String("Band"))
                ReadBand(def_.Bands);
            else
                xml_.raiseError(QStringLiteral("unknown element ") + xml_.name().toString());
        }
    }

    void ReadVariable()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        TReportExpression value;
        QString error;
        // A variable without a Value fails here, because empty text is not an expression.
        if (!value.ParseExpression(attributes.value(QLatin1String("Value")).toString(), &error))
            return xml_.raiseError(error);
        def_.Variables.insert(attributes.value(QLatin1String("Name")).toString(), value);
        // Moves on to the end tag; without it the loop in ReadReport would not be at the next
        // sibling.
        xml_.skipCurrentElement();
    }

    void ReadStyle()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        TReportStyle style;
        style.Font.setFamily(attributes.value(QLatin1String("Font")).toString());
        const qreal pixels = attributes.value(QLatin1String("Pixels")).toDouble();
        const qreal points = attributes.value(QLatin1String("Size")).toDouble();
        // Pixels wins over Size: 16 pixels give 12 points. With neither above zero the size is 10
        // points.
        style.Font.setPointSizeF(pixels > 0 ? pixels * PointsPerPixel : (points > 0 ? points : 10));
        style.Font.setBold(IsTrueAttribute(attributes, "Bold"));
        if (attributes.hasAttribute(QLatin1String("Frame"))) {
            style.Framed = true;
            style.FrameColour = QColor(attributes.value(QLatin1String("Frame")));
        }
        if (attributes.hasAttribute(QLatin1String("Ground")))
            style.Ground = QColor(attributes.value(QLatin1String("Ground")));
        def_.Styles.insert(attributes.value(QLatin1String("Name")).toString(), style);
        xml_.skipCurrentElement();
    }

    void ReadBand(QList<TReportBand> &into)
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        TReportBand band;
        if (!BandKindOf(attributes.value(QLatin1String("Kind")).toString(), band.Kind))
            return xml_.raiseError(QStringLiteral("unknown band kind"));
        band.Height = attributes.value(QLatin1String("Height")).toDouble();
        band.Left = attributes.value(QLatin1String("Left")).toDouble();
        band.Dataset = attributes.value(QLatin1String("Dataset")).toString();
        // A missing or unreadable count converts to 0 and is raised to 1, so a line has at least
        // one column.
        band.Columns = qMax(1, attributes.value(QLatin1String("Columns")).toInt());
        band.PrintOnlyWithRows = IsTrueAttribute(attributes, "OnlyWithRows");
        band.Beside = IsTrueAttribute(attributes, "Beside");
        band.Repeat = attributes.value(QLatin1String("Repeat")).toInt();
        band.ChildTop = attributes.value(QLatin1String("ChildTop")).toDouble();
        QString error;
        // An absent attribute skips the parse and leaves the expression empty; an attribute that
        // is present but empty is an error.
        if (attributes.hasAttribute(QLatin1String("Before"))
            && !band.Before.ParseExpression(attributes.value(QLatin1String("Before")).toString(), &error))
            return xml_.raiseError(error);
        if (attributes.hasAttribute(QLatin1String("Filter"))
            && !band.Filter.ParseExpression(attributes.value(QLatin1String("Filter")).toString(), &error))
            return xml_.raiseError(error);
        // Data bands take their rows from a dataset or from a positive Repeat; with neither there
        // would be nothing to count them by.
        const bool data = band.Kind == TReportBand::MasterData || band.Kind == TReportBand::DetailData;
        if (data && band.Dataset.isEmpty() && band.Repeat <= 0)
            return xml_.raiseError(QStringLiteral("a data band needs its dataset"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("Band")) {
                // Nested bands go into this band's own list, to any depth. The band itself is
                // appended to its parent only after its content has been read.
                ReadBand(band.Bands);
                continue;
            }
            if (xml_.name() != QLatin1String("Cell"))
                return xml_.raiseError(QStringLiteral("a band holds cells and bands"));
            TReportCell cell;
            // ReadCell has already raised the error on the reader, so returning is enough.
            if (!ReadCell(cell))
                return;
            band.Cells.append(std::move(cell));
        }
        // A child band written after its data band belongs to its rows.
        if (band.Kind == TReportBand::Child && !into.isEmpty() && into.last().Kind == TReportBand::MasterData)
            into.last().Bands.append(std::move(band));
        else
            into.append(std::move(band));
    }

    // False means that the error is already raised on the reader. Rect is required; Style may be
    // missing, but a name that is given must be known by now.
    bool ReadCell(TReportCell &cell)
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        QList<qreal> rect;
        if (!ReadNumbers(attributes.value(QLatin1String("Rect")).toString(), 4, rect)) {
            xml_.raiseError(QStringLiteral("a cell needs Rect=\"left top width height\""));
            return false;
        }
        cell.Rect = QRectF(rect[0], rect[1], rect[2], rect[3]);
        cell.Style = attributes.value(QLatin1String("Style")).toString();
        if (!cell.Style.isEmpty() && !def_.Styles.contains(cell.Style)) {
            xml_.raiseError(QStringLiteral("unknown style ") + cell.Style);
            return false;
        }
        cell.Alignment = AlignmentOf(attributes.value(QLatin1String("Align")).toString());
        cell.WordWrap = IsTrueAttribute(attributes, "Wrap");
        QString error;
        while (xml_.readNextStartElement()) {
            // The name and the When attribute are taken before readElementText, which moves the
            // reader on to the end tag, where they could no longer be read as the start tag had
            // them.
            const QString element = xml_.name().toString();
            const QString when = xml_.attributes().value(QLatin1String("When")).toString();
            const QString text = xml_.readElementText();
            bool parsed = true;
            if (element == QLatin1String("Text")) {
                parsed = cell.Text.ParseTemplate(text, &error);
            } else if (element == QLatin1String("Visible")) {
                parsed = cell.Visible.ParseExpression(text, &error);
            } else if (element == QLatin1String("Colour")) {
                TReportColourRule rule;
                rule.Colour = QColor(text.trimmed());
                // A bad colour leaves `error` empty and is reported as "bad cell" below. A rule
                // without When fails in the parser, as its condition is empty text.
                parsed = rule.Colour.isValid() && rule.When.ParseExpression(when, &error);
                cell.Colours.append(std::move(rule));
            } else {
                error = QStringLiteral("unknown element ") + element;
                parsed = false;
            }
            if (!parsed) {
                xml_.raiseError(error.isEmpty() ? QStringLiteral("bad cell") : error);
                return false;
            }
        }
        return true;
    }

    QXmlStreamReader xml_;
    TReportDefinition &def_;
};

} // namespace

// Starting from a fresh object matters on a second load: Landscape swaps the page sides, so a kept
// 297 x 210 page would turn back to 210 x 297, and old bands would pile up.
bool TReportDefinition::Load(QIODevice &device, QString *error)
{
    *this = TReportDefinition();
    // After a failure the definition holds whatever was read before the error; callers must go by
    // the result.
    return TDefinitionReader(device, *this).Read(error);
}

bool TReportDefinition::Load(const QString &fileName, QString *error)
{
    QFile file(fileName);
    // A file that does not open leaves the definition as it was, since the reset happens in the
    // other overload.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return Load(file, error);
}

QString ReportDefinitionFile(const QString &reportName)
{
    // The ":/" prefix names a Qt resource built into the program, so "Calls" gives
    // ":/reports/Calls.xml".
    return QStringLiteral(":/reports/") + reportName + QStringLiteral(".xml");
}
