#pragma once
// The Unix requests to end the program (SIGTERM from a desktop log-out or
// `kill`, SIGINT from a terminal's Ctrl+C) turned into a Qt signal on the
// thread that made the watcher, so the program can close its main window in
// order instead of dying with unsaved data.

#include <QObject>

class QSocketNotifier;

namespace Zandrel {

class TTermSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers for SIGTERM and SIGINT and lets requests held
    // by HoldUntilWatched through. Only one watcher may exist at a time; the
    // handlers go back to the defaults when it is destroyed.
    explicit TTermSignals(QObject *parent = nullptr);

    // Holds SIGTERM and SIGINT back in the calling thread and the threads it
    // starts until a watcher exists: a request that arrives while the
    // program is still starting is then served in order instead of killing
    // it halfway. Called first thing in main().
    static void HoldUntilWatched();
    ~TTermSignals() override;

    // How many requests arrived so far.
    int Count() const { return count_; }

Q_SIGNALS:
    // Raised once per signal received, with the signal's number.
    void TerminationRequested(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier *notifier_ = nullptr;
    int count_ = 0;
};

} // namespace Zandrel
