// Test cabinets through libgcab and the outside cabinet lister.

#include "CabinetTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <libgcab.h>

// Packs in-memory files into a one-folder cabinet, lists a cabinet by running an outside program,
// and reads a directory tree back as sorted pairs. The three functions share no state, and each
// reports through its return value.
bool WriteTestCabinet(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files, int compression)
{
    GCabCabinet *cabinet = gcab_cabinet_new();
    GCabFolder *folder = gcab_folder_new(compression ? GCAB_COMPRESSION_MSZIP : GCAB_COMPRESSION_NONE);
    bool ok = true;
    for (const auto &file : files) {
        GBytes *bytes = g_bytes_new(file.second.constData(), file.second.size());
        GCabFile *cabFile = gcab_file_new_with_bytes(file.first.constData(), bytes);
        g_bytes_unref(bytes);
        // The call stands left of `&&`, so later files are still added after a failure, while `ok`
        // stays false.
        ok = gcab_folder_add_file(folder, cabFile, FALSE, nullptr, nullptr) && ok;
        g_object_unref(cabFile);
    }
    ok = ok && gcab_cabinet_add_folder(cabinet, folder, nullptr);
    g_object_unref(folder);
    GFile *target = g_file_new_for_path(QFile::encodeName(path).constData());
    GFileOutputStream *stream = g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr);
    ok = ok && stream && gcab_cabinet_write_simple(cabinet, G_OUTPUT_STREAM(stream), nullptr, nullptr, nullptr, nullptr);
    if (stream) {
        // Closing can itself fail, since the replaced file may only take its place then, so its
        // result counts too.
        ok = g_output_stream_close(G_OUTPUT_STREAM(stream), nullptr, nullptr) && ok;
        g_object_unref(stream);
    }
    g_object_unref(target);
    g_object_unref(cabinet);
    return ok;
}

std::optional<QString> CabextractList(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("cabextract"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-l"), path});
    // A failed start or 30 seconds without an end gives an empty string, distinct from the nullopt
    // of a missing tool.
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<QPair<QString, QByteArray>> FolderFiles(const QString &folder)
{
    QList<QPair<QString, QByteArray>> result;
    // Dot files count, but directories are not listed, so an empty one leaves no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        result.append({QDir(folder).relativeFilePath(path), file.readAll()});
    }
    // The iterator promises no order; sorting by path makes results comparable.
    std::sort(result.begin(), result.end());
    return result;
}
