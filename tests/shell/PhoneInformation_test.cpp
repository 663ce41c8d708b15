/*
 * Runs the phone information page and checks what a user would notice: texts, colours, enabled
 * labels, pictures, saved files and messages. The first groups use phones held in memory, whose
 * link, volumes and clock the tests set directly; the fixture notes message boxes and errors and
 * answers the boxes itself. The later groups connect to a simulated phone and count the requests
 * that reach it. A page gets its Phone before it is shown, and the tests then call its click and
 * timer handlers directly, so results can be checked as soon as the call returns.
 */
#include "shell/PhoneInformation.h"

#include "link/core/ProgramFolders.h"
#include "link/media/PictureFiles.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/ComReader.h"
#include "phonesim/SimFiles.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/ModelPictures.h"
#include "shell/PhoneDrivesModel.h"
#include "shell/SectionSwitch.h"
#include "support/widgets/FormControl.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/PhoneSimRig.h"
#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImageReader>
#include <QKeyEvent>
#include <QMap>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The clock uses both colours, and red also marks a drive row that is low on space. The
// comparisons are exact, so a changed shade on the page fails them.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// A stored or connected phone as the page reads it, with an alias it keeps
// and a cache folder.
class TInfoPhone : public TTreeFakePhone
{
public:
    TInfoPhone(const QString &model, const QString &dataDir = {})
        : TTreeFakePhone(QStringLiteral("352099001761481"), QStringLiteral("Mine"), model), Folder(dataDir)
    {
        // A derived phone that should be connected sets this back in its own constructor, which
        // runs after this one.
        Connected = false;
    }
    void SetAlias(const QString &alias) override { Alias = alias; }
    QString GetDataDir() const override { return Folder; }

    // Read afresh at each GetDataDir call, so a test can point a shown page at another folder,
    // even one that cannot be created.
    QString Folder;
};

// A phone session without a link that says it is connected: the clock
// shows, with the model's rules.
class TConnectedSession : public TSymbianPhone
{
public:
    bool IsConnected() const override { return true; }
    qint32 GetModelNumber() const override { return Model; }
    // May be changed while the page is up; the page sees the new number the next time it asks.
    qint32 Model = 6600;
};

// The system of a phone without any session: a link the test may mark
// busy, drives, a card and a clock the test sets; it records what the page
// asks of it.
class TFakeSystemView : public IPhoneSystemView
{
public:
    // Null stands for a phone without a link. The cast is needed because this method is const
    // while callers get a reader they may change; the tests only set its port number and Busy
    // mark.
    TBasicReader *Link() const override { return HasLink ? const_cast<TComReader *>(&Serial) : nullptr; }
    QString InternalModel() const override { return QStringLiteral("RM-1"); }
    // The pointer leads into the map and holds only until the map changes, so a caller has to look
    // the letter up again after a card is removed or renamed. An unknown letter gives null.
    const TVolumeInfo *Volume(QChar letter) const override
    {
        const auto found = Volumes.constFind(letter);
        return found == Volumes.cend() ? nullptr : &found.value();
    }
    bool ScanVolumes() override
    {
        // Only counts the call. The volumes stay as the test set them, so a scan neither adds nor
        // drops a drive here.
        ++Scans;
        return true;
    }
    // The card exists exactly as long as there is a record for E; removing that record takes the
    // card out, and the letter becomes a null QChar.
    QChar MemoryCardLetter() const override { return Volume(QLatin1Char('E')) ? QLatin1Char('E') : QChar(); }
    // value() returns a default record when E is gone, so the id and the name can be asked for
    // without a card.
    quint32 MemoryCardUniqueId() const override { return Volumes.value(QLatin1Char('E')).UniqueId; }
    QString MemoryCardName() const override { return Volumes.value(QLatin1Char('E')).VolumeName; }
    bool SetMemoryCardName(const QString &name) override
    {
        // Kept as received, before anything else happens to it, so a test can see what the page
        // made of the typed text.
        CardNames << name;
        Volumes[QLatin1Char('E')].VolumeName = name;
        return true;
    }
    // An empty function ends the watch, and a test can check for that by testing CardWatch as a
    // condition.
    void WatchMemoryCard(TMemoryCardChanged changed) override { CardWatch = std::move(changed); }
    TDateTime PhoneClock() const override { return Clock; }
    bool SetPhoneClock(TDateTime value) override
    {
        Clock = value;
        return true;
    }
    int TakeScreenshot() override { return -1; }
    QString ScreenshotPath() const override { return QString(); }

    TComReader Serial;
    bool HasLink = true;
    QMap<QChar, TVolumeInfo> Volumes;
    // Counted in days, so 2.0 / 24 is two hours. Reading and setting the phone's clock share this
    // one value.
    TDateTime Clock = 0;
    int Scans = 0;
    QStringList CardNames;
    TMemoryCardChanged CardWatch;
};

class TSystemViewPhone : public TInfoPhone
{
public:
    // Model 6600 is one whose clock may be set, which the clickable clock in the system view test
    // depends on.
    TSystemViewPhone() : TInfoPhone(QStringLiteral("Nokia 6600"))
    {
        Connected = true;
        ModelNumber = 6600;
    }
    IPhoneSystemView *SystemView() override { return &System; }

    TFakeSystemView System;
};

// Sizes are given in bytes: 30720 * 1024 appears in the grid as "30 720 KB".
TVolumeInfo VolumeRecord(char letter, quint64 size, quint64 freeSpace, quint16 mediaType, const QString &name = {})
{
    TVolumeInfo info;
    info.DriveLetter = QLatin1Char(letter);
    info.Size = size;
    info.FreeSpace = freeSpace;
    info.MediaType = mediaType;
    info.VolumeName = name;
    return info;
}

// Answers each request with a canned response; with Stall the response's
// body is never finished.
class TStubHttpServer
{
public:
    // The server lives in the test's own thread, so it can answer only while the page handles
    // events during its download. A download that blocked the thread without an event loop would
    // never get a reply.
    TStubHttpServer()
    {
        // Port 0 lets the system pick a free port, which is why Base asks the server for the
        // number instead of using a fixed one.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces. The bytes are gathered in a property
                    // of the socket, so each connection has its own buffer, until the blank line
                    // that ends the headers is there.
                    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
                    socket->setProperty("received", received);
                    if (!received.contains("\r\n\r\n"))
                        return;
                    // The request line reads "GET /path HTTP/1.1", so the second word is the path.
                    // value(1) gives an empty entry for a malformed line instead of reading out of
                    // range.
                    Paths << QString::fromLatin1(received.split(' ').value(1));
                    socket->write(Response);
                    // disconnectFromHost sends what is still waiting to be written before it
                    // closes. With Stall the connection stays open, and the client goes on waiting
                    // for the rest of the body.
                    if (!Stall)
                        socket->disconnectFromHost();
                });
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    // Builds a complete response whose length matches the body. Any status other than 200 gets the
    // words "Not Found", so this suits 200 and 404. Stall is left as it was.
    void Answer(int status, const QByteArray &body)
    {
        Response = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found")
                   + "\r\nContent-Type: image/gif\r\nContent-Length: " + QByteArray::number(body.size())
                   + "\r\nConnection: close\r\n\r\n" + body;
    }

    QTcpServer server;
    // A test may also write this directly, for instance to announce a longer body than the one it
    // sends.
    QByteArray Response;
    bool Stall = false;
    QStringList Paths;
};

