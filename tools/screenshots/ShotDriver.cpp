#include "ShotDriver.h"

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

int ShotExitCode = 1;

// The two sizes every window is shown at.
const QSize ShotSizes[] = {{1024, 768}, {1920, 1080}};

// How long a window gets to settle after a change before it is shot: its
// section fills and sizes its columns on the event loop.
constexpr int SettleMs = 1500;
// The phone's arrival on a busy machine, and the wizard's opening after a
// read of the whole phone.
constexpr int ConnectMs = 180000;

void ServeFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ServeUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        ServeFor(100);
    }
    return true;
}

// The serial port of `port` enabled, the others not, as the connection
// options page leaves them.
void EnableOnlyPort(TOptionsModel &options, int port)
{
    QList<TPortRow> &rows = options.Common.Ports;
    bool found = false;
    for (TPortRow &row : rows) {
        row.Enabled = row.Code == port;
        if (row.Enabled) {
            row.PortType = ctSerial;
            found = true;
        }
    }
    if (!found) {
        TPortRow row;
        row.Code = port;
        row.Enabled = true;
        row.PortType = ctSerial;
        rows.append(row);
    }
    options.ApplyConnectionOptions();
}

// The first node below `node` (itself included) whose caption is `caption`.
TTreeNode *FindCaption(TTreeNode *node, const QString &caption)
{
    if (!node)
        return nullptr;
    if (node->Data().Caption.startsWith(caption))
        return node;
    for (int row = 0; row < node->ChildCount(); ++row) {
        if (TTreeNode *found = FindCaption(node->Child(row), caption))
            return found;
    }
    return nullptr;
}

} // namespace

TShotDriver::TShotDriver(const QString &folder, int comPort, QObject *parent)
    : QObject(parent), folder_(folder), comPort_(comPort), ticker_(new QTimer(this))
{
    total_.start();
    const auto nodes = [this] { return phone_ ? phone_->Nodes() : TPhoneNodes(); };
    steps_ = {
        {QStringLiteral("connect"), [this] { return Connect(); }},
        {QStringLiteral("read"), [this] { return ReadPhone(); }},
        {QStringLiteral("01-known-phones"),
         [this] { return ShowNode(QStringLiteral("01-known-phones"), [this] { return form_->PhoneTree->Nodes().RootNode(); }); }},
        {QStringLiteral("02-phone"), [this, nodes] { return ShowNode(QStringLiteral("02-phone"), [nodes] { return nodes().PhoneNode; }); }},
        {QStringLiteral("03-phonebook"),
         [this, nodes] { return ShowNode(QStringLiteral("03-phonebook"), [nodes] { return nodes().PhonebookNode; }); }},
        {QStringLiteral("04-messages"),
         [this, nodes] { return ShowNode(QStringLiteral("04-messages"), [nodes] { return nodes().MessagingNode; }); }},
        {QStringLiteral("05-messages-inbox"),
         [this, nodes] {
             return ShowNode(QStringLiteral("05-messages-inbox"),
                             [nodes] { return FindCaption(nodes().MessagingNode, QStringLiteral("Inbox")); });
         }},
        {QStringLiteral("06-calendar"),
         [this, nodes] { return ShowNode(QStringLiteral("06-calendar"), [nodes] { return nodes().CalendarNode; }); }},
        {QStringLiteral("07-todo"), [this, nodes] { return ShowNode(QStringLiteral("07-todo"), [nodes] { return nodes().ToDoNode; }); }},
        {QStringLiteral("08-gallery"),
         [this, nodes] { return ShowNode(QStringLiteral("08-gallery"), [nodes] { return nodes().GalleryNode; }); }},
        {QStringLiteral("09-gallery-images"),
         [this, nodes] { return ShowNode(QStringLiteral("09-gallery-images"), [nodes] { return nodes().ImagesNode; }); }},
        {QStringLiteral("10-call-log"), [this, nodes] { return ShowNode(QStringLiteral("10-call-log"), [nodes] { return nodes().LogNode; }); }},
        {QStringLiteral("11-profiles"),
         [this, nodes] { return ShowNode(QStringLiteral("11-profiles"), [nodes] { return nodes().ProfilesNode; }); }},
        {QStringLiteral("12-applications"),
         [this, nodes] { return ShowNode(QStringLiteral("12-applications"), [nodes] { return nodes().AppsNode; }); }},
        {QStringLiteral("13-backup-wizard"), [this] { return ShootBackupWizard(); }},
    };
    connect(ticker_, &QTimer::timeout, this, &TShotDriver::Tick);
    ticker_->start(250);
    // A timer of its own: Qt does not fire a timer again inside its own
    // handler, where the steps wait.
    auto *closer = new QTimer(this);
    connect(closer, &QTimer::timeout, this, &TShotDriver::CloseForeignDialogs);
    closer->start(250);
}

