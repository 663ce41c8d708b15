/*
 * Takes one application's lines out of the shared history and puts them back at its end; lines
 * taken and not returned are lost from the history.
 */
#include "windows/applications/RunHistory.h"

namespace {

// The text before the first "="; a line without one names nothing.
QString NameOfLine(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.left(at);
}

} // namespace

TAppRunLines TakeRunLines(QStringList &history, const QString &path)
{
    TAppRunLines taken;
    // Walking from the end keeps the indexes still to visit valid after a removal, and meets the
    // newest line first.
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        const QString &line = history.at(i);
        if (NameOfLine(line).compare(path, Qt::CaseInsensitive) != 0)
            continue;
        taken.Parameters.append(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        taken.Lines.prepend(line);
        // The line refers into the history, so it is removed after its last use.
        history.removeAt(i);
    }
    return taken;
}

void ReturnRunLines(QStringList &history, TAppRunLines taken, const QString &path, const QString *parameters)
{
    if (parameters && !parameters->isEmpty()) {
        const QString line = path + QLatin1Char('=') + *parameters;
        // A repeated run adds no second line and keeps its old place.
        if (!taken.Lines.contains(line))
            taken.Lines.append(line);
    }
    while (taken.Lines.size() > RunHistoryPerApplication)
        taken.Lines.removeFirst();
    history.append(taken.Lines);
}