// Takes a detour through a file because the picture is written by the program's own
// SaveGraphicToFile. An empty result means the writing failed, so callers check for it before
// serving the bytes.
QByteArray GifBytes(int width, int height)
{
    QTemporaryDir dir;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("p.gif"));
    if (!SaveGraphicToFile(picture, path))
        return {};
    // Declared after the folder and so closed before the folder is removed on return.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Returns the column from top to bottom, so one comparison with a list checks the number of rows,
// their order and their texts together.
QStringList DriveColumn(const TPhoneInfoForm &page, int column)
{
    QStringList texts;
    for (int row = 0; row < page.DrivesModel->rowCount(); ++row)
        texts << page.DrivesModel->index(row, column).data().toString();
    return texts;
}

// The page's phone time, the label the tests read most.
THoverLabel *PhoneTime(TPhoneInfoForm *page)
{
    return FormControl<THoverLabel>(*page, "PhoneTimeEdit");
}

class PhoneInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and pictures outlive a single test, so both are cleared. The pictures folder is
        // made again at once because several tests write files straight into it.
        ClearProgramSettings();
        QDir(PicturesDir()).removeRecursively();
        QDir().mkpath(PicturesDir());
        // Answer is read when the box comes up, so a test can change its reply between two clicks
        // on the same page.
        Services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            Boxes << text;
            return Answer;
        };
        Services.ShowError = [this](QWidget *, const QString &text) { Errors << text; };
    }

    // The phone is set before show, so the page's first fill already has it, and the events are
    // processed so that the layout and the handlers queued by showing have run. The page keeps a
    // plain pointer: the phone must outlive it, hence the tests declare the phone first.
    std::unique_ptr<TPhoneInfoForm> ShownPage(IPhone *phone)
    {
        auto page = std::make_unique<TPhoneInfoForm>(Host);
        page->resize(900, 700);
        page->Phone = phone;
        page->show();
        QApplication::processEvents();
        return page;
    }

    TFakeShellHost Host;
    // A reference into Host, so it has to be declared after it. Replacing a callback here changes
    // what Host offers, also for a page that is already open.
    TShellServices &Services = Host.ShellServices;
    int Answer = QMessageBox::Yes;
    QStringList Boxes;
    QStringList Errors;
};

} // namespace

TEST(PhoneInfoConnection, TheTextNamesTheKindOfLink)
{
    // Only the port number is set and the kind of link keeps its default; such a link is described
    // as Bluetooth.
    TComReader bluetooth;
    bluetooth.PortNumber = 5;
    TComReader usb;
    usb.DevicePath = QStringLiteral("/dev/ttyACM0");
    TComReader rfcomm;
    rfcomm.PortNumber = 4;
    rfcomm.LinkKind = Zandrel::SerialLinkKind::Bluetooth;
    TComReader cable;
    cable.PortNumber = 3;
    cable.LinkKind = Zandrel::SerialLinkKind::Usb;
    TComReader serialLine;
    serialLine.PortNumber = 1;
    serialLine.LinkKind = Zandrel::SerialLinkKind::Serial;
    // A stated kind decides the text: Bluetooth and serial links name their port, while USB leaves
    // it out, so port 3 is not shown. A device path without a kind also reads as USB. The WinCE
    // case needs no transport but does need the connection, and a connected phone with neither
    // counts as not connected.
    const struct
    {
        bool Connected, WinCE;
        const TBasicReader *Transport;
        const char *Text;
    } cases[] = {
        {true, false, &bluetooth, "Connected via Bluetooth (COM5)"},
        {true, false, &usb, "Connected via USB"},
        {true, false, &rfcomm, "Connected via Bluetooth (COM4)"},
        {true, false, &cable, "Connected via USB"},
        {true, false, &serialLine, "Connected via COM1"},
        {true, true, nullptr, "Connected via ActiveSync"},
        {true, false, nullptr, "Not connected"},
        {false, false, &bluetooth, "Not connected"},
        {false, true, nullptr, "Not connected"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPhoneInfoForm::ConnectionText(c.Connected, c.WinCE, c.Transport), QString::fromLatin1(c.Text))
            << c.Text;
}

TEST_F(PhoneInfoTest, AStoredPhoneShowsItsFieldsWithoutClockAndTheCaptionShowsItsTextsAsText)
{
    // The model and the alias hold characters that HTML treats as markup, to show which controls
    // escape them.
    TInfoPhone phone(QStringLiteral("Nokia <6600> & co"));
    phone.Alias = QStringLiteral("<b>Me</b>");
    phone.IMEI = QStringLiteral("352099001761481");
    auto page = ShownPage(&phone);

    // The global pointer follows the page: set while one exists and null once it is destroyed, as
    // the end of this test checks.
    EXPECT_EQ(PhoneInfoForm.data(), page.get());
    EXPECT_TRUE(page->Idle());
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ConnectionInfoLabel")->text(), QStringLiteral("Not connected"));
    // A line edit shows plain text, so the alias must appear here unescaped, unlike in the
    // caption, which is rendered as HTML.
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "AliasEdit")->text(), QStringLiteral("<b>Me</b>"));
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "ImeiEdit")->text(), QStringLiteral("352099001761481"));
    EXPECT_TRUE(PhoneTime(page.get())->text().isEmpty());
    EXPECT_FALSE(PhoneTime(page.get())->Active());
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "LbSnapShot")->isEnabled());
    EXPECT_TRUE(FormControl<QFrame>(*page.get(), "PhoneInfoPanel")->isEnabled());
    EXPECT_EQ(page->DrivesModel->rowCount(), 0);
    const QString caption = FormControl<THTMLLabel>(*page.get(), "PhoneInfoLabel")->text();
    EXPECT_TRUE(caption.contains(QStringLiteral("&lt;b&gt;Me&lt;/b&gt; - Nokia &lt;6600&gt; &amp; co"))) << caption.toStdString();
    EXPECT_FALSE(caption.contains(QStringLiteral("<b>")));

    // The lock is noticed at the next UpdateInfo; setting the mark alone does not disable the
    // panel.
    phone.Locked = true;
    page->UpdateInfo();
    EXPECT_FALSE(FormControl<QFrame>(*page.get(), "PhoneInfoPanel")->isEnabled());
    page.reset();
    EXPECT_TRUE(PhoneInfoForm.isNull());
}

