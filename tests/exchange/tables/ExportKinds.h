#pragma once
// The exporters by the short names the golden cases and the reader tests
// use: the data files "txt" (fixed columns), "tab", "csv", "dif", "sylk",
// "xml" and "dbf", and the documents "xls", "rtf" and "html". The RTF
// writer measures 8 pixels a character, so no file depends on a machine's
// fonts.

#include "exchange/tables/VASCIIExport.h"
#include "exchange/tables/VBaseExport.h"
#include "exchange/tables/VDBFExport.h"
#include "exchange/tables/VExcelExport.h"
#include "exchange/tables/VHTMLExport.h"
#include "exchange/tables/VRTFExport.h"
#include "exchange/tables/VXMLExport.h"

#include <QBuffer>
#include <QDate>
#include <QStringList>

#include <memory>

namespace ExportKinds {

inline QStringList DataFileNames()
{
    return {QStringLiteral("txt"), QStringLiteral("tab"), QStringLiteral("csv"), QStringLiteral("dif"),
            QStringLiteral("sylk"), QStringLiteral("xml"), QStringLiteral("dbf")};
}

inline QStringList DocumentNames()
{
    return {QStringLiteral("xls"), QStringLiteral("rtf"), QStringLiteral("html")};
}

inline QStringList Names()
{
    return DataFileNames() + DocumentNames();
}

// The formats whose bytes are no text: their golden files hold hex lines.
inline bool IsBinary(const QString &name)
{
    return name == QLatin1String("dbf") || name == QLatin1String("xls");
}

inline int FixedWidth(const Zandrel::TExportFont &, const QString &text)
{
    return int(text.size()) * 8;
}

// nullptr for a name that is none of them.
inline std::unique_ptr<Zandrel::TVExport> Make(const QString &name)
{
    using namespace Zandrel;
    const auto ascii = [](TASCIIExportType type, int spacing = 1) {
        auto exporter = std::make_unique<TVASCIIExport>();
        exporter->SetExportType(type);
        exporter->TxtOptions().SetSpacing(spacing);
        return exporter;
    };
    if (name == QLatin1String("txt"))
        return ascii(TASCIIExportType::etTxt);
    if (name == QLatin1String("tab"))
        return ascii(TASCIIExportType::etTxt, 0);
    if (name == QLatin1String("csv"))
        return ascii(TASCIIExportType::etCSV);
    if (name == QLatin1String("dif"))
        return ascii(TASCIIExportType::etDIF);
    if (name == QLatin1String("sylk"))
        return ascii(TASCIIExportType::etSYLK);
    if (name == QLatin1String("xml"))
        return std::make_unique<TVXMLExport>();
    if (name == QLatin1String("dbf")) {
        // A fixed date in the header, so the golden file holds.
        auto exporter = std::make_unique<TVDBFExport>();
        exporter->SetExportDate(QDate(2026, 1, 2));
        return exporter;
    }
    if (name == QLatin1String("xls"))
        return std::make_unique<TVExcelExport>();
    if (name == QLatin1String("rtf")) {
        auto rtf = std::make_unique<TVRTFExport>();
        rtf->SetTextWidth(FixedWidth);
        return rtf;
    }
    if (name == QLatin1String("html"))
        return std::make_unique<TVHTMLExport>();
    return nullptr;
}

// The bytes an export of `table` writes to a device.
inline QByteArray Run(Zandrel::TVExport &exporter, Zandrel::IExportDataset &table)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    exporter.SetDataset(&table);
    exporter.Execute(buffer);
    return bytes;
}

} // namespace ExportKinds
