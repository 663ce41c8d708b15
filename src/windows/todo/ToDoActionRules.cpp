#include "windows/todo/ToDoActionRules.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the language files.
struct ToDoRulesTexts
{
    Q_DECLARE_TR_FUNCTIONS(TToDoListForm)
};

} // namespace

bool IsToDoText(const QString &text)
{
    // The first line, whether the text came with the two-character line
    // ends of the file or with the one of this desktop's clipboard.
    qsizetype end = text.indexOf(QLatin1Char('\r'));
    // A CR at 5 and an LF at 6 end the line at 5; a lone LF at 5 does the same, and with neither
    // the whole text is compared.
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (end < 0 || (newline >= 0 && newline < end))
        end = newline;
    return QStringView(text).left(end < 0 ? text.size() : end) == QLatin1String(ToDoTextMarker);
}

TToDoActionStates ToDoActionStates(const TToDoSnapshot &s)
{
    // The order of the assignments counts: QHash's operator[] gives false for a key not yet set,
    // so CopyButton must follow SaveButton, and CopyToPhoneMenu must follow DeleteButton.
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
    // A larger number is a lower priority, so at 3 the command is off, unless the phone counts to
    // 9.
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
    // Without a focused row, -1 becomes 0, as in Entry 0 of 12.
    return ToDoRulesTexts::tr("Entry <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>")
        .arg(focusedRow + 1)
        .arg(rows);
}

QStringList ToDoCountTexts(const TToDoCounts &c, bool sonyEricsson)
{
    QStringList texts{ToDoRulesTexts::tr("Phone memory: <font color=\"clBlue\">%1</font>").arg(c.PhoneMemory),
                      ToDoRulesTexts::tr("Disk: <font color=\"clBlue\">%1</font>").arg(c.Disk)};
    if (sonyEricsson) {
        // Three empty texts keep the list at five, one for each panel.
        texts << QString() << QString() << QString();
    } else {
        texts << ToDoRulesTexts::tr("High: <font color=\"clRed\">%1</font>").arg(c.High)
              << ToDoRulesTexts::tr("Normal: <font color=\"clBlack\">%1</font>").arg(c.Normal)
              << ToDoRulesTexts::tr("Low: <font color=\"clNavy\">%1</font>").arg(c.Low);
    }
    return texts;
}
