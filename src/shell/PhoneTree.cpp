// The phone tree control and its handlers.

#include "shell/PhoneTree.h"

#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSubtree.h"
#include "platform/AnsiCodec.h"
#include "shell/PhoneTreeHost.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionForms.h"
#include "shell/SectionSwitch.h"
#include "shell/ThemePictures.h"
#include "shell/WindowMessages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <exception>

// Hashes the text in its 8-bit form, so characters that convert differently give a different
// digest. PhoneTreeExpanding calls it to check what was typed against the phone's stored password.
QString PasswordMD(const QString &password)
{
    const QByteArray digest =
        QCryptographicHash::hash(Zandrel::AnsiCodec::fromUnicode(password), QCryptographicHash::Md5);
    // The caller compares with a plain, case-sensitive string comparison, so the digits must be
    // upper case. The 16 digest bytes become 32 characters.
    return QString::fromLatin1(digest.toHex().toUpper());
}

IPhoneTreeHost::~IPhoneTreeHost() = default;

namespace {

// Both paint and sizeHint of the delegate count in these two sizes, so a change to the layout in
// one has to be made in the other.
constexpr int ImageSize = 16;
constexpr int ImageGap = 2;

} // namespace

QIcon StandardTreeImage(int index)
{
    return ThemePicture(index);
}

namespace {

// Draws a node as the tree shows it: state picture, picture, caption and
// the text after the caption, each in its own font and colour.
class TPhoneTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TPhoneTreeDelegate(TPhoneTree *tree) : QStyledItemDelegate(tree), tree_(tree) {}

    // Lets the style draw only the row's background, then walks x from left to right over the
    // pictures, the caption and the static text. The changes for the style go into a copy, and
    // geometry and font are still read from the untouched option.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const TTreeNode *node = tree_->Model()->NodeOf(index);
        const bool dropTarget = node && node == tree_->DropTargetNode();

        // The row's background and selection, without text or picture.
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        if (dropTarget)
            opt.state |= QStyle::State_Selected;
        // A selection the tree's focus has left is drawn in the palette's
        // inactive highlight, and its texts in that group's highlighted text.
        const QPalette::ColorGroup group = SelectionColorGroup(option, dropTarget);
        if (group == QPalette::Inactive)
            opt.state &= ~QStyle::State_Active;
        // The text and icon were cleared above, so the style fills only the background. Otherwise
        // its own caption would show beneath the one drawn below.
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        // The painter is shared with the other rows, so the font and pen set below must not
        // outlast this one.
        painter->save();
        // Left edge of the next thing to draw. In a row starting at 0 the state picture stands at
        // 2, the picture at 20 and the caption at 40; with only one of the pictures the caption
        // starts at 22.
        int x = option.rect.left() + ImageGap;
        const int imageTop = option.rect.top() + (option.rect.height() - ImageSize) / 2;
        const int state = index.data(TPhoneTreeModel::StateImageIndexRole).toInt();
        if (state >= 0 && tree_->TreeImages) {
            tree_->TreeImages(state).paint(painter, QRect(x, imageTop, ImageSize, ImageSize));
            x += ImageSize + ImageGap;
        }
        // A folder node has only its state picture: no empty place beside it.
        const int image = index.data(TPhoneTreeModel::ImageIndexRole).toInt();
        if (image >= 0 && tree_->TreeImages) {
            tree_->TreeImages(image).paint(painter, QRect(x, imageTop, ImageSize, ImageSize));
            x += ImageSize + ImageGap;
        }
        x += ImageGap;

