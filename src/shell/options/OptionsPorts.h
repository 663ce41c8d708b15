#pragma once
// The options window's connection list: one row per connection kind and
// per serial port the user added (TPortRow of the options model), its texts,
// the painting rule, and the in-place editor of a custom port's number with
// its pick list of the machine's free ports. The machine's ports are
// `SerialPorts`: one "number=description" line per port, in the order the
// platform lists them.

#include "options/OptionsModel.h"
#include "shell/controls/TreeEdit.h"

#include <QPointer>
#include <QStringList>
#include <QTreeWidgetItem>

class QTreeWidget;

// The platform's list with every description cut at its first " (COM" (the
// port number is shown apart).
QStringList TrimSerialPortList(const QStringList &ports);
// The description of `port` in the list; empty when the machine has none.
QString SerialPortDescription(const QStringList &serialPorts, int port);

// Column 0: the kind's name, or "COM<n> [<description>]".
QString PortRowCaption(const TPortRow &row, const QStringList &serialPorts);
// Column 1: what the kind searches, or what the port is used for.
QString PortRowInfo(const TPortRow &row);
// Drawn in the not-connected colour: a driver that offers no port, or a
// port row that is not a custom one.
bool PortRowDimmed(const TPortRow &row);
// The connection type whose ports a driver row searches; 0 for the others.
int PortRowStackType(const TPortRow &row);
bool IsCustomPort(const TPortRow &row);

// The editor's choices: the row's own port, then each port of the machine
// no row holds, in SerialPorts order.
QStringList PortPickList(const TPortRow &row, const QList<TPortRow> &rows, const QStringList &serialPorts);
// The first port of the machine no row holds; 0 when every one has a row.
int FirstFreePort(const QList<TPortRow> &rows, const QStringList &serialPorts);
// A chosen or typed text taken into the row: "COM" dropped, the text up to
// the first blank is the port when it is a number; any mention of Bluetooth
// makes the row a custom Bluetooth port.
void SetPortRowValue(TPortRow &row, const QString &text);

// A row of the connection list; it sorts by its code.
class TPortItem : public QTreeWidgetItem
{
public:
    explicit TPortItem(const TPortRow &row) : Row(row) {}

    TPortRow Row;

    // Texts, check box and colour from Row.
    void Refresh(const QStringList &serialPorts);
    bool operator<(const QTreeWidgetItem &other) const override;
};

// The in-place editor of a custom port's number (column 0).
class TPortEdit : public ITreeEdit
{
public:
    TPortEdit(QTreeWidget *tree, const QStringList &serialPorts) : tree_(tree), serialPorts_(serialPorts) {}

    TEditorClass GetEditorClass() override;
    QByteArray GetEditMask() override { return {}; }
    QVariant GetValue() override;
    void SetValue(const QVariant &value) override;
    void RefuseValue(const QString &) override {}
    QStringList GetPickList() override;
    QRect AdjustEditBounds(const QRect &proposed) override { return proposed; }
    QString GetValidChars() override { return {}; }
    int GetMaxLength() override { return 255; }

private:
    TPortItem *FocusedRow() const;

    QPointer<QTreeWidget> tree_;
    QStringList serialPorts_;
};

// Every row of the list, in tree order.
QList<TPortRow> PortRowsOf(const QTreeWidget &tree);
