// The contacts window's clipboard commands of single cell values, as text or
// picture; whole contacts go through TPhonebookContactClipboard.

#include "windows/phonebook/commands/PhonebookCellClipboard.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "shell/ZDLSClipboards.h"
#include "shell/DesktopHandoff.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/commands/PhonebookCellContext.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>
#include <vector>

namespace Tag = PhonebookColumnTag;

namespace {

QClipboard *Clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The columns whose cell takes a pasted value.
bool TakesPastedValue(int tag)
{
    switch (tag) {
    case Tag::Picture:
    case Tag::General:
    case Tag::Mobile:
    case Tag::Fax:
    case Tag::Birthday:
    case Tag::Email:
    case Tag::Web:
    case Tag::Note:
    case Tag::WebCall:
        return true;
    default:
        return false;
    }
}

// The text the focused cell shows on its line, as the copy takes
// it, with the field's label in front `withLabels`; empty when the cell has
// nothing to copy as text.
QString CellText(const IPhonebookCellContext &cells, const TSymbianPhonebookEntry &contact, int tag, bool withLabels)
{
    const TSymbianPhoneNumber *field = cells.FocusedField();
    switch (tag) {
    case Tag::Marks:
        return QString();
    case Tag::Name: {
        QString text = contact.GetDisplayName();
        const QString ringtone = contact.GetRingtone();
        if (!ringtone.isEmpty())
            text += QLatin1Char('\r') + ringtone;
        return text;
    }
    case Tag::Address: {
        // The cell lists the postal addresses first, then the one-line ones.
        QStringList addresses;
        for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
            const QString address = contact.GetAddress(location);
            if (!address.isEmpty())
                addresses << address;
        }
        const int line = cells.FocusedLine();
        if (line >= 1 && line <= addresses.size())
            return addresses[line - 1];
        // The grid names no field for this column: the line does.
        if (!field)
            field = FieldOfLine(&contact, Tag::Address, line);
        return field ? field->GetValueText() : QString();
    }
    case Tag::Occupation: {
        const QString company = contact.GetCompany();
        const QString titles = contact.GetJobTitles();
        if (company.isEmpty() && titles.isEmpty())
            return QString();
        return company.isEmpty() ? titles : company + QLatin1Char('\r') + titles;
    }
    default:
        if (!field)
            return QString();
        if (withLabels)
            return field->FieldLabel() + QLatin1Char('\r') + field->GetValueText();
        return field->GetValueText();
    }
}

// Text copied from a labelled cell carries the label on its first line: a
// value pasted back takes only what follows it.
QString WithoutLabelLine(const QString &text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr < 1 || cr + 1 >= text.size())
        return text;
    qsizetype start = cr + 1;
    if (text[start] == QLatin1Char('\n'))
        ++start;
    return text.mid(start);
}

// The editor a cell edit opened takes the text as a paste would put it
// there: replacing what the edit selected, within the editor's own limits.
void PasteIntoEditor(QWidget *editor, const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->insertPlainText(text);
        return;
    }
    if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        const QString trimmed = text.trimmed();
        QDate value = QDate::fromString(trimmed, date->displayFormat());
        if (!value.isValid())
            value = QDate::fromString(trimmed, Qt::ISODate);
        if (value.isValid())
            date->setDate(value);
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    if (line)
        line->insert(text);
}

} // namespace

TPhonebookCellClipboard::TPhonebookCellClipboard(IPhonebookContext &context, IPhonebookCellContext &cells)
    : context_(context), cells_(cells)
{
}

// ---- cell values ---------------------------------------------------------------------

void TPhonebookCellClipboard::CopyCellItemClick()
{
    try {
        const QModelIndex current = cells_.FocusedCell();
        const TPhonebookRow *row = current.isValid() ? context_.GridRows().RowAt(current.row()) : nullptr;
        if (!row || !row->Entry)
            return;
        const int tag = ColumnTagOfIndex(current.column());
        if (tag < 0 || tag > Tag::WebCall)
            return;
        if (tag == Tag::Picture) {
            const TBitmap *picture = row->Entry->GetPicture();
            if (QClipboard *clipboard = Clipboard(); clipboard && picture && !picture->isNull())
                clipboard->setImage(BitmapToImage(*picture));
            return;
        }
        const QString text = CellText(cells_, *row->Entry, tag, cells_.FieldLabelsShown());
        if (!text.isEmpty())
            CopyWideTextToClipboard(text);
    } catch (...) {
        LogFailure("CopyCellItemClick");
    }
}

void TPhonebookCellClipboard::PasteCellItemClick()
{
    try {
        const QModelIndex current = cells_.FocusedCell();
        TPhonebookRow *row = current.isValid() ? context_.GridRows().RowAt(current.row()) : nullptr;
        if (!row || !row->Entry)
            return;
        const int tag = current.isValid() ? ColumnTagOfIndex(current.column()) : -1;
        if (!TakesPastedValue(tag))
            return;
        const QClipboard *clipboard = Clipboard();
        const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
        if (!data)
            return;
        if (tag == Tag::Picture) {
            if (!data->hasImage())
                return;
            const TBitmap bitmap = ImageToBitmap(qvariant_cast<QImage>(data->imageData()));
            const QByteArray jpeg = SaveBitmapToData(&bitmap, 90);
            // A phone refuses larger pictures; the paste leaves them out
            // without a word, as the phone would.
            if (jpeg.isEmpty() || jpeg.size() > MaxPastedPictureBytes)
                return;
            row->Entry->SetPicture(&bitmap);
            row->Entry->Changed = true;
            context_.GridRows().EntryChanged(row->Entry);
            context_.GridRows().UpdateRowHeight(row);
            context_.RepaintRows();
        } else {
            if (!data->hasText())
                return;
            QString text = data->text();
            if (text.isEmpty() || IsPhonebookText(text))
                return;
            if (cells_.FieldLabelsShown())
                text = WithoutLabelLine(text);
            // The text goes straight into the editor: the user's clipboard
            // keeps what was copied.
            if (!cells_.CellEditing())
                cells_.EditCell(current);
            if (cells_.CellEditing()) {
                if (QWidget *editor = cells_.CellEditor())
                    PasteIntoEditor(editor, text);
            }
        }
        if (tag == Tag::Birthday && cells_.BirthdaysShown())
            cells_.RefreshBirthdayList();
        context_.RepaintSpeedDials();
        if (IPhone *phone = context_.ShownPhone())
            phone->UpdatePhoneTree(TTreeChange::Nothing());
        context_.UpdateCommands();
    } catch (...) {
        LogFailure("PasteCellItemClick");
    }
}
