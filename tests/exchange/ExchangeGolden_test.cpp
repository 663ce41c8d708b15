// Every writer's bytes pinned by golden files: each tests/data/exchange/
// <case>.export names a table ("mixed", or "latin" for its Latin-only twin),
// a writer and its options, and <case>.export.ref holds what it writes.

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/Golden.h"

#include <QDate>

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
    const QByteArray bytes = ExportKinds::Run(*exporter, table);
    const GoldenForm form = writer == QLatin1String("dbf") ? GoldenForm::Hex : GoldenForm::Text;
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, form));
}

ZANDREL_GOLDEN_ROWS(ExportGolden, "exchange", "*.export");
