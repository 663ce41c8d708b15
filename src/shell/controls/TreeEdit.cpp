// The in-place editors of the grids: the link that runs one edit and the
// delegate that makes a link for each edit of its view.

#include "shell/controls/TreeEdit.h"

#include "link/core/ShiftState.h"
#include "link/core/TraceLog.h"
#include "shell/controls/FilteredEdit.h"
#include "shell/controls/TreeMaskEdit.h"
#include "shell/controls/TypedDateEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeView>

namespace {

constexpr char KeyTrace[] = "MainIntf.TPropertyEditLink.EditKeyDown: ";
// The combo box's list shows this many items before it scrolls.
constexpr int PickListRows = 16;

// The editor is made without a parent; PrepareEdit() gives it one. Null, for TEditorClass::None,
// makes PrepareEdit() refuse the edit.
QWidget *MakeEditor(TEditorClass editorClass)
{
    switch (editorClass) {
    case TEditorClass::Edit:
        return new QLineEdit;
    case TEditorClass::FilteredEdit:
        return new TFilteredEdit;
    case TEditorClass::Memo:
        return new QPlainTextEdit;
    case TEditorClass::MaskEdit:
        return new TTreeMaskEdit;
    case TEditorClass::ComboBox:
        return new QComboBox;
    case TEditorClass::DatePicker:
        return new TTypedDateEdit;
    case TEditorClass::None:
        break;
    }
    return nullptr;
}

// QPlainTextEdit has no length limit of its own.
void LimitLength(QPlainTextEdit *memo, int maxLength)
{
    // Zero or less means no limit.
    if (maxLength <= 0)
        return;
    // setPlainText() raises textChanged again from inside this handler; the nested call finds the
    // text short enough and returns, which ends the recursion.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        // Read before the text is replaced, because setPlainText() puts the caret back at the
        // start. With a limit of 10, a caret at 12 comes back at 10 and one at 4 stays at 4.
        const int caret = memo->textCursor().position();
        memo->setPlainText(text.left(maxLength));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(qMin(caret, maxLength));
        memo->setTextCursor(cursor);
    });
}

// The program's date pickers show black text on the window colour and a
// title on the shadow colour of buttons.
void ColourCalendar(QCalendarWidget *calendar)
{
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Text, Qt::black);
    calendar->setPalette(palette);
    // The title bar is reached by the object name Qt gives it inside the calendar. If no such
    // child is found, only the text colour changes.
    if (auto *title = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette titlePalette = title->palette();
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::Window, QPalette::Button})
            titlePalette.setColor(role, palette.color(QPalette::Dark));
        for (const QPalette::ColorRole role : {QPalette::HighlightedText, QPalette::WindowText, QPalette::ButtonText})
            titlePalette.setColor(role, Qt::black);
        title->setPalette(titlePalette);
    }
}

QModelIndex Neighbour(QAbstractItemView *view, const QModelIndex &index, int key)
{
    if (!index.isValid())
        return {};
    // A tree's neighbour is the next visible row, which may lie on another level or under another
    // parent, so the tree is asked rather than the row number. Other views step by row within the
    // same parent.
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return key == Qt::Key_Up ? tree->indexAbove(index) : tree->indexBelow(index);
    const int row = index.row() + (key == Qt::Key_Up ? -1 : 1);
    return row >= 0 ? index.sibling(row, index.column()) : QModelIndex();
}

// `widget` is `root` or lies inside it, its popups included (they are
// windows of their own, which QWidget::isAncestorOf does not cross).
bool Within(const QWidget *widget, const QWidget *root)
{
    // Climbs the parentWidget() chain, which also links a popup to the widget that owns it. A null
    // widget or root gives false.
    for (; widget && root; widget = widget->parentWidget())
        if (widget == root)
            return true;
    return false;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The cell the view proposes (in its viewport's terms) on the editor's own
// parent, no larger than the part of the viewport that shows.
QRect CellOnEditorParent(const QWidget *editor, const QStyleOptionViewItem &option)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const QWidget *host = editor->parentWidget();
    if (!view || !host || host == view->viewport())
        return option.rect;
    // An editor placed outside the viewport is not clipped by it, so the cell is cut to the
    // visible part before it is moved. With the viewport at (10, 30) on the host, a cell at (0,
    // 100) lands at (10, 130).
    const QRect shown = option.rect.intersected(view->viewport()->rect());
    return shown.translated(view->viewport()->mapTo(host, QPoint()));
}

} // namespace

