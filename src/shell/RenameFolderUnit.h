#pragma once
// TRenameFolderForm: asks the new name of a folder (also used by the
// gallery), with the folder's picture beside it when the caller gives one.

#include <QDialog>
#include <QPixmap>

#include <memory>

class QLineEdit;
namespace Ui {
class TRenameFolderForm;
}

class TRenameFolderForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRenameFolderForm(QWidget *parent = nullptr);
    ~TRenameFolderForm() override;

    void SetFolderLabel(const QString &text);
    void SetItemName(const QString &name);
    QString GetItemName() const;
    QLineEdit *ItemNameEdit() const;

    // Shown beside the name when ShowPicture is set at the showing.
    bool ShowPicture = false;
    QPixmap Picture;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TRenameFolderForm> ui;
};
