#pragma once
// The exporters by the short names the golden cases and the reader tests
// use: "txt" (fixed columns), "tab", "csv", "dif", "sylk", "xml" and "dbf".

#include "exchange/VASCIIExport.h"
#include "exchange/VBaseExport.h"
#include "exchange/VDBFExport.h"
#include "exchange/VXMLExport.h"

#include <QBuffer>
#include <QDate>
#include <QStringList>

#include <memory>

namespace ExportKinds {

inline QStringList Names()
{
    return {QStringLiteral("txt"), QStringLiteral("tab"), QStringLiteral("csv"), QStringLiteral("dif"),
            QStringLiteral("sylk"), QStringLiteral("xml"), QStringLiteral("dbf")};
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