// ------------------------------------------------------------------ link

TPropertyEditLink::TPropertyEditLink(std::unique_ptr<ITreeEdit> treeEdit)
    : FTreeEdit(std::move(treeEdit))
{
}

TPropertyEditLink::~TPropertyEditLink()
{
    // Later: the link may go while the editor is still dispatching.
    if (FEdit)
        FEdit->deleteLater();
}

QString TPropertyEditLink::EditHint()
{
    return QCoreApplication::translate("TPropertyEditLink", "Press \"Enter\" to confirm input,") +
           QLatin1Char('\n') + QCoreApplication::translate("TPropertyEditLink", "\"Esc\" - to discard changes");
}

QString TPropertyEditLink::MemoHint()
{
    return QCoreApplication::translate("TPropertyEditLink", "Press \"Ctrl+Enter\" to confirm input,") +
           QLatin1Char('\n') + QCoreApplication::translate("TPropertyEditLink", "\"Esc\" - to discard changes");
}

// Makes the editor for the cell and fills it from FTreeEdit, but leaves it hidden: BeginEdit()
// shows it and gives it the focus later. False means that there is no edit to run, either because
// the link is already ending or because the cell has no editor class.
bool TPropertyEditLink::PrepareEdit(QAbstractItemView *view, const QModelIndex &index, QWidget *parent)
{
    if (FStopping)
        return false;
    FTree = view;
    FNode = index;
    FColumn = index.column();
    // Preparing the link a second time gives up the editor of the first.
    if (FEdit)
        FEdit->deleteLater();
    FEdit = nullptr;
    FClass = FTreeEdit ? FTreeEdit->GetEditorClass() : TEditorClass::None;
    if (FClass == TEditorClass::None)
        return false;
    FEdit = MakeEditor(FClass);
    if (!FEdit)
        return false;
    FEdit->setParent(parent ? parent : view);
    FEdit->setVisible(false);
    if (view)
        FEdit->setFont(view->font());
    // Has to follow the assignments of FTree, FColumn and FClass, which NameEditor() reads.
    NameEditor();
    const QVariant value = FTreeEdit->GetValue();
    const int maxLength = FTreeEdit->GetMaxLength();

    switch (FClass) {
    case TEditorClass::Edit:
    case TEditorClass::FilteredEdit: {
        auto *edit = static_cast<QLineEdit *>(FEdit.data());
        if (FClass == TEditorClass::FilteredEdit)
            static_cast<TFilteredEdit *>(edit)->AllowedChars = FTreeEdit->GetValidChars();
        edit->setText(value.toString());
        // Without a positive limit the line edit keeps Qt's default one.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        break;
    }
    case TEditorClass::Memo: {
        auto *memo = static_cast<QPlainTextEdit *>(FEdit.data());
        memo->setPlainText(value.toString());
        // Connected after the value is in, so that filling the memo does not itself set off the
        // cut.
        LimitLength(memo, maxLength);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        break;
    }
    case TEditorClass::MaskEdit: {
        auto *edit = static_cast<TTreeMaskEdit *>(FEdit.data());
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->SetEditMask(FTreeEdit->GetEditMask());
        edit->SetEditText(value.toString());
        break;
    }
    case TEditorClass::ComboBox: {
        auto *combo = static_cast<QComboBox *>(FEdit.data());
        combo->setEditable(false);
        combo->setMaxVisibleItems(PickListRows);
        combo->addItems(FTreeEdit->GetPickList());
        // MatchFixedString compares the whole text without regard to case, so the value "red"
        // selects "Red". A value that is not in the list gives index -1, which BlankResult() takes
        // as no answer.
        combo->setCurrentIndex(combo->findText(value.toString(), Qt::MatchFixedString));
        break;
    }
    case TEditorClass::DatePicker: {
        auto *picker = static_cast<QDateEdit *>(FEdit.data());
        picker->setCalendarPopup(true);
        // The full stamp is kept because the picker edits only the day; EndEdit() puts the time of
        // day back from it.
        if (value.typeId() == QMetaType::QDateTime) {
            FDateTime = value.toDateTime();
            picker->setDate(FDateTime.date());
        } else {
            picker->setDate(value.toDate());
        }
        if (QCalendarWidget *calendar = picker->calendarWidget())
            ColourCalendar(calendar);
        break;
    }
    case TEditorClass::None:
        return false;
    }
    return true;
}

