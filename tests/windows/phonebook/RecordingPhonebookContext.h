#pragma once
// A stand-in for the contacts window as its command groups see it: the rows
// are a real grid model over real contacts, the rest is set in its fields,
// and what the commands ask of the window is kept for the test to read.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

// The window as the commands see it, keeping what they asked of it.
class TRecordingContext : public IPhonebookContext
{
public:
    TRecordingContext(IShellHost &shell, TPhonebookGridModel &rows) : shell_(shell), rows_(rows) {}

    IShellHost &Shell() const override { return shell_; }
    // The window stands while the test holds the context.
    QWidget *DialogParent() override { return &Window; }
    IPhone *ShownPhone() const override { return Phone; }
    T7650Phonebook *ShownContacts() const override { return Contacts; }
    TSymbianCallerGroup *ShownCallerGroup() const override { return Group; }
    bool AssortedShown() const override { return Assorted; }
    int ShownModelNumber() const override { return 0; }
    TPhonebookGridModel &GridRows() const override { return rows_; }
    QList<int> SelectedRowIndexes() const override { return Selected; }
    void CancelCellEdit() override { ++EditsCancelled; }
    void BeginRowChanges() override { ++RowChangesOpen; }
    void EndRowChanges() override { --RowChangesOpen; }
    void UnselectRows(const QList<const TPhonebookRow *> &rows) override
    {
        for (const TPhonebookRow *row : rows)
            Unselected << row->Entry->GetFirstName();
    }
    void FocusGridRow(const TPhonebookRow *row) override { Focused = row ? row->Entry->GetFirstName() : QString(); }
    void ClearSelection() override {}
    void FocusGridControl() override {}
    int FocusedRowIndex() const override { return FocusedRow; }
    TFieldPlace FocusedPlace() const override { return FocusedCell; }
    void FocusGridField(int row, const TSymbianPhoneNumber &field) override
    {
        FocusedRow = row;
        FocusedCell = PlaceOfField(rows_.RowAt(row)->Entry, &field);
        FocusedValue = field.ValueText();
    }
    QFont GridFont() const override { return Window.font(); }
    void DeleteSelectedContacts(bool force) override { Deletes << force; }
    void RepaintRows() override { ++Repaints; }
    void RepaintSpeedDials() override {}
    void UpdateCommands() override { ++CommandUpdates; }
    void UpdateCounts() override { ++CountUpdates; }
    void CallerGroupsChanged() override { ++GroupChanges; }

    QWidget Window;
    IPhone *Phone = nullptr;
    T7650Phonebook *Contacts = nullptr;
    TSymbianCallerGroup *Group = nullptr;
    bool Assorted = false;
    QList<int> Selected;

    int EditsCancelled = 0;
    int RowChangesOpen = 0;
    QStringList Unselected;
    std::optional<QString> Focused;
    // The grid's focused row and cell, and the value of the field focused
    // last.
    int FocusedRow = -1;
    TFieldPlace FocusedCell;
    QString FocusedValue;
    QList<bool> Deletes;
    int Repaints = 0;
    int CommandUpdates = 0;
    int CountUpdates = 0;
    int GroupChanges = 0;

private:
    IShellHost &shell_;
    TPhonebookGridModel &rows_;
};