TEST_F(PhoneInfoTest, TheClockIsBlueWithinSeventyTwoMinutesOfThePcAndRedBeyond)
{
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    auto page = ShownPage(&phone);
    // Offsets are fractions of a day: 0.05 * 24 * 60 is 72 minutes. The limit itself is still
    // blue, the sign does not matter, and 0.0501, about 72.1 minutes, is already red.
    const struct
    {
        double Offset;
        QColor Colour;
    } cases[] = {{0, Blue}, {0.05, Blue}, {-0.05, Blue}, {0.0501, Red}, {-0.0501, Red}, {1.0, Red}};
    for (const auto &c : cases) {
        // A stored phone keeps the offset measured last.
        page->ClockOffset = c.Offset;
        page->UpdateInfo();
        EXPECT_EQ(PhoneTime(page.get())->palette().color(QPalette::WindowText), c.Colour) << c.Offset;
    }
}

TEST_F(PhoneInfoTest, TheClockIsClickableOnlyWhenItIsOffAndTheModelCanBeSet)
{
    TConnectedSession phone;
    auto page = ShownPage(&phone);
    // An offset of 0.01 day is 14.4 minutes and -0.2 is 4.8 hours behind. Both directions can be
    // corrected, an offset of 0 leaves nothing to do, and the last two models refuse whatever the
    // offset.
    const struct
    {
        qint32 Model;
        double Offset;
        bool Clickable;
    } cases[] = {
        {6600, 0.01, true}, {6600, -0.2, true}, {6600, 0, false},
        {990, 0.01, false},  // UIQ 3
        {95, 0.2, false},    // generation 3
    };
    for (const auto &c : cases) {
        phone.Model = c.Model;
        page->ClockOffset = c.Offset;
        // The tick is called directly instead of waited for. It recomputes text, click state and
        // cursor, and must leave the timer running, or the clock shown would stand still.
        page->PhoneTimeTimerTimer();
        EXPECT_FALSE(PhoneTime(page.get())->text().isEmpty());
        EXPECT_EQ(PhoneTime(page.get())->Active(), c.Clickable) << c.Model << " " << c.Offset;
        EXPECT_EQ(PhoneTime(page.get())->cursor().shape(), c.Clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_TRUE(page->PhoneTimeTimer->isActive());
    }
    // A click on a clock that cannot be set asks nothing.
    page->SyncPhoneTimeButtonClick();
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(PhoneInfoTest, ThePhonesSystemViewFillsTheLinkClockAndDriveRows)
{
    const QDateTime pcTime(QDate(2026, 3, 14), QTime(15, 9, 26));
    // The PC's time stands still, so the offset is exactly the difference put in below and does
    // not grow while the test runs.
    Services.CurrentTime = [&] { return pcTime; };
    TSystemViewPhone phone;
    phone.System.Serial.PortNumber = 7;
    phone.System.Clock = EncodeDateTime(pcTime) - 2.0 / 24;
    // Half of C is free, so its row stays plain, whereas E has 1536 of 30720 KB, which is 5% and
    // therefore red.
    phone.System.Volumes[QLatin1Char('C')] = VolumeRecord('C', 8192 * 1024, 4096 * 1024, 6);
    phone.System.Volumes[QLatin1Char('E')] =
        VolumeRecord('E', 30720 * 1024, 1536 * 1024, MemoryCardMediaType, QStringLiteral("Card"));
    auto page = ShownPage(&phone);

    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ConnectionInfoLabel")->text(),
              QStringLiteral("Connected via Bluetooth (COM7)"));
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "ModelNameEdit")->text(), QStringLiteral("RM-1"));
    // The clock runs two hours behind the PC's: shown so, red, and settable.
    EXPECT_NEAR(page->ClockOffset, 2.0 / 24, 1e-6);
    const QLocale locale;
    // 15:09:26 less two hours is 13:09:26. The expected text uses the default locale's short
    // formats, so the test does not depend on the machine's language.
    const QDateTime shown = pcTime.addSecs(-2 * 3600);
    EXPECT_EQ(PhoneTime(page.get())->text(), locale.toString(shown.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                                               + locale.toString(shown.time(), QLocale::ShortFormat));
    EXPECT_EQ(PhoneTime(page.get())->palette().color(QPalette::WindowText), Red);
    EXPECT_TRUE(PhoneTime(page.get())->Active());

    // A link that another operation holds is not asked for the time.
    phone.System.Serial.Busy = true;
    // The phone now agrees with the PC, yet the page must keep its two-hour offset while the link
    // is busy. It drops to 0 only at the UpdateInfo after Busy is cleared.
    phone.System.Clock = EncodeDateTime(pcTime);
    page->UpdateInfo();
    EXPECT_NEAR(page->ClockOffset, 2.0 / 24, 1e-6);
    phone.System.Serial.Busy = false;
    page->UpdateInfo();
    EXPECT_NEAR(page->ClockOffset, 0, 1e-6);
    EXPECT_EQ(PhoneTime(page.get())->palette().color(QPalette::WindowText), Blue);

    // Compared with the count so far, because showing the page may already have scanned.
    const int scans = phone.System.Scans;
    page->FillDrivesTree();
    EXPECT_EQ(phone.System.Scans, scans + 1);
    EXPECT_EQ(DriveColumn(*page, TPhoneDrivesModel::dcDrive),
              (QStringList{QStringLiteral("C: "), QStringLiteral("E: (Card)")}));
    EXPECT_EQ(page->DrivesModel->index(1, TPhoneDrivesModel::dcSize).data().toString(), QStringLiteral("30 720 KB"));
    EXPECT_EQ(page->DrivesModel->index(1, 0).data(Qt::ForegroundRole), QVariant(Red));
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LbSnapShot")->isEnabled());

    // The card takes a trimmed name of at most 11 characters.
    const QModelIndex card = page->DrivesModel->index(1, TPhoneDrivesModel::dcDrive);
    // Trimming comes before cutting: "My Big Memory Card" loses its outer blanks first, and its
    // first 11 characters are "My Big Memo". Cutting first would spend two of the 11 on the
    // leading blanks.
    EXPECT_TRUE(page->DrivesModel->setData(card, QStringLiteral("  My Big Memory Card  ")));
    // A list with a single entry also shows that the name was sent just once.
    EXPECT_EQ(phone.System.CardNames, QStringList{QStringLiteral("My Big Memo")});
    EXPECT_EQ(card.data().toString(), QStringLiteral("E: (My Big Memo)"));

    // A card taken out: the notice has the rows refilled, and the page that
    // goes stops listening.
    ASSERT_TRUE(phone.System.CardWatch);
    phone.System.Volumes.remove(QLatin1Char('E'));
    // Stopped first, so that finding the timer active afterwards can only be the work of the
    // notice.
    page->FillDrivesTreeTimer->stop();
    phone.System.CardWatch();
    EXPECT_TRUE(page->FillDrivesTreeTimer->isActive());
    // Called directly, so the test need not wait for the timer that the notice started.
    page->FillDrivesTree();
    EXPECT_EQ(DriveColumn(*page, TPhoneDrivesModel::dcDrive), QStringList{QStringLiteral("C: ")});
    page.reset();
    // The phone lives longer than the page, so a watch left behind would call into a destroyed
    // page.
    EXPECT_FALSE(phone.System.CardWatch);

    // Without a link there is no clock to show or set.
    phone.System.HasLink = false;
    phone.Connected = false;
    page = ShownPage(&phone);
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ConnectionInfoLabel")->text(), QStringLiteral("Not connected"));
    EXPECT_TRUE(PhoneTime(page.get())->text().isEmpty());
    EXPECT_FALSE(PhoneTime(page.get())->Active());
}

