#pragma once
// TPhoneTreeModel: the phone tree's nodes as an item model, and what each
// node shows: its caption and the text drawn after it (a phone's model, a
// section's counts), bold and coloured texts, its picture and the state
// picture left of it (the "changed" mark). A phone's node shows the phone;
// a section's node shows what the section registered (SectionRegistry.h).
// It owns the node tree in which the phones build their subtrees.

#include "link/phone/NodeTree.h"
#include "link/phone/NodeView.h"

#include <QAbstractItemModel>
#include <QColor>

#include <optional>

class IPhoneTreeHost;
class IPhone;
class IPhoneList;

class TPhoneTreeModel : public QAbstractItemModel, private INodeTreeObserver
{
    Q_OBJECT
public:
    enum Role : int {
        // The text drawn after the caption.
        StaticTextRole = Qt::UserRole + 1,
        // Colour of the static text (QColor).
        StaticTextColorRole,
        // Index of the node's picture in the tree's image list.
        ImageIndexRole,
        // Index of the state picture, -1 for none.
        StateImageIndexRole,
        KindRole,
        // The caption is bold (bool).
        BoldRole,
        // Colour of an unselected caption (QColor; none: the window text).
        TextColorRole,
    };

    // The model reads the phones and the options through `host`, which must
    // outlive it (nullptr: no phones, default options).
    explicit TPhoneTreeModel(IPhoneTreeHost *host, QObject *parent = nullptr);
    ~TPhoneTreeModel() override;

    TNodeTree &Tree() { return tree_; }
    const TNodeTree &Tree() const { return tree_; }

    QModelIndex IndexOf(const TTreeNode *node) const;
    TTreeNode *NodeOf(const QModelIndex &index) const;

    // The phone of any node below the root node.
    IPhone *FindPhone(const TTreeNode *node) const;

    // The node's text, and the text drawn after it; empty on any failure.
    QString GetText(const TTreeNode *node) const;
    QString GetStaticText(const TTreeNode *node) const;
    int GetStateImageIndex(const TTreeNode *node) const;
    bool IsBold(const TTreeNode *node) const;
    QColor GetTextColor(const TTreeNode *node) const;
    QColor GetStaticTextColor(const TTreeNode *node) const;

    // The root node's caption in the current language.
    void RetranslateRoot();
    // Repaints every node (an option or the language changed).
    void RefreshAll();

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The node's expanded state changed in the node tree; the view follows.
    void ExpandedStateChanged(const QModelIndex &index, bool expanded);
    void TreeUpdateBegun();
    void TreeUpdateEnded();
    // Children of `node` were added or removed; nullptr after a bracketed
    // update, which may have changed anything.
    void StructureChanged(TTreeNode *node);

private:
    void NodesAboutToBeAdded(TTreeNode *parent, int first, int last) override;
    void NodesAdded(TTreeNode *parent, int first, int last) override;
    void NodesAboutToBeRemoved(TTreeNode *parent, int first, int last) override;
    void NodesRemoved(TTreeNode *parent, int first, int last) override;
    void ChildrenAboutToBeSorted(TTreeNode *parent) override;
    void ChildrenSorted(TTreeNode *parent) override;
    void NodeExpandedChanged(TTreeNode *node, bool expanded) override;
    void NodesChanged(const std::vector<TTreeNode *> &nodes) override;
    void UpdateBegun() override;
    void UpdateEnded() override;

    // What the section of `node` says the node shows; none for a node
    // outside a section, or of which its section says nothing.
    std::optional<TNodeView> SectionViewOf(const TTreeNode *node, const IPhone &phone) const;

    IPhoneTreeHost *host_;
    TNodeTree tree_;
};
