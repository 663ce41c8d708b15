// The contacts window's CSV import on a 10,000-line file of the program's
// own export form (quoted texts, two mobiles, an e-mail, an address of two
// parts, a note and a birthday each; a third of the names non-Latin, so the
// file is UTF-8 behind its mark): LoadFile with its preview, and ImportRows
// into an empty phonebook and into one that holds the same contacts, where
// every row merges into its contact. "per_row" is the time per line.

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "contacts/model/Phonebook.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int LineCount = BenchSize(10000, 100);

QString Quoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

const QString &CSVFile()
{
    static const QString path = [] {
        static QTemporaryDir dir;
        QRandomGenerator random(2026);
        QString text = QStringLiteral("First name;MiddleName;LastName;Mobile phones;E-mail addresses;Address;Notes;"
                                      "Company;Birthday\r\n");
        for (int i = 0; i < LineCount; ++i) {
            const bool latin = i % 3 != 0;
            const QString first = QString::fromUtf8(latin ? Pick(random, LatinFirst) : Pick(random, OtherFirst));
            const QString last =
                QString::fromUtf8(latin ? Pick(random, LatinLast) : Pick(random, OtherLast)) + QString::number(i);
            const QString mobiles = QStringLiteral("+49 17%1 +49 16%2 ")
                                        .arg(random.bounded(1000000, 9999999))
                                        .arg(random.bounded(1000000, 9999999));
            const QStringList cells = {
                Quoted(first), Quoted(QString()), Quoted(last), Quoted(mobiles),
                Quoted(QStringLiteral("user%1@mail.example ").arg(i)),
                Quoted(QStringLiteral("Gartenweg %1, Berlin&&Hauptstraße 2; Köln").arg(i % 200)),
                Quoted(QStringLiteral("call \"after\" six_#13_or later ")),
                Quoted(QString::fromUtf8(Pick(random, Companies))),
                QStringLiteral("%1.%2.19%3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10,
                                                                                    QLatin1Char('0')).arg(50 + i % 50),
            };
            text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
        const QString name = dir.filePath(QStringLiteral("contacts.csv"));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        return name;
    }();
    return path;
}

void BM_CSVLoadFile(benchmark::State &state)
{
    TFakeShellHost host;
    TSymbianPhonebook book;
    for (auto _ : state) {
        TPBImportCSVForm form(host);
        form.Phonebook = &book;
        form.LoadFile(CSVFile());
        benchmark::DoNotOptimize(FormControl<QTreeView>(form, "CSVGrid")->model()->rowCount());
    }
    state.counters["per_row"] =
        benchmark::Counter(double(LineCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CSVLoadFile)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

// Imports every row into `book`, as the Import button does.
void ImportInto(TFakeShellHost &host, TSymbianPhonebook &book)
{
    TPBImportCSVForm form(host);
    form.Phonebook = &book;
    form.LoadFile(CSVFile());
    form.ImportButtonClick();
}

void BM_CSVImportRows(benchmark::State &state)
{
    const bool merge = state.range(0) != 0;
    TFakeShellHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TSymbianPhonebook>();
        if (merge)
            ImportInto(host, *book);
        TPBImportCSVForm form(host);
        form.Phonebook = book.get();
        form.LoadFile(CSVFile());
        state.ResumeTiming();
        form.ImportButtonClick();
        state.PauseTiming();
        if (book->Count() != LineCount) {
            state.SkipWithError("not every row became one contact");
            break;
        }
        book.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] =
        benchmark::Counter(double(LineCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CSVImportRows)->Arg(0)->Arg(1)->ArgNames({"merge"})->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

// A file of the size people export whole address books to (state.range(0)
// MB of rows like those above, UTF-8 without a mark): the time to
// the preview, and to import every row. Peak memory is what the run shows
// when it runs alone (`--benchmark_filter=BigFile`, e.g. under
// /usr/bin/time -v); the window should hold the file a few times at most.
const QString &BigCSVFile(int megabytes)
{
    static QTemporaryDir dir;
    static QString path;
    static int made = 0;
    if (made == megabytes)
        return path;
    path = dir.filePath(QStringLiteral("big%1.csv").arg(megabytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QRandomGenerator random(7);
    file.write("First name;MiddleName;LastName;Mobile phones;E-mail addresses;Address;Notes;Company;Birthday\r\n");
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    QByteArray chunk;
    for (int i = 0; file.size() + chunk.size() < size; ++i) {
        const bool latin = i % 3 != 0;
        chunk += "\"" + QByteArray(latin ? Pick(random, LatinFirst) : Pick(random, OtherFirst)) + "\";\"\";\""
                 + QByteArray(latin ? Pick(random, LatinLast) : Pick(random, OtherLast)) + QByteArray::number(i)
                 + "\";\"+49 17" + QByteArray::number(random.bounded(1000000, 9999999)) + " +49 16"
                 + QByteArray::number(random.bounded(1000000, 9999999)) + "\";\"user" + QByteArray::number(i)
                 + "@mail.example\";\"Gartenweg 1, Berlin\";\"call \"\"after\"\" six\";\"" + Pick(random, Companies)
                 + "\";01.02.1970\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    made = megabytes;
    return path;
}

void BM_CSVLoadBigFile(benchmark::State &state)
{
    const QString &path = BigCSVFile(BenchSize(int(state.range(0)), 1));
    TFakeShellHost host;
    TSymbianPhonebook book;
    for (auto _ : state) {
        TPBImportCSVForm form(host);
        form.Phonebook = &book;
        form.LoadFile(path);
        benchmark::DoNotOptimize(FormControl<QTreeView>(form, "CSVGrid")->model()->rowCount());
    }
}
BENCHMARK(BM_CSVLoadBigFile)->Arg(200)->ArgNames({"MB"})->Unit(benchmark::kSecond)->Iterations(1);

void BM_CSVImportBigFile(benchmark::State &state)
{
    const QString &path = BigCSVFile(BenchSize(int(state.range(0)), 1));
    TFakeShellHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TSymbianPhonebook>();
        auto form = std::make_unique<TPBImportCSVForm>(host);
        form->Phonebook = book.get();
        form->LoadFile(path);
        const int rows = FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount();
        state.ResumeTiming();
        form->ImportButtonClick();
        state.PauseTiming();
        if (book->Count() != rows) {
            state.SkipWithError("not every row became one contact");
            break;
        }
        form.reset();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CSVImportBigFile)->Arg(200)->ArgNames({"MB"})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
