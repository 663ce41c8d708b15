// The base of the call-log and applications section windows.

#include "shell/SectionParentForm.h"

#include "link/core/Guarded.h"
#include "link/phone/Phone.h"
#include "shell/WindowMessages.h"
#include "ui_SectionParentForm.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Gives a section window its frame and its order of life. The constructor dresses the caption
// band; FormCreate then loads the settings and fills the window, and FormDestroy saves them, each
// at most once. These steps stand outside the constructor because they call pure virtual methods
// that exist only once the subclass is built. The phone arrives through SetSectionTarget and
// SetPhone, while event() turns the shell's messages into the status, font and language steps.
// Handlers set from outside run through Fire, so that their failure does not stop the window.
QFont CaptionFont(int pixelHeight)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelHeight);
    return font;
}

// Runs an event handler of a subscriber; its failure stays with it.
template <class Handler>
void Fire(const char *what, const Handler &handler, IPhone *phone)
{
    if (handler)
        Guarded(what, [&] { handler(phone); });
}

} // namespace

TSectionParentForm::TSectionParentForm(QWidget *parent) : QWidget(parent), ui_(new Ui::TSectionParentForm)
{
    ui_->setupUi(this);
    mainFont_ = font();

    // The band takes the style's dark colour, which a form cannot name, and
    // its titles have pixel sizes, which a form cannot hold.
    QPalette band = ui_->CaptionPanel->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Dark));
    band.setColor(QPalette::WindowText, Qt::white);
    ui_->CaptionPanel->setPalette(band);
    ui_->lbCaption->setFont(CaptionFont(21));
    ui_->lbSubCaption->setFont(CaptionFont(13));
    // A status bar lays out only what it is given.
    ui_->StatusBar->addWidget(ui_->StatusText, 1);
}

TSectionParentForm::~TSectionParentForm() = default;

void TSectionParentForm::FormCreate()
{
    if (created_)
        return;
    created_ = true;
    LoadSettings();
    UpdateForm();
}

void TSectionParentForm::FormDestroy()
{
    // A window that never went through FormCreate has loaded no settings, so it saves none. The
    // second flag lets SectionClosing and a subclass's destructor both call this and still save
    // once.
    if (!created_ || destroyed_)
        return;
    destroyed_ = true;
    SaveSettings();
}

void TSectionParentForm::SetCaption(const QString &text)
{
    setWindowTitle(text);
    ui_->lbCaption->setText(text);
}

void TSectionParentForm::SetSubCaption(const QString &text)
{
    ui_->lbSubCaption->setText(text);
}

QWidget *TSectionParentForm::ClientPanel() const
{
    return ui_->Panel1;
}

QToolBar *TSectionParentForm::MainToolBar() const
{
    return ui_->MainToolBar;
}

QStatusBar *TSectionParentForm::StatusBar() const
{
    return ui_->StatusBar;
}

void TSectionParentForm::SetToolBarVisible(bool visible)
{
    ui_->MainToolBar->setVisible(visible);
    ui_->ToolBarPanel->setVisible(visible);
}

void TSectionParentForm::SetSubCaptionColor(const QColor &color)
{
    // The style sheet outranks the white that the constructor put into the band's palette, and for
    // this label alone. name() gives #rrggbb, so an alpha value is dropped.
    ui_->lbSubCaption->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
}

void TSectionParentForm::AddToCaptionBand(QWidget *widget)
{
    if (QLayout *band = ui_->CaptionPanel->layout())
        band->addWidget(widget);
}

int TSectionParentForm::CaptionTextRight()
{
    // A pending layout change would leave the label at its old place; activating the layout
    // settles the position before it is mapped below.
    if (QLayout *band = ui_->CaptionPanel->layout())
        band->activate();
    const QLabel *caption = ui_->lbCaption;
    // The label may be wider than its text, so the size hint counts: a label at x = 60 with a hint
    // of 120 gives 180.
    return caption->mapTo(this, QPoint(caption->sizeHint().width(), 0)).x();
}

void TSectionParentForm::SetPhone(IPhone *phone)
{
    if (phone == phone_)
        return;
    phone_ = phone;
    DoPhoneChanged();
}

bool TSectionParentForm::IsPhoneConnected() const
{
    return phone_ && phone_->IsConnected();
}

void TSectionParentForm::ApplyFont()
{
    setFont(mainFont_);
}

void TSectionParentForm::UpdateLanguage()
{
}

void TSectionParentForm::SectionReused(const TSectionTarget &)
{
    UpdateForm();
}

void TSectionParentForm::SetSectionTarget(const TSectionTarget &target)
{
    // In a reused window this comes after SectionReused, so a change of phone is told through
    // OnPhoneChanged and not through UpdateForm.
    SetPhone(target.Phone);
}

void TSectionParentForm::SectionClosing()
{
    FormDestroy();
}

void TSectionParentForm::DoPhoneChanged()
{
    Fire("SectionParentForm.OnPhoneChanged", OnPhoneChanged, phone_);
}

void TSectionParentForm::DoPhoneStatus()
{
    Fire("SectionParentForm.OnPhoneStatus", OnPhoneStatus, phone_);
}

void TSectionParentForm::WMUpdatePhoneStatus()
{
    DoPhoneStatus();
}

void TSectionParentForm::WMMainFontChanged(const QFont &font)
{
    mainFont_ = font;
    ApplyFont();
}

void TSectionParentForm::WMLanguageChanged()
{
    UpdateLanguage();
}

bool TSectionParentForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        switch (message->Msg) {
        case WM_UPDATE_PHONE_STATUS:
            WMUpdatePhoneStatus();
            return true;
        case WM_MAIN_FONT_CHANGED:
            // A message that carries no font applies the last known one again.
            WMMainFontChanged(message->LParam.canConvert<QFont>() ? message->LParam.value<QFont>() : mainFont_);
            return true;
        case WM_LANGUAGE_CHANGED:
            WMLanguageChanged();
            return true;
        default:
            // Other window messages end here as not handled, without reaching QWidget; a subclass
            // has to answer its own before it calls this method.
            return false;
        }
    }
    return QWidget::event(event);
}
