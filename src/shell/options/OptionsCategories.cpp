// The category-mapping rows of the options window.

#include "shell/options/OptionsCategories.h"

#include "contacts/exchange/ImportOptions.h"

#include <QCollator>
#include <QCoreApplication>
#include <QTreeWidget>

// The ignored row gets no check state at all, which is what leaves it without a box, since Qt
// draws one as soon as a state is set, even Unchecked.
TCategoryItem::TCategoryItem(const QString &group, const QString &categories, bool active, bool ignored)
    : ignored_(ignored)
{
    setText(0, group);
    setText(1, categories);
    setFlags(flags() | Qt::ItemIsEditable);
    if (!ignored_)
        setCheckState(0, active ? Qt::Checked : Qt::Unchecked);
}

bool TCategoryItem::operator<(const QTreeWidgetItem &other) const
{
    // The cast is unchecked, so a tree sorted this way may hold nothing but TCategoryItem rows.
    const auto &that = static_cast<const TCategoryItem &>(other);
    // With differing flags the answer is true just when the other row is the ignored one. This
    // puts that row last in an ascending sort, whatever its translated caption; a descending sort
    // would put it first.
    if (ignored_ != that.ignored_)
        return that.ignored_;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator.compare(Group(), that.Group()) < 0;
}

QString IgnoredCategoriesCaption()
{
    return QCoreApplication::translate("TOptionsForm", "Ignored categories");
}

void FillCategoryTree(QTreeWidget &tree, const TGroupMapping &mapping)
{
    tree.clear();
    for (int i = 0; i < mapping.Count(); ++i)
        tree.addTopLevelItem(new TCategoryItem(mapping.GetGroupName(i), mapping.GetCategories(i), mapping.GetActive(i)));
    // Added like the groups, in no special place: the sort below moves it to the end.
    tree.addTopLevelItem(new TCategoryItem(IgnoredCategoriesCaption(), mapping.GetUnwanted(), true, true));
    tree.sortItems(0, Qt::AscendingOrder);
}

void TakeCategoryTree(const QTreeWidget &tree, TGroupMapping &mapping)
{
    mapping.Clear();
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const auto *row = static_cast<const TCategoryItem *>(tree.topLevelItem(i));
        // Caught before AddGroup, so the row's caption never becomes a group name.
        if (row->Ignored()) {
            mapping.SetUnwanted(row->Categories());
            continue;
        }
        const int index = mapping.AddGroup(row->Group());
        if (index < 0)
            continue;
        mapping.SetCategories(index, row->Categories());
        mapping.SetActive(index, row->Active());
    }
}

TEditorClass TCategoryMappingEdit::GetEditorClass()
{
    return tree_ && tree_->currentItem() ? TEditorClass::Edit : TEditorClass::None;
}

QVariant TCategoryMappingEdit::GetValue()
{
    // The column is -1 when no cell is current, and the guarded pointer is null once the tree is
    // destroyed.
    if (!tree_ || !tree_->currentItem() || tree_->currentColumn() < 0)
        return QString();
    return tree_->currentItem()->text(tree_->currentColumn());
}

void TCategoryMappingEdit::SetValue(const QVariant &value)
{
    if (!tree_ || !tree_->currentItem() || tree_->currentColumn() < 0)
        return;
    // Changes the row's text alone; the mapping receives it when TakeCategoryTree runs.
    tree_->currentItem()->setText(tree_->currentColumn(), value.toString());
}
