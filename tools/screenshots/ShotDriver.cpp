#include "ShotDriver.h"

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/controls/WindowPlacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPoint>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <cstdio>

namespace {

int ShotExitCode = 1;

// The two screens every window is shown on.
const QSize ShotSizes[] = {{1024, 768}, {1920, 1080}};

// The size `window` has on a screen of `screen` as the user meets it: the
// main window as a first start opens it, any other window as it opened,
// no larger than the screen.
QSize SizeOnScreen(const QWidget *window, const QSize &screen, const QSize &opened)
{
    if (qobject_cast<const TMainForm *>(window))
        return FirstStartBounds(QRect(QPoint(), screen), window->minimumSize()).size();
    return opened.boundedTo(screen);
}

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

// The inbox below the messaging node: named by the phone, or by the program
// in the language in use.
TTreeNode *FindInbox(TTreeNode *messaging)
{
    TTreeNode *inbox = FindCaption(messaging, QCoreApplication::translate("T7650Messages", "Inbox"));
    return inbox ? inbox : FindCaption(messaging, QStringLiteral("Inbox"));
}

// A left click in the middle of `widget`, for controls that take a click
// by its mouse events.
void ClickShotWidget(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Clicks the button `name` of the window `times` times, letting the window
// answer each click.
std::function<void(QWidget *)> ClickShotButton(const char *name, int times = 1)
{
    return [name, times](QWidget *window) {
        for (int click = 0; click < times; ++click) {
            auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
            if (!button || !button->isEnabled()) {
                std::printf("zandrel-screenshots: %s: no enabled button %s\n", window->metaObject()->className(), name);
                return;
            }
            button->click();
            ServeFor(SettleMs);
        }
    };
}

// Clicks the button `name` from the event loop: the dialog it opens runs
// its own loop, which the shot that asked for it must not wait inside.
std::function<void(QWidget *)> ClickShotButtonLater(const char *name)
{
    return [name](QWidget *window) {
        if (auto *button = window->findChild<QAbstractButton *>(QLatin1String(name)))
            QTimer::singleShot(0, button, &QAbstractButton::click);
        else
            std::printf("zandrel-screenshots: %s: no button %s\n", window->metaObject()->className(), name);
    };
}

// Searches the messages for a letter most texts have, so that the search
// window shows its results.
void FindShotMessages(QWidget *find)
{
    if (auto *text = find->findChild<QLineEdit *>(QStringLiteral("TextEdit")))
        text->setText(QStringLiteral("o"));
    ClickShotButton("btnFindNow")(find);
}

// Turns the window's tab widget to the page `name`.
std::function<void(QWidget *)> ShowShotTab(const char *name)
{
    return [name](QWidget *window) {
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (QWidget *page = tabs->findChild<QWidget *>(QLatin1String(name)); page && tabs->indexOf(page) >= 0) {
                tabs->setCurrentWidget(page);
                ServeFor(SettleMs);
                return;
            }
        }
        std::printf("zandrel-screenshots: %s: no page %s\n", window->metaObject()->className(), name);
    };
}

// Turns the options window to the page of its `row`-th tree node.
std::function<void(QWidget *)> ShowOptionsPage(int row)
{
    return [row](QWidget *window) {
        auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("OptionsTree"));
        QTreeWidgetItemIterator it(tree);
        for (int skipped = 0; tree && *it && skipped < row; ++it)
            ++skipped;
        if (!tree || !*it) {
            std::printf("zandrel-screenshots: the options window has no node %d\n", row);
            return;
        }
        tree->setCurrentItem(*it);
        ServeFor(SettleMs);
    };
}

// The options window's pages in the order of its tree.
const char *const OptionsPages[] = {"connection", "phonebook", "import-export", "outlook-mapping",
                                    "messaging",  "calendar",  "gallery"};