// Runs from the event queue after createEditor() has returned, so the edit may have begun to end
// by then; in that case nothing is shown again. Selecting the whole text lets the first typed
// character replace it, and a combo box opens its list at once.
bool TPropertyEditLink::BeginEdit()
{
    if (FStopping)
        return false;
    if (!FEdit)
        return true;
    FEdit->show();
    FEdit->setFocus();
    switch (FClass) {
    case TEditorClass::Edit:
    case TEditorClass::FilteredEdit:
        static_cast<QLineEdit *>(FEdit.data())->selectAll();
        break;
    case TEditorClass::Memo:
        static_cast<QPlainTextEdit *>(FEdit.data())->selectAll();
        break;
    case TEditorClass::ComboBox:
        static_cast<QComboBox *>(FEdit.data())->showPopup();
        break;
    default:
        break;
    }
    return true;
}

void TPropertyEditLink::HideEditor()
{
    if (!FEdit)
        return;
    // Hiding the focused editor would pass the focus to the next control of
    // the window; the grid takes it back instead.
    QWidget *focused = QApplication::focusWidget();
    // Moving the focus sends the editor a FocusOut. CancelEdit() and EndEdit() set FStopping
    // before they call this, so EditorEvent() does not take that for the user leaving and store
    // the value.
    if (FTree && focused && (focused == FEdit || FEdit->isAncestorOf(focused)))
        FTree->setFocus();
    FEdit->hide();
}

// Ends the edit without calling SetValue(). The flag is raised first and stays up, so a second
// cancel, or an EndEdit() after it, does nothing and returns false.
bool TPropertyEditLink::CancelEdit()
{
    const bool wasStopping = FStopping;
    if (wasStopping)
        return false;
    FStopping = true;
    try {
        HideEditor();
    } catch (...) {
        CallLogger.Log("Exception - MainIntf.CancelEdit - FEdit");
    }
    try {
        // Closing has the view release the editor through the delegate's destroyEditor(), which
        // drops this link from Links. During an event the delegate's eventFilter() still holds a
        // reference, so the link outlives the call.
        if (FTree && FEdit)
            QMetaObject::invokeMethod(FTree, "closeEditor", Qt::DirectConnection,
                                      Q_ARG(QWidget *, FEdit.data()),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint,
                                            QAbstractItemDelegate::RevertModelCache));
    } catch (...) {
        CallLogger.Log("Exception - MainIntf.CancelEdit - FTree");
    }
    return true;
}

// Reads the editor, passes the value to FTreeEdit and hides the editor. It works once: FStopping
// stays set after success, and later calls return false. Hiding comes last, so the editor remains
// visible if storing throws.
bool TPropertyEditLink::EndEdit()
{
    if (FStopping)
        return false;
    FStopping = true;
    if (!FEdit)
        return true;
    try {
        if (FClass == TEditorClass::DatePicker) {
            const auto *picker = static_cast<TTypedDateEdit *>(FEdit.data());
            const QDate date = picker->Result();
            if (!date.isValid()) {
                // Text that is no date changes nothing; erased text is no
                // answer at all.
                if (!picker->TypedText().trimmed().isEmpty())
                    FTreeEdit->RefuseValue(picker->TypedText());
            } else if (FDateTime.isValid()) {
                // A value stamped 14:30 whose day is changed is stored as the new day, still at
                // 14:30.
                QDateTime stamp = FDateTime;
                stamp.setDate(date);
                FTreeEdit->SetValue(stamp);
            } else {
                FTreeEdit->SetValue(date);
            }
        } else {
            QString text;
            switch (FClass) {
            case TEditorClass::ComboBox:
                text = static_cast<QComboBox *>(FEdit.data())->currentText();
                break;
            case TEditorClass::Memo:
                text = static_cast<QPlainTextEdit *>(FEdit.data())->toPlainText();
                break;
            case TEditorClass::MaskEdit: {
                const auto *edit = static_cast<TTreeMaskEdit *>(FEdit.data());
                // Input that does not satisfy the mask leaves the text empty, and the check below
                // then stores nothing.
                if (edit->IsInputValid())
                    text = edit->Text();
                break;
            }
            default:
                text = static_cast<QLineEdit *>(FEdit.data())->text();
                break;
            }
            // Blank text is not stored, so clearing an editor keeps the old value.
            if (!text.trimmed().isEmpty())
                FTreeEdit->SetValue(text);
        }
        HideEditor();
    } catch (...) {
        // An exception from storing reopens the link: the user can correct the value and confirm
        // again, or cancel. With the flag left up, neither would work.
        FStopping = false;
        throw;
    }
    return true;
}