TEST_F(PhoneInfoTest, EnterStoresATrimmedAliasAndAnEmptyOneIsPutBackOnLeaving)
{
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    auto page = ShownPage(&phone);
    // Sends the key straight to the alias field, so neither window focus nor the event queue plays
    // a part, and its effect is complete on return.
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FormControl<QLineEdit>(*page.get(), "AliasEdit"), &event);
    };

    FormControl<QLineEdit>(*page.get(), "AliasEdit")->setText(QStringLiteral("  Work phone\t"));
    press(Qt::Key_Return);
    EXPECT_EQ(phone.Alias, QStringLiteral("Work phone"));
    EXPECT_TRUE(
        FormControl<THTMLLabel>(*page.get(), "PhoneInfoLabel")->text().contains(QStringLiteral("Work phone - Nokia 6600")));
    // One Enter gives one update, although the alias appears in several places.
    EXPECT_EQ(phone.UpdateCount, 1);

    // Enter on a blank alias neither stores it nor puts the old one back, so the user can go on
    // typing. Only leaving the field, called by hand here, restores the stored alias.
    FormControl<QLineEdit>(*page.get(), "AliasEdit")->setText(QStringLiteral("   "));
    press(Qt::Key_Return);
    EXPECT_EQ(phone.Alias, QStringLiteral("Work phone"));
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "AliasEdit")->text(), QStringLiteral("   "));
    page->AliasEditExit();
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "AliasEdit")->text(), QStringLiteral("Work phone"));

    FormControl<QLineEdit>(*page.get(), "AliasEdit")->setText(QStringLiteral("Typo"));
    // setText clears the modified mark, so it is set afterwards to imitate typing. Escape has to
    // bring back the text and clear the mark as well.
    FormControl<QLineEdit>(*page.get(), "AliasEdit")->setModified(true);
    press(Qt::Key_Escape);
    EXPECT_EQ(FormControl<QLineEdit>(*page.get(), "AliasEdit")->text(), QStringLiteral("Work phone"));
    EXPECT_FALSE(FormControl<QLineEdit>(*page.get(), "AliasEdit")->isModified());
    EXPECT_EQ(phone.Alias, QStringLiteral("Work phone"));
}

TEST_F(PhoneInfoTest, DefaultPictureNamesComeFromTheModelAndTheMappingAndStayInTheFolder)
{
    // Written and closed before the page is made, because the page has its mapping as soon as it
    // is shown. Closing also flushes the text to disk.
    QFile mapping(PicturesDir() + QStringLiteral("mapping.dat"));
    ASSERT_TRUE(mapping.open(QIODevice::WriteOnly));
    mapping.write("NokiaN-GageQD=ngage_qd\r\nEvil=../../x y\r\nSonyEricssonP900=\r\n");
    mapping.close();
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    auto page = ShownPage(&phone);
    // The line with an empty value counts as an entry too, even though it maps nothing.
    EXPECT_EQ(page->PictureMapping.size(), 3);

    // The model without its blanks is looked up in the mapping; then the last path part is kept,
    // lowered, and stripped of blanks and punctuation. "Nokia N-Gage QD" finds "ngage_qd", which
    // becomes "ngageqd.gif". The mapped value is treated the same way: "Evil" finds "../../x y"
    // and ends as "xy.gif".
    const struct
    {
        const char *Model, *Name;
    } cases[] = {
        {"Nokia 6600", "nokia6600.gif"},
        {"Nokia N-Gage", "nokiangage.gif"},
        {"Nokia N-Gage QD", "ngageqd.gif"},
        {"nokia n-gage qd", "ngageqd.gif"},          // the mapping's names ignore case
        {"Sony Ericsson P900", "sonyericssonp900.gif"}, // an empty value maps nothing
        {"../../etc/passwd", "passwd.gif"},
        {"..\\..\\Evil", "evil.gif"},
        {"Evil", "xy.gif"},
    };
    const QString folder = QDir(PicturesDir()).absolutePath();
    for (const auto &c : cases) {
        const QString name = page->DefaultPictureName(QString::fromLatin1(c.Model));
        EXPECT_EQ(name, QString::fromLatin1(c.Name)) << c.Model;
        // Checks the folder apart from the name: a name that kept a directory part would lead to
        // another parent folder.
        EXPECT_EQ(QFileInfo(PicturesDir() + name).absolutePath(), folder) << c.Model;
    }
    page->LoadPhonePicture();
    EXPECT_EQ(page->PictureName, QStringLiteral("nokia6600.gif"));
}

