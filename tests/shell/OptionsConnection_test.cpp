// End to end: a phone behind the simulated agent's port is found once the
// user adds that port in the options window, and the row survives a restart.

#include "shell/options/Options.h"

#include "platform/ComPorts.h"
#include "platform/Registry.h"
#include "shell/options/OptionsPorts.h"
#include "support/TestText.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/PhoneSimRig.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kSimulatorCom = 3;

class OptionsConnectionTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        // The settings are read back from their file below: start from the
        // file of this run's folder, whatever an earlier test loaded.
        Zandrel::Registry::DiscardLoadedState();
        PhoneSimRig::SetUp();
    }
};

} // namespace

TEST_F(OptionsConnectionTest, PortAddedInTheOptionsBringsThePhoneAndStaysCheckedAfterARestart)
{
    sim = std::make_unique<PhoneSim>();
    ASSERT_TRUE(sim->Start(kSimulatorCom)) << sim->LastError().toStdString();
    ShowMainWindow(false);
    // A whole search cycle with the options applied leaves the port alone.
    const quint64 applied = finder->CycleCount();
    ASSERT_TRUE(WaitFor([&] { return finder->CycleCount() >= applied + 2; }));
    EXPECT_EQ(sim->RequestCount(), 0);
    EXPECT_EQ(phones.Count(), 0);

    auto window = std::make_unique<TOptionsForm>(OptionsModel(), nullptr, finder.get(), form.get());
    options.SetOptionsForm(window.get());
    window->MessageBox = [](QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) {
        return int(QMessageBox::No);
    };
    QStringList offered;
    OnModal([&offered](QDialog &dialog) {
        auto &options = static_cast<TOptionsForm &>(dialog);
        options.InsertPort();
        QApplication::processEvents();
        auto *tree = options.findChild<QTreeWidget *>(S("PortsTree"));
        // The picker lies over the list, where a screen reader reaches it.
        auto *combo = tree->parentWidget()->findChild<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
        if (combo) {
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            combo->hidePopup();
            combo->setCurrentIndex(combo->findText(S("COM3 ["), Qt::MatchStartsWith));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(combo, &enter);
            QApplication::processEvents();
        }
        options.findChild<QPushButton *>(S("OkButton"))->click();
    });
    ASSERT_TRUE(options.Execute(form.get()));
    ASSERT_TRUE(std::any_of(offered.begin(), offered.end(),
                            [](const QString &item) { return item.startsWith(QLatin1String("COM3 [")); }))
        << offered.join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    EXPECT_EQ(Root()->ChildCount(), 1);

    // The next start reads the row back, checked.
    window.reset();
    Zandrel::Registry::DiscardLoadedState();
    TOptionsModel next;
    next.LoadOptions();
    const auto row = std::find_if(next.Common.Ports.begin(), next.Common.Ports.end(),
                                  [](const TPortRow &r) { return r.Code == kSimulatorCom; });
    ASSERT_NE(row, next.Common.Ports.end());
    EXPECT_TRUE(row->Enabled);
    EXPECT_EQ(row->PortType, ctBluetoothSerial);
}

// The finder scans the machine's ports when it starts and then only as it
// opens them: the options window must not offer the ports of that old scan.
TEST(OptionsPortList, APortMadeSinceTheLastScanIsOfferedWithItsNameAndGoneOnceItGoes)
{
    Zandrel::UpdateMachineComPorts();
    PhoneSim sim;
    ASSERT_TRUE(sim.Start(kSimulatorCom)) << sim.LastError().toStdString();

    TOptionsModel model;
    TOptionsForm window(model, nullptr, nullptr);
    window.MessageBox = [](QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) {
        return int(QMessageBox::No);
    };
    window.show();
    EXPECT_TRUE(SerialPortDescription(window.SerialPorts(), kSimulatorCom).startsWith(S("Linked port (")))
        << window.SerialPorts().join(QLatin1Char('|')).toStdString();

    window.hide();
    sim.Stop();
    window.show();
    EXPECT_FALSE(std::any_of(window.SerialPorts().begin(), window.SerialPorts().end(), [](const QString &line) {
        return line.section(QLatin1Char('='), 0, 0).toInt() == kSimulatorCom;
    })) << window.SerialPorts().join(QLatin1Char('|')).toStdString();
    window.hide();
}
