#include "windows/todo/ToDoActionRules.h"

#include <QCoreApplication>

namespace {

QString RulesTr(const char *text)
{
    return QCoreApplication::translate("TToDoListForm", text);
}

QString Counted(const char *text, int number)
{
    return RulesTr(text).arg(number);
}

} // namespace

bool IsToDoText(const QString &text)
{
    // The first line, whether the text came with the two-character line
    // ends of the file or with the one of this desktop's clipboard.
    qsizetype end = text.indexOf(QLatin1Char('\r'));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (end < 0 || (newline >= 0 && newline < end))
        end = newline;
    return QStringView(text).left(end < 0 ? text.size() : end) == QLatin1String(ToDoTextMarker);
}

TToDoActionStates ToDoActionStates(const TToDoSnapshot &s)
{
    TToDoActionStates states;
    QHash<QByteArray, bool> &on = states.Enabled;
    on["ReadButton"] = s.Connected;
    on["WriteButton"] = s.Connected && s.Modified;
    on["RestoreFromDeletedButton"] = s.DeletedView || (s.HasFocusedRow && s.FocusedDeleted);
    on["AddButton"] = !s.DeletedView;
    on["LoadButton"] = !s.DeletedView;
    on["ImportButton"] = !s.DeletedView;
    const bool anyRow = s.Rows > 0;
    on["DeleteButton"] = anyRow && s.HasFocusedRow;
    on["ClearButton"] = anyRow;
    on["SaveButton"] = anyRow;
    on["ExportButton"] = anyRow;
    on["BtnPrint"] = anyRow;
    on["UpButton"] = s.HasFocusedRow && s.FocusedPriority > 1;
    on["DownButton"] = s.HasFocusedRow && s.FocusedPriority < (s.SonyEricsson ? 9 : 3);
    on["CopyButton"] = on["SaveButton"] && s.Selected > 0;
    on["CopyItem"] = on["CopyButton"];
    on["PasteButton"] = !s.DeletedView && s.ClipboardHasToDos;
    on["PasteItem"] = on["PasteButton"];
    on["LocationMenu"] = on["DeleteButton"];
    if (on["LocationMenu"]) {
        states.LocPhoneChecked = s.Selected > 0 && s.SelectedStorage == 0;
        states.LocDiskChecked = s.Selected > 0 && s.SelectedStorage == 1;
    }
    on["CopyToPhoneMenu"] = s.OtherPhones > 0 && on["DeleteButton"];
    on["MoveToPhoneMenu"] = on["CopyToPhoneMenu"];
    return states;
}

QString ToDoPositionText(int focusedRow, int rows)
{
    return Counted("Entry <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>", focusedRow + 1)
        .arg(rows);
}

QStringList ToDoCountTexts(const TToDoCounts &c, bool sonyEricsson)
{
    QStringList texts{Counted("Phone memory: <font color=\"clBlue\">%1</font>", c.PhoneMemory),
                      Counted("Disk: <font color=\"clBlue\">%1</font>", c.Disk)};
    if (sonyEricsson) {
        texts << QString() << QString() << QString();
    } else {
        texts << Counted("High: <font color=\"clRed\">%1</font>", c.High)
              << Counted("Normal: <font color=\"clBlack\">%1</font>", c.Normal)
              << Counted("Low: <font color=\"clNavy\">%1</font>", c.Low);
    }
    return texts;
}