TEST_F(PhoneInfoTest, ThePictureColumnAndImageFollowThePictureWithinTheirLimits)
{
    TInfoPhone phone(QStringLiteral("Test Phone"));
    auto page = ShownPage(&phone);
    const QString path = PicturesDir() + QStringLiteral("testphone.gif");
    // The column is the picture's width plus 20, held between 140 and 200: 100 gives 120 and is
    // raised to 140, 150 gives 170, 300 is cut to 200. The image's height follows the picture
    // between 250 and 400.
    const struct
    {
        int Width, Height, Column, Image;
    } cases[] = {{100, 500, 140, 400}, {300, 100, 200, 250}, {150, 300, 170, 300}};
    for (const auto &c : cases) {
        QImage picture(c.Width, c.Height, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        // Each round overwrites the same file, so the page has to read it again at every load
        // instead of keeping an earlier picture.
        ASSERT_TRUE(SaveGraphicToFile(picture, path));
        EXPECT_TRUE(page->LoadPhonePicture());
        QApplication::processEvents();
        EXPECT_EQ(FormControl<QFrame>(*page.get(), "PhoneImagePanel")->width(), c.Column) << c.Width;
        EXPECT_EQ(FormControl<THoverLabel>(*page.get(), "PictureSelectLabel")->width(), c.Column - 10);
        EXPECT_EQ(FormControl<QLabel>(*page.get(), "PhoneImage")->height(), c.Image) << c.Height;
        // The limits apply to the label only; the picture it holds keeps its full size.
        EXPECT_EQ(FormControl<QLabel>(*page.get(), "PhoneImage")->pixmap().size(), QSize(c.Width, c.Height));
        // There is nothing to delete, since this is the model's default picture and not the user's
        // own.
        EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "PictureDeleteLabel")->isHidden());
    }
    // A default picture that does not read says so only by the result.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The signature is that of a GIF but no valid image follows, so reading must fail on the
    // content.
    broken.write("GIF89a but not really");
    broken.close();
    EXPECT_FALSE(page->LoadPhonePicture());
    // The picture from the round before must go, or a failed load would look like a successful
    // one.
    EXPECT_TRUE(FormControl<QLabel>(*page.get(), "PhoneImage")->pixmap().isNull());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PhoneInfoTest, WithoutAPictureFileTheModelsFamilyDrawingShows)
{
    // Three numbers with a drawing, one for each body shape in the titles, and one number without
    // any.
    const struct
    {
        const char *Title;
        qint32 ModelNumber;
        bool Drawn;
    } cases[] = {{"classic", 3650, true}, {"slider", 7650, true}, {"communicator", 9500, true}, {"unknown", 5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title);
        TInfoPhone phone(QStringLiteral("Family Phone %1").arg(c.ModelNumber));
        phone.ModelNumber = c.ModelNumber;
        auto page = ShownPage(&phone);
        // Makes sure that no file exists for this name; with one, the page would show the file and
        // the drawing would go untested.
        ASSERT_FALSE(QFileInfo::exists(PicturesDir() + page->PictureName));
        // A missing file is no failure: the result is true even for the number that has no
        // drawing.
        EXPECT_TRUE(page->LoadPhonePicture());
        const QImage shown = FormControl<QLabel>(*page.get(), "PhoneImage")->pixmap().toImage();
        EXPECT_EQ(shown.isNull(), !c.Drawn);
        if (!c.Drawn)
            continue;
        const QPixmap drawing = ModelsImageList().value(ModelImageIndex(c.ModelNumber));
        ASSERT_FALSE(drawing.isNull());
        EXPECT_EQ(shown.size(), drawing.size() * TPhoneInfoForm::FamilyDrawingScale);
        // Repeats the page's scaling with the same smooth filter. Both images are brought to one
        // pixel format, because the comparison would otherwise fail on the format alone.
        const QImage expected = drawing.toImage()
                                    .scaled(shown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), expected);
    }
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PhoneInfoTest, TheOwnPictureComesFirstAndCanBeDeletedOrFailsAloud)
{
    QTemporaryDir cache;
    // The "phone" folder does not exist yet, so saving the picture has to create it.
    TInfoPhone phone(QStringLiteral("Test Phone"), cache.filePath(QStringLiteral("phone")));
    auto page = ShownPage(&phone);
    QImage own(130, 270, QImage::Format_RGB32);
    own.fill(Qt::yellow);
    page->SetPhonePicture(own);
    const QString custom = cache.filePath(QStringLiteral("phone/PhoneImage.jpg"));
    ASSERT_TRUE(QFileInfo::exists(custom));
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "PictureDeleteLabel")->isHidden());
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "PhoneImage")->pixmap().size(), QSize(130, 270));

    // The answer decides: Cancel keeps the file and Ok removes it. Both clicks ask, which is why
    // two boxes are counted below.
    Answer = QMessageBox::Cancel;
    page->PictureDeleteLabelClick();
    EXPECT_TRUE(QFileInfo::exists(custom));
    Answer = QMessageBox::Ok;
    page->PictureDeleteLabelClick();
    EXPECT_FALSE(QFileInfo::exists(custom));
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "PictureDeleteLabel")->isHidden());
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_TRUE(Errors.isEmpty());

    // A cache folder that cannot be made: the save is reported.
    QFile blocker(cache.filePath(QStringLiteral("file")));
    // An ordinary file stands where a parent folder would be needed, so creating "file/phone"
    // fails whatever rights the test runs with.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    phone.Folder = cache.filePath(QStringLiteral("file/phone"));
    page->SetPhonePicture(own);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Error saving picture "))) << Errors.first().toStdString();
}

TEST_F(PhoneInfoTest, APictureFromTheSiteIsStoredAndShown)
{
    TStubHttpServer http;
    const QByteArray gif = GifBytes(120, 260);
    ASSERT_FALSE(gif.isEmpty());
    http.Answer(200, gif);
    // The base ends in a slash here and has none in the next test. Both must lead to
    // /phone_images/ with a single slash.
    Services.BaseUrl = [&] { return http.Base() + QLatin1Char('/'); };
    // The path in the model name must reach neither the request nor the stored file: both use
    // "testphone.gif".
    TInfoPhone phone(QStringLiteral("../../Test Phone"));
    auto page = ShownPage(&phone);
    page->PictureLoadFromSiteLabelClick();

    EXPECT_EQ(http.Paths, QStringList{QStringLiteral("/phone_images/testphone.gif")});
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(PicturesDir() + QStringLiteral("testphone.gif")));
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "PhoneImage")->pixmap().size(), QSize(120, 260));
    EXPECT_TRUE(page->Idle());
}

TEST_F(PhoneInfoTest, FailedDownloadsSayWhyAndKeepNoFile)
{
    TStubHttpServer http;
    Services.BaseUrl = [&] { return http.Base(); };
    TInfoPhone phone(QStringLiteral("Test Phone"));
    auto page = ShownPage(&phone);
    const QString address = http.Base() + QStringLiteral("/phone_images/testphone.gif");
    const QString target = PicturesDir() + QStringLiteral("testphone.gif");

    // Not found.
    http.Answer(404, "missing");
    page->PictureLoadFromSiteLabelClick();
    EXPECT_EQ(Errors, QStringList{QStringLiteral("URL not found: ") + address});
    EXPECT_FALSE(QFileInfo::exists(target));

    // Not a picture: it does not stay in the pictures folder.
    Errors.clear();
    // The response claims to be a GIF with status 200, so only the attempt to read it as a picture
    // reveals the page of text. The file is then removed, or it would be taken for the model's
    // default picture later.
    http.Answer(200, "<html>a login page</html>");
    page->PictureLoadFromSiteLabelClick();
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Error loading picture ") + target});
    EXPECT_FALSE(QFileInfo::exists(target));

    // Cancelled while the body comes.
    Errors.clear();
    // The headers announce 100000 bytes and only six follow. As the connection stays open, the
    // download can end only by being cancelled.
    http.Response = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nGIF89a";
    http.Stall = true;
    // The click below does not return while the download waits, so the cancel has to come from a
    // timer that fires inside it. It ticks every 20 ms until the progress dialog and its button
    // are there.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, page.get(), [&] {
        auto *progress = page->findChild<QProgressDialog *>();
        auto *button = progress ? progress->findChild<QPushButton *>() : nullptr;
        if (button && !http.Paths.isEmpty())
            button->click();
    });
    cancel.start(20);
    page->PictureLoadFromSiteLabelClick();
    cancel.stop();
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Web copying process has been cancelled")});
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(page->Idle());

    // Nobody listens.
    Errors.clear();
    // Taken while the server still listens, since a closed server no longer reports its port. The
    // address then leads to a port where nothing answers.
    const QString closed = http.Base();
    http.server.close();
    Services.BaseUrl = [&] { return closed; };
    page->PictureLoadFromSiteLabelClick();
    EXPECT_EQ(Errors, QStringList{QStringLiteral("No Internet connection is available")});
}

