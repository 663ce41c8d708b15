// The base of the call-log and applications section windows.

#include "shell/SectionParentForm.h"

#include "link/phone/Phone.h"
#include "shell/WindowMessages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QFont CaptionFont(int pixelHeight)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelHeight);
    return font;
}

// Runs an event handler of a subscriber; its failure stays with it.
template <class Handler>
void Fire(const Handler &handler, IPhone *phone)
{
    if (!handler)
        return;
    try {
        handler(phone);
    } catch (...) {
    }
}

} // namespace

TSectionParentForm::TSectionParentForm(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(560, 450);
    resize(793, 499);
    mainFont_ = font();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelCaption = new QFrame(this);
    PanelCaption->setObjectName(QStringLiteral("PanelCaption"));
    PanelCaption->setFixedHeight(56);
    auto *captionLayout = new QVBoxLayout(PanelCaption);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->setSpacing(0);
    TopPanel = new QFrame(PanelCaption);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(4);
    BottomPanel = new QFrame(PanelCaption);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(4);
    CaptionPanel = new QFrame(PanelCaption);
    CaptionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    CaptionPanel->setAutoFillBackground(true);
    QPalette band = CaptionPanel->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Dark));
    band.setColor(QPalette::WindowText, Qt::white);
    CaptionPanel->setPalette(band);
    auto *bandLayout = new QHBoxLayout(CaptionPanel);
    bandLayout->setContentsMargins(8, 0, 8, 0);
    TasksImage = new QLabel(CaptionPanel);
    TasksImage->setObjectName(QStringLiteral("TasksImage"));
    TasksImage->setFixedHeight(40);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    lbCaption = new QLabel(CaptionPanel);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setTextFormat(Qt::RichText);
    lbCaption->setFont(CaptionFont(21));
    lbCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lbSubCaption = new QLabel(QStringLiteral("Subcaption"), CaptionPanel);
    lbSubCaption->setObjectName(QStringLiteral("lbSubCaption"));
    lbSubCaption->setTextFormat(Qt::PlainText);
    lbSubCaption->setFont(CaptionFont(13));
    titles->addWidget(lbCaption);
    titles->addWidget(lbSubCaption);
    bandLayout->addWidget(TasksImage);
    bandLayout->addLayout(titles, 1);
    captionLayout->addWidget(TopPanel);
    captionLayout->addWidget(CaptionPanel, 1);
    captionLayout->addWidget(BottomPanel);

    // A tool bar outside a main window sizes itself; the strip holds it at
    // the band's height.
    ToolBarPanel = new QWidget(this);
    ToolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
    ToolBarPanel->setFixedHeight(24);
    auto *toolLayout = new QHBoxLayout(ToolBarPanel);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    MainToolBar = new QToolBar(ToolBarPanel);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setIconSize(QSize(16, 16));
    toolLayout->addWidget(MainToolBar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(22);
    StatusBar->setSizeGripEnabled(false);
    StatusText = new QLabel(StatusBar);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setTextFormat(Qt::RichText);
    StatusBar->addWidget(StatusText, 1);

    layout->addWidget(PanelCaption);
    layout->addWidget(ToolBarPanel);
    layout->addWidget(Panel1, 1);
    layout->addWidget(StatusBar);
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
    if (!created_ || destroyed_)
        return;
    destroyed_ = true;
    SaveSettings();
}

void TSectionParentForm::SetCaption(const QString &text)
{
    setWindowTitle(text);
    lbCaption->setText(text);
}

void TSectionParentForm::SetSubCaption(const QString &text)
{
    lbSubCaption->setText(text);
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
    SetPhone(target.Phone);
}

void TSectionParentForm::SectionClosing()
{
    FormDestroy();
}

void TSectionParentForm::DoPhoneChanged()
{
    Fire(OnPhoneChanged, phone_);
}

void TSectionParentForm::DoPhoneStatus()
{
    Fire(OnPhoneStatus, phone_);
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
            WMMainFontChanged(message->LParam.canConvert<QFont>() ? message->LParam.value<QFont>() : mainFont_);
            return true;
        case WM_LANGUAGE_CHANGED:
            WMLanguageChanged();
            return true;
        default:
            return false;
        }
    }
    return QWidget::event(event);
}
