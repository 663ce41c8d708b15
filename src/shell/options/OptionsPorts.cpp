// The connection list's texts and rules, and its port editor.

#include "shell/options/OptionsPorts.h"

#include "link/core/TraceLog.h"
#include "shell/controls/ColorButton.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// The context of this file's texts in the language files.
struct PortsTexts
{
    Q_DECLARE_TR_FUNCTIONS(TOptionsForm)
};

// One connection that is not a numbered port. The name is shown untranslated, while the info text
// is translated when PortRowInfo asks for it.
struct TFixedPortText
{
    qint32 code;
    const char *name;
    const char *info;
};

constexpr TFixedPortText FixedPortTexts[] = {
    {prIrDA, "IrDA", QT_TRANSLATE_NOOP("TOptionsForm", "Search on InfraRed devices")},
    {prUSB, "USB", QT_TRANSLATE_NOOP("TOptionsForm", "Search on data link cable")},
    {prMicrosoftBT, "Microsoft Bluetooth",
     QT_TRANSLATE_NOOP("TOptionsForm", "Windows XP Service Pack 2 native Bluetooth drivers")},
    {prWidcommBT, "WidComm Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "WidComm (or Broadcom) Bluetooth drivers")},
    {prAVMBT, "AVM Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "AVM (BlueFritz) Bluetooth drivers")},
    {prXTNDBT, "Extended Systems Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "Extended Systems Bluetooth drivers")},
    {prIVTBT, "Blue Soleil Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "Blue Soleil Bluetooth drivers")},
    {prMobileActionBT, "Mobile Action Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "Mobile Action Bluetooth drivers")},
    {prToshibaBT, "Toshiba Bluetooth", QT_TRANSLATE_NOOP("TOptionsForm", "Toshiba Bluetooth drivers")},
    {prActiveSync, "Microsoft ActiveSync", QT_TRANSLATE_NOOP("TOptionsForm", "Windows Mobile and Smartphone devices")},
};

// A null result is how the callers tell a numbered COM port from a fixed connection.
const TFixedPortText *FixedTextOf(qint32 code)
{
    for (const TFixedPortText &text : FixedPortTexts) {
        if (text.code == code)
            return &text;
    }
    return nullptr;
}

// The names the port scan gives a port it knows nothing more of, longest
// first where one begins another; the rest of the name (the device's
// address or node) follows as it is. A driver's own name is the device's.
struct TScanPortName
{
    const char *System;
    const char *Shown;
};

constexpr TScanPortName ScanPortNames[] = {
    {"Bluetooth Serial Port", QT_TRANSLATE_NOOP("TOptionsForm", "Bluetooth serial port")},
    {"USB Serial Port", QT_TRANSLATE_NOOP("TOptionsForm", "USB serial port")},
    {"Serial Port", QT_TRANSLATE_NOOP("TOptionsForm", "Serial port")},
    {"USB Modem", QT_TRANSLATE_NOOP("TOptionsForm", "USB modem")},
    {"Communications Port", QT_TRANSLATE_NOOP("TOptionsForm", "Communications port")},
};

QString ShownPortName(const QString &name)
{
    static const QLatin1String linked("Linked port (");
    // Translates the wrapper and keeps the inside: "Linked port (abc)" has 17 characters and the
    // prefix 13, so mid(13, 3) yields "abc".
    if (name.startsWith(linked) && name.endsWith(QLatin1Char(')')))
        return PortsTexts::tr("Linked port (%1)").arg(name.mid(linked.size(), name.size() - linked.size() - 1));
    for (const TScanPortName &scan : ScanPortNames) {
        const QLatin1String system(scan.System);
        const QString rest = name.mid(system.size());
        // The prefix must end the name or be followed by a space. "USB Serial Port 3" becomes the
        // translated name plus " 3", while "USB Modem2" is left as it is.
        if (name.startsWith(system) && (rest.isEmpty() || rest.front() == QLatin1Char(' ')))
            return PortsTexts::tr(scan.Shown) + rest;
    }
    return name;
}

// "3=USB Serial Port" gives 3; a line that does not start with a number gives 0.
int PortOfLine(const QString &line)
{
    return line.section(QLatin1Char('='), 0, 0).toInt();
}

QString PortChoice(int port, const QStringList &serialPorts)
{
    // SetPortRowValue reads the number back from this form, so the "COM" prefix and the space
    // after the number must stay. The name is filled in last, so a percent sign in it is not taken
    // for a placeholder.
    return QStringLiteral("COM%1 [%2]").arg(port).arg(ShownPortName(SerialPortDescription(serialPorts, port)));
}

} // namespace

QStringList TrimSerialPortList(const QStringList &ports)
{
    QStringList trimmed;
    for (QString line : ports) {
        // "3=USB Serial Port (COM3)" becomes "3=USB Serial Port", as the caption shows the number
        // itself. The cut is at the first match and drops whatever follows it.
        const qsizetype cut = line.indexOf(QLatin1String(" (COM"));
        if (cut >= 0)
            line.truncate(cut);
        trimmed << line;
    }
    return trimmed;
}

QString SerialPortDescription(const QStringList &serialPorts, int port)
{
    for (const QString &line : serialPorts) {
        // The section runs to the end of the line, so a description that contains "=" stays whole:
        // "3=a=b" gives "a=b". An unlisted port has an empty description.
        if (line.contains(QLatin1Char('=')) && PortOfLine(line) == port)
            return line.section(QLatin1Char('='), 1);
    }
    return {};
}

QString PortRowCaption(const TPortRow &row, const QStringList &serialPorts)
{
    if (const TFixedPortText *fixed = FixedTextOf(row.Code))
        return QString::fromLatin1(fixed->name);
    return PortChoice(row.Code, serialPorts);
}

QString PortRowInfo(const TPortRow &row)
{
    // The fixed text wins over the port type, which counts only for codes outside the table.
    if (const TFixedPortText *fixed = FixedTextOf(row.Code))
        return PortsTexts::tr(fixed->info);
    if (row.PortType == ctNotUsed)
        return PortsTexts::tr("Not used");
    if (row.PortType == ctBluetoothSerial)
        return PortsTexts::tr("Bluetooth serial port");
    return {};
}

// Infrared, USB and ActiveSync rows are never dimmed, nor is a row of the Bluetooth serial type.
// The remaining rows, ordinary COM ports included, are dimmed while StackPorts is 0.
bool PortRowDimmed(const TPortRow &row)
{
    if (row.Code == prIrDA || row.Code == prUSB || row.Code == prActiveSync)
        return false;
    return row.PortType != ctBluetoothSerial && row.StackPorts == 0;
}

// Turns a Bluetooth row's code into its connection type; 0 means that the row stands for no
// Bluetooth stack, as with IrDA, USB or a COM port.
int PortRowStackType(const TPortRow &row)
{
    switch (row.Code) {
    case prMicrosoftBT:
        return ctMicrosoftBT;
    case prWidcommBT:
        return ctWidcommBT;
    case prAVMBT:
        return ctAVMBT;
    case prXTNDBT:
        return ctXTNDBT;
    case prIVTBT:
        return ctIVTBT;
    case prMobileActionBT:
        return ctMobileActionBT;
    case prToshibaBT:
        return ctToshibaBT;
    default:
        return 0;
    }
}

bool IsCustomPort(const TPortRow &row)
{
    return row.PortType == ctBluetoothSerial;
}

QStringList PortPickList(const TPortRow &row, const QList<TPortRow> &rows, const QStringList &serialPorts)
{
    CallLogger.Log("Options.GetValueList");
    // The row's own port comes first, even when the machine no longer lists it, so the present
    // value can always be chosen again.
    QStringList list{PortChoice(row.Code, serialPorts)};
    for (const QString &line : serialPorts) {
        const int port = PortOfLine(line);
        // Checks against all rows, the edited one included, which keeps its port from appearing
        // twice. With rows on 3 and 5 and ports 3, 4 and 5 present, editing row 3 offers COM3 and
        // COM4.
        const bool taken = std::any_of(rows.begin(), rows.end(), [port](const TPortRow &r) { return r.Code == port; });
        if (!taken)
            list << PortChoice(port, serialPorts);
    }
    return list;
}

// Takes the first free port in the order of the list, which need not be the lowest number; 0 means
// that none is free.
int FirstFreePort(const QList<TPortRow> &rows, const QStringList &serialPorts)
{
    for (const QString &line : serialPorts) {
        const int port = PortOfLine(line);
        if (std::none_of(rows.begin(), rows.end(), [port](const TPortRow &r) { return r.Code == port; }))
            return port;
    }
    return 0;
}

void SetPortRowValue(TPortRow &row, const QString &text)
{
    CallLogger.Log("Options.SetActiveCellValue");
    QString rest = text;
    // "COM4 [USB serial port]" becomes "4 [USB serial port]", whose first word is the number 4.
    // The match is case-sensitive, and text that does not start with a number after this leaves
    // the row's code unchanged.
    rest.remove(QLatin1String("COM"));
    bool number = false;
    const int port = rest.section(QLatin1Char(' '), 0, 0).toInt(&number);
    if (number)
        row.Code = port;
    // The word may stand anywhere in the text, in upper or lower case. Without it the type stays
    // as it was and is not reset.
    if (text.toUpper().contains(QLatin1String("BLUETOOTH")))
        row.PortType = ctBluetoothSerial;
}

// Derives the row's whole appearance from Row, so it has to be called after each change to Row for
// the tree to show it.
void TPortItem::Refresh(const QStringList &serialPorts)
{
    // Only a port row's number can be edited.
    setFlags(Row.Code >= 0 ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
    setText(0, PortRowCaption(Row, serialPorts));
    setText(1, PortRowInfo(Row));
    setCheckState(0, Row.Enabled ? Qt::Checked : Qt::Unchecked);
    // The empty brush restores the normal text colour on a row that is no longer dimmed.
    const QBrush brush = PortRowDimmed(Row) ? QBrush(QColorOfTColor(NotConnectedPhoneColor, QPalette()))
                                             : QBrush();
    setForeground(0, brush);
    setForeground(1, brush);
}

bool TPortItem::operator<(const QTreeWidgetItem &other) const
{
    // Compares numbers and not captions, so COM10 comes after COM9 in an ascending sort.
    return Row.Code < static_cast<const TPortItem &>(other).Row.Code;
}

TPortItem *TPortEdit::FocusedRow() const
{
    if (!tree_)
        return nullptr;
    // Null both when no row is current and when the current one is not a TPortItem; the methods
    // below rely on this single check.
    return dynamic_cast<TPortItem *>(tree_->currentItem());
}

TEditorClass TPortEdit::GetEditorClass()
{
    return FocusedRow() ? TEditorClass::ComboBox : TEditorClass::None;
}

QVariant TPortEdit::GetValue()
{
    TPortItem *item = FocusedRow();
    // Falls back to the caption column when no column is current.
    return item ? item->text(tree_->currentColumn() < 0 ? 0 : tree_->currentColumn()) : QString();
}

void TPortEdit::SetValue(const QVariant &value)
{
    TPortItem *item = FocusedRow();
    if (!item)
        return;
    // The typed text is not stored as such: it changes Row, and Refresh then writes the caption
    // built from it.
    SetPortRowValue(item->Row, value.toString());
    item->Refresh(serialPorts_);
}

QStringList TPortEdit::GetPickList()
{
    TPortItem *item = FocusedRow();
    // The rows are read from the tree at each call, so a port just given to another row is no
    // longer offered.
    return item ? PortPickList(item->Row, PortRowsOf(*tree_), serialPorts_) : QStringList();
}

// Returns copies in tree order, so changing them does not affect the items. Enabled comes from Row
// and not from the check box, so a tick must already have been stored there.
QList<TPortRow> PortRowsOf(const QTreeWidget &tree)
{
    QList<TPortRow> rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (auto *item = dynamic_cast<TPortItem *>(tree.topLevelItem(i)))
            rows << item->Row;
    }
    return rows;
}