TEST_F(PhoneInfoTest, ALargeSnapshotShowsInAScrollBoxAndASmallOneWithout)
{
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    auto page = ShownPage(&phone);
    // Before the first snapshot there is nothing to save, and the area for it is hidden.
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "LBSaveSceenShot")->isEnabled());
    EXPECT_TRUE(FormControl<QFrame>(*page.get(), "PanScreenShotImage")->isHidden());

    QImage large(2000, 2000, QImage::Format_RGB32);
    large.fill(Qt::cyan);
    // 2000 by 2000 exceeds the area, so the image label moves into a scroll box and Panel4 stays
    // at its limit of 214 by 166.
    page->ShowScreenshot(large);
    ASSERT_TRUE(page->ScreenShotScrollBox());
    EXPECT_EQ(FormControl<QWidget>(*page.get(), "Panel4")->size(), QSize(214, 166));
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ImScreenShot")->parentWidget(), page->ScreenShotScrollBox()->viewport());
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LBSaveSceenShot")->isEnabled());
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LbScreenShotAsPhone")->isEnabled());
    EXPECT_FALSE(FormControl<QFrame>(*page.get(), "PanScreenShotImage")->isHidden());

    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::magenta);
    page->ShowScreenshot(small);
    // The label has to be moved out before the scroll box goes, since a widget takes its children
    // with it. It is back in Panel4 with a margin of 5 on each side: 40 + 10 by 30 + 10 makes 50
    // by 40.
    EXPECT_FALSE(page->ScreenShotScrollBox());
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ImScreenShot")->parentWidget(), FormControl<QWidget>(*page.get(), "Panel4"));
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ImScreenShot")->geometry(), QRect(5, 5, 40, 30));
    EXPECT_EQ(FormControl<QWidget>(*page.get(), "Panel4")->size(), QSize(50, 40));
    EXPECT_EQ(page->Screenshot.size(), QSize(40, 30));

    // An empty image clears the stored snapshot and disables both labels that would use it.
    page->ShowScreenshot(QImage());
    EXPECT_TRUE(page->Screenshot.isNull());
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "LBSaveSceenShot")->isEnabled());
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "LbScreenShotAsPhone")->isEnabled());
}

TEST_F(PhoneInfoTest, AScreenshotScrollsThePageRatherThanSqueezingItsRows)
{
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    // Embedded as the section container holds it, at a low window's height.
    QWidget container;
    container.resize(900, 430);
    // The container owns its child as well, but the pointer is declared after it, so the page is
    // destroyed first and leaves the container's list of children in time.
    auto page = std::make_unique<TPhoneInfoForm>(Host, &container);
    page->Phone = &phone;
    // The container has no layout, so the page is given its size by hand.
    page->setGeometry(container.rect());
    container.show();
    QApplication::processEvents();

    QImage shot(176, 208, QImage::Format_RGB32);
    shot.fill(Qt::cyan);
    page->ShowScreenshot(shot);
    QApplication::processEvents();
    for (const QLineEdit *row : page->findChildren<QLineEdit *>()) {
        // isVisibleTo looks only at hidden widgets up to the page, so a row scrolled out of sight
        // is still checked, while rows in a hidden panel are skipped.
        if (!row->isVisibleTo(page.get()))
            continue;
        EXPECT_GE(row->height(), row->minimumSizeHint().height()) << row->objectName().toStdString();
    }
    auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("InfoScroll"));
    ASSERT_NE(scroll, nullptr);
    // A maximum above 0 means that the content is taller than the view, so the rows kept their
    // height and the page scrolls.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(PhoneInfoTest, ASnapshotIsSavedInTheKindTheFilterNames)
{
    TInfoPhone phone(QStringLiteral("Nokia 6600"));
    auto page = ShownPage(&phone);
    QTemporaryDir dir;
    QImage shot(176, 208, QImage::Format_RGB32);
    shot.fill(Qt::darkBlue);
    // The filter number decides the kind and the ending follows it: "a.png" with filter 1 becomes
    // "a.bmp", and a name without an ending gets one. Only the last ending is replaced, so
    // "c.x.jpeg" turns into "c.x.jpg".
    const struct
    {
        int Filter;
        const char *Given, *Written, *Format;
    } cases[] = {{1, "a.png", "a.bmp", "bmp"}, {2, "b", "b.gif", "gif"}, {3, "c.x.jpeg", "c.x.jpg", "jpeg"}};
    for (const auto &c : cases) {
        EXPECT_TRUE(page->SaveScreenshot(shot, dir.filePath(QString::fromLatin1(c.Given)), c.Filter));
        QImageReader reader(dir.filePath(QString::fromLatin1(c.Written)));
        EXPECT_EQ(reader.format(), QByteArray(c.Format)) << c.Written;
        EXPECT_EQ(reader.size(), QSize(176, 208));
    }
    // There is no kind for filter 4: the call fails without a message and writes nothing.
    EXPECT_FALSE(page->SaveScreenshot(shot, dir.filePath(QStringLiteral("d.png")), 4));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("d.png"))));
    EXPECT_TRUE(Boxes.isEmpty());

    // An existing file is kept unless the user agrees.
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::white);
    Answer = QMessageBox::No;
    EXPECT_FALSE(page->SaveScreenshot(other, dir.filePath(QStringLiteral("a.bmp")), 1));
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("a.bmp"))).size(), QSize(176, 208));
    Answer = QMessageBox::Yes;
    EXPECT_TRUE(page->SaveScreenshot(other, dir.filePath(QStringLiteral("a.bmp")), 1));
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("a.bmp"))).size(), QSize(10, 10));
    EXPECT_EQ(Boxes, (QStringList{QStringLiteral("File already exists. Overwrite it?"),
                                  QStringLiteral("File already exists. Overwrite it?")}));

    // A folder that is not there: reported.
    EXPECT_FALSE(page->SaveScreenshot(shot, dir.filePath(QStringLiteral("none/e.jpg")), 3));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Error saving picture ")));
}