        const bool selected = dropTarget || (option.state & QStyle::State_Selected);
        const QPalette &palette = option.palette;
        QColor textColor;
        // A selected row ignores the node's own colours, which might be unreadable on the
        // highlight.
        if (selected)
            textColor = palette.color(group, QPalette::HighlightedText);
        else {
            const QVariant own = index.data(TPhoneTreeModel::TextColorRole);
            textColor = own.isValid() ? own.value<QColor>() : palette.color(QPalette::Text);
        }
        QFont font = option.font;
        font.setBold(index.data(TPhoneTreeModel::BoldRole).toBool());
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->setFont(font);
        painter->setPen(textColor);
        // Measured in the caption's own font, bold or not, because the static text starts where
        // the caption ends.
        const QFontMetrics metrics(font);
        const QRect textRect(x, option.rect.top(), option.rect.right() - x, option.rect.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        x += metrics.horizontalAdvance(text);

        const QString staticText = index.data(TPhoneTreeModel::StaticTextRole).toString();
        if (!staticText.isEmpty()) {
            QColor staticColor;
            if (selected)
                staticColor = palette.color(group, QPalette::HighlightedText);
            else {
                const QVariant own = index.data(TPhoneTreeModel::StaticTextColorRole);
                staticColor = own.isValid() ? own.value<QColor>() : palette.color(QPalette::Text);
            }
            painter->setFont(option.font);
            painter->setPen(staticColor);
            const QFontMetrics staticMetrics(option.font);
            x += staticMetrics.horizontalAdvance(QLatin1Char(' '));
            const QRect staticRect(x, option.rect.top(), option.rect.right() - x, option.rect.height());
            painter->drawText(staticRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, staticText);
        }
        painter->restore();
    }

    // Adds up the same steps as paint: 3 * 2 + 16 gives the 22 pixels before a caption with one
    // picture, and a state picture adds 18. The picture's place is counted even for a node without
    // one, so such a hint is wider than the drawing needs.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QFont bold = option.font;
        bold.setBold(index.data(TPhoneTreeModel::BoldRole).toBool());
        int width = 3 * ImageGap + ImageSize + QFontMetrics(bold).horizontalAdvance(index.data().toString());
        if (index.data(TPhoneTreeModel::StateImageIndexRole).toInt() >= 0)
            width += ImageSize + ImageGap;
        const QString staticText = index.data(TPhoneTreeModel::StaticTextRole).toString();
        if (!staticText.isEmpty())
            width += QFontMetrics(option.font).horizontalAdvance(QLatin1Char(' ') + staticText);
        // The row must hold a picture with a pixel above and below, so it is at least 18 high. A
        // bold font 20 pixels high makes it 24.
        const int height = qMax(ImageSize + 2, QFontMetrics(bold).height() + 4);
        return QSize(width + ImageGap, height);
    }

private:
    // The palette group a selected node is drawn in: active while the tree
    // has the focus in the active window (and for a drop target), inactive
    // otherwise.
    QPalette::ColorGroup SelectionColorGroup(const QStyleOptionViewItem &option, bool dropTarget) const
    {
        // Tested first, so a disabled tree looks disabled even under a drop target.
        if (!(option.state & QStyle::State_Enabled))
            return QPalette::Disabled;
        if (dropTarget || ((option.state & QStyle::State_Active) && tree_->hasFocus()))
            return QPalette::Active;
        return QPalette::Inactive;
    }

    TPhoneTree *tree_;
};

} // namespace

// Lets the focus move only where the tree allows it, and keeps the one
// selected node the focused one, so a refused click selects nothing either.
class TPhoneTreeSelection : public QItemSelectionModel
{
public:
    TPhoneTreeSelection(QAbstractItemModel *model, TPhoneTree *tree) : QItemSelectionModel(model, tree), tree_(tree)
    {
    }

    // The single gate for focus changes by mouse, keyboard and FocusNode. A refusal returns before
    // the base class is called, so neither the current index nor the selection moves. Setting the
    // index that is already current asks nobody.
    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && !tree_->AllowFocusChange(currentIndex(), index))
            return;
        // A currentChanged handler may set another index while this call is still running. The
        // outer value is kept and put back, so the inner call does not disturb the outer one.
        const QPersistentModelIndex saved = pending_;
        // The base class selects the new index before it makes it current. Without this note
        // select() would take it for a foreign index and drop the selection.
        pending_ = index;
        QItemSelectionModel::setCurrentIndex(index, command);
        pending_ = saved;
    }

    void clearCurrentIndex() override
    {
        // With no current index there is no focus to lose, so nobody is asked.
        if (currentIndex().isValid() && !tree_->AllowFocusChange(currentIndex(), QModelIndex()))
            return;
        QItemSelectionModel::clearCurrentIndex();
    }

    using QItemSelectionModel::select;
    // Refuses the whole command when one index is neither current nor about to be. The clearing
    // part of ClearAndSelect is then left out too, and the old selection stays. Commands without
    // the Select flag, such as a plain clear, pass unchecked.
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (command & QItemSelectionModel::Select) {
            const QModelIndexList indexes = selection.indexes();
            for (const QModelIndex &index : indexes) {
                if (index != currentIndex() && index != pending_)
                    return;
            }
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    TPhoneTree *tree_;
    // Set only while setCurrentIndex runs. It is persistent, so it follows the node if rows are
    // added or removed meanwhile.
    QPersistentModelIndex pending_;
};

