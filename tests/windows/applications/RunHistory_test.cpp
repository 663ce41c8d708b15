// The run history: one table of runs, each with the history before, the
// path, the parameters given (none for Cancel) and what is kept.

#include "windows/applications/RunHistory.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// The history is a list of lines "path=parameters", oldest first. The prompt offers the parameters
// of one path the other way round, newest first.
struct TRunCase
{
    const char *name;
    QStringList before;
    QString path;
    bool cancelled;
    QString parameters;
    QStringList prompt;
    QStringList after;
};

QStringList ElevenRuns()
{
    // Ten lines, p0 to p9. The eleventh is the run that the first case of the table adds.
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << S("C:\\a.app=p%1").arg(i);
    return lines;
}

TEST(RunHistory, RunsTable)
{
    const QString a = S("C:\\a.app");
    // What stays after that run: p0, the oldest, is gone and the new line stands at the end, so
    // there are ten again.
    QStringList dropped = ElevenRuns().mid(1);
    dropped << S("C:\\a.app=new");
    const TRunCase cases[] = {
        {"eleventh new run drops the oldest", ElevenRuns(), a, false, S("new"),
         {S("p9"), S("p8"), S("p7"), S("p6"), S("p5"), S("p4"), S("p3"), S("p2"), S("p1"), S("p0")}, dropped},
        {"empty parameters add nothing", {S("C:\\a.app=x")}, a, false, QString(), {S("x")}, {S("C:\\a.app=x")}},
        {"repeated parameters keep the order",
         {S("C:\\a.app=x"), S("C:\\a.app=y"), S("D:\\b.app=z")}, a, false, S("x"), {S("y"), S("x")},
         {S("D:\\b.app=z"), S("C:\\a.app=x"), S("C:\\a.app=y")}},
        {"cancel moves the lines to the end", {S("C:\\a.app=x"), S("D:\\b.app=z")}, a, true, S("typed"), {S("x")},
         {S("D:\\b.app=z"), S("C:\\a.app=x")}},
        {"names match case-insensitively, Cyrillic too",
         {S("C:\\\xd0\x9f\xd1\x80\xd0\xb8.APP=x"), S("C:\\other.app=y")}, S("c:\\\xd0\xbf\xd0\xa0\xd0\x98.app"), false,
         S("\xd0\xb6"), {S("x")},
         {S("C:\\other.app=y"), S("C:\\\xd0\x9f\xd1\x80\xd0\xb8.APP=x"),
          S("c:\\\xd0\xbf\xd0\xa0\xd0\x98.app=\xd0\xb6")}},
        {"a line without a name belongs to nobody", {S("C:\\a.app")}, a, false, S("q"), {},
         {S("C:\\a.app"), S("C:\\a.app=q")}},
    };
    for (const TRunCase &c : cases) {
        QStringList history = c.before;
        // Compared before the call below, which takes the lines over by move.
        TAppRunLines taken = TakeRunLines(history, c.path);
        EXPECT_EQ(taken.Parameters, c.prompt) << c.name;
        // A null pointer means Cancel, while a pointer to an empty text means a run without
        // parameters. In both cases the lines of this path come back at the end of the history,
        // behind those of other paths, and no new line is added.
        ReturnRunLines(history, std::move(taken), c.path, c.cancelled ? nullptr : &c.parameters);
        EXPECT_EQ(history, c.after) << c.name;
    }
}

} // namespace
