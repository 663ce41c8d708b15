#pragma once
// The parameters an application was last started with, remembered per
// application: one line "path to main file=parameters" each. Paths compare
// case-insensitively as the phone's file system does, on the whole wide
// text, so names in any script match.

#include <QString>
#include <QStringList>

// The most lines one application keeps.
constexpr int RunHistoryPerApplication = 10;

struct TAppRunLines
{
    QStringList Parameters; // the prompt's items, newest first
    QStringList Lines;      // the application's lines, oldest first
};

// Takes the application's lines out of the history.
TAppRunLines TakeRunLines(QStringList &history, const QString &path);
// Puts the lines back at the end of the history (the application used last
// comes last), with the new run's line when `parameters` is not null or
// empty and not remembered yet; the oldest lines beyond the limit go.
void ReturnRunLines(QStringList &history, TAppRunLines taken, const QString &path, const QString *parameters);