QRect TPropertyEditLink::Bounds() const
{
    return FEdit ? FEdit->geometry() : QRect();
}

void TPropertyEditLink::SetBounds(const QRect &bounds)
{
    // The cell's rectangle is only a proposal; FTreeEdit has the last word on where the editor
    // goes.
    if (FEdit && FTreeEdit)
        FEdit->setGeometry(FTreeEdit->AdjustEditBounds(bounds));
}

// While the list or calendar is open, Enter and the arrows belong to it; KeyEndsEdit() asks here
// before letting them end the edit.
bool TPropertyEditLink::DropDownOpen() const
{
    if (!FEdit)
        return false;
    if (FClass == TEditorClass::ComboBox) {
        const QWidget *list = static_cast<QComboBox *>(FEdit.data())->view();
        return list && list->isVisible();
    }
    if (FClass == TEditorClass::DatePicker) {
        const QCalendarWidget *calendar = static_cast<QDateEdit *>(FEdit.data())->calendarWidget();
        return calendar && calendar->isVisible();
    }
    return false;
}

// Whether a key confirms the edit. EditKeyDown() asks only for Enter, Up and Down, and the last
// line relies on that: for a closed combo box or date picker it accepts whatever key it is given.
// A memo needs Ctrl with Enter, since Enter alone starts a new line, and a line edit ends on Enter
// with or without modifiers.
bool TPropertyEditLink::KeyEndsEdit(int key, Qt::KeyboardModifiers modifiers) const
{
    const bool enter = IsEnter(key);
    switch (FClass) {
    case TEditorClass::Memo:
        return enter && modifiers.testFlag(Qt::ControlModifier);
    case TEditorClass::Edit:
    case TEditorClass::FilteredEdit:
        return enter;
    default:
        break;
    }
    // For the mask edit, combo box and date picker, a held modifier or mouse button keeps the key
    // from ending the edit.
    if (ShiftStateFromQt(modifiers, QGuiApplication::mouseButtons()) != 0)
        return false;
    if (FClass == TEditorClass::MaskEdit)
        return enter && static_cast<TTreeMaskEdit *>(FEdit.data())->IsInputValid();
    return !DropDownOpen();
}

// Lets EditKeyDown() choose between cancelling and storing. A date picker falls to the default and
// is not reported blank, because EndEdit() itself tells erased text from text that is no date.
bool TPropertyEditLink::BlankResult() const
{
    if (!FEdit)
        return false;
    switch (FClass) {
    case TEditorClass::Edit:
    case TEditorClass::FilteredEdit:
        return static_cast<QLineEdit *>(FEdit.data())->text().trimmed().isEmpty();
    case TEditorClass::Memo:
        return static_cast<QPlainTextEdit *>(FEdit.data())->toPlainText().trimmed().isEmpty();
    case TEditorClass::MaskEdit:
        return static_cast<TTreeMaskEdit *>(FEdit.data())->Text().trimmed().isEmpty();
    case TEditorClass::ComboBox:
        // The list is not editable, so having no current item is the sign of no answer.
        return static_cast<QComboBox *>(FEdit.data())->currentIndex() < 0;
    default:
        return false;
    }
}

// Stores the value and closes the editor through the view: commitData leads to the delegate's
// setModelData(), which calls EndEdit() on this link. The EndEdit() below then finds FStopping set
// and does nothing.
void TPropertyEditLink::EndNodeEdit()
{
    // A guarded copy, because storing the value can destroy the editor; closeEditor is then
    // skipped.
    const QPointer<QWidget> editor = FEdit;
    if (FTree && editor) {
        // The view has its delegate store the value, which ends this link.
        QMetaObject::invokeMethod(FTree, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor.data()));
    }
    // Should the cell's delegate be another one, the value is stored here.
    EndEdit();
    if (FTree && editor)
        QMetaObject::invokeMethod(FTree, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor.data()),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint,
                                        QAbstractItemDelegate::SubmitModelCache));
}

