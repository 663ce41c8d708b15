#pragma once
// The sheet, RTF and HTML writers by the short names their golden cases and
// reader tests use ("xls", "rtf", "html"), and the measure the RTF tests
// pass: 8 pixels a character, so no file depends on a machine's fonts.

#include "exchange/VExcelExport.h"
#include "exchange/VHTMLExport.h"
#include "exchange/VRTFExport.h"

#include <QBuffer>

#include <memory>

namespace OfficeKinds {

inline int FixedWidth(const Zandrel::TExportFont &, const QString &text)
{
    return int(text.size()) * 8;
}

// nullptr for a name that is none of them.
inline std::unique_ptr<Zandrel::TVExport> Make(const QString &name)
{
    using namespace Zandrel;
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

} // namespace OfficeKinds
