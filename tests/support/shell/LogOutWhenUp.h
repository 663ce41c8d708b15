#pragma once
// A log-out (SIGTERM) raised once a window that waits for the user is up,
// timed from there to the main window's close. Past the bound every modal
// window left is ended from outside, so that a window the log-out does not
// reach fails the test instead of holding it for good.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <csignal>
#include <functional>

class TLogOutWhenUp
{
public:
    // `isUp` is asked about the modal window on top while there is one.
    TLogOutWhenUp(std::function<bool(QWidget *top)> isUp, int boundMs) : isUp_(std::move(isUp))
    {
        watchdog_.setInterval(boundMs);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->done(QDialog::Rejected);
        });
        logOut_.setInterval(5);
        QObject::connect(&logOut_, &QTimer::timeout, [this] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top || !isUp_(top))
                return;
            logOut_.stop();
            sinceSignal_.start();
            watchdog_.start();
            ::raise(SIGTERM);
        });
        logOut_.start();
    }
    ~TLogOutWhenUp() { watchdog_.stop(); }

    // Times `closed`, a signal of `sender`, from the log-out.
    template <class Sender, class Signal>
    void Follow(const Sender *sender, Signal closed)
    {
        QObject::connect(sender, closed, [this] { closedAfterMs_ = sinceSignal_.elapsed(); });
    }
    bool Raised() const { return sinceSignal_.isValid(); }
    // -1 until the close came.
    qint64 ClosedAfterMs() const { return closedAfterMs_; }

private:
    std::function<bool(QWidget *)> isUp_;
    QTimer watchdog_;
    QTimer logOut_;
    QElapsedTimer sinceSignal_;
    qint64 closedAfterMs_ = -1;
};
