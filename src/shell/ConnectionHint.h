#pragma once
// The phone finder's connection kinds and ports with their states: as the
// hint that pops up above the status bar's connection button, and as the
// plain lines a crash report carries.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;
class THTMLLabel;
class TPhoneFinder;

class TConnectionHint : public QObject
{
    Q_OBJECT
public:
    // The finder the hint reads; none before the program starts it, so
    // the hint asks each time.
    using TFinderSource = std::function<const TPhoneFinder *()>;

    // The hint pops up above `anchor` while `owner` is the active window;
    // both outlive the hint (the owner is its parent).
    TConnectionHint(QWidget *owner, QWidget *anchor, TFinderSource finder);
    ~TConnectionHint() override;

    // Makes the text of the hint from the finder's state now; without a
    // finder it lists nothing.
    void Update();
    // The hint's text (mini-HTML).
    QString Text() const { return text_; }
    // The same states as plain lines, one a kind or port, for a crash report.
    QByteArray ReportText() const;

    // Pops the hint up for the hide timer's interval; nothing while it
    // shows, while that interval still runs or while the owner is not the
    // active window.
    void Show();
    void Hide();
    // The connection button: the states as they are now; hides a showing
    // hint, else shows it.
    void Toggle();
    // The hint's window while it shows.
    QWidget *Window() const;
    // Ends each showing (10 s unless the options say otherwise).
    QTimer *HideTimer() const { return hideTimer_; }

protected:
    // A showing hint says its states again after a switch of language.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *owner_;
    QWidget *anchor_;
    TFinderSource finder_;
    QTimer *hideTimer_;
    QString text_;
    QPointer<THTMLLabel> window_;
    // A failure mark and a success mark, made with the first showing.
    QList<QPixmap> images_;
};