int TShotDriver::ExitCode()
{
    return ShotExitCode;
}

void TShotDriver::Tick()
{
    if (busy_ || finished_)
        return;
    if (!form_) {
        // The main window's first showing serves events before it has
        // applied the options and started the finder: the walk starts from
        // the program's own event loop, once that runs.
        if (QThread::currentThread()->loopLevel() != 1)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<TMainForm *>(window); form && form->isVisible())
                form_ = form;
        }
        if (!form_)
            return;
    }
    busy_ = true;
    QDir().mkpath(folder_);
    for (; step_ < steps_.size(); ++step_) {
        std::printf("zandrel-screenshots: %s\n", qPrintable(steps_[step_].Name));
        std::fflush(stdout);
        if (!steps_[step_].Run())
            return Finish(1, steps_[step_].Name);
    }
    Finish(0);
}

void TShotDriver::CloseForeignDialogs()
{
    // A question the program asks on its own (the offer to read a new
    // phone, the tip of the day) gets its cancelling answer.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == own_)
        return;
    // The wizard runs its own loop inside the backup command, below the
    // step that opened it: it is shot from here, inside that loop.
    if (wantWizard_ && modal->inherits("TBackupForm")) {
        own_ = modal;
        Shoot(modal, QStringLiteral("13-backup-wizard"));
        wantWizard_ = false;
        own_ = nullptr;
        if (auto *wizard = qobject_cast<QDialog *>(modal))
            wizard->reject();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

bool TShotDriver::Connect()
{
    EnableOnlyPort(OptionsModel(), comPort_);
    const auto connected = [this]() -> TTreeNode * {
        TTreeNode *root = form_ ? form_->PhoneTree->Nodes().RootNode() : nullptr;
        for (int row = 0; root && row < root->ChildCount(); ++row) {
            if (root->Child(row)->Data().Kind == nkPhoneConnected)
                return root->Child(row);
        }
        return nullptr;
    };
    if (!ServeUntil([&] { return connected() != nullptr; }, ConnectMs))
        return false;
    form_->PhoneTree->FocusNode(connected());
    form_->SectionSwitcher->ChangeNodeTimerTimer();
    phone_ = form_->Phone();
    return phone_ != nullptr;
}

bool TShotDriver::ReadPhone()
{
    // The first offer to read the new phone may still be on its way.
    ServeFor(SettleMs);
    return form_->ReadAllPhoneData(phone_, false, true);
}

bool TShotDriver::ShowNode(const QString &name, const std::function<TTreeNode *()> &node)
{
    TTreeNode *shown = node();
    if (!shown) {
        std::printf("zandrel-screenshots: %s: the phone has no such node\n", qPrintable(name));
        return true;
    }
    form_->PhoneTree->FocusNode(shown);
    form_->SectionSwitcher->ChangeNodeTimerTimer();
    ServeFor(SettleMs);
    Shoot(form_, name);
    return true;
}

bool TShotDriver::ShootBackupWizard()
{
    QPointer<TMainForm> form = form_;
    IPhone *phone = phone_;
    // The wizard runs modally inside the backup command.
    QTimer::singleShot(0, form_, [form, phone] {
        if (form)
            form->BackupPhone(phone, true);
    });
    // The one dialog that must stay open until it is shot.
    wantWizard_ = true;
    const int before = shots_;
    if (!ServeUntil([&] { return !wantWizard_; }, ConnectMs))
        return false;
    ServeFor(SettleMs);
    return shots_ > before;
}

void TShotDriver::Shoot(QWidget *window, const QString &name)
{
    for (const QSize &size : ShotSizes) {
        window->showNormal();
        window->resize(size);
        ServeFor(SettleMs);
        const QString file = QDir(folder_).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        if (!window->grab().save(file))
            std::fprintf(stderr, "zandrel-screenshots: could not save %s\n", qPrintable(file));
        else
            ++shots_;
    }
}

void TShotDriver::Finish(int code, const QString &why)
{
    finished_ = true;
    ShotExitCode = code;
    if (code != 0)
        std::fprintf(stderr, "zandrel-screenshots: stopped at %s\n", qPrintable(why));
    std::printf("zandrel-screenshots: %d pictures in %s (%lld s)\n", shots_, qPrintable(folder_),
                static_cast<long long>(total_.elapsed() / 1000));
    // Closing saves the phones as an exit does; a question on the way out
    // is answered with its cancel, which would keep the program open.
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(ShotExitCode); });
    if (form_)
        form_->close();
    else
        QCoreApplication::exit(code);
}