TEST_F(PhoneInfoTest, TheSectionSwitchMakesThePageForAPhoneNode)
{
    EXPECT_TRUE(PhoneInfoForm.isNull());
    // The registration holds for the whole program. The guard replaces it with an empty one
    // however the test ends, so that later tests do not meet this page.
    const auto unregister = qScopeGuard([] { RegisterSectionWindow(TSectionSwitcher::skPhoneInfo, {}); });
    RegisterPhoneInfoForm();
    TTreeFakePhone phone(QStringLiteral("1"), QStringLiteral("A"));
    auto page = std::make_unique<TPhoneInfoForm>(Host);
    TSectionTarget target;
    target.Phone = &phone;
    // The section switch passes the phone in a target; the page must take it over into Phone, the
    // field the other tests set by hand.
    page->SetSectionTarget(target);
    EXPECT_EQ(page->SectionPhone(), &phone);
    EXPECT_EQ(page->Phone, &phone);
}

// ---- against the simulated phone ----------------------------------------------

class PhoneInfoSimTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        // Only the page's boxes are answered Yes; the main window's get No.
        services.MessageBox = [this](QWidget *owner, int, const QString &text, int) {
            if (!page || owner != page.get())
                return int(QMessageBox::No);
            boxes << text;
            return int(QMessageBox::Yes);
        };
        // Only made here and started in Connect, so a test can first change the simulated phone's
        // clock or drives.
        sim = std::make_unique<PhoneSim>();
    }
    void TearDown() override
    {
        // The page goes first, while the phone and the main window it points to still exist. The
        // snapshot functions are then replaced, because they may refer to local variables of a
        // test body that has already ended.
        page.reset();
        SetPhoneSnapshotFiles({});
        PhoneSimRig::TearDown();
    }

    void Connect()
    {
        StartSim();
        ShowMainWindow(true, false);
        ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
        // The tests need the session's transport, which the general phone type does not offer. The
        // cast gives null for another kind of phone, and the check below stops there.
        phone = dynamic_cast<TSymbianPhone *>(phones.GetPhone(phones.IndexOfIMEI(kIMEI)));
        ASSERT_TRUE(phone);
        page = std::make_unique<TPhoneInfoForm>(*form);
        page->resize(900, 700);
        page->Phone = phone;
        page->show();
        QApplication::processEvents();
        ASSERT_TRUE(page->Idle());
    }

    std::unique_ptr<TPhoneInfoForm> page;
    // Looked up in the phone list and not owned here.
    TSymbianPhone *phone = nullptr;
    QStringList boxes;
};

TEST_F(PhoneInfoSimTest, ALateClockIsRedAndSyncSetsThePhonesClock)
{
    // Set before Connect, so the page measures the late clock on its first reading.
    sim->WithPhone([](PhoneDescription &p) { p.identity.clockOffsetSeconds = -2 * 3600; });
    Connect();
    // The simulator's pseudo-terminal is a plain serial line, not Bluetooth.
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ConnectionInfoLabel")->text(),
              QStringLiteral("Connected via COM%1").arg(kCom));
    // 0.01 day is 14.4 minutes, ample room for the time that connecting takes.
    EXPECT_NEAR(page->ClockOffset, 2.0 / 24, 0.01);
    EXPECT_EQ(PhoneTime(page.get())->palette().color(QPalette::WindowText), Red);
    ASSERT_TRUE(PhoneTime(page.get())->Active());

    // A link in the middle of another operation refuses.
    phone->Transport()->Busy = true;
    page->SyncPhoneTimeButtonClick();
    phone->Transport()->Busy = false;
    EXPECT_EQ(errors, QStringList{QStringLiteral("The program is checking connection. Please repeat later.")});
    // The refusal has to come before anything is sent, so no request may have reached the phone.
    EXPECT_EQ(RequestsOf(AgentRequest::SetPhoneClock), 0);

    boxes.clear();
    page->SyncPhoneTimeButtonClick();
    EXPECT_EQ(RequestsOf(AgentRequest::SetPhoneClock), 1);
    // The first box asks, and the fixture's Yes lets the setting go ahead; the second reports
    // success.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(0).startsWith(QStringLiteral("Current phone date/time is \""))) << boxes.at(0).toStdString();
    EXPECT_EQ(boxes.at(1), QStringLiteral("Phone's time was successfully synchronized"));
    // Exactly 0, without the tolerance used for the first reading. With no offset left, the clock
    // is no longer clickable.
    EXPECT_EQ(page->ClockOffset, 0);
    EXPECT_EQ(PhoneTime(page.get())->palette().color(QPalette::WindowText), Blue);
    EXPECT_FALSE(PhoneTime(page.get())->Active());
    EXPECT_TRUE(page->Idle());
}

