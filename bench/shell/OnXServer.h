#pragma once
// Runs one benchmark of this program on the platform a user has, xcb: when
// the program is not on an X server already, it starts Xvfb on a free display,
// runs itself again there with that benchmark alone and takes its counters
// over. The benchmarks' main shows windows offscreen unless told otherwise.

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace BenchShell {

inline bool OnXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// An Xvfb of its own, ended with the object.
class TVirtualXServer
{
public:
    // The display (":N"), or an empty text with `why` set.
    QString Start(QString &why)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            why = QStringLiteral("Xvfb is not installed (scripts/install-deps installs it)");
            return {};
        }
        for (int number = 90; number < 110; ++number) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            server_.start(program, {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                                    QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted(10000))
                break;
            // The server is ready once its socket is there.
            const QDeadlineTimer deadline(20000);
            while (!deadline.hasExpired() && server_.state() == QProcess::Running && !QFileInfo::exists(socket))
                QThread::msleep(20);
            if (server_.state() == QProcess::Running && QFileInfo::exists(socket))
                return QStringLiteral(":%1").arg(number);
            server_.kill();
            server_.waitForFinished(5000);
        }
        why = QStringLiteral("no X server could be started: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return {};
    }
    ~TVirtualXServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(5000);
        }
    }

private:
    QProcess server_;
};

// Runs the benchmark `name` of this program again on an Xvfb of its own and
// reports its counters as its own; skips with the reason when that fails.
inline void RunOnVirtualXServer(benchmark::State &state, const QString &name, int limitMs)
{
    TVirtualXServer server;
    QString why;
    const QString display = server.Start(why);
    if (display.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--benchmark_filter=^") + name + QStringLiteral("(/|$)"),
               QStringLiteral("--benchmark_format=json")});
    const bool ended = run.waitForFinished(limitMs);
    const QJsonArray benchmarks = QJsonDocument::fromJson(run.readAllStandardOutput()).object().value(
        QStringLiteral("benchmarks")).toArray();
    std::optional<QJsonObject> result;
    for (const QJsonValue &value : benchmarks)
        if (value.toObject().value(QStringLiteral("run_name")).toString().startsWith(name))
            result = value.toObject();
    for (auto _ : state) {
        if (result)
            state.SetIterationTime(result->value(QStringLiteral("real_time")).toDouble() / 1000.0);
    }
    if (!ended || !result || result->value(QStringLiteral("error_occurred")).toBool()) {
        if (!ended)
            run.kill();
        const QString message = result ? result->value(QStringLiteral("error_message")).toString()
                                       : QString::fromLocal8Bit(run.readAllStandardError()).right(400);
        state.SkipWithError(("the run on the X server failed: " + message).toStdString().c_str());
        return;
    }
    // The counters are the keys beside the fields every run has.
    static const QStringList standard = {
        QStringLiteral("name"), QStringLiteral("family_index"), QStringLiteral("per_family_instance_index"),
        QStringLiteral("run_name"), QStringLiteral("run_type"), QStringLiteral("repetitions"),
        QStringLiteral("repetition_index"), QStringLiteral("threads"), QStringLiteral("iterations"),
        QStringLiteral("real_time"), QStringLiteral("cpu_time"), QStringLiteral("time_unit")};
    for (auto it = result->begin(); it != result->end(); ++it)
        if (!standard.contains(it.key()) && it.value().isDouble())
            state.counters[it.key().toStdString()] = it.value().toDouble();
}

} // namespace BenchShell
