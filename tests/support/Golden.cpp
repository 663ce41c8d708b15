/*
 * Turns the files of a data folder into test rows and checks what a writer produced against the
 * reference kept beside each input. GoldenCases finds the rows, GoldenCaseName labels them and
 * MatchesGoldenFile judges them, sending binary output through HexLines before it compares or
 * rewrites. ReadHexTestFile goes the other way, from such lines back to bytes. Fuzz inputs are
 * found through the same data folder and handed one by one to an entry point. Nothing is kept
 * between calls: folders, files and the update switch are read afresh each time.
 */
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#ifndef ZANDREL_TEST_DATA
#error "ZANDREL_TEST_DATA names the tests' data folder"
#endif

namespace {

bool UpdateMode()
{
    // An unset variable or one that is not a number reads as 0, so the references stay as they
    // are.
    return qEnvironmentVariableIntValue("ZANDREL_UPDATE_GOLDEN") == 1;
}

QList<QByteArray> Lines(const QByteArray &bytes)
{
    // Both "a\nb\n" and "a\nb" give two lines, and no bytes at all give none; MatchesGoldenFile
    // has to report a lone difference in the final line end separately.
    QList<QByteArray> lines = bytes.split('\n');
    // A final line end ends the last line; it starts no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Control bytes and those beyond ASCII escaped, so a stray CR or a changed
// code page shows in the message.
std::string Visible(const QByteArray &line)
{
    std::string text;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // CR and tab are picked out before the general test, which would show them as \x0d and
        // \x09. Byte 0xE9 becomes \xe9.
        if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte >= 0x7F)
            text += "\\x" + QByteArray(1, c).toHex().toStdString();
        else
            text += c;
    }
    return text;
}

} // namespace

void PrintTo(const GoldenCase &golden, std::ostream *out)
{
    *out << golden.fileName.toStdString();
}

QString TestDataPath(const QString &relative)
{
    // The path is only joined: nothing checks that it exists, and ".." parts stay in it, which
    // FuzzInputs relies on.
    return QDir(QStringLiteral(ZANDREL_TEST_DATA)).filePath(relative);
}

QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The failure is recorded without ending the test, so the caller goes on with an empty
        // array, the same value an empty file gives.
        ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << file.errorString().toStdString();
        return QByteArray();
    }
    return file.readAll();
}

QStringList FuzzInputs(const QString &target)
{
    QStringList inputs;
    for (const char *kind : {"corpus", "crashes"}) {
        // A folder that does not exist lists no files, so a target without crashes still gets its
        // corpus.
        const QDir folder(TestDataPath(QStringLiteral("../../fuzz/%1/%2").arg(QLatin1String(kind), target)));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            inputs.append(folder.filePath(name));
    }
    return inputs;
}