// The enabled action `name` among the window's, if any.
QAction *ShotAction(QWidget *window, const QString &name)
{
    for (QAction *action : window->findChildren<QAction *>(name)) {
        if (action->isEnabled())
            return action;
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
                             [nodes] { return FindInbox(nodes().MessagingNode); });
         }},
        {QStringLiteral("06-calendar"),
         [this, nodes] { return ShowNode(QStringLiteral("06-calendar"), [nodes] { return nodes().CalendarNode; }); }},
        {QStringLiteral("06b-calendar-planner"),
         [this, nodes] {
             return ShowOtherPage(QStringLiteral("06b-calendar-planner"), [nodes] { return nodes().CalendarNode; },
                                  [](QWidget *form) {
                                      if (auto *label = form->findChild<QWidget *>(QStringLiteral("LabelSwitchTo")))
                                          ClickShotWidget(label);
                                  });
         }},
        {QStringLiteral("07-todo"), [this, nodes] { return ShowNode(QStringLiteral("07-todo"), [nodes] { return nodes().ToDoNode; }); }},
        {QStringLiteral("08-gallery"),
         [this, nodes] { return ShowNode(QStringLiteral("08-gallery"), [nodes] { return nodes().GalleryNode; }); }},
        {QStringLiteral("09-gallery-images"),
         [this, nodes] { return ShowNode(QStringLiteral("09-gallery-images"), [nodes] { return nodes().ImagesNode; }); }},
        {QStringLiteral("09b-gallery-images-list"),
         [this, nodes] {
             return ShowOtherPage(QStringLiteral("09b-gallery-images-list"), [nodes] { return nodes().ImagesNode; },
                                  [](QWidget *form) {
                                      if (auto *label = form->findChild<QLabel *>(QStringLiteral("LabelShowMode")))
                                          Q_EMIT label->linkActivated(QStringLiteral("#"));
                                  });
         }},
        {QStringLiteral("10-call-log"), [this, nodes] { return ShowNode(QStringLiteral("10-call-log"), [nodes] { return nodes().LogNode; }); }},
        {QStringLiteral("11-profiles"),
         [this, nodes] { return ShowNode(QStringLiteral("11-profiles"), [nodes] { return nodes().ProfilesNode; }); }},
        {QStringLiteral("12-applications"),
         [this, nodes] { return ShowNode(QStringLiteral("12-applications"), [nodes] { return nodes().AppsNode; }); }},
        {QStringLiteral("13-phone-screenshot"), [this] { return ShootPhoneScreenshot(); }},
        {QStringLiteral("14-messages-find"),
         [this, nodes] {
             return ShowNode(QString(), [nodes] { return FindInbox(nodes().MessagingNode); }) &&
                    OpenAndShoot([this] { TriggerAction(QStringLiteral("FindButton")); },
                                 {{"TMessagesFindForm", QStringLiteral("14-messages-find"), FindShotMessages, {}}});
         }},
        {QStringLiteral("15-report-preview"),
         [this] {
             return OpenAndShoot([this] { TriggerPreview(); },
                                 {{"TReportPreviewForm", QStringLiteral("15-report-preview"), {}, {}}});
         }},
        {QStringLiteral("16-message-editor"),
         [this] {
             return OpenAndShoot([this] { TriggerAction(QStringLiteral("NewMessageButton")); },
                                 {{"TShortMessageEditForm", QStringLiteral("16-message-editor"), {}, ClickShotButtonLater("btnTo")},
                                  {"TSelectMsgRecipientsForm", QStringLiteral("17-message-recipients"), {}, {}}});
         }},
        {QStringLiteral("20-contact-editor"),
         [this, nodes] {
             return ShowNode(QString(), [nodes] { return nodes().PhonebookNode; }) &&
                    OpenAndShoot(
                        [this] {
                            // The shown section's own: the other sections have an "AddButton" too.
                            QWidget *section = form_ ? form_->ActiveSectionForm() : nullptr;
                            if (QAction *add = section ? ShotAction(section, QStringLiteral("AddButton")) : nullptr)
                                add->trigger();
                        },
                        {{"TVCardEditForm", QStringLiteral("20-contact-editor"), ShowShotTab("SheetGeneral"), {}}});
         }},
        {QStringLiteral("21-options"),
         [this] {
             // One window turned to each page; the last shot cancels it.
             std::deque<TWantedShot> pages;
             for (int row = 0; row < int(std::size(OptionsPages)); ++row) {
                 const bool last = row + 1 == int(std::size(OptionsPages));
                 pages.push_back({"TOptionsForm", QStringLiteral("21-options-%1-%2").arg(row + 1).arg(QLatin1String(OptionsPages[row])),
                                  ShowOptionsPage(row), last ? std::function<void(QWidget *)>() : [](QWidget *) {}});
             }
             QPointer<TMainForm> form = form_;
             return OpenAndShoot(
                 [form] {
                     if (form)
                         form->OptionsItemClick();
                 },
                 std::move(pages));
         }},
        {QStringLiteral("18-backup-wizard"),
         [this] {
             QPointer<TMainForm> form = form_;
             IPhone *phone = phone_;
             // The wizard runs modally inside the backup command; its pages
             // up to the review are turned without writing anything.
             return OpenAndShoot(
                 [form, phone] {
                     if (form)
                         form->BackupPhone(phone, true);
                 },
                 {{"TBackupForm", QStringLiteral("18-backup-wizard"), {}, [](QWidget *) {}},
                  {"TBackupForm", QStringLiteral("19-backup-review"), ClickShotButton("BtnNext", 3), {}}});
         }},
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
    // A window a step waits for is shot from here: a modal one runs its own
    // loop inside the command that opened it, below the step.
    if (!wanted_.empty()) {
        if (QWidget *window = ShownWindowOf(wanted_.front().ClassName); window && window != own_) {
            const TWantedShot shot = wanted_.front();
            own_ = window;
            if (shot.Prepare)
                shot.Prepare(window);
            Shoot(window, shot.Name);
            wanted_.pop_front();
            if (shot.Then) {
                // Open until the next wanted window is shot, or closed as a
                // foreign one once nothing more is wanted of it.
                shot.Then(window);
                if (!wanted_.empty() && window->inherits(wanted_.front().ClassName))
                    own_ = nullptr;
                return;
            }
            own_ = nullptr;
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
            return;
        }
    }
    // A question the program asks on its own (the offer to read a new
    // phone, the tip of the day) gets its cancelling answer.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == own_)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else if (wanted_.empty())
        modal->close();
}

