/*
 * Shows prepared pages as images, one at a time, from the form's own copy of them. The buttons,
 * the outline and the search end in ShowPage, which keeps page_ in range, and the zoom box ends in
 * SetZoom; both call Render, which draws from page_ and zoom_ and brings the counter and buttons
 * up to date. The splitter is placed on the first show, and from then on the outline's width is
 * written to the registry when the window is destroyed.
 */
#include "shell/reports/ReportPreviewForm.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/WindowAccess.h"
#include "shell/reports/PageRenderer.h"

#include "ui_ReportPreviewForm.h"

#include <QImage>
#include <QPixmap>
#include <QSplitter>

namespace {

constexpr qreal PreviewMmPerInch = 25.4;
constexpr int ScreenDpi = 96;
constexpr int DefaultZoomRow = 2; // 100%
// The outline's first share of the window: a preview is for the page.
constexpr int OutlineShare = 5;
// The page keeps at least this many pixels whatever width was stored.
constexpr int LeastPageWidth = 200;

QString PreviewSettingsSection()
{
    return QStringLiteral("ReportPreview");
}

QString OutlineWidthName()
{
    return QStringLiteral("OutlineWidth");
}

// 0 stands for no stored width, and PlaceSplitter then uses the outline's first share.
int StoredOutlineWidth()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ReadInteger(PreviewSettingsSection(), OutlineWidthName(), 0);
}

} // namespace

TReportPreviewForm::TReportPreviewForm(const TPreparedPages &pages, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TReportPreviewForm>()), pages_(pages)
{
    ui_->setupUi(this);
    SetAccessibleWindowRole(this, QAccessible::Window);
    SetHelpContext(this, ReportPreviewHelpContext);
    // Qt deletes the window once it is closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // A wider window widens the page, not the outline.
    ui_->PreviewSplitter->setStretchFactor(0, 0);
    ui_->PreviewSplitter->setStretchFactor(1, 1);
    ui_->PreviewSplitter->setCollapsible(1, false);
    // Set before the signal is connected, so SetZoom is not called; the row has to agree with the
    // value zoom_ starts with.
    ui_->ZoomBox->setCurrentIndex(DefaultZoomRow);
    QString lastCaption;
    for (int index = 0; index < PageCount(); ++index) {
        const QString caption = pages_.Pages.at(index).ReportCaption;
        // An entry starts where the caption changes: pages A, A, B give entries for pages 0 and 2,
        // and neighbouring reports with one caption share an entry. The index test gives the first
        // page its entry even when its caption is empty.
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
        // "150%" becomes 150; a text that is no number becomes 0, which SetZoom ignores.
        SetZoom(QString(text).remove(QLatin1Char('%')).toInt());
    });
    connect(ui_->FindButton, &QToolButton::clicked, this, [this] { FindNext(ui_->FindEdit->text()); });
    connect(ui_->FindEdit, &QLineEdit::returnPressed, this, [this] { FindNext(ui_->FindEdit->text()); });
    connect(ui_->OutlineList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { ShowPage(item->data(Qt::UserRole).toInt()); });
    // On some desktops a single click also activates the item, so ShowPage may run twice for it,
    // the second time with the same page.
    connect(ui_->OutlineList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ShowPage(item->data(Qt::UserRole).toInt()); });
    connect(ui_->PrintButton, &QToolButton::clicked, this, [this] {
        if (PrintPages)
            PrintPages(pages_);
    });
    Render();
}

TReportPreviewForm::~TReportPreviewForm()
{
    // A window that was never shown has no placed outline, and its width must not replace the
    // stored one.
    if (!splitterPlaced_)
        return;
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    ini.WriteInteger(PreviewSettingsSection(), OutlineWidthName(), OutlineWidth());
}

int TReportPreviewForm::OutlineWidth() const
{
    return ui_->PreviewSplitter->sizes().value(0);
}

void TReportPreviewForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's captions; the page counter and the zoom steps are no words.
    ui_->retranslateUi(this);
}

void TReportPreviewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!splitterPlaced_)
        PlaceSplitter();
}

void TReportPreviewForm::PlaceSplitter()
{
    // Placed when first shown, when the window's width is known.
    splitterPlaced_ = true;
    QSplitter &splitter = *ui_->PreviewSplitter;
    const int total = splitter.width() - splitter.handleWidth();
    const int stored = StoredOutlineWidth();
    // With 1000 pixels to share and nothing stored, the outline gets 200; a stored 950 is cut to
    // 800 to leave the page its 200. The qMax keeps the upper bound from going below 0 in a very
    // narrow window.
    const int outline = qBound(0, stored > 0 ? stored : total / OutlineShare, qMax(0, total - LeastPageWidth));
    splitter.setSizes({outline, total - outline});
}

void TReportPreviewForm::ShowPage(int index)
{
    if (PageCount() == 0)
        return;
    // An index outside the pages is allowed: -1 shows the first page, PageCount() the last.
    page_ = qBound(0, index, PageCount() - 1);
    Render();
}

void TReportPreviewForm::SetZoom(int percent)
{
    if (percent <= 0)
        return;
    zoom_ = percent;
    const int row = ui_->ZoomBox->findText(QString::number(percent) + QLatin1Char('%'));
    // Changing the row emits currentTextChanged, which calls SetZoom again with the same percent;
    // the row is then current, and the calls end there. A percent without a row still sets the
    // zoom.
    if (row >= 0 && row != ui_->ZoomBox->currentIndex())
        ui_->ZoomBox->setCurrentIndex(row);
    Render();
}

bool TReportPreviewForm::FindNext(const QString &text)
{
    if (text.isEmpty() || PageCount() == 0)
        return false;
    for (int step = 1; step <= PageCount(); ++step) {
        // On page 3 of 0 to 4 the order is 4, 0, 1, 2, 3: the current page comes last, so a text
        // found only there still gives true. A match must lie within one of the page's texts.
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
    // At 100% this is 96 / 25.4, about 3.78 dots per mm, so a page 210 mm wide takes about 794
    // pixels; at 150% it is about 5.67.
    const qreal dotsPerMm = ScreenDpi * zoom_ / 100.0 / PreviewMmPerInch;
    const QImage image = RenderPreparedPageImage(page, dotsPerMm);
    ui_->PageView->setPixmap(QPixmap::fromImage(image));
    ui_->PageView->resize(image.size());
    // A screen reader reads what the page shows.
    ui_->PageView->setAccessibleDescription(pages_.PageTexts(page_).join(QLatin1Char('\n')));
}
