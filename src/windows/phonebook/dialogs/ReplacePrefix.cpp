// The replace-prefix dialog.

#include "windows/phonebook/dialogs/ReplacePrefix.h"

#include "ui_ReplacePrefix.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

// One hook shared by all instances of the dialog; it starts out empty, which selects the message
// box in OkButtonClick.
std::function<void(QWidget *owner, const QString &text)> TReplacePrefixForm::ShowError;

TReplacePrefixForm::TReplacePrefixForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TReplacePrefixForm>())
{
    ui_->setupUi(this);
    // OK goes through the check in OkButtonClick instead of straight to accept, so a click with an
    // empty prefix leaves the dialog open.
    connect(ui_->OkButton, &QPushButton::clicked, this, &TReplacePrefixForm::OkButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TReplacePrefixForm::~TReplacePrefixForm() = default;

void TReplacePrefixForm::SetPrefixes(const QString &oldPrefix, const QString &newPrefix)
{
    ui_->OldPrefixEdit->setText(oldPrefix);
    ui_->NewPrefixEdit->setText(newPrefix);
}

QString TReplacePrefixForm::OldPrefix() const
{
    return ui_->OldPrefixEdit->text();
}

QString TReplacePrefixForm::NewPrefix() const
{
    return ui_->NewPrefixEdit->text();
}

void TReplacePrefixForm::OkButtonClick()
{
    // Each empty edit is reported on its own, so with both empty the user
    // hears of both and ends in the second.
    bool complete = true;
    for (QLineEdit *edit : {ui_->OldPrefixEdit, ui_->NewPrefixEdit}) {
        // The text is tested untrimmed, so a single space counts as given.
        if (!edit->text().isEmpty())
            continue;
        complete = false;
        const QString text = tr("Field is empty!");
        if (ShowError)
            ShowError(this, text);
        else
            QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
        // Set after the error has been shown, so the user returns to the edit at fault. With an
        // empty old prefix and "12" as the new one, only the first edit is reported and it keeps
        // the focus.
        edit->setFocus();
    }
    if (complete)
        accept();
}

void TReplacePrefixForm::showEvent(QShowEvent *event)
{
    // Centred on the screen rather than on the window that opened it.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // availableGeometry leaves out the taskbar, so the centre is that of the usable area.
        // move() places the frame's corner, hence the frame rectangle is what gets centred.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
