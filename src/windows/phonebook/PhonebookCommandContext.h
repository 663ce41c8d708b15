#pragma once
// TPhonebookCommandContext: the contacts window as the narrower contexts of
// its command groups (commands/): the grid's focused cell and selection, its
// painting and the panels beside it (IPhonebookCellContext), and what the
// file and export commands ask of the window (IPhonebookFileContext). An
// object of the window's own, so the form's class keeps only the groups.

#include "windows/phonebook/commands/PhonebookCellContext.h"
#include "windows/phonebook/commands/PhonebookFileCommands.h"

class TPhonebookForm;

class TPhonebookCommandContext final : public IPhonebookCellContext, public IPhonebookFileContext
{
public:
    explicit TPhonebookCommandContext(TPhonebookForm &form) : form_(form) {}

    // ---- IPhonebookCellContext (FocusedCell serves both contexts) ----
    QModelIndex FocusedCell() const override;
    TSymbianPhoneNumber *FocusedField() const override;
    void SetFocusedField(TSymbianPhoneNumber *field) override;
    int FocusedLine() const override;
    void SetFocusedLine(int line) override;
    void FocusedCellChanged() override;
    bool CellEditing() const override;
    void EditCell(const QModelIndex &cell) override;
    QWidget *CellEditor() const override;
    int SelectedRowCount() const override;
    bool HasSelection() const override;
    void SelectAllRows() override;
    void UnselectVisibleRows(const QList<int> &rows) override;
    void SetGridPainting(bool on) override;
    void CentreFocusedCell() override;
    bool DeletedContactsShown() const override;
    bool DeletedItemsShown() const override;
    bool FieldLabelsShown() const override;
    bool BirthdaysShown() const override;
    void ClearBirthdays() override;
    void SetBirthdaysPainting(bool on) override;
    void RefreshBirthdayList() override;
    void RebuildBookmarkTabs() override;
    bool CommandEnabled(const char *name) const override;
    void TickMenuItem(const char *menu, int tag) override;

    // ---- IPhonebookFileContext ----
    bool IsCurrentPhonebookWindow() const override;
    void RebuildRows() override;
    void RebuildGroupMenu() override;
    void FocusGridWhereShown() override;
    QString CommandCaption(const char *name) const override;

private:
    TPhonebookForm &form_;
};
