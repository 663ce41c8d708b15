// The contacts window's caller-group commands: putting the selected
// contacts into a group or taking them out (from the context menu's
// "Assign to caller group" or a drop on a group's node in the phone tree),
// adding a group, and renaming a group or giving its members a ringing
// tone. Everything changes in memory only; the next write of the contacts
// or of the caller groups takes it to the phone.

#include "windows/phonebook/Phonebook.h"

#include "contacts/CallerGroups.h"
#include "contacts/n7650pbk.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/StrF.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/Phone.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/CGParams.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/PhonebookColumns.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookRows.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelection>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

void RepaintPhoneNode(const TPhonebookForm &form)
{
    if (form.Phone && MainForm && MainForm->PhoneTree)
        MainForm->PhoneTree->Nodes().InvalidateNode(form.Phone->Nodes().PhoneNode);
}

// The contact still belongs to the node the window shows.
bool StaysInView(const TPhonebookForm &form, const TSymbianPhonebookEntry &contact)
{
    if (form.GroupFilter && contact.Groups.IndexOf(form.GroupFilter->ID()) < 0)
        return false;
    return !(form.AssortedView && contact.Groups.Count() > 0);
}

// The row becomes the focused and selected one, in the focused column (the
// name column without one).
void FocusRow(TPhonebookForm &form, const TPhonebookRow *row)
{
    const int visible = row ? form.GridModel()->VisibleRowOf(row) : -1;
    if (visible < 0)
        return;
    const QModelIndex current = form.PBGrid->currentIndex();
    const int column = current.isValid() ? current.column() : ColumnIndexOfTag(PhonebookColumnTag::Name);
    const QModelIndex target = form.GridModel()->index(visible, column);
    form.PBGrid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.PBGrid->scrollTo(target);
    form.PBGrid->FocusChanged();
}

// The phone tree's node below the phone's "Phonebook" node that stands for
// the group; null when there is none.
TTreeNode *GroupNode(const TPhonebookForm &form, const TSymbianCallerGroup *group)
{
    if (!form.Phone || !MainForm || !MainForm->PhoneTree)
        return nullptr;
    const TNodeTree &tree = MainForm->PhoneTree->Nodes();
    TTreeNode *phonebook = form.Phone->Nodes().PhonebookNode;
    for (TTreeNode *node = phonebook ? tree.GetFirstChild(phonebook) : nullptr; node;
         node = tree.GetNextSibling(node)) {
        const TNodeData *record = tree.GetNodeData(static_cast<const TTreeNode *>(node));
        if (record && record->Kind == nkCallerGroup && record->Data.As<TSymbianCallerGroup>() == group)
            return node;
    }
    return nullptr;
}

} // namespace

// ---- assigning groups ---------------------------------------------------------------------