QWidget *TShotDriver::ShownWindowOf(const char *className) const
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->inherits(className))
        return modal;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className))
            return window;
    }
    return nullptr;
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
    if (!name.isEmpty())
        Shoot(form_, name);
    return true;
}

bool TShotDriver::ShowOtherPage(const QString &name, const std::function<TTreeNode *()> &node,
                                const std::function<void(QWidget *)> &switchPage)
{
    if (!ShowNode(QString(), node))
        return false;
    // Twice: to the other page for the shot, then back, so that the window
    // is left as the user found it.
    switchPage(form_);
    ServeFor(SettleMs);
    Shoot(form_, name);
    switchPage(form_);
    ServeFor(SettleMs);
    return true;
}

bool TShotDriver::ShootPhoneScreenshot()
{
    if (!ShowNode(QString(), [this] { return phone_ ? phone_->Nodes().PhoneNode : nullptr; }))
        return false;
    auto *snap = form_->findChild<QWidget *>(QStringLiteral("LbSnapShot"));
    auto *image = form_->findChild<QWidget *>(QStringLiteral("PanScreenShotImage"));
    if (!snap || !image) {
        std::printf("zandrel-screenshots: the phone page has no screenshot link\n");
        return true;
    }
    // The link's click reads the phone's screen inside its own waits.
    QTimer::singleShot(0, snap, [snap] { QMetaObject::invokeMethod(snap, "clicked", Q_ARG(QPoint, QPoint())); });
    if (!ServeUntil([image] { return image->isVisible(); }, ConnectMs)) {
        std::printf("zandrel-screenshots: the phone sent no screenshot\n");
        return true;
    }
    Shoot(form_, QStringLiteral("13-phone-screenshot"));
    return true;
}

bool TShotDriver::OpenAndShoot(const std::function<void()> &open, std::deque<TWantedShot> shots)
{
    const int wanted = int(shots.size());
    const int before = shots_;
    wanted_ = std::move(shots);
    QTimer::singleShot(0, form_, open);
    if (!ServeUntil([this] { return wanted_.empty(); }, ConnectMs)) {
        std::printf("zandrel-screenshots: %s did not show\n", qPrintable(wanted_.front().Name));
        wanted_.clear();
        return false;
    }
    ServeFor(SettleMs);
    return shots_ == before + wanted * int(std::size(ShotSizes));
}

bool TShotDriver::TriggerAction(const QString &name)
{
    QAction *action = form_ ? ShotAction(form_, name) : nullptr;
    if (!action) {
        std::printf("zandrel-screenshots: no enabled action %s\n", qPrintable(name));
        return false;
    }
    action->trigger();
    return true;
}

bool TShotDriver::TriggerPreview()
{
    // The shown window's print menu, whose entries the report module made:
    // the first preview in it, in the language in use.
    const QString preview = QCoreApplication::translate("TReportModule", "Preview");
    for (QMenu *menu : form_->findChildren<QMenu *>(QStringLiteral("PopupPrint"))) {
        QList<QAction *> actions = menu->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QAction *action = actions[i];
            if (action->menu())
                actions += action->menu()->actions();
            else if (action->isEnabled() && action->text().contains(preview, Qt::CaseInsensitive)) {
                action->trigger();
                return true;
            }
        }
        for (QAction *action : actions)
            std::printf("zandrel-screenshots: print menu: %s\n", qPrintable(action->text()));
    }
    std::printf("zandrel-screenshots: no preview in the print menu\n");
    return false;
}

void TShotDriver::Shoot(QWidget *window, const QString &name)
{
    const QSize opened = window->size();
    for (const QSize &size : ShotSizes) {
        window->showNormal();
        window->resize(SizeOnScreen(window, size, opened));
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