bool RunFuzzInputs(const QString &target, int (*entry)(const uint8_t *, size_t))
{
    const QStringList inputs = FuzzInputs(target);
    for (const QString &input : inputs) {
        // Puts the input's name into any failure reported during this turn of the loop, including
        // one from ReadTestFile.
        SCOPED_TRACE(input.toStdString());
        const QByteArray bytes = ReadTestFile(input);
        entry(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
    // Tells only whether there was something to run; the entry point's own result is not looked
    // at.
    return !inputs.isEmpty();
}

std::vector<GoldenCase> GoldenCases(const QString &area, const QStringList &patterns)
{
    std::vector<GoldenCase> cases;
    const QDir folder(TestDataPath(area));
    for (const QString &name : folder.entryList(patterns, QDir::Files, QDir::Name)) {
        // A wide pattern such as "*" matches the references too, and each would otherwise become a
        // row wanting a ".ref.ref".
        if (!name.endsWith(QLatin1String(".ref")))
            cases.push_back({folder.filePath(name), name});
    }
    return cases;
}

std::string GoldenCaseName(const ::testing::TestParamInfo<GoldenCase> &info)
{
    std::string name;
    // Letters such as "é" pass isLetterOrNumber, hence the ASCII bound as well. "a-b.ini" becomes
    // "a_b_ini"; the names within one folder must still differ after this, as GoogleTest wants
    // unique row names.
    for (QChar c : info.param.fileName)
        name += c.isLetterOrNumber() && c.unicode() < 0x80 ? char(c.unicode()) : '_';
    return name;
}

QByteArray HexLines(const QByteArray &bytes)
{
    QByteArray text;
    for (qsizetype offset = 0; offset < bytes.size(); offset += 16) {
        const QByteArray row = bytes.mid(offset, 16);
        QByteArray hex = row.toHex(' ');
        // A full row is 16 pairs of digits and 15 spaces, 47 characters. A last row of 3 bytes has
        // 8 and is padded with 39 spaces, so the text column stays aligned.
        hex = hex.leftJustified(16 * 3 - 1, ' ');
        QByteArray shown;
        for (char c : row)
            shown += (c >= 0x20 && c < 0x7F) ? c : '.';
        text += QByteArray::number(offset, 16).rightJustified(8, '0') + "  " + hex + "  |" + shown + "|\n";
    }
    return text;
}

QByteArray ReadHexTestFile(const QString &path)
{
    QByteArray bytes;
    const QList<QByteArray> lines = ReadTestFile(path).split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines[n];
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // The offset, then up to 16 bytes, then the bytes as text.
        const qsizetype bar = line.indexOf('|');
        // The cut is at the first bar because the text column may hold bars of its own. Collapsing
        // the runs of spaces keeps the padding from producing empty fields.
        const QList<QByteArray> fields = line.left(bar < 0 ? line.size() : bar).simplified().split(' ');
        bool offsetOk = false;
        const qsizetype offset = fields.first().toLongLong(&offsetOk, 16);
        // The offset must equal the number of bytes read so far, so a missing, repeated or swapped
        // line is refused: after one full line the next must start with 10 in hex. The 17 fields
        // are the offset and 16 bytes.
        if (!offsetOk || offset != bytes.size() || fields.size() > 17) {
            ADD_FAILURE() << path.toStdString() << ":" << n + 1 << ": not a hex line";
            return QByteArray();
        }
        for (qsizetype i = 1; i < fields.size(); ++i) {
            bool ok = false;
            const uint byte = fields[i].toUInt(&ok, 16);
            // Exactly two characters are required, since the conversion alone would also take "5"
            // or "123"; it keeps the value within one byte.
            if (!ok || fields[i].size() != 2) {
                ADD_FAILURE() << path.toStdString() << ":" << n + 1 << ": not a hex byte";
                return QByteArray();
            }
            bytes.append(static_cast<char>(byte));
        }
    }
    return bytes;
}

::testing::AssertionResult MatchesGoldenFile(const GoldenCase &golden, const QByteArray &actual, GoldenForm form)
{
    const QString refPath = golden.input + QStringLiteral(".ref");
    const QByteArray produced = form == GoldenForm::Hex ? HexLines(actual) : actual;
    if (UpdateMode()) {
        // The new text replaces the old reference only at commit, so a failed write leaves the old
        // one whole.
        QSaveFile ref(refPath);
        if (!ref.open(QIODevice::WriteOnly) || ref.write(produced) != produced.size() || !ref.commit())
            return ::testing::AssertionFailure() << "cannot rewrite " << refPath.toStdString();
        return ::testing::AssertionSuccess() << "rewrote " << refPath.toStdString();
    }
    QFile file(refPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return ::testing::AssertionFailure() << "no reference " << refPath.toStdString()
                                             << " (run with ZANDREL_UPDATE_GOLDEN=1 to write it)";
    }
    const QByteArray expected = file.readAll();
    // Equality of the whole bytes decides; the split into lines below serves only to word the
    // failure.
    if (expected == produced)
        return ::testing::AssertionSuccess();

    const QList<QByteArray> want = Lines(expected);
    const QList<QByteArray> got = Lines(produced);
    qsizetype line = 0;
    // Stops at the first difference or at the end of the shorter side; in the second case that
    // side is shown as "(end of file)".
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    auto failure = ::testing::AssertionFailure();
    failure << golden.fileName.toStdString() << " differs from " << refPath.toStdString() << " at line "
            << line + 1 << ":\n";
    failure << "  expected: " << (line < want.size() ? Visible(want[line]) : std::string("(end of file)")) << "\n";
    failure << "  actual:   " << (line < got.size() ? Visible(got[line]) : std::string("(end of file)")) << "\n";
    // Every line agrees and yet the bytes differ, as with "a\n" against "a": only the line end
    // dropped by Lines can account for it.
    if (want.size() == got.size() && line == want.size())
        failure << "  (only the final line end differs)\n";
    failure << "Run with ZANDREL_UPDATE_GOLDEN=1 to rewrite the reference if the change is meant.";
    return failure;
}
