/*
 * Shows one of two animations with a text while the owner works, and lets itself be closed by
 * Finish() alone. The mode picks the visible label, and the show and hide events start and stop
 * the movies, so nothing plays while the window is hidden. Set the mode before showing the window,
 * because SetMode does not itself start or stop a movie.
 */
#include "windows/messages/WaitAnimSave.h"

#include "ui_WaitAnimSave.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMovie>

TWaitAnimSaveForm::TWaitAnimSaveForm(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TWaitAnimSaveForm>()), owner_(owner)
{
    ui->setupUi(this);
    // An accepted close also frees the window, so the owner must not use its pointer after
    // Finish().
    setAttribute(Qt::WA_DeleteOnClose);
    saveMovie_ = new QMovie(QStringLiteral(":/Messages/SaveMessage.gif"), QByteArray(), this);
    sendMovie_ = new QMovie(QStringLiteral(":/Messages/SendMessage.gif"), QByteArray(), this);
    ui->SaveMessageGIF->setMovie(saveMovie_);
    ui->SendMessageGIF->setMovie(sendMovie_);
    SetMode(Saving);
}

TWaitAnimSaveForm::~TWaitAnimSaveForm() = default;

void TWaitAnimSaveForm::SetMode(int mode)
{
    mode_ = mode;
    ui->SaveMessageGIF->setVisible(mode == Saving);
    ui->SendMessageGIF->setVisible(mode == Sending);
}

QMovie *TWaitAnimSaveForm::RunningAnimation() const
{
    for (QMovie *movie : {saveMovie_, sendMovie_}) {
        if (movie->state() == QMovie::Running)
            return movie;
    }
    return nullptr;
}

void TWaitAnimSaveForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Applies the stored mode again, so that the visible label and the movie started next agree.
    SetMode(mode_);
    (mode_ == Sending ? sendMovie_ : saveMovie_)->start();
    (mode_ == Sending ? saveMovie_ : sendMovie_)->stop();
}

void TWaitAnimSaveForm::hideEvent(QHideEvent *event)
{
    saveMovie_->stop();
    sendMovie_->stop();
    QWidget::hideEvent(event);
}

void TWaitAnimSaveForm::SetText(const QString &text)
{
    ui->WaitLabel->setText(text);
    ui->WaitLabel->setAccessibleName(text);
}

QString TWaitAnimSaveForm::Text() const
{
    return ui->WaitLabel->text();
}

void TWaitAnimSaveForm::CenterOnOwner()
{
    // Without an owner the window stays where it is.
    if (!owner_)
        return;
    QRect frame = geometry();
    frame.moveCenter(owner_->frameGeometry().center());
    move(frame.topLeft());
}

void TWaitAnimSaveForm::Finish()
{
    // Must be set before close(): closeEvent refuses otherwise, and the window would stay hidden
    // but never be freed. The hide() stops the movies through hideEvent.
    finishing_ = true;
    hide();
    close();
}

void TWaitAnimSaveForm::closeEvent(QCloseEvent *event)
{
    // Only the owner ends the wait: the work goes on whatever the user does.
    if (finishing_)
        event->accept();
    else
        event->ignore();
}

void TWaitAnimSaveForm::keyPressEvent(QKeyEvent *event)
{
    // Esc is consumed here and goes no further; other keys get the usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
