#pragma once
// Reading a written file back with an independent reader: the Python
// scripts beside these tests (readers/read_table.py for the data files,
// readers/read_office.py for the sheet and the RTF document), on Debian's
// own interpreter when it has the module a format needs.

#include "support/PythonModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifndef EXCHANGE_READERS_DIR
#error "EXCHANGE_READERS_DIR names the folder of the reader scripts"
#endif

namespace ExportReaders {

// What `script` (a reader in EXCHANGE_READERS_DIR) printed for its
// arguments, or an empty object with `error` set.
inline QJsonObject RunReader(const QString &python, const char *script, const QStringList &arguments,
                             QString &error)
{
    QProcess reader;
    reader.start(python, QStringList{QStringLiteral(EXCHANGE_READERS_DIR "/") + QLatin1String(script)} + arguments);
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        error = QString::fromUtf8(reader.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// What the reader of the data files (read_table.py) found in the file.
inline QJsonObject Read(const QString &python, const QString &kind, const QString &path, QString &error,
                        const QStringList &extra = {})
{
    return RunReader(python, "read_table.py", QStringList{kind, path} + extra, error);
}

// What the reader of the documents (read_office.py: the sheet and the RTF
// document) found in the file.
inline QJsonObject ReadDocument(const QString &python, const QString &kind, const QString &path, QString &error)
{
    return RunReader(python, "read_office.py", {kind, path}, error);
}

inline QList<QStringList> Rows(const QJsonObject &result)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : result.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

} // namespace ExportReaders
