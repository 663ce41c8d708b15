#pragma once
// TShotDriver: walks the started program through its section windows like a
// user would (the phone node, then each section node of the tree, then the
// windows and dialogs those open: the phone's screen snapshot, the message
// search, a report's preview, the message editor and its recipients, the
// backup wizard and its review, the options window at each of its pages)
// and saves a picture of each at each of two sizes. Dialogs it did not open are closed with their cancel answer, so
// nothing is written or sent on their account.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class IPhone;
class QTimer;
class QWidget;
class TMainForm;
class TTreeNode;

class TShotDriver : public QObject
{
public:
    TShotDriver(const QString &folder, int comPort, QObject *parent);

    // 0 when every picture was saved.
    static int ExitCode();

private:
    struct TStep
    {
        QString Name;
        std::function<bool()> Run;
    };

    // A window a command opens, to be shot when it shows: `Prepare` readies
    // it first (a search run, a page turned), `Then` runs after the shot and
    // keeps the window open (to open another from it); without `Then` the
    // window is closed with its cancel answer.
    struct TWantedShot
    {
        const char *ClassName;
        QString Name;
        std::function<void(QWidget *)> Prepare;
        std::function<void(QWidget *)> Then;
    };

    void Tick();
    void CloseForeignDialogs();
    QWidget *ShownWindowOf(const char *className) const;
    bool Connect();
    bool ReadPhone();
    bool ShowNode(const QString &name, const std::function<TTreeNode *()> &node);
    // The section of `node` switched to its other page (the planner, the
    // file list) by `switchPage`, shot, and switched back.
    bool ShowOtherPage(const QString &name, const std::function<TTreeNode *()> &node,
                       const std::function<void(QWidget *)> &switchPage);
    bool ShootPhoneScreenshot();
    // Runs `open` from the event loop (it may show a modal window) and
    // shoots the windows of `shots` as they show, in order.
    bool OpenAndShoot(const std::function<void()> &open, std::deque<TWantedShot> shots);
    bool TriggerAction(const QString &name);
    bool TriggerPreview();
    void Shoot(QWidget *window, const QString &name);
    void Finish(int code, const QString &why = {});

    QString folder_;
    int comPort_ = 0;
    QTimer *ticker_ = nullptr;
    QPointer<TMainForm> form_;
    IPhone *phone_ = nullptr;
    std::vector<TStep> steps_;
    size_t step_ = 0;
    int shots_ = 0;
    bool busy_ = false;
    bool finished_ = false;
    // The windows on their way that stay open to be shot.
    std::deque<TWantedShot> wanted_;
    // The dialog the driver opened itself and shoots.
    QPointer<QWidget> own_;
    QElapsedTimer total_;
};
