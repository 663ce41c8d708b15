// Every file the program writes, in its own folders or where the user named
// it, is written only through the guard (RegularFiles, AtomicFile,
// FileBatch): a write-mode open anywhere else would follow a link put under
// the file's name, or wait on a FIFO there. The check reads every source of
// the program: a new such open fails it until it goes through the guard.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The guard's own files, and opens of what is no kept file.
const char *const Allowed[] = {
    "platform/RegularFiles.cpp", // the guard
    "platform/AtomicFile.cpp",   // the guard's atomic save
    "platform/FileBatch.cpp",    // the guard's batch of saves
    "platform/SerialPort.cpp",   // a serial device, never made
    "platform/SingleInstance.cpp", // the lock, never through a link
    "link/core/StrmPrcs.cpp",    // the typed file stream: refuses links and what is no regular file itself
    "link/core/StrmPrcs.h",
    "link/phone/n7650sysfiles.cpp", // empties a download's stream (the guard's save) on failure; opens nothing
};

// A line that opens a file for writing, makes one, or saves one: Qt's
// write modes on an open(), the system's write flags, QSaveFile, stdio and
// the standard library's file streams, and Qt's copy of a file (which
// writes where a dangling link under the new name leads).
const QRegularExpression WriteOpen(QStringLiteral(
    R"((\b(\w+)\s*(\.|->)\s*open\s*\([^;]*QIODevice::(WriteOnly|ReadWrite|Append))|)"
    R"((\bopen(at)?\s*\([^;]*\bO_(WRONLY|RDWR|CREAT)\b)|(\bcreat\s*\()|(\bQSaveFile\b)|(\bfopen\s*\()|(\bofstream\b)|(\bQFile::copy\b))"));

// The names a file declares as in-memory devices: their opens write no file.
QSet<QString> MemoryDevices(const QString &text)
{
    QSet<QString> names;
    static const QRegularExpression declared(QStringLiteral(R"(\bQBuffer\s+(\w+))"));
    for (auto match = declared.globalMatch(text); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

} // namespace

TEST(KeptFileGuard, NoWriteOpenOfTheProgramStandsOutsideTheGuard)
{
    const QDir sources(QStringLiteral(ZANDREL_SOURCE_DIR "/src"));
    QSet<QString> allowed;
    for (const char *name : Allowed)
        allowed.insert(QString::fromLatin1(name));
    QStringList outside;
    int read = 0;
    QStringList names;
    for (QDirIterator it(sources.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        names << sources.relativeFilePath(it.next());
    names.sort();
    for (const QString &relative : std::as_const(names)) {
        QFile file(sources.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        ++read;
        if (allowed.contains(relative))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QSet<QString> memory = MemoryDevices(text);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1String("#include")))
                continue;
            const QRegularExpressionMatch match = WriteOpen.match(line);
            if (!match.hasMatch() || memory.contains(match.captured(2)))
                continue;
            outside << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(line);
        }
    }
    EXPECT_GT(read, 1000);
    EXPECT_TRUE(outside.isEmpty()) << "Write-mode opens outside the guard (use SaveFileAtomically, "
                                      "CreateKeptFile or a TFileBatch):\n"
                                   << outside.join(QLatin1Char('\n')).toStdString();
}
