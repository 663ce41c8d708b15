// Moving one field to another column or contact by dragging it inside the
// contacts grid: the rules of where a field may go, and the grid pane's
// side of the drag (its data, the pointer over a cell, the drop). Only the
// contact in memory changes; the phone gets it with its next write.

#include "windows/phonebook/grid/PhonebookGridPane.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "shell/controls/ViewDrops.h"
#include "windows/phonebook/commands/PhonebookDeleteCommands.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QMimeData>
#include <QScopeGuard>

const QString TPhonebookGridPane::FieldDragMimeType = QStringLiteral("application/x-zandrel-phonebook-field");

namespace {

namespace Tag = PhonebookColumnTag;

bool InAnyNumberColumn(int tag)
{
    switch (tag) {
    case Tag::General:
    case Tag::Mobile:
    case Tag::Fax:
    case Tag::Email:
    case Tag::Web:
    case Tag::Note:
        return true;
    default:
        return false;
    }
}

// A field may go from a column to another of the same kind of values: the
// same column (but the address and occupation ones, which are no single
// field's), or between the columns that hold one line of text per field.
bool ColumnsMatch(int from, int to)
{
    return (from == to && from != Tag::Address && from != Tag::Occupation)
           || (InAnyNumberColumn(from) && InAnyNumberColumn(to));
}

// What a field drop needs to know, from the grid's focused cell and the cell
// under the pointer; Valid only when the rules, and the phone model's fields,
// let the field go there.
struct TFieldDrop
{
    bool Valid = false;
    TSymbianPhoneNumber *Field = nullptr;
    int SourceTag = 0;
    QModelIndex Source;
    QModelIndex Target;
    int TargetTag = 0;
};

TFieldDrop FieldDropAt(const TPhonebookGrid *grid, const QObject *source, const QPoint &pos)
{
    TFieldDrop drop;
    if (!grid || source != grid)
        return drop;
    drop.Source = grid->currentIndex();
    drop.SourceTag = ColumnTagOfIndex(drop.Source.column());
    drop.Field = grid->FocusedField();
    if (!drop.Source.isValid() || drop.Source.column() < 2 || drop.SourceTag < Tag::General || !drop.Field
        || grid->SelectedRowCount() > 1)
        return drop;
    drop.Target = grid->indexAt(pos);
    if (!drop.Target.isValid() || drop.Target.column() < 3 || drop.Target.column() >= PhonebookColumnCount
        || drop.Target == drop.Source)
        return drop;
    const TPhonebookRow *targetRow = grid->GridModel()->RowAt(drop.Target.row());
    if (!targetRow || !targetRow->Entry)
        return drop;
    drop.TargetTag = ColumnTagOfIndex(drop.Target.column());
    if (!ColumnsMatch(drop.SourceTag, drop.TargetTag))
        return drop;
    const int modelNumber = grid->ModelNumber();
    drop.Valid = TSymbianPhoneNumber::IsFieldSupported(ColumnFieldKind(drop.TargetTag, modelNumber),
                                                       drop.Field->GetLocation(), modelNumber);
    return drop;
}

} // namespace

void TPhonebookGridPane::ConnectFieldDrags()
{
    grid_->viewport()->setAcceptDrops(true);
    // A drag without the field type is none of the grid's business.
    TViewDrops::THandlers fieldDrops;
    fieldDrops.Takes = [](const QObject *, const QMimeData *data) { return data->hasFormat(FieldDragMimeType); };
    fieldDrops.Over = [this](const QObject *source, const QMimeData *, const QPoint &at) {
        return DragOver(source, at);
    };
    fieldDrops.Drop = [this](const QObject *source, const QMimeData *, const QPoint &at) {
        return DragDrop(source, at);
    };
    TViewDrops::Install(grid_->viewport(), std::move(fieldDrops));
    grid_->SetDragData([this] { return FieldDragData(); });
}

QMimeData *TPhonebookGridPane::FieldDragData() const
{
    auto *data = new QMimeData;
    // The field itself stays in memory: the type only says that the drag
    // is a field of this grid, which DragOver checks by its source.
    data->setData(FieldDragMimeType, QByteArray());
    return data;
}

bool TPhonebookGridPane::DragOver(const QObject *source, const QPoint &pos) const
{
    try {
        return FieldDropAt(grid_, source, pos).Valid;
    } catch (...) {
        LogFailure("PhonebookGridPane.DragOver");
        return false;
    }
}

bool TPhonebookGridPane::DragDrop(const QObject *source, const QPoint &pos)
{
    const TFieldDrop drop = FieldDropAt(grid_, source, pos);
    if (!drop.Valid) {
        grid_->viewport()->update();
        return false;
    }
    TPhonebookGridModel *model = model_;
    TSymbianPhonebookEntry *from = model->RowAt(drop.Source.row())->Entry;
    TSymbianPhonebookEntry *to = model->RowAt(drop.Target.row())->Entry;
    const TFieldKind kind = ColumnFieldKind(drop.TargetTag, grid_->ModelNumber());

    if (drop.Target.row() == drop.Source.row()) {
        Q_EMIT FieldKindDropped(kind);
    } else {
        grid_->setUpdatesEnabled(false);
        const auto finish = qScopeGuard([this] { grid_->setUpdatesEnabled(true); });
        const auto move = [&] {
            try {
                TSymbianPhoneNumber *field = drop.Field;
                if (field->Entry() != to)
                    field = field->MoveTo(to);
                if (field && field->GetKind() != kind) {
                    // The phone's own label names the old kind; one the user
                    // gave stays, as with "Change type to".
                    const TFieldLabelList *labels = FieldLabels ? FieldLabels() : nullptr;
                    const QString oldLabel =
                        labels ? labels->GetFieldLabel(field->GetKind(), field->GetLocation()) : QString();
                    field->SetKind(kind);
                    if (labels && field->FieldLabel() == oldLabel)
                        field->SetFieldLabel(labels->GetFieldLabel(kind, field->GetLocation()));
                }
            } catch (...) {
                LogFailure("PhonebookGridPane.DragDrop");
            }
            model->EntryChanged(from);
            model->EntryChanged(to);
            grid_->SetFocusedLine(1);
            grid_->SetFocusedField(nullptr);
            grid_->FocusChanged();
            if (ResortsAfterFieldChange(model->SortColumn(), drop.Source.column(), drop.SourceTag))
                model->Resort();
        };
        if (WithTreeEventsOff)
            WithTreeEventsOff(move);
        else
            move();
    }
    Q_EMIT FieldDropped(kind);
    try {
        model->EntryChanged(from);
        model->EntryChanged(to);
    } catch (...) {
        LogFailure("PhonebookGridPane.DragDrop - rows");
    }
    grid_->viewport()->update();
    return true;
}