// Deselects the current cell or row, steps for Up and Down, and selects where it arrives. For
// Enter the position stays the same and is simply selected again.
void TPropertyEditLink::MoveFocus(int key)
{
    if (!FTree || !FTree->selectionModel())
        return;
    QItemSelectionModel *selection = FTree->selectionModel();
    // NoUpdate is zero, so combining it with Select or Deselect adds nothing and only the one cell
    // is affected. Views that select rows get the whole row.
    const QItemSelectionModel::SelectionFlags rows =
        FTree->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                     : QItemSelectionModel::NoUpdate;
    QModelIndex focused = FTree->currentIndex();
    // Without a current index in the view, the edited cell is the starting point.
    if (!focused.isValid())
        focused = FNode;
    selection->select(focused, QItemSelectionModel::Deselect | rows);
    QModelIndex next = focused;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        next = Neighbour(FTree, focused, key);
    selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    if (next.isValid())
        selection->select(next, QItemSelectionModel::Select | rows);
}

// Returns true when the key is used up here; otherwise EditorEvent() hands it to the editor.
bool TPropertyEditLink::EditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    CallLogger.Log(QLatin1String(KeyTrace) +
                   ShiftStateToText(ShiftStateFromQt(modifiers, QGuiApplication::mouseButtons())) +
                   QStringLiteral(" Key=") + QString::number(key));
    bool swallowed = false;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab does nothing at all: the editor neither receives it nor loses the focus to the next
        // control.
        swallowed = true;
    } else if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
        CallLogger.Log(QByteArray(KeyTrace) +
                       (IsEnter(key) ? "VK_RETURN" : key == Qt::Key_Up ? "VK_UP" : "VK_DOWN"));
        if (KeyEndsEdit(key, modifiers)) {
            if (BlankResult())
                CancelEdit();
            else
                EndNodeEdit();
            // The edit is closed first, since changing the current cell with an editor still open
            // would disturb it. By now the link may be gone from the delegate's map; FTree and
            // FNode are still readable because eventFilter() holds the link.
            MoveFocus(key);
            swallowed = true;
        }
    } else if (key == Qt::Key_Escape) {
        CallLogger.Log(QByteArray(KeyTrace) + "VK_ESCAPE");
        CancelEdit();
        swallowed = true;
    }
    CallLogger.Log("Exit - MainIntf.TPropertyEditLink.EditKeyDown");
    return swallowed;
}

void TPropertyEditLink::NameEditor()
{
    if (!FEdit)
        return;
    // The column's heading serves as the editor's name for screen readers. It is read afresh at
    // each call, so a change of language brings the new heading.
    if (FTree && FTree->model())
        FEdit->setAccessibleName(FTree->model()->headerData(FColumn, Qt::Horizontal).toString());
    switch (FClass) {
    case TEditorClass::Edit:
    case TEditorClass::FilteredEdit:
    case TEditorClass::MaskEdit: FEdit->setToolTip(EditHint()); break;
    case TEditorClass::Memo: FEdit->setToolTip(MemoHint()); break;
    default: break;
    }
}

// Called for the editor and for widgets inside it, before they see the event. True means that the
// event is finished; false lets the receiver handle it as usual.
bool TPropertyEditLink::EditorEvent(QObject *receiver, QEvent *event)
{
    // Ending an edit hides the editor and moves the focus, which raises events of its own; an edit
    // that is ending ignores them.
    if (FStopping || !FEdit)
        return false;
    switch (event->type()) {
    case QEvent::LanguageChange:
        // The window named its columns again before its children hear of it.
        if (receiver == FEdit)
            NameEditor();
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepted, or the key goes on to the view.
        if (!EditKeyDown(key->key(), key->modifiers())) {
            // Every other key is the editor's alone: one it ignores (Up in
            // an edit, say) would reach the view and move the focus mid-edit.
            receiver->event(event);
        }
        event->accept();
        return true;
    }
    case QEvent::FocusOut: {
        // A popup of the editor's own (a combo box's list, a context menu)
        // takes the focus for a moment only; so does a date picker's calendar.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            return false;
        if (FClass == TEditorClass::DatePicker && DropDownOpen())
            return false;
        if (Within(QApplication::focusWidget(), FEdit) || Within(QApplication::activePopupWidget(), FEdit))
            return false;
        // The focus has really left the editor, which confirms the value just as Enter does; blank
        // text is still not stored.
        EndNodeEdit();
        // The editor still receives its FocusOut. This is possible after the edit has ended
        // because the link frees it with deleteLater().
        return false;
    }
    default:
        return false;
    }
}

// ------------------------------------------------------------------ delegate

TTreeEditDelegate::TTreeEditDelegate(QObject *parent, TTreeEditFactory factory)
    : QStyledItemDelegate(parent)
    , Factory(std::move(factory))
{
}

