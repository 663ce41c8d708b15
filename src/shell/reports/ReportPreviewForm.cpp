#include "shell/reports/ReportPreviewForm.h"

#include "shell/reports/PageRenderer.h"

#include "ui_ReportPreviewForm.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr qreal PreviewMmPerInch = 25.4;
constexpr int ScreenDpi = 96;
constexpr int DefaultZoomRow = 2; // 100%

} // namespace

TReportPreviewForm::TReportPreviewForm(const TPreparedPages &pages, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TReportPreviewForm>()), pages_(pages)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->ZoomBox->setCurrentIndex(DefaultZoomRow);
    QString lastCaption;
    for (int index = 0; index < PageCount(); ++index) {
        const QString caption = pages_.Pages.at(index).ReportCaption;
        if (index == 0 || caption != lastCaption) {
            auto *item = new QListWidgetItem(caption, ui_->OutlineList);
            item->setData(Qt::UserRole, index);
        }
        lastCaption = caption;
    }
    connect(ui_->FirstButton, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(ui_->PriorButton, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(ui_->NextButton, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(ui_->LastButton, &QToolButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    connect(ui_->ZoomBox, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        SetZoom(QString(text).remove(QLatin1Char('%')).toInt());
    });
    connect(ui_->FindButton, &QToolButton::clicked, this, [this] { FindNext(ui_->FindEdit->text()); });
    connect(ui_->FindEdit, &QLineEdit::returnPressed, this, [this] { FindNext(ui_->FindEdit->text()); });
    connect(ui_->OutlineList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { ShowPage(item->data(Qt::UserRole).toInt()); });
    connect(ui_->OutlineList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ShowPage(item->data(Qt::UserRole).toInt()); });
    connect(ui_->PrintButton, &QToolButton::clicked, this, [this] {
        if (PrintPages)
            PrintPages(pages_);
    });
    Render();
}

TReportPreviewForm::~TReportPreviewForm() = default;

void TReportPreviewForm::ShowPage(int index)
{
    if (PageCount() == 0)
        return;
    page_ = qBound(0, index, PageCount() - 1);
    Render();
}

void TReportPreviewForm::SetZoom(int percent)
{
    if (percent <= 0)
        return;
    zoom_ = percent;
    const int row = ui_->ZoomBox->findText(QString::number(percent) + QLatin1Char('%'));
    if (row >= 0 && row != ui_->ZoomBox->currentIndex())
        ui_->ZoomBox->setCurrentIndex(row);
    Render();
}

bool TReportPreviewForm::FindNext(const QString &text)
{
    if (text.isEmpty() || PageCount() == 0)
        return false;
    for (int step = 1; step <= PageCount(); ++step) {
        const int candidate = (page_ + step) % PageCount();
        for (const QString &pageText : pages_.PageTexts(candidate)) {
            if (pageText.contains(text, Qt::CaseInsensitive)) {
                ShowPage(candidate);
                return true;
            }
        }
    }
    return false;
}

void TReportPreviewForm::Render()
{
    const bool any = PageCount() > 0;
    ui_->PageLabel->setText(QStringLiteral("%1 / %2").arg(any ? page_ + 1 : 0).arg(PageCount()));
    ui_->FirstButton->setEnabled(any && page_ > 0);
    ui_->PriorButton->setEnabled(any && page_ > 0);
    ui_->NextButton->setEnabled(any && page_ < PageCount() - 1);
    ui_->LastButton->setEnabled(any && page_ < PageCount() - 1);
    ui_->PrintButton->setEnabled(any);
    if (!any) {
        ui_->PageView->clear();
        return;
    }
    const TPreparedPage &page = pages_.Pages.at(page_);
    const qreal dotsPerMm = ScreenDpi * zoom_ / 100.0 / PreviewMmPerInch;
    QImage image((page.Size * dotsPerMm).toSize(), QImage::Format_RGB32);
    const int perMetre = qRound(dotsPerMm * 1000);
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderPreparedPage(painter, page, dotsPerMm);
    painter.end();
    ui_->PageView->setPixmap(QPixmap::fromImage(image));
    ui_->PageView->resize(image.size());
    // A screen reader reads what the page shows.
    ui_->PageView->setAccessibleDescription(pages_.PageTexts(page_).join(QLatin1Char('\n')));
}
