/*
 * Keeps a name label ten pixels after the end of a caption label. New text, a retranslation and a
 * resize all lead to PlaceNameInfo. It first fits both labels to their texts, since the name's
 * place comes from the caption's width.
 */
#include "windows/phonebook/panes/PhonebookCaptionPane.h"

#include <QLabel>

TPhonebookCaptionPane::TPhonebookCaptionPane(QWidget *parent) : QFrame(parent)
{
    setBackgroundRole(QPalette::Mid);
}

void TPhonebookCaptionPane::Attach(QLabel *caption, QLabel *nameInfo)
{
    caption_ = caption;
    nameInfo_ = nameInfo;
}

void TPhonebookCaptionPane::SetNameInfo(const QString &text)
{
    nameInfo_->setText(text);
    PlaceNameInfo();
}

void TPhonebookCaptionPane::Retranslate()
{
    PlaceNameInfo();
}

void TPhonebookCaptionPane::TakeFont(const QFont &main)
{
    QFont font = nameInfo_->font();
    font.setFamily(main.family());
    nameInfo_->setFont(font);
}

void TPhonebookCaptionPane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A resize can arrive before Attach has set the labels.
    if (nameInfo_)
        PlaceNameInfo();
}

void TPhonebookCaptionPane::PlaceNameInfo()
{
    caption_->adjustSize();
    nameInfo_->adjustSize();
    nameInfo_->move(caption_->x() + caption_->width() + 10, nameInfo_->y());
}