void TPhonebookForm::SetSelectedCallerGroup(int groupId, bool add, bool replace)
{
    QList<int> visible = PBGrid->SelectedRowIndexes();
    std::sort(visible.begin(), visible.end());
    // Rows leave while the loop runs: it walks the rows themselves.
    QList<TPhonebookRow *> selected;
    for (const int one : std::as_const(visible)) {
        if (TPhonebookRow *row = model_->RowAt(one); row && row->Entry)
            selected.append(row);
    }
    const TPhonebookRow *focusAfter = visible.isEmpty() ? nullptr : model_->RowAt(visible.first() - 1);
    if (!focusAfter)
        focusAfter = model_->RowAt(0);

    PBGrid->setUpdatesEnabled(false);
    if (MainForm)
        MainForm->DisableTreeEvents();
    bool rowsLeft = false;
    QItemSelection leaving;
    model_->BeginRowRemoval();
    {
        const auto end = qScopeGuard([&] {
            // Rows about to leave are unselected first: the selection does
            // not follow rows that a layout change takes away.
            PBGrid->selectionModel()->select(leaving, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            model_->EndRowRemoval();
            if (MainForm)
                MainForm->EnableTreeEvents();
            PBGrid->setUpdatesEnabled(true);
        });
        for (TPhonebookRow *row : std::as_const(selected)) {
            TSymbianPhonebookEntry *contact = row->Entry;
            if (replace || groupId == -1)
                contact->Groups.Clear();
            if (groupId != -1) {
                if (add)
                    contact->Groups.AddUnique(groupId);
                else
                    contact->Groups.Remove(groupId);
            }
            contact->Changed = true;
            if (StaysInView(*this, *contact)) {
                model_->EntryChanged(contact);
                continue;
            }
            const int at = model_->VisibleRowOf(row);
            if (at >= 0)
                leaving.select(model_->index(at, 0), model_->index(at, 0));
            if (row == focusAfter)
                focusAfter = nullptr;
            model_->HideRow(row);
            rowsLeft = true;
        }
    }

    if (rowsLeft) {
        try {
            FocusRow(*this, focusAfter ? focusAfter : model_->RowAt(0));
        } catch (...) {
        }
    }
    PBGrid->viewport()->update();
    UpdateActions();
    UpdateStatusBar(true);
    RepaintPhoneNode(*this);
}

void TPhonebookForm::SetCallerGroupItemClick(QAction *item)
{
    if (!item)
        return;
    CallLogger.Log("PhonebookForm.SetCallerGroupItemClick");
    PBGrid->CancelEdit();
    // A checkable item has its tick toggled by the menu before it fires.
    const bool ticked = item->isCheckable() ? item->isChecked() : true;
    SetSelectedCallerGroup(item->data().toInt(), ticked, false);
    CallLogger.Log("Exit - PhonebookForm.SetCallerGroupItemClick");
}

// ---- the groups themselves --------------------------------------------------------------

void TPhonebookForm::CGAddItemClick()
{
    const QAction *add = Actions().Action("CGAddItem");
    if (add && !add->isVisible())
        return;
    QString name;
    {
        const QPointer<TPhonebookForm> self(this);
        TCGParamsForm dialog(this);
        dialog.Phone = dynamic_cast<TSymbianPhone *>(Phone);
        dialog.RingtoneCombo->setEnabled(false);
        dialog.CGNameEdit->setFocus();
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!self || !ok)
            return;
        name = TrimControlsW(dialog.CGNameEdit->text());
    }
    QCoreApplication::processEvents();
    if (name.isEmpty() || !Phonebook)
        return;

    TSymbianCallerGroupList &groups = Phonebook->CallerGroupList();
    // The list would merge a second group of that name into the first (or
    // free the first), leaving the tree a node too many or one without its
    // group.
    if (groups.IndexOfName(name) >= 0)
        return;
    const int index = groups.NewGroup(0, name, true);
    if (index >= 0) {
        TSymbianCallerGroup *group = groups.GetGroup(index);
        // The phone does not have it until the groups are written.
        group->SetChanged(true);
        if (Phone && MainForm && MainForm->PhoneTree && Phone->Nodes().PhonebookNode) {
            TNodeTree &tree = MainForm->PhoneTree->Nodes();
            tree.BeginUpdate();
            const auto end = qScopeGuard([&tree] { tree.EndUpdate(); });
            TTreeNode *node = tree.AddChild(Phone->Nodes().PhonebookNode);
            if (TNodeData *record = tree.GetNodeData(node)) {
                record->Caption = name;
                record->Kind = nkCallerGroup;
                record->Data = TNodeObject::Of(group);
            }
        }
        if (MainForm && MainForm->PhoneTree && Phone)
            MainForm->PhoneTree->PhoneTreeStructureChange(Phone->Nodes().PhonebookNode);
    }
    RepaintPhoneNode(*this);
    RebuildCallerGroupMenu();
    UpdateActions();
}

void TPhonebookForm::CallerGroupParamsButtonClick(const QObject *sender)
{
    EditCallerGroupParams(sender && sender == Actions().Action("CGSetRingtoneItem") ? 1 : 0);
}

