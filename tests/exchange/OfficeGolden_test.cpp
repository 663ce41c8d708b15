// The sheet, RTF and HTML writers' bytes pinned by golden files: each
// tests/data/exchange/<case>.table names a table ("mixed" or "latin"), a
// writer and its options, and <case>.table.ref holds what it writes (the
// sheet as hex lines).

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

class OfficeGolden : public GoldenTest
{
};

// Splits each line at its first "=", so a value may hold more of them: "title = a=b" gives the key
// "title" and the value "a=b". A blank line has no "=", which makes indexOf return -1, and is
// skipped. When a key comes twice, the later line replaces the earlier one.
QHash<QString, QString> OfficeCaseSettings(const QString &path)
{
    QHash<QString, QString> settings;
    for (const QByteArray &line : ReadTestFile(path).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (text.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        settings.insert(text.left(equals).trimmed(), text.mid(equals + 1).trimmed());
    }
    return settings;
}

} // namespace

TEST_P(OfficeGolden, WritesTheReference)
{
    const QHash<QString, QString> settings = OfficeCaseSettings(GetParam().input);
    TMemoryData table;
    // A case with no table line, or with another word there, gets the mixed table.
    ExportTables::FillMixed(table, settings.value(QStringLiteral("table")) == QLatin1String("latin"));
    const QString writer = settings.value(QStringLiteral("writer"));
    std::unique_ptr<TVExport> exporter = ExportKinds::Make(writer);
    // Stops the test here, since the lines below use the pointer without a check.
    ASSERT_TRUE(exporter) << "no writer " << writer.toStdString();
    exporter->SetTitle(settings.value(QStringLiteral("title")));
    // Asks whether the key is there, not whether it has text: a bare "header=" still sets a header
    // of one empty line, while leaving the line out keeps the writer's default.
    if (settings.contains(QStringLiteral("header")))
        exporter->SetHeader({settings.value(QStringLiteral("header"))});
    if (settings.contains(QStringLiteral("footer")))
        exporter->SetFooter({settings.value(QStringLiteral("footer"))});
    if (auto *xls = dynamic_cast<TVExcelExport *>(exporter.get())) {
        // The default names the desktop's currency, which differs by machine.
        xls->Formats().SetCurrencyFormat(QStringLiteral("0.00"));
        if (settings.contains(QStringLiteral("pageheader")))
            xls->ExcelOptions().SetPageHeader(settings.value(QStringLiteral("pageheader")));
        if (settings.value(QStringLiteral("captioncolor")) == QLatin1String("red"))
            xls->ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclRed);
        if (settings.contains(QStringLiteral("userformat")))
            xls->SetUserFormats({settings.value(QStringLiteral("userformat"))});
    }
    if (auto *html = dynamic_cast<TVHTMLExport *>(exporter.get())) {
        if (settings.value(QStringLiteral("template")) == QLatin1String("bw"))
            html->SetHTMLTemplate(THTMLTemplate::htBW);
        // The value is not looked at: with the key present, whatever its text, the border is navy.
        if (settings.contains(QStringLiteral("bordercolor")))
            html->TableOptions().BorderColor = clNavy;
    }
    const QByteArray bytes = ExportKinds::Run(*exporter, table);
    const GoldenForm form = writer == QLatin1String("xls") ? GoldenForm::Hex : GoldenForm::Text;
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, form));
}

ZANDREL_GOLDEN_ROWS(OfficeGolden, "exchange", "*.table");
