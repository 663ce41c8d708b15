// "Apps.dat" pinned by golden files: tests/data/services/applications/*.dat
// (made by hand to the layout) read into the text form of each application,
// and a file read whole written back byte for byte.

#include "services/applications/AppsFile.h"
#include "services/applications/AppsList.h"

#include "support/Golden.h"

#include <QBuffer>

namespace {

class AppsGolden : public GoldenTest
{
};

} // namespace

TEST_P(AppsGolden, ApplicationsAreAsReferenced)
{
    const QByteArray bytes = ReadTestFile(GetParam().input);
    QBuffer in;
    in.setData(bytes);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    TApplicationsList list;
    QByteArray spare;
    const TAppsFileRead result = ReadAppsFile(in, list, &spare);
    QByteArray text = result == TAppsFileRead::Read         ? "read\n"
                      : result == TAppsFileRead::ForeignTag ? "foreign\n"
                                                            : "damaged\n";
    // The file lists' line breaks shown as "\r\n", one text line per item.
    for (int i = 0; i < list.Count(); ++i) {
        const QString lines = list.GetItem(i)->ToStrings().join(QLatin1Char('\n'));
        text += "\n" + QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")).toUtf8() + "\n";
    }
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), text, GoldenForm::Text));

    if (result == TAppsFileRead::Read) {
        QBuffer out;
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteAppsFile(out, list, spare));
        EXPECT_EQ(out.data(), bytes);
    }
}

ZANDREL_GOLDEN_ROWS(AppsGolden, "services/applications", "*.dat");