void TPhonebookForm::EditCallerGroupParams(int focus)
{
    if (!GroupFilter)
        return;
    QString name;
    QString ringtone;
    {
        const QPointer<TPhonebookForm> self(this);
        TCGParamsForm dialog(this);
        dialog.Phone = dynamic_cast<TSymbianPhone *>(Phone);
        dialog.GroupName = GroupFilter->Name();
        if (focus == 1)
            dialog.RingtoneCombo->setFocus();
        else
            dialog.CGNameEdit->setFocus();
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!self)
            return;
        if (ok) {
            name = TrimControlsW(dialog.CGNameEdit->text());
            if (dialog.RingtoneCombo->currentIndex() > 0)
                ringtone = dialog.RingtoneCombo->currentText();
        }
    }
    QCoreApplication::processEvents();
    if (!name.isEmpty() || !ringtone.isEmpty())
        ApplyCallerGroupParams(name, ringtone);
    UpdateActions();
}

void TPhonebookForm::ApplyCallerGroupParams(const QString &name, const QString &ringtone)
{
    TSymbianCallerGroup *group = GroupFilter;
    if (!group)
        return;
    if (!name.isEmpty() && name != group->Name()) {
        group->SetName(name);
        if (TTreeNode *node = GroupNode(*this, group)) {
            TNodeTree &tree = MainForm->PhoneTree->Nodes();
            if (TNodeData *record = tree.GetNodeData(node))
                record->Caption = name;
            tree.InvalidateNode(node);
            MainForm->PhoneTree->PhoneTreeStructureChange(Phone->Nodes().PhonebookNode);
            RepaintPhoneNode(*this);
        }
        RebuildCallerGroupMenu();
        ShowGroupCommands();
    }
    if (!ringtone.isEmpty() && Phonebook) {
        // Every member takes the tone, also those the location filter or
        // the hidden deleted contacts keep out of the grid.
        for (int i = 0; i < Phonebook->Count(); ++i) {
            TSymbianPhonebookEntry *contact = Phonebook->GetEntry(i);
            if (contact && contact->Groups.IndexOf(group->ID()) >= 0) {
                contact->SetRingtone(ringtone);
                model_->EntryChanged(contact);
            }
        }
        model_->UpdateRowHeight();
        PBGrid->viewport()->update();
        RepaintPhoneNode(*this);
    }
}

// ---- menus and what others ask --------------------------------------------------------

bool TPhonebookForm::CallerGroupsMenuPopup()
{
    // A mobile-device phone keeps no caller groups of its own.
    if (Phone && Phone->IsWinCE())
        return false;
    const bool grouped = GroupFilter != nullptr;
    if (QAction *rename = Actions().Action("CGRenameItem"))
        rename->setEnabled(grouped);
    ShowGroupCommands();
    return true;
}

int TPhonebookForm::CurrentCallerGroupID() const
{
    return GroupFilter ? GroupFilter->ID() : -1;
}

QString TPhonebookForm::CallerGroupNames(const TSymbianPhonebookEntry *entry) const
{
    if (!entry || !Phonebook)
        return {};
    const TSymbianCallerGroupList &groups = Phonebook->CallerGroupList();
    QStringList names;
    for (const qint32 id : entry->Groups.Values()) {
        const int index = groups.IndexOfID(id);
        if (index >= 0 && !groups.GetGroup(index)->Name().isEmpty())
            names << groups.GetGroup(index)->Name();
    }
    return names.join(QStringLiteral(", "));
}

void TPhonebookForm::ConnectCallerGroupCommands()
{
    if (QMenu *assign = Actions().Menu("ChangeCallerGroupMenu")) {
        connect(assign, &QMenu::triggered, this, [this](QAction *item) {
            // "No caller group" runs through its own entry.
            if (item && item != Actions().Action("NoCallerGroupItem") && !item->isSeparator())
                SetCallerGroupItemClick(item);
        });
    }
    if (QMenu *groups = Actions().Menu("CallerGroupsMenu")) {
        connect(groups, &QMenu::aboutToShow, this, [this, groups] {
            if (!CallerGroupsMenuPopup())
                QTimer::singleShot(0, groups, &QMenu::close);
        });
    }
}
