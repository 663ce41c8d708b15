// The password dialog.

#include "shell/PasswordDlg.h"

#include "link/core/TraceLog.h"
#include "shell/PhoneTree.h"

#include "ui_PasswordDlg.h"

#include <QApplication>

// A QPointer does not own the dialog; it turns null by itself when the dialog is destroyed.
QPointer<TPasswordDlg> PasswordDlg;

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPasswordDlg>())
{
    PasswordDlg = this;
    ui_->setupUi(this);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPasswordDlg::~TPasswordDlg()
{
    CallLogger.Log("PasswordDlg - Destroy");
    // With two dialogs alive the pointer names the later one, so destroying the earlier must leave
    // it alone.
    if (PasswordDlg == this)
        PasswordDlg = nullptr;
}

QString TPasswordDlg::EnteredPassword() const
{
    return ui_->Password->text();
}

bool PasswordQuery(QWidget *owner, const QString &caption, QString &password)
{
    password.clear();
    // Freed before the text leaves this function, whichever way the dialog
    // ends; an owner closing meanwhile takes the dialog with it.
    QPointer<TPasswordDlg> dialog = new TPasswordDlg(owner ? owner : QApplication::activeWindow());
    dialog->setWindowTitle(caption);
    // The pointer is tested after exec returns, because the dialog may have been destroyed in its
    // nested event loop; EnteredPassword is then not called, and the delete below does nothing on
    // null.
    const bool given = dialog->exec() == QDialog::Accepted && dialog;
    if (given)
        password = dialog->EnteredPassword();
    delete dialog.data();
    return given;
}

bool AskFileKey(const QString &fileName, QString &key, QWidget *owner)
{
    key.clear();
    QString password;
    // Confirming an empty entry counts as an answer: it goes on to PasswordMD and returns true.
    if (!PasswordQuery(owner, fileName, password))
        return false;
    key = PasswordMD(password);
    return true;
}
