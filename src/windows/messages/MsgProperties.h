#pragma once
// TMsgPropertiesForm: a message folder's properties: its picture, name,
// message count and total size. The caller fills the texts and FolderKind
// (TMessageFolderKind) before showing it and reads the name after OK.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
namespace Ui {
class TMsgPropertiesForm;
}

class TMsgPropertiesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMsgPropertiesForm(QWidget *parent = nullptr);
    ~TMsgPropertiesForm() override;

    int FolderKind = 0;

    QLineEdit *edFolderName() const;
    QLabel *lbMsgTotal() const;
    QLabel *lbMsgTotalSize() const;
    QLabel *FolderImage() const;

    // The messages window's picture of a folder kind; -1 for a kind that
    // has none.
    static int FolderImageIndex(int folderKind);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TMsgPropertiesForm> ui;
};
