#pragma once
// TFormPopup: a drop-down window that goes away by itself. Escape closes
// it, and so does any other window becoming active (for a Qt popup, that
// includes a click outside it). It frees itself when closed.

#include <QWidget>

class TFormPopup : public QWidget
{
    Q_OBJECT

public:
    explicit TFormPopup(QWidget *parent = nullptr);

    // Set on creation; cleared once the window is closing, so that the loss
    // of activation that closing itself brings closes nothing twice.
    bool AutoClose = false;
    bool Created = false;

protected:
    virtual void FormCreate();
    virtual void FormClose();

    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