TTreeEditDelegate::~TTreeEditDelegate() = default;

QWidget *TTreeEditDelegate::OpenEditor() const
{
    // An ended edit can stay in the map until its editor is destroyed, so links that are stopping
    // are passed over.
    for (const auto &[editor, link] : Links) {
        if (!link->Stopping() && link->Editor())
            return link->Editor();
    }
    return nullptr;
}

TPropertyEditLink *TTreeEditDelegate::LinkOf(const QWidget *editor) const
{
    // Null for an editor that the base class made; the callers then fall back to
    // QStyledItemDelegate.
    const auto found = Links.find(editor);
    return found != Links.end() ? found->second.get() : nullptr;
}

// Builds one edit: the factory supplies the cell's ITreeEdit, a new link prepares the editor from
// it, and Links keeps the link alive under the editor's address. Null at any of these steps means
// that the cell is not edited.
QWidget *TTreeEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    std::unique_ptr<ITreeEdit> treeEdit = Factory ? Factory(index) : nullptr;
    if (!treeEdit)
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    // An option without a view still leaves a way to it: the parent given here is the viewport,
    // whose parent is the view.
    if (!view && parent)
        view = qobject_cast<QAbstractItemView *>(parent->parentWidget());
    // Placed on the view's own parent, an editor can reach beyond the viewport's edges. Without
    // such a parent it stays on the viewport.
    QWidget *host = EditorsOverView && view && view->parentWidget() ? view->parentWidget() : parent;
    auto link = std::make_shared<TPropertyEditLink>(std::move(treeEdit));
    if (!link->PrepareEdit(view, index, host))
        return nullptr;
    QWidget *editor = link->Editor();
    Links[editor] = link;
    // Covers an editor that is destroyed by another route, such as its parent's destruction: the
    // map must not keep the address of a dead widget. If the entry is already gone, erase() does
    // nothing.
    connect(editor, &QObject::destroyed, this, [this, editor] { Links.erase(editor); });
    if (host != parent) {
        editor->raise();
        // A view carries along only its viewport's children as it scrolls.
        for (const QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
            // Each scroll step makes the view place its editors anew, which comes back to
            // updateEditorGeometry(). With the editor as context, the connection ends when the
            // editor does.
            connect(bar, &QScrollBar::valueChanged, editor,
                    [view] { QMetaObject::invokeMethod(view, "updateEditorGeometries"); });
        }
    }
    // Once the view has shown the editor.
    const std::weak_ptr<TPropertyEditLink> later = link;
    QMetaObject::invokeMethod(
        editor,
        [later] {
            if (const auto link = later.lock())
                link->BeginEdit();
        },
        Qt::QueuedConnection);
    return editor;
}

void TTreeEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // PrepareEdit() has already filled a link's editor. Filling it again, as the view asks when
    // the cell's data changes, would overwrite what the user has typed.
    if (!LinkOf(editor))
        QStyledItemDelegate::setEditorData(editor, index);
}

void TTreeEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto found = Links.find(editor);
    if (found == Links.end()) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A reference of its own: storing the value may close the editor and erase the map entry while
    // EndEdit() is still running.
    const std::shared_ptr<TPropertyEditLink> link = found->second;
    // The value goes through the link's ITreeEdit; the model and index given here are not used for
    // it.
    link->EndEdit();
}

void TTreeEditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    // The view gives the cell in viewport coordinates, so it is converted for editors that sit on
    // another parent.
    if (TPropertyEditLink *link = LinkOf(editor))
        link->SetBounds(CellOnEditorParent(editor, option));
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void TTreeEditDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    const auto found = Links.find(editor);
    if (found == Links.end()) {
        QStyledItemDelegate::destroyEditor(editor, index);
        return;
    }
    // The link frees the editor.
    Links.erase(found);
}

// Gives events of a link's editor, or of a widget inside it, to that link alone. The base class's
// own handling of Tab, Enter, Esc and lost focus is bypassed for them, so the link's rules are the
// only ones.
bool TTreeEditDelegate::eventFilter(QObject *object, QEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    for (const auto &[editor, link] : Links) {
        if (widget && (editor == widget || editor->isAncestorOf(widget))) {
            // The event may end the edit and erase this entry. The copy keeps the link alive until
            // EditorEvent() returns, and the loop is left at once because its iterator may no
            // longer be valid.
            const std::shared_ptr<TPropertyEditLink> running = link;
            return running->EditorEvent(object, event);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
