#pragma once
// Drives a modal dialog from a test: the action runs on the dialog as soon
// as it shows.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <functional>

// The action must end the dialog, or the call that showed it never returns.
inline void OnModal(std::function<void(QDialog &dialog)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}
