#pragma once
// TMoveMsgForm: the folder picker ("Browse for Folder") for moving a
// message, and with check boxes for choosing the folders a restore takes.
// The caller fills the tree with AddFolder and reads the focused or ticked
// rows after OK.

#include <QDialog>

#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class T7650Messages;
class TMessageData;
namespace Ui {
class TMoveMsgForm;
}

class TMoveMsgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMoveMsgForm(QWidget *parent = nullptr);
    ~TMoveMsgForm() override;

    // The caption that makes the picker a restore's folder choice: there
    // only a tick enables OK.
    static QString RestoreCaption();

    // A row for `folder` under `parent` (none: at the top), named and drawn
    // as the messages window draws it; `checkable` adds a check box.
    QTreeWidgetItem *AddFolder(QTreeWidgetItem *parent, const TMessageData &folder, const T7650Messages *messages,
                               bool checkable = false);
    // The folder a row stands for.
    static TMessageData *FolderOf(const QTreeWidgetItem *row);
    // The messages window's picture of a folder row.
    static int FolderImageIndex(const TMessageData &folder, const T7650Messages *messages, bool expanded);

    // The caption over the tree, which also names the tree for a screen
    // reader: the picker serves more than one command.
    void SetCaption(const QString &caption);
    QLabel *lblCaption() const;
    QTreeWidget *FoldersTree() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ItemChanged(QTreeWidgetItem *row, int column);
    void FocusChanged();
    void UpdateImage(QTreeWidgetItem *row, bool expanded);

    std::unique_ptr<Ui::TMoveMsgForm> ui;
    const T7650Messages *messages_ = nullptr;
};
