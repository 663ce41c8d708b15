/*
 * Shows one picture with its details in a status bar and lets the user step to others by button,
 * key or wheel. The window holds no list of pictures: each step becomes a code passed to
 * OnNavigate, with pnScrollLock added to mark steps made under Scroll Lock. Item supplies the
 * title and panels, so it has to be current when SetImage runs, which refreshes them.
 */
#include "windows/gallery/Preview.h"

#include "link/core/DateTimeValue.h"
#include "platform/KeyboardLocks.h"
#include "shell/controls/ANImgViewer.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/gallery/GalleryTexts.h"
#include "ui_Preview.h"

#include <QKeyEvent>
#include <QLocale>
#include <QWheelEvent>

#include <cmath>

TPreviewForm::TPreviewForm(QWidget *parent) : QDialog(parent), ui_(new Ui::TPreviewForm)
{
    ui_->setupUi(this);
    // UpdateStatus fills these by index: dimensions, size, date and, in the wide last one, the
    // path.
    for (int panel = 0; panel < 4; ++panel)
        ui_->PreviewStatusBar->AddTextPanel(panel == 3 ? 300 : 150, panel == 3);
    ui_->Viewer->SetCenter(true);
    ui_->Viewer->SetSmoothStretch(false);
    ui_->Viewer->SetColor(palette().color(QPalette::Window));
    QToolButton *const stretch[5] = {ui_->BtnNoStretch, ui_->BtnShrink, ui_->BtnScale, ui_->BtnFitWidth,
                                     ui_->BtnFitHeight};
    for (int tag = 1; tag <= 5; ++tag)
        connect(stretch[tag - 1], &QToolButton::clicked, this, [this, tag] { StretchClick(tag); });
    // The position in this array is itself the navigation code sent, so the order is tied to the
    // values of the pn constants.
    QToolButton *const steps[4] = {ui_->FirstButton, ui_->PreviousButton, ui_->NextButton, ui_->LastButton};
    for (int tag = 0; tag < 4; ++tag)
        connect(steps[tag], &QToolButton::clicked, this,
                [this, tag] { Navigate(tag + (ScrollLockOn ? pnScrollLock : 0)); });
    // Starts in smOnlyDown with BtnShrink checked.
    StretchClick(2);
    // The "::" is needed: inside the class the bare name means the member flag, not the function.
    ScrollLockOn = ::ScrollLockOn();
    setWindowState(Qt::WindowMaximized);
    SetImage(QImage());
}

TPreviewForm::~TPreviewForm() = default;

TANImgViewer *TPreviewForm::Viewer() const
{
    return ui_->Viewer;
}

THTMLStatusBar *TPreviewForm::StatusBar() const
{
    return ui_->PreviewStatusBar;
}

QToolButton *TPreviewForm::FirstButton() const
{
    return ui_->FirstButton;
}

QToolButton *TPreviewForm::PreviousButton() const
{
    return ui_->PreviousButton;
}

QToolButton *TPreviewForm::NextButton() const
{
    return ui_->NextButton;
}

QToolButton *TPreviewForm::LastButton() const
{
    return ui_->LastButton;
}

void TPreviewForm::SetImage(const QImage &bitmap)
{
    // Stored before UpdateStatus runs, which reads the dimensions from it.
    picture_ = bitmap;
    ui_->lbNone->setVisible(bitmap.isNull());
    ui_->Viewer->setVisible(!bitmap.isNull());
    ui_->Viewer->SetPicture(bitmap);
    UpdateStatus();
}

void TPreviewForm::UpdateStatus()
{
    if (!Item)
        return;
    setWindowTitle(Item->Name);
    if (!picture_.isNull())
        ui_->PreviewStatusBar->SetPanelText(
            0, QStringLiteral("<p align=\"center\">%1 x %2</p>").arg(picture_.width()).arg(picture_.height()));
    // Kilobytes cut (not rounded) to two decimals, without group separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A size of 2047 bytes gives 199.9 hundredths, cut to 199 and shown as 1.99, where rounding
    // would show 2. The conversion to double comes first, so the product cannot overflow an
    // integer.
    const double kilobytes = std::trunc(double(Item->Size) * 100 / 1024) / 100;
    ui_->PreviewStatusBar->SetPanelText(1, tr("<p>Size: <font color=\"clBlue\">%1</font> KB</p>")
                                               .arg(locale.toString(kilobytes, 'f', QLocale::FloatingPointShortest)));
    ui_->PreviewStatusBar->SetPanelText(
        2, tr("<p>Date: <font color=\"clBlue\">%1</font></p>")
               .arg(GridDateText(Item->Date)));
    ui_->PreviewStatusBar->SetPanelText(3, tr("<p>Path: <font color=\"clBlue\">%1</font></p>").arg(Item->Path));
}

void TPreviewForm::StretchClick(int tag)
{
    // Indexed by tag - 1. Tag 6, smAsIs, has no button, hence the separate bound for the buttons
    // below.
    static constexpr TStretchMode modes[6] = {smNone, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs};
    if (tag < 1 || tag > 6)
        return;
    QToolButton *const buttons[5] = {ui_->BtnNoStretch, ui_->BtnShrink, ui_->BtnScale, ui_->BtnFitWidth,
                                     ui_->BtnFitHeight};
    // setChecked does not emit clicked, so this does not call the method again.
    if (tag <= 5)
        buttons[tag - 1]->setChecked(true);
    ui_->Viewer->SetStretchMode(modes[tag - 1]);
}

void TPreviewForm::Navigate(int code)
{
    if (OnNavigate)
        OnNavigate(code);
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        // Tag 1 means the next F11 goes to full screen, 0 that it goes back to a normal window.
        if (Tag == 1) {
            // Changing a window flag hides the window, so a show call has to follow, here and in
            // the other branch.
            setWindowFlag(Qt::FramelessWindowHint, true);
            showFullScreen();
            Tag = 0;
        } else {
            setWindowFlag(Qt::FramelessWindowHint, false);
            showNormal();
            Tag = 1;
        }
    }
    // Read anew at every key press, which may be Scroll Lock itself; the buttons and the wheel use
    // the value stored last.
    ScrollLockOn = ::ScrollLockOn();
    if (ScrollLockOn) {
        ui_->PreviousButton->setEnabled(true);
        ui_->NextButton->setEnabled(true);
    } else {
        // Without the lock, the state of the step buttons is left to the OnNavigate handler.
        Navigate(pnRefreshButtons);
    }
    const int lock = ScrollLockOn ? pnScrollLock : 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Home:
        Navigate(pnFirst);
        break;
    case Qt::Key_PageUp:
        Navigate(ScrollLockOn ? pnPrevious + lock : pnPrevious);
        break;
    case Qt::Key_PageDown:
        Navigate(ScrollLockOn ? pnNext + lock : pnNext);
        break;
    case Qt::Key_End:
        Navigate(pnLast);
        break;
    default:
        // F11 ends up here too, after its switch of the window above.
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPreviewForm::wheelEvent(QWheelEvent *event)
{
    // Only the sign of the delta counts: -120 and -360 both send pnNext once.
    const int code = event->angleDelta().y() < 0 ? pnNext : pnPrevious;
    Navigate(code + (ScrollLockOn ? pnScrollLock : 0));
    event->accept();
}
