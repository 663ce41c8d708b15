// Every writer's bytes pinned by golden files: each tests/data/exchange/
// <case>.export (a data-file writer) or <case>.table (the sheet, RTF and
// HTML writers) names a table ("mixed", or "latin" for its Latin-only twin),
// a writer and its options, and the case's .ref file holds what it writes
// (the dBASE table and the sheet as hex lines).

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

class ExportGolden : public GoldenTest
{
};

// "key=value" lines; "#" lines say what the case shows.
QHash<QString, QString> CaseSettings(const QString &path)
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

// The options only the sheet and the HTML pages have.
void ApplyDocumentSettings(TVExport &exporter, const QHash<QString, QString> &settings)
{
    if (auto *xls = dynamic_cast<TVExcelExport *>(&exporter)) {
        // The default names the desktop's currency, which differs by machine.
        xls->Formats().SetCurrencyFormat(QStringLiteral("0.00"));
        if (settings.contains(QStringLiteral("pageheader")))
            xls->ExcelOptions().SetPageHeader(settings.value(QStringLiteral("pageheader")));
        if (settings.value(QStringLiteral("captioncolor")) == QLatin1String("red"))
            xls->ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclRed);
        if (settings.contains(QStringLiteral("userformat")))
            xls->SetUserFormats({settings.value(QStringLiteral("userformat"))});
    }
    if (auto *html = dynamic_cast<TVHTMLExport *>(&exporter)) {
        if (settings.value(QStringLiteral("template")) == QLatin1String("bw"))
            html->SetHTMLTemplate(THTMLTemplate::htBW);
        if (settings.contains(QStringLiteral("bordercolor")))
            html->TableOptions().BorderColor = clNavy;
    }
}

} // namespace

TEST_P(ExportGolden, WritesTheReference)
{
    const QHash<QString, QString> settings = CaseSettings(GetParam().input);
    TMemoryData table;
    ExportTables::FillMixed(table, settings.value(QStringLiteral("table")) == QLatin1String("latin"));
    const QString writer = settings.value(QStringLiteral("writer"));
    std::unique_ptr<TVExport> exporter = ExportKinds::Make(writer);
    ASSERT_TRUE(exporter) << "no writer " << writer.toStdString();
    exporter->SetTitle(settings.value(QStringLiteral("title")));
    if (settings.contains(QStringLiteral("header")))
        exporter->SetHeader({settings.value(QStringLiteral("header"))});
    if (settings.contains(QStringLiteral("footer")))
        exporter->SetFooter({settings.value(QStringLiteral("footer"))});
    ApplyDocumentSettings(*exporter, settings);
    const QByteArray bytes = ExportKinds::Run(*exporter, table);
    const GoldenForm form = ExportKinds::IsBinary(writer) ? GoldenForm::Hex : GoldenForm::Text;
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, form));
}

ZANDREL_GOLDEN_ROWS(ExportGolden, "exchange", "*.export", "*.table");
