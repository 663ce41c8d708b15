#pragma once
// The options window's category mapping: one row per caller group of the
// desktop address book's mapping (name, categories, active) and a last row,
// "Ignored categories", for the categories whose contacts are not wanted.
// That row has no check box, is never deleted and always sorts last; the
// others sort by group name in the user's locale, on the wide names (so
// names in any script sort as written, not as "?").

#include "shell/controls/TreeEdit.h"

#include <QPointer>
#include <QTreeWidgetItem>

class QTreeWidget;
class TGroupMapping;

class TCategoryItem : public QTreeWidgetItem
{
public:
    // A group row (checked when active), or the ignored-categories row.
    TCategoryItem(const QString &group, const QString &categories, bool active, bool ignored = false);

    bool Ignored() const { return ignored_; }
    QString Group() const { return text(0); }
    QString Categories() const { return text(1); }
    bool Active() const { return ignored_ || checkState(0) == Qt::Checked; }

    bool operator<(const QTreeWidgetItem &other) const override;

private:
    bool ignored_;
};

// The translated caption of the ignored-categories row.
QString IgnoredCategoriesCaption();

// The tree emptied and filled from the mapping, then sorted.
void FillCategoryTree(QTreeWidget &tree, const TGroupMapping &mapping);
// The mapping cleared and rebuilt from the rows in tree order; a group the
// mapping refuses (an empty or repeated name) is passed over.
void TakeCategoryTree(const QTreeWidget &tree, TGroupMapping &mapping);

// The in-place editor of a group's name (column 0) or categories (column 1).
class TCategoryMappingEdit : public ITreeEdit
{
public:
    explicit TCategoryMappingEdit(QTreeWidget *tree) : tree_(tree) {}

    TEditorClass GetEditorClass() override;
    QByteArray GetEditMask() override { return {}; }
    QVariant GetValue() override;
    void SetValue(const QVariant &value) override;
    void RefuseValue(const QString &) override {}
    QStringList GetPickList() override { return {}; }
    QRect AdjustEditBounds(const QRect &proposed) override { return proposed; }
    QString GetValidChars() override { return {}; }
    int GetMaxLength() override { return 255; }

private:
    QPointer<QTreeWidget> tree_;
};
