// The names the port scan gives ports it knows nothing more of are said in
// the language in use in the connection list, as the list's own texts are:
// one port reads in one language. A name from a device's own driver is the
// device's and stays as it came.

#include "shell/options/OptionsPorts.h"

#include "support/TestText.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class TPortNamesLanguage : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "TOptionsForm") != 0)
            return {};
        static const QHash<QString, QString> german{
            {S("Linked port (%1)"), S("Verknüpfter Anschluss (%1)")},
            {S("Serial port"), S("Serieller Anschluss")},
            {S("Bluetooth serial port"), S("Serieller Bluetooth-Anschluss")},
            {S("USB serial port"), S("Serieller USB-Anschluss")},
            {S("USB modem"), S("USB-Modem")},
            {S("Communications port"), S("Kommunikationsanschluss")}};
        return german.value(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

TEST(PortNames, TheScansOwnNamesAreSaidInTheLanguageInUse)
{
    TPortNamesLanguage language;
    QCoreApplication::installTranslator(&language);
    const QStringList serial = TrimSerialPortList({
        S("1=Serial Port (ttyS0)"), S("2=Bluetooth Serial Port 00:11:22:33:44:55 (rfcomm0)"),
        S("3=USB Serial Port (ttyUSB0)"), S("4=USB Modem (ttyACM0)"), S("5=Linked port (/dev/pts/3)"),
        S("6=Communications Port (COM6)"), S("7=Nokia 6630 USB Modem (ttyACM1)"), S("8=Serial Portable Thing")});
    const struct
    {
        int Port;
        QString Caption;
    } rows[] = {
        {1, S("COM1 [Serieller Anschluss (ttyS0)]")},
        {2, S("COM2 [Serieller Bluetooth-Anschluss 00:11:22:33:44:55 (rfcomm0)]")},
        {3, S("COM3 [Serieller USB-Anschluss (ttyUSB0)]")},
        {4, S("COM4 [USB-Modem (ttyACM0)]")},
        {5, S("COM5 [Verknüpfter Anschluss (/dev/pts/3)]")},
        {6, S("COM6 [Kommunikationsanschluss]")},
        {7, S("COM7 [Nokia 6630 USB Modem (ttyACM1)]")},
        {8, S("COM8 [Serial Portable Thing]")},
    };
    for (const auto &row : rows) {
        TPortRow port;
        port.Code = row.Port;
        EXPECT_EQ(PortRowCaption(port, serial), row.Caption) << row.Port;
    }
    // Chosen from the pick list, a Bluetooth port is still known as one.
    TPortRow chosen;
    chosen.Code = 1;
    const QStringList picks = PortPickList(chosen, {chosen}, serial);
    ASSERT_EQ(picks.size(), 8);
    SetPortRowValue(chosen, picks.at(1));
    EXPECT_EQ(chosen.Code, 2);
    EXPECT_EQ(chosen.PortType, ctBluetoothSerial);
    QCoreApplication::removeTranslator(&language);
}

} // namespace
