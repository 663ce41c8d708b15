#pragma once
// Answers the input boxes a test provokes (WideInputQuery and the like),
// one answer each in turn: the text typed and OK, or Cancel for a null text.
// Keeps what each box showed before it was answered.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTimer>

class TInputAnswers : public QObject
{
public:
    explicit TInputAnswers(QStringList answers) : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start();
    }

    // The text each box held when it was answered.
    QStringList Asked;

private:
    void Answer()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        if (!edit || answers_.isEmpty())
            return;
        Asked << edit->text();
        const QString answer = answers_.takeFirst();
        if (answer.isNull()) {
            dialog->reject();
        } else {
            edit->setText(answer);
            dialog->accept();
        }
    }

    QStringList answers_;
    QTimer timer_;
};
