/*
 * Asks whether a file may be replaced: SetFiles writes both files' facts into the labels,
 * SetSingleFile chooses which buttons are offered, and each button ends the dialog through done()
 * with its own answer. The two icons are plain images the caller may draw on once the dialog is
 * constructed; they reach the labels only in showEvent.
 */
#include "windows/gallery/ReplaceForm.h"

#include "link/core/DateTimeValue.h"
#include "link/core/FileSizeText.h"
#include "ui_ReplaceForm.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPixmap>

QString ReplaceDateText(double date)
{
    // A file the phone gave no date: no line rather than 30 December 1899.
    if (date == 0)
        return QString();
    const QDateTime when = DecodeDateTime(date);
    const QLocale locale;
    // A free function has no tr() of its own, so the translation context is named here.
    return QCoreApplication::translate("TConfirmReplaceForm", "modified: %1")
        .arg(locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(",  ")
             + locale.toString(when.time(), QStringLiteral("hh:mm:ss")));
}

TConfirmReplaceForm::TConfirmReplaceForm(QWidget *parent) : QDialog(parent), ui_(new Ui::TConfirmReplaceForm)
{
    ui_->setupUi(this);
    ExistingIcon = QImage(32, 32, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything can show it;
    // NewIcon then starts as a copy of the filled one.
    ExistingIcon.fill(palette().color(QPalette::Window));
    NewIcon = ExistingIcon.copy();
    connect(ui_->btnYes, &QPushButton::clicked, this, [this] { done(raYes); });
    connect(ui_->btnYesAll, &QPushButton::clicked, this, [this] { done(raYesToAll); });
    connect(ui_->btnNo, &QPushButton::clicked, this, [this] { done(raNo); });
    connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { done(raCancel); });
}

TConfirmReplaceForm::~TConfirmReplaceForm() = default;

void TConfirmReplaceForm::SetFiles(const TReplaceFileFacts &existing, const TReplaceFileFacts &replacing)
{
    ui_->Label1->setText(tr("This folder already contains a file named '%1'.").arg(existing.Name));
    // The size's low 32 bits, as the question always showed them.
    ui_->LabelSize1->setText(QStringLiteral("%1 KB").arg(SizeInKB(qint64(quint32(existing.Size)))));
    ui_->LabelDate1->setText(ReplaceDateText(existing.Date));
    ui_->LabelSize2->setText(QStringLiteral("%1 KB").arg(SizeInKB(qint64(quint32(replacing.Size)))));
    ui_->LabelDate2->setText(ReplaceDateText(replacing.Date));
}

// The pixmaps are made anew at each show, so drawing on the images while the dialog is open has no
// effect until it is shown again.
void TConfirmReplaceForm::showEvent(QShowEvent *event)
{
    ui_->Image1->setPixmap(QPixmap::fromImage(ExistingIcon));
    ui_->Image2->setPixmap(QPixmap::fromImage(NewIcon));
    QDialog::showEvent(event);
}

void TConfirmReplaceForm::SetSingleFile(bool single)
{
    ui_->btnYesAll->setVisible(!single);
    ui_->btnCancel->setVisible(!single);
}
