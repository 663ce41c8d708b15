/*
 * Runs a popup that closes on Escape or on losing activation, with AutoClose guarding against a
 * second close.
 */
#include "windows/calendaredit/PopupForm.h"

#include <QCloseEvent>
#include <QKeyEvent>

TFormPopup::TFormPopup(QWidget *parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // Closing deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Called during construction, so an override in a derived class does not run here.
    FormCreate();
}

void TFormPopup::FormCreate()
{
    AutoClose = true;
    Created = true;
}

void TFormPopup::FormClose()
{
    AutoClose = false;
}

void TFormPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormPopup::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && Created && AutoClose) {
        AutoClose = false;
        close();
    }
}

void TFormPopup::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}
