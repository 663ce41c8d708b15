// The contact a message's number is added to.

#include "windows/phonebook/dialogs/UpdateSelect.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/Phone.h"
#include "shell/ShellHost.h"

#include "ui_UpdateSelect.h"

#include <QButtonGroup>
#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

int TUpdateSelectForm::SortColumn = 0;

namespace {

// Gives null when there is no current phone or the phone has no contacts service; FillContacts
// turns that into an empty list.
const TSymbianPhonebook *CurrentPhoneContacts(const IShellHost &host)
{
    const IPhone *phone = host.Phone();
    const IContactsService *contacts = phone ? phone->Service<IContactsService>() : nullptr;
    return contacts ? &contacts->Contacts() : nullptr;
}

} // namespace

TUpdateSelectForm::TUpdateSelectForm(IShellHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TUpdateSelectForm>())
{
    ui_->setupUi(this);

    // The radio buttons are numbered in the group's order: that number is
    // the detail the caller adds the number as.
    details_ = new QButtonGroup(this);
    const QList<QRadioButton *> radios = ui_->rgUpdateDetail->findChildren<QRadioButton *>();
    for (QRadioButton *radio : radios)
        details_->addButton(radio, ui_->rgUpdateDetail->layout()->indexOf(radio));

    // Names are contact data and are shown in the contacts' font.
    QFont font = ui_->ContactsTree->font();
    // Only the family is taken over; the size and style remain those of the tree's own font, and
    // the find edit then gets the same font.
    font.setFamily(host.MainFont().family());
    ui_->ContactsTree->setFont(font);
    ui_->FindEdit->setFont(font);
    ui_->ContactsTree->header()->setSectionsClickable(true);
    ui_->ContactsTree->header()->setSortIndicatorShown(true);

    connect(ui_->FindEdit, &QLineEdit::textChanged, this, &TUpdateSelectForm::FindEditChange);
    connect(ui_->FindBtn, &QPushButton::clicked, this, &TUpdateSelectForm::FindEditChange);
    connect(ui_->ContactsTree->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        SortColumn = column;
        SortRows();
    });
    connect(ui_->ContactsTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { ContactsTreeCurrentChanged(current); });
    connect(details_, &QButtonGroup::idToggled, this, &TUpdateSelectForm::UpdateOkBtn);
    connect(ui_->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because filling ends in UpdateOkBtn, which reads the button group and the tree;
    // it also gives the OK button its first state.
    FillContacts(CurrentPhoneContacts(host));
}

TUpdateSelectForm::~TUpdateSelectForm() = default;

QString TUpdateSelectForm::ContactName(const TSymbianPhonebookEntry &entry)
{
    const QString first = entry.GetFirstName();
    return first.isEmpty() ? entry.GetLastName() : first + QLatin1Char(' ') + entry.GetLastName();
}

int TUpdateSelectForm::DetailIndex() const
{
    // QButtonGroup answers -1 when no button is checked, which is the "none" value that
    // UpdateOkBtn tests for.
    return details_->checkedId();
}

void TUpdateSelectForm::SetDetailIndex(int index)
{
    if (QAbstractButton *radio = details_->button(index)) {
        radio->setChecked(true);
    } else if (QAbstractButton *checked = details_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one step. This branch is reached by an index without a button, such as
        // -1, and leaves no detail chosen.
        details_->setExclusive(false);
        checked->setChecked(false);
        details_->setExclusive(true);
    }
    UpdateOkBtn();
}

void TUpdateSelectForm::FillContacts(const TSymbianPhonebook *book)
{
    rows_.clear();
    if (book) {
        rows_.reserve(size_t(book->Count()));
        for (int i = 0; i < book->Count(); ++i) {
            TSymbianPhonebookEntry *entry = book->GetEntry(i);
            // The row borrows the entry from the book, so the book must keep its entries for as
            // long as the dialog or its caller uses them.
            rows_.push_back({ContactName(*entry), entry});
        }
    }
    ui_->FindEdit->clear();
    // Reset before sorting, because RebuildTree would otherwise look for the earlier contact among
    // the new rows.
    SelectedEntry = nullptr;
    SortRows();
}

void TUpdateSelectForm::SortRows()
{
    // The list has the one column of names, whichever column is asked for.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // A stable sort leaves contacts with equal names in the order they already had, so sorting
    // again does not shuffle them.
    std::stable_sort(rows_.begin(), rows_.end(), [&collator](const TContactData &a, const TContactData &b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
    // The items carry indexes into rows_, which the sort has just made stale, so the tree is built
    // anew.
    RebuildTree();
    ui_->ContactsTree->header()->setSortIndicator(SortColumn, Qt::AscendingOrder);
}

void TUpdateSelectForm::RebuildTree()
{
    // The selection is remembered by contact and not by row number, since the same contact may now
    // stand in another row.
    const TSymbianPhonebookEntry *selected = SelectedEntry;
    // Clearing and refilling the tree would report changes of the current item and so overwrite
    // SelectedEntry; with the signals blocked it survives the rebuild.
    const QSignalBlocker blocker(ui_->ContactsTree);
    ui_->ContactsTree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows_.size()));
    QTreeWidgetItem *keep = nullptr;
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto *item = new QTreeWidgetItem(QStringList{rows_[i].Name});
        // Links the item back to rows_: the second item holds 1, and ContactsTreeCurrentChanged
        // then reads rows_[1].
        item->setData(0, Qt::UserRole, qulonglong(i));
        if (selected && rows_[i].Entry == selected)
            keep = item;
        items << item;
    }
    ui_->ContactsTree->addTopLevelItems(items);
    if (keep) {
        ui_->ContactsTree->setCurrentItem(keep);
        ui_->ContactsTree->scrollToItem(keep);
    }
    // Called directly because the blocked tree has not announced its new current item.
    UpdateOkBtn();
}

void TUpdateSelectForm::FindEditChange()
{
    // Both sides are upper-cased, so "an" becomes "AN" and matches "Anna" but not "Joanna", where
    // it is not at the start.
    const QString text = ui_->FindEdit->text().toUpper();
    if (text.isEmpty())
        return;
    ui_->ContactsTree->clearSelection();
    for (int i = 0; i < ui_->ContactsTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ui_->ContactsTree->topLevelItem(i);
        if (item->text(0).toUpper().startsWith(text)) {
            // Moving to another item emits currentItemChanged, and it is that handler which sets
            // SelectedEntry.
            ui_->ContactsTree->setCurrentItem(item);
            item->setSelected(true);
            ui_->ContactsTree->scrollToItem(item);
            return;
        }
    }
}

void TUpdateSelectForm::ContactsTreeCurrentChanged(QTreeWidgetItem *current)
{
    if (current) {
        const size_t row = size_t(current->data(0, Qt::UserRole).toULongLong());
        // An index beyond the rows gives no contact instead of reading past the vector.
        SelectedEntry = row < rows_.size() ? rows_[row].Entry : nullptr;
    }
    UpdateOkBtn();
}

void TUpdateSelectForm::UpdateOkBtn()
{
    // OK needs both a current row and a detail: with a contact chosen but DetailIndex() at -1 it
    // stays disabled.
    ui_->OkBtn->setEnabled(ui_->ContactsTree->currentItem() != nullptr && DetailIndex() >= 0);
}