TEST_F(PhoneInfoSimTest, DrivesShowTheirSpaceTheCardTakesANewNameAndAnEjectedCardGoes)
{
    sim->WithPhone([](PhoneDescription &p) {
        PhoneDrive card;
        card.letter = QLatin1Char('E');
        card.size = 30720 * 1024;
        card.freeSpace = 1536 * 1024;
        card.uniqueId = 0x5E3C91D7;
        card.mediaType = 3;
        card.name = QStringLiteral("Card");
        // Takes the place of the E drive already in the list, so the other drives and their order
        // stay as they are.
        for (PhoneDrive &drive : p.drives) {
            if (drive.letter == QLatin1Char('E'))
                drive = card;
        }
    });
    Connect();
    page->FillDrivesTree();
    EXPECT_EQ(DriveColumn(*page, TPhoneDrivesModel::dcDrive),
              (QStringList{QStringLiteral("C: "), QStringLiteral("E: (Card)"), QStringLiteral("Z: ")}));
    EXPECT_EQ(page->DrivesModel->index(1, TPhoneDrivesModel::dcSize).data().toString(), QStringLiteral("30 720 KB"));
    EXPECT_EQ(page->DrivesModel->index(1, TPhoneDrivesModel::dcFree).data().toString(),
              QStringLiteral("1 536 KB (5%)"));
    EXPECT_EQ(page->DrivesModel->index(1, 0).data(Qt::ForegroundRole), QVariant(Red));
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LbSnapShot")->isEnabled());

    // The grid's editor commits through the model.
    const QModelIndex card = page->DrivesModel->index(1, TPhoneDrivesModel::dcDrive);
    ASSERT_TRUE(page->DrivesModel->flags(card) & Qt::ItemIsEditable);
    EXPECT_FALSE(page->DrivesModel->flags(page->DrivesModel->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(page->DrivesModel->setData(card, QStringLiteral("  My Big Memory Card  ")));
    EXPECT_EQ(RequestsOf(AgentRequest::SetVolumeName), 1);
    // Read from the simulated phone itself, to show that the shortened name was really sent and is
    // not just what the grid displays.
    const QString stored = sim->WithPhone([](PhoneDescription &p) {
        for (const PhoneDrive &drive : p.drives) {
            if (drive.letter == QLatin1Char('E'))
                return drive.name;
        }
        return QString();
    });
    EXPECT_EQ(stored, QStringLiteral("My Big Memo"));
    EXPECT_EQ(card.data().toString(), QStringLiteral("E: (My Big Memo)"));

    sim->WithPhone([](PhoneDescription &p) { EjectMemoryCard(p); });
    // The scan inside this call is what notices the missing card, after which only the two
    // built-in drives have rows.
    page->FillDrivesTree();
    EXPECT_EQ(DriveColumn(*page, TPhoneDrivesModel::dcDrive), (QStringList{QStringLiteral("C: "), QStringLiteral("Z: ")}));
}

TEST_F(PhoneInfoSimTest, ASnapshotIsShownSavedAndMadeThePhonesPicture)
{
    Connect();
    QTemporaryDir dir;
    QString askedFor;
    const QString local = dir.filePath(QStringLiteral("icon.mbm"));
    TPhoneSnapshotFiles files;
    // Takes the place of the real transfer: it notes the path asked for, reports progress once and
    // leaves a real file, so the test can see whether the page removes it.
    files.DownloadToCache = [&](IPhone *, const QString &phonePath, const TPhoneSnapshotFiles::TProgress &progress) {
        askedFor = phonePath;
        progress(QStringLiteral("Reading"), 10, 20);
        QFile file(local);
        file.open(QIODevice::WriteOnly);
        file.write("MBM stand-in");
        return local;
    };
    files.ReadFirstFrame = [&](const QString &fileName) {
        QImage frame(176, 208, QImage::Format_RGB32);
        // Green appears only if the page passes on the very path that the download returned; any
        // other path would give black.
        frame.fill(fileName == local ? Qt::green : Qt::black);
        return frame;
    };
    SetPhoneSnapshotFiles(files);

    page->LbSnapShotClick();
    EXPECT_EQ(RequestsOf(AgentRequest::TakeScreenshot), 1);
    EXPECT_TRUE(askedFor.endsWith(QStringLiteral("icon.mbm"))) << askedFor.toStdString();
    EXPECT_FALSE(QFileInfo::exists(local));
    ASSERT_EQ(page->Screenshot.size(), QSize(176, 208));
    EXPECT_EQ(QColor(page->Screenshot.pixel(5, 5)), QColor(Qt::green));
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LBSaveSceenShot")->isEnabled());
    // The busy count must be back at 0 after success and also after the refusal at the end, or the
    // window would remain busy.
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_TRUE(boxes.isEmpty());

    // Replaces the file dialog. Filter 3 overrides the chosen ending, so "shot.png" is written as
    // "shot.jpg".
    page->SnapShotSaveDialog = [&](QWidget *, QString &fileName, int &filterIndex) {
        fileName = dir.filePath(QStringLiteral("shot.png"));
        filterIndex = 3;
        return true;
    };
    page->ImSnapShotClick();
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("shot.jpg"))).format(), QByteArray("jpeg"));

    page->LbScreenShotAsPhoneClick();
    const QString custom = phone->GetDataDir() + QStringLiteral("/PhoneImage.jpg");
    // The phone's own picture is stored at 130 by 270, although the snapshot was 176 by 208.
    EXPECT_EQ(QImageReader(custom).size(), QSize(130, 270));
    EXPECT_FALSE(FormControl<THoverLabel>(*page.get(), "PictureDeleteLabel")->isHidden());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // Nothing arrives: the area is emptied.
    SetPhoneSnapshotFiles({});
    page->LbSnapShotClick();
    EXPECT_TRUE(page->Screenshot.isNull());
    EXPECT_TRUE(boxes.isEmpty());

    // The phone refuses.
    sim->On(AgentRequest::TakeScreenshot, [](const SimRequest &, SimReply &reply) { reply.BE16(0xFFF2); });
    page->LbSnapShotClick();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Can't get screenshot")});
    EXPECT_EQ(form->BusyCount(), 0);
}

namespace {

// The snapshot end to end, with the files the program itself uses: the
// agent writes it, the applications service fetches it into the phone's
// cache folder, the MBM reader gives its first frame, the page shows it.
TEST_F(PhoneInfoSimTest, ASnapshotTravelsFromThePhoneOntoThePage)
{
    RegisterApplicationsService();
    // Runs however the test ends, also when a failed check returns early.
    const auto unregister = qScopeGuard([] { UnregisterApplicationsService(); });
    Connect();
    const TPhoneSnapshotFiles session = PhoneSessionSnapshotFiles();
    QString downloaded;
    bool presentAfterDownload = false;
    // Copies the program's own functions and wraps only the download, so reading the first frame
    // remains the real one.
    TPhoneSnapshotFiles files = session;
    files.DownloadToCache = [&](IPhone *phone, const QString &phonePath,
                                const TPhoneSnapshotFiles::TProgress &progress) {
        downloaded = session.DownloadToCache(phone, phonePath, progress);
        // Has to be noted at this moment, because the page deletes the local copy once it has read
        // it.
        presentAfterDownload = QFileInfo::exists(downloaded);
        return downloaded;
    };
    SetPhoneSnapshotFiles(files);

    page->LbSnapShotClick();
    EXPECT_EQ(RequestsOf(AgentRequest::TakeScreenshot), 1);
    EXPECT_TRUE(presentAfterDownload);
    EXPECT_EQ(QFileInfo(downloaded).absolutePath(),
              QDir(phone->GetDataDir()).absoluteFilePath(QStringLiteral("Files")));
    EXPECT_EQ(QFileInfo(downloaded).suffix(), QStringLiteral("mbm"));
    // Read and shown, the local copy is not kept.
    EXPECT_FALSE(QFileInfo::exists(downloaded));
    ASSERT_EQ(page->Screenshot.size(), QSize(176, 208));
    // The simulated screen: red grows to the right, green downwards, blue
    // with x + y; four bits each, the high half of each colour's byte.
    const auto expected = [](int x, int y) {
        // The shift applies last, to whole-number results. At (100, 150) red is 1600 / 176 = 9,
        // green 2400 / 208 = 11 and blue 250 % 16 = 10; shifted by four bits they are 144, 176 and
        // 160.
        return QColor(x * 16 / 176 << 4, y * 16 / 208 << 4, (x + y) % 16 << 4);
    };
    // One point inside, the last pixel of the last row, and one near the left edge: a swapped
    // axis, a shifted row or exchanged colours would show in at least one of them.
    for (const QPoint at : {QPoint(100, 150), QPoint(175, 207), QPoint(3, 60)})
        EXPECT_EQ(QColor(page->Screenshot.pixel(at)), expected(at.x(), at.y())) << at.x() << "," << at.y();
    EXPECT_FALSE(FormControl<QFrame>(*page.get(), "PanScreenShotImage")->isHidden());
    EXPECT_TRUE(FormControl<THoverLabel>(*page.get(), "LBSaveSceenShot")->isEnabled());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(form->BusyCount(), 0);
}

} // namespace
