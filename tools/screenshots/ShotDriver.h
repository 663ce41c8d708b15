#pragma once
// TShotDriver: walks the started program through its section windows like a
// user would (the phone node, then each section node of the tree, then the
// backup wizard) and saves a picture of the main window, or the wizard, at
// each of two sizes. Dialogs it did not open are closed with their cancel
// answer, so nothing is written or sent on their account.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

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

    void Tick();
    void CloseForeignDialogs();
    bool Connect();
    bool ReadPhone();
    bool ShowNode(const QString &name, const std::function<TTreeNode *()> &node);
    bool ShootBackupWizard();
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
    // The backup wizard is on its way and stays open to be shot.
    bool wantWizard_ = false;
    // The dialog the driver opened itself and shoots.
    QPointer<QWidget> own_;
    QElapsedTimer total_;
};