TPhoneTree::TPhoneTree(IPhoneTreeHost &host, QWidget *parent)
    : QTreeView(parent), TreeImages(&StandardTreeImage), host_(host), model_(new TPhoneTreeModel(&host, this))
{
    setObjectName(QStringLiteral("PhoneTree"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // mouseDoubleClickEvent opens and closes nodes itself, so that an expansion is asked about
    // before it shows.
    setExpandsOnDoubleClick(false);
    setAcceptDrops(true);
    // The delegate marks the drop target by painting it as selected.
    setDropIndicatorShown(false);
    setItemDelegate(new TPhoneTreeDelegate(this));
    setModel(model_);
    // setModel has just created a standard selection model, and the view does not delete it when
    // another is set. It is deleted only after the replacement is in place.
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(new TPhoneTreeSelection(model_, this));
    delete standard;

    // Connected after the selection models were exchanged; a connection to the standard one would
    // have gone with it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (OnFocusChanged)
            OnFocusChanged(this, model_->NodeOf(current));
    });
    // The expanded state is kept both in the node tree and in the view. These three connections
    // carry a change from either side to the other, and syncingExpansion_ stops it from coming
    // back.
    connect(model_, &TPhoneTreeModel::ExpandedStateChanged, this, &TPhoneTree::ModelExpandedChanged);
    connect(this, &QTreeView::expanded, this, &TPhoneTree::ViewExpanded);
    connect(this, &QTreeView::collapsed, this, &TPhoneTree::ViewCollapsed);
    // No repainting while the nodes change in bulk; the end of the update repaints the whole
    // viewport once.
    connect(model_, &TPhoneTreeModel::TreeUpdateBegun, this, [this] { viewport()->setUpdatesEnabled(false); });
    connect(model_, &TPhoneTreeModel::TreeUpdateEnded, this, [this] {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    });
    // The phone sets the new node's caption after adding it: sort once it is
    // done.
    connect(model_, &TPhoneTreeModel::StructureChanged, this, [this](TTreeNode *node) {
        // The node may be deleted before the queued call runs, so it is looked up in the tree
        // first. A node that has gone is passed on as null, which PhoneTreeStructureChange only
        // logs.
        QMetaObject::invokeMethod(
            this, [this, node] { PhoneTreeStructureChange(node && Nodes().Contains(node) ? node : nullptr); },
            Qt::QueuedConnection);
    });
    connect(this, &QAbstractItemView::clicked, this, [this] { host_.HideConnectionHint(); });
}

TPhoneTree::~TPhoneTree()
{
    // The selection model must not ask anyone while the tree goes.
    OnFocusChanging = nullptr;
    OnFocusChanged = nullptr;
}

TNodeTree &TPhoneTree::Nodes()
{
    return model_->Tree();
}

const TNodeTree &TPhoneTree::Nodes() const
{
    return model_->Tree();
}

TTreeNode *TPhoneTree::FocusedNode() const
{
    return model_->NodeOf(currentIndex());
}

TTreeNode *TPhoneTree::NodeAt(const QPoint &viewportPos) const
{
    return model_->NodeOf(indexAt(viewportPos));
}

// The selection model does not report a refusal, so success is read from the current index
// afterwards. A node that is already focused gives true without asking, and one without an index
// gives false.
bool TPhoneTree::FocusNode(TTreeNode *node)
{
    const QModelIndex index = model_->IndexOf(node);
    if (!index.isValid())
        return false;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return currentIndex() == index;
}

