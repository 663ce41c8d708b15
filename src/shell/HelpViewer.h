#pragma once
// The program's help: its own HTML pages, shipped in share/help and built
// into a "help" folder beside the program, shown in one browser window. The
// help contexts the windows give (their Help buttons, F1) name anchors of
// those pages.

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

// The main window's help context, and that of windows about the whole
// program (the tips of the day): its topic is the contents.
inline constexpr int MainHelpContext = 30000;

// The anchor of a help context's topic; empty for the contents (context 0
// and any context without a topic of its own).
QString HelpAnchor(int context);

// The contents page the program ships ("help/zandrel.html" beside the
// program), in the language of the translation in use where the program has
// it ("help/de/zandrel.html"); empty when it is missing.
QString ProgramHelpFile();

// A window over the help pages; it goes with its owner. Esc and Ctrl+W close
// it.
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit THelpViewer(QWidget *owner = nullptr);

    QTextBrowser *Browser = nullptr;

    // Shows `helpFile` at the topic of `context`.
    void ShowTopic(const QString &helpFile, int context);

    // Keeps the window usable while `modal` (a modal window) is open: it
    // becomes that window's own for as long as the modal shows, and goes back
    // to the window below when the modal closes. A modal blocks every window
    // but its own, so help asked for from a dialog, or open when a dialog
    // comes, could otherwise be neither scrolled nor closed.
    void StayAbove(QWidget *modal);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void MoveTo(QWidget *owner);
    void Retranslate();
    // Room below the page's end as high as the view, so that a topic near
    // the end can scroll to the top like any other.
    void LeaveRoomBelowTheEnd();

    QPointer<QWidget> home_; // the owner it was made for
    QPointer<QWidget> modal_;
};

// The help window while it exists.
extern QPointer<THelpViewer> HelpViewer;

// Brings up the help window (made over `owner` when there is none) at the
// topic of `context`; false without a help file.
bool ShowHelpTopic(const QString &helpFile, int context, QWidget *owner);
