// The thumbnail list's caption editor. The list's rows are not editable in
// the model the grid shares, so the list opens its own line edit over the
// item's caption and hands the text to the window.

#include "windows/gallery/panes/GalleryThumbs.h"

#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

QLineEdit *TGalleryThumbsList::CaptionEditor() const
{
    return captionEditor_;
}

bool TGalleryThumbsList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The shared model offers its name column for editing: only this
    // editor ever opens in the list.
    Q_UNUSED(event);
    if (!index.isValid() || !(editTriggers() & trigger) || captionEditor_ || !MayEditCaption
        || !MayEditCaption(index))
        return false;
    const QRect item = visualRect(index);
    const int height = fontMetrics().height() + 6;
    auto *editor = new QLineEdit(viewport());
    editor->setObjectName(QStringLiteral("ThumbCaptionEditor"));
    editor->setAccessibleName(tr("File name"));
    editor->setText(index.data(TGalleryFilesModel::CaptionRole).toString());
    editor->setGeometry(item.left(), item.bottom() - height, item.width(), height);
    editor->selectAll();
    editor->installEventFilter(this);
    captionEditor_ = editor;
    captionItem_ = index;
    // A press on the items would hand the focus to the list before the list
    // sees the press, and losing the focus ends the edit: while it runs, the
    // items pass the focus on to the editor, which keeps it.
    viewport()->setFocusProxy(editor);
    connect(editor, &QLineEdit::editingFinished, this, [this] { EndCaptionEdit(true); });
    editor->show();
    editor->setFocus();
    return true;
}

bool TGalleryThumbsList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == captionEditor_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        EndCaptionEdit(false);
        return true;
    }
    return QListView::eventFilter(watched, event);
}

void TGalleryThumbsList::EndCaptionEdit(bool store)
{
    QLineEdit *editor = captionEditor_;
    if (!editor)
        return;
    // Ends once: leaving the editor as it goes ends nothing more.
    captionEditor_ = nullptr;
    const QString caption = editor->text();
    editor->hide();
    editor->deleteLater();
    const QPersistentModelIndex item = captionItem_;
    captionItem_ = QPersistentModelIndex();
    viewport()->setFocusProxy(this);
    setFocus();
    if (store && item.isValid() && CaptionEdited)
        CaptionEdited(item, caption);
}

bool TGalleryThumbsList::KeepCaptionEditing(QMouseEvent *event)
{
    if (!captionEditor_)
        return false;
    // The caption stays with the item it was opened on, which stays the
    // focused one: the click neither moves the focus or the selection nor
    // arms a drag or an open.
    PressPoint = {-1, -1};
    event->accept();
    return true;
}

void TGalleryThumbsList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!KeepCaptionEditing(event))
        QListView::mouseDoubleClickEvent(event);
}