// TPhoneTreeSelection lets this through only for the focused node, so it can restore a lost
// selection but cannot select a different node.
void TPhoneTree::SelectNode(TTreeNode *node)
{
    const QModelIndex index = model_->IndexOf(node);
    if (index.isValid())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

// Changes the node tree directly, and the view follows through ModelExpandedChanged.
// PhoneTreeExpanding is not called on this way, so nothing is loaded and no password is asked for.
void TPhoneTree::ExpandNode(TTreeNode *node, bool expanded)
{
    Nodes().SetExpanded(node, expanded);
}

// Without a handler each change is allowed. A handler gets `allowed` as true and has to clear it
// to refuse.
bool TPhoneTree::AllowFocusChange(const QModelIndex &oldIndex, const QModelIndex &newIndex)
{
    bool allowed = true;
    if (OnFocusChanging)
        OnFocusChanging(this, model_->NodeOf(oldIndex), model_->NodeOf(newIndex), allowed);
    return allowed;
}

QWidget *TPhoneTree::ActiveSectionForm() const
{
    return switcher_ ? switcher_->ActiveSectionForm() : nullptr;
}

IPhone *TPhoneTree::FindPhone(const TTreeNode *node) const
{
    return model_->FindPhone(node);
}

TTreeNode *TPhoneTree::GetTopLevelNode(TTreeNode *node) const
{
    return Nodes().GetAncestorAtLevel(node, 1);
}

TTreeNode *TPhoneTree::FindSectionNode(TTreeNode *node) const
{
    // The leading :: is needed because this method hides the free function of the same name.
    return ::FindSectionNode(Nodes(), node);
}

// ---- filling and sorting ---------------------------------------------------

void TPhoneTree::FillPhoneTree()
{
    TNodeTree &tree = Nodes();
    // Node pointers below the root taken before this call are no longer valid after it.
    tree.DeleteChildren(tree.RootNode());
    if (IPhoneList *phones = host_.Phones()) {
        for (int i = 0; i < phones->Count(); ++i) {
            IPhone *phone = phones->GetPhone(i);
            if (!phone)
                continue;
            // One phone with inconsistent data must not keep the others out.
            try {
                // The phone gets the tree before it builds its nodes there, and it is attached
                // only once they stand. If building throws, the phone is not attached and the loop
                // goes on with the next one.
                phone->SetTree(&tree);
                phone->BuildPhoneTree();
                host_.AttachPhone(phone);
            } catch (const std::exception &e) {
                CallLogger.Log(QStringLiteral("Exception - FillPhoneTree: ") + QString::fromUtf8(e.what()));
            } catch (...) {
                CallLogger.Log("Exception - FillPhoneTree");
            }
        }
    }
    // Sorted once after the loop, when the phones have their nodes and can be found by them.
    SortPhoneTree();
    tree.SetExpanded(tree.RootNode(), true);
}

void TPhoneTree::SortPhoneTree()
{
    TNodeTree &tree = Nodes();
    tree.SortChildren(tree.RootNode(),
                      [this](const TTreeNode *a, const TTreeNode *b) { return ComparePhoneNodes(a, b); });
}

// An exception also counts as "equal", so one phone that fails to give its alias does not break
// off the sort.
int TPhoneTree::ComparePhoneNodes(const TTreeNode *a, const TTreeNode *b) const
{
    try {
        const TNodeTree &tree = Nodes();
        if (tree.GetNodeLevel(a) != 1 || tree.GetNodeLevel(b) != 1 || a->Parent() != b->Parent())
            return 0;
        IPhoneList *phones = host_.Phones();
        IPhone *phoneA = phones ? phones->FindByNode(a) : nullptr;
        IPhone *phoneB = phones ? phones->FindByNode(b) : nullptr;
        if (!phoneA || !phoneB)
            return 0;
        return WideCompareText(phoneA->GetAlias(), phoneB->GetAlias());
    } catch (...) {
        return 0;
    }
}

// Runs queued after a node was added, see the constructor. The root and the phone nodes lie above
// the sections and have no section order, so they end at the first check.
void TPhoneTree::PhoneTreeStructureChange(TTreeNode *node)
{
    if (!node || Nodes().GetNodeLevel(node) < 2) {
        CallLogger.Log("Exit - PhoneTreeStructureChange: (Node = nil) or (Sender.GetNodeLevel(Node) < iLevelCategory)");
        return;
    }
    IPhone *phone = FindPhone(node);
    if (!phone) {
        CallLogger.Log("Exit - PhoneTreeStructureChange: mph = nil");
        return;
    }
    // The shared pointer keeps the registration, and with it the ChildOrder function, alive until
    // the sort is done.
    const std::shared_ptr<const TSectionRegistration> section = SectionOf(node);
    if (section && section->ChildOrder) {
        CallLogger.Log(QStringLiteral("PhoneTreeStructureChange: Sorting ") + section->ChildOrderTrace);
        Nodes().SortChildren(FindSectionNode(node), [&](const TTreeNode *a, const TTreeNode *b) {
            // Two nodes the section cannot compare keep their order.
            try {
                return section->ChildOrder(*phone, a, b);
            } catch (...) {
                return 0;
            }
        });
    }
}

// ---- loading and expanding -------------------------------------------------

void TPhoneTree::LoadPhoneDataFromDisk(IPhone *phone)
{
    // PhoneTreeExpanding calls this for each expansion, so a phone that is already loaded, or has
    // no folder to load from, must return before the cursor or progress window appears.
    if (!phone || !phone->HasDataDir() || phone->IsDataLoaded())
        return;
    host_.SetFinderActive(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Undoes the three steps taken around the load. Both the failing and the normal way run it, so
    // the wait cursor is not left behind.
    const auto restore = [this] {
        host_.HideLoadProgress();
        QGuiApplication::restoreOverrideCursor();
        host_.SetFinderActive(true);
    };
    try {
        host_.ShowLoadProgress(tr("Reading phone information from disk: ") + phone->GetAlias() + QStringLiteral(" [")
                               + phone->GetPhoneModel() + QLatin1Char(']'));
        phone->LoadData(false);
        // Has to follow LoadData, since the nodes are brought up to date from what was just read.
        phone->UpdatePhoneTree();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Comes after restore(), when the progress window and wait cursor are gone. A failed load does
    // not get here.
    host_.TellSetAsideCaches(*phone);
}

std::shared_ptr<const TSectionRegistration> TPhoneTree::SectionOf(TTreeNode *node) const
{
    // The registry is asked for the kind of the section node, not that of `node`, so a node deep
    // in a section finds the same registration as the section node itself.
    const TTreeNode *section = Nodes().GetAncestorAtLevel(node, 2);
    return section ? RegisteredSection(section->Data().Kind) : nullptr;
}

// Called before a node opens, or just after when the view opened it by itself. It loads the phone
// if needed, tells the section, and asks for the password when a locked phone's own node opens.
// Exceptions end here in the log, so none reaches Qt's event handling.
void TPhoneTree::PhoneTreeExpanding(TTreeNode *node, bool &allowed)
{
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return;
        // Goes first, so the section's handler below works on a phone whose data is in memory.
        LoadPhoneDataFromDisk(phone);

        if (const std::shared_ptr<const TSectionRegistration> section = SectionOf(node);
            section && section->NodeExpanded) {
            section->NodeExpanded(*phone, node, true);
        }

        if (Nodes().GetNodeLevel(node) == 1 && phone->IsLocked() && !passwordDialogOpen_) {
            // Refused until the password has proved right. A cancelled dialog or an exception from
            // it therefore leaves the node closed.
            allowed = false;
            QString password;
            // Events may still arrive while the dialog is up, and another expansion must not open
            // a second one. The flag is cleared on the failing way too, or no password could be
            // asked for again.
            passwordDialogOpen_ = true;
            bool given = false;
            try {
                given = host_.AskPassword(phone->GetAlias(), password);
            } catch (...) {
                passwordDialogOpen_ = false;
                throw;
            }
            passwordDialogOpen_ = false;
            if (!given)
                return;
            // The digests are compared, not the passwords. A match unlocks the phone, and anything
            // else leaves it locked and leads to the error message below.
            phone->SetLocked(PasswordMD(password) != phone->GetPassword());
            host_.UpdateStatusBar();
            allowed = !phone->IsLocked();
            if (phone->IsLocked())
                host_.ShowError(tr("Invalid password!"));
            else if (switcher_)
                switcher_->PostToActiveSection(WM_UPDATE_PHONE_STATUS);
        }
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Exception - PhoneTreeExpanding: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log("Exception - PhoneTreeExpanding");
    }
}

// A collapse cannot be refused and loads nothing. Errors are only logged, so ViewCollapsed goes on
// to record the new state.
void TPhoneTree::PhoneTreeCollapsing(TTreeNode *node)
{
    try {
        IPhone *phone = Nodes().Contains(node) ? FindPhone(node) : nullptr;
        if (!phone)
            return;
        if (const std::shared_ptr<const TSectionRegistration> section = SectionOf(node);
            section && section->NodeExpanded) {
            section->NodeExpanded(*phone, node, false);
        }
    } catch (...) {
        CallLogger.Log("Exception - PhoneTreeCollapsing");
    }
}

// The way for the mouse and keyboard handlers: ask first, then open, so a refused node does not
// open and shut before the user's eyes. The view itself opens through ModelExpandedChanged.
void TPhoneTree::RequestExpand(const QModelIndex &index)
{
    TTreeNode *node = model_->NodeOf(index);
    if (!node)
        return;
    bool allowed = true;
    PhoneTreeExpanding(node, allowed);
    // Loading updates the phone's subtree and may remove this node, so it is looked up again
    // before use.
    if (allowed && Nodes().Contains(node))
        Nodes().SetExpanded(node, true);
}

void TPhoneTree::ViewExpanded(const QModelIndex &index)
{
    if (syncingExpansion_)
        return;
    // An expansion that did not come through RequestExpand: check it now.
    TTreeNode *node = model_->NodeOf(index);
    if (!node)
        return;
    bool allowed = true;
    PhoneTreeExpanding(node, allowed);
    if (!Nodes().Contains(node))
        return;
    if (allowed) {
        // This comes back through ModelExpandedChanged, where the view finds the node already
        // open.
        Nodes().SetExpanded(node, true);
    } else {
        // The view is already open and has to be closed again. The flag makes ViewCollapsed ignore
        // this, so the section is not told of a collapse the user did not make.
        syncingExpansion_ = true;
        // The index is fetched anew, because loading may have moved the node's row since `index`
        // was passed in.
        collapse(model_->IndexOf(node));
        syncingExpansion_ = false;
    }
}

void TPhoneTree::ViewCollapsed(const QModelIndex &index)
{
    if (syncingExpansion_)
        return;
    TTreeNode *node = model_->NodeOf(index);
    if (!node)
        return;
    PhoneTreeCollapsing(node);
    Nodes().SetExpanded(node, false);
}

void TPhoneTree::ModelExpandedChanged(const QModelIndex &index, bool expanded)
{
    if (!index.isValid())
        return;
    // setExpanded makes the view emit expanded or collapsed at once. Without the flag,
    // ViewExpanded would treat the program's own change as a new request and might ask for a
    // password.
    syncingExpansion_ = true;
    setExpanded(index, expanded);
    syncingExpansion_ = false;
}

// ---- mouse, keys and the popup menu ----------------------------------------

void TPhoneTree::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Only opening needs a question. A click on the button of an open node goes to the base class,
    // which closes it, and ViewCollapsed does the rest.
    if (index.isValid() && event->button() == Qt::LeftButton && !isExpanded(index) && model_->hasChildren(index)) {
        // The item's rectangle begins right of the button, which fills one indentation before it.
        // With a left edge of 60 and an indentation of 20, x from 40 to 59 hits the button.
        const QRect item = visualRect(index);
        // The expand button left of the node: the node asks first.
        if (pos.x() < item.left() && pos.x() >= item.left() - indentation()) {
            // The base class is not called after this. It would toggle the node a second time.
            RequestExpand(index);
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void TPhoneTree::mouseReleaseEvent(QMouseEvent *event)
{
    // Kept for the drop rules: DropOf hands it to the sections as RightMouseUp.
    lastMouseUpRight_ = event->button() == Qt::RightButton;
    QTreeView::mouseReleaseEvent(event);
}

void TPhoneTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton && model_->hasChildren(index)) {
        if (isExpanded(index))
            collapse(index);
        else
            RequestExpand(index);
    }
    // Still called for the doubleClicked signal. It does not toggle the node back, because
    // expanding on double click is switched off in the constructor.
    QTreeView::mouseDoubleClickEvent(event);
}

void TPhoneTree::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    const int key = event->key();
    // Only a closed node with children is caught here, so that it is asked about before it opens.
    // The asterisk, which in Qt opens a whole subtree, then opens just this one level. On an open
    // node these keys keep Qt's meaning.
    if (index.isValid() && !isExpanded(index) && model_->hasChildren(index)
        && (key == Qt::Key_Right || key == Qt::Key_Plus || key == Qt::Key_Asterisk)) {
        RequestExpand(index);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Starts from the host's general menu and replaces it with the active section window's own menu
// when the clicked node carries data and that window has one. While a section switch runs there is
// no menu, as the active window is about to change.
QMenu *TPhoneTree::PhoneTreeGetPopupMenu(TTreeNode *node)
{
    if (host_.SectionSwitchRunning())
        return nullptr;
    CallLogger.Log("PhoneTreeGetPopupMenu");
    QMenu *menu = host_.PhoneTreePopupMenu();
    TTreeNode *section = FindSectionNode(node);
    if (!section) {
        CallLogger.Log("PhoneTreeGetPopupMenu: tn = nil, exiting...");
        return menu;
    }
    const TNodeData *record = Nodes().GetNodeData(static_cast<const TTreeNode *>(node));
    if (!record) {
        CallLogger.Log("PhoneTreeGetPopupMenu: nd = nil, exiting...");
        return menu;
    }
    if (record->Data) {
        // The cast gives null both for no window and for one that is not a section form; the
        // general menu then stays.
        if (auto *form = dynamic_cast<ISectionForm *>(ActiveSectionForm())) {
            if (QMenu *own = form->PhoneTreePopupMenu()) {
                const std::shared_ptr<const TSectionRegistration> owner =
                    switcher_ ? RegisteredSection(switcher_->ActiveSectionKey()) : nullptr;
                CallLogger.Log(QStringLiteral("PhoneTreeGetPopupMenu: ") + (owner ? owner->TreeMenuTrace : QString()));
                menu = own;
            }
        }
    }
    // Qt hides separators that would stand first, last or doubled.
    if (menu)
        menu->setSeparatorsCollapsible(true);
    CallLogger.Log("Exit - PhoneTreeGetPopupMenu");
    return menu;
}

void TPhoneTree::contextMenuEvent(QContextMenuEvent *event)
{
    TTreeNode *node = NodeAt(viewport()->mapFromGlobal(event->globalPos()));
    // popup() returns at once and the menu stays open by itself, so it must live on after this
    // handler.
    if (QMenu *menu = PhoneTreeGetPopupMenu(node))
        menu->popup(event->globalPos());
    event->accept();
}

void TPhoneTree::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        model_->RetranslateRoot();
        model_->RefreshAll();
    }
    QTreeView::changeEvent(event);
}

// ---- drag and drop ---------------------------------------------------------

TPhoneTree::TDropMode TPhoneTree::DropModeAt(const QPoint &viewportPos) const
{
    // The top and bottom quarters of a row mean above and below, the middle means on the node. For
    // a row 20 high from y = 100, a quarter is 5: up to 104 is above, 105 to 114 on the node, from
    // 115 below.
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return dmNowhere;
    const QRect rect = visualRect(index);
    const int quarter = rect.height() / 4;
    if (viewportPos.y() < rect.top() + quarter)
        return dmAbove;
    if (viewportPos.y() >= rect.bottom() + 1 - quarter)
        return dmBelow;
    return dmOnNode;
}

// Gathers what the sections need to judge a drag, the same way for moving and dropping, so both
// are decided on equal facts. `drop` is complete only when this returns true.
bool TPhoneTree::DropOf(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                        TSectionDrop &drop)
{
    if (!Nodes().Contains(target) || target == FocusedNode())
        return false;
    drop.TargetPhone = FindPhone(target);
    if (!drop.TargetPhone)
        return false;
    drop.Source = source;
    drop.Window = ActiveSectionForm();
    auto *form = dynamic_cast<ISectionForm *>(drop.Window);
    // The phone of the active window, where the drag comes from. It can differ from TargetPhone,
    // which lets a section tell a move within one phone from one between two.
    drop.WindowPhone = form ? form->SectionPhone() : nullptr;
    drop.Target = target;
    drop.TargetLevel = Nodes().GetNodeLevel(target);
    drop.TargetSection = FindSectionNode(target);
    // Sections learn only whether the item is on the node; above and below look alike to them.
    drop.OnNode = mode == dmOnNode;
    drop.RightMouseUp = lastMouseUpRight_;
    drop.Shift = shift;
    drop.Tree = &Nodes();
    return true;
}

void TPhoneTree::PhoneTreeDragOver(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                                   int &effect, bool &accept)
{
    // Refused unless a section accepts, so a target nobody claims takes nothing.
    accept = false;
    try {
        TSectionDrop drop;
        if (!DropOf(source, shift, target, mode, drop))
            return;
        // The section whose window the drag comes from answers; the others
        // pass it on.
        for (const std::shared_ptr<const TSectionRegistration> &section : RegisteredSections()) {
            // A handler returning true has claimed the drag and ends the search, even if it left
            // `accept` false. The order of registration therefore decides when two could claim it.
            if (section->Drops.DragOver && section->Drops.DragOver(drop, effect, accept))
                return;
        }
    } catch (...) {
        // Whatever was decided so far stands.
    }
}

void TPhoneTree::PhoneTreeDragDrop(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                                   int effect)
{
    // Builds the facts afresh instead of keeping those of the last move, since the focus or the
    // active window may have changed. The first section returning true has done the drop, and no
    // other gets it.
    try {
        TSectionDrop drop;
        if (!DropOf(source, shift, target, mode, drop))
            return;
        for (const std::shared_ptr<const TSectionRegistration> &section : RegisteredSections()) {
            if (section->Drops.Drop && section->Drops.Drop(drop, effect))
                return;
        }
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("Exception - PhoneTreeDragDrop: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        CallLogger.Log("Exception - PhoneTreeDragDrop");
    }
}

void TPhoneTree::SetDropTarget(TTreeNode *node)
{
    // Moves arrive in quick succession while dragging, so the viewport is repainted only when the
    // marked node changes.
    if (dropTarget_ == node)
        return;
    dropTarget_ = node;
    viewport()->update();
}

void TPhoneTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Whether it may drop is decided node by node while it moves.
    event->acceptProposedAction();
}

void TPhoneTree::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pos = event->position().toPoint();
    TTreeNode *target = NodeAt(pos);
    // Sections get the effect of the previous move as a starting value, so one that leaves it
    // alone keeps what was decided before. It is stored again even when the target is refused.
    int effect = lastEffect_;
    bool accept = false;
    PhoneTreeDragOver(event->source(), ShiftStateFromQt(event->modifiers(), event->buttons()), target,
                      DropModeAt(pos), effect, accept);
    lastEffect_ = effect;
    SetDropTarget(accept ? target : nullptr);
    if (accept) {
        // Qt has to be told an action; each accepted effect other than copy counts as a move.
        event->setDropAction(effect == deCopy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPhoneTree::dragLeaveEvent(QDragLeaveEvent *event)
{
    SetDropTarget(nullptr);
    event->accept();
}

void TPhoneTree::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The mark goes before the sections act, so it does not stay on screen while a drop is carried
    // out.
    SetDropTarget(nullptr);
    // Translates Qt's action back into the sections' terms. Actions other than copy and move, such
    // as a link, become deNone.
    const int effect = event->dropAction() == Qt::CopyAction ? deCopy
                       : event->dropAction() == Qt::MoveAction ? deMove
                                                                : deNone;
    PhoneTreeDragDrop(event->source(), ShiftStateFromQt(event->modifiers(), event->buttons()), NodeAt(pos),
                      DropModeAt(pos), effect);
    event->accept();
}
