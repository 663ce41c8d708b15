/*
 * Shows one message as header lines, a left page with either the parts grid or the information
 * panel, and a content page for text, HTML, a picture, an animation or sound. ShowMessage drives
 * it: ShowParts fills the grid and makes the first part current, the grid's signal leads to
 * ShowPart, and a short, email or smart message then sets its own content. Button states are
 * derived from a ContentSnapshot whenever the content, selection or playing changes. SetSource
 * must have given the message store first. The entries are borrowed from that store, so
 * ShownStillListed is asked before a kept pointer is used.
 */
#include "windows/messages/MessageView.h"

#include "contacts/ContactsService.h"
#include "link/core/Guarded.h"
#include "link/media/MediaDetection.h"
#include "link/phone/Phone.h"
#include "services/messages/files/MessageSaveText.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/DesktopHandoff.h"
#include "shell/VTProcs.h"
#include "shell/controls/ANImgViewer.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/FocusColumns.h"
#include "shell/controls/SplitterPlacement.h"
#include "shell/controls/SoundModule.h"
#include "shell/controls/WavPlayer.h"
#include "windows/messages/MessageHTMLViewer.h"
#include "windows/messages/MessageHeaderLines.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessageViewActions.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/MessagesImages.h"
#include "windows/messages/MessagesSettings.h"
#include "windows/messages/SmartMessagePictures.h"

#include "ui_MessageView.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QResizeEvent>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolBar>

namespace {

// Smart-message kinds of the BIO uid.
enum : int {
    // These are compared with what GetBioKind returns, so the numbers must stay in step with that
    // method.
    bkNone = 0,
    bkSettings = 4,
    bkVCalendar = 5,
    bkVCard = 6,
    bkRingingTone = 7,
    bkOperatorLogo = 8,
    bkPictureMessage = 9,
};

// The pictures of the information panel: a short and a smart message.
constexpr int SmsImage = 287;
constexpr int BioImage = 293;

bool IsSmartMtm(int mtmKind)
{
    // Both ends count: 9, 10 and 11 are smart, 8 and 12 are not.
    return mtmKind >= 9 && mtmKind <= 11;
}

// The phone's paragraph separators as line breaks.
QString ViewText(QString text)
{
    // Works on the by-value copy, so the message's stored text keeps its separators.
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

// The context of this file's texts in the language files.
struct MessageViewTexts
{
    // The view's own tr() would search under the view's class name and miss the texts filed under
    // TMessagesForm.
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
};

} // namespace

TMessageView::TMessageView(TFileTypeIcons &icons, TMessageReadCommands &commands, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMessageView>()), commands_(commands)
{
    ui->setupUi(this);
    // Kept as a replaceable function that PlayClick asks before playing. The leading :: picks the
    // free function; without it the name would mean this member.
    HasSoundOutput = [] { return ::HasSoundOutput(); };

    ContentTextToolBar = new QToolBar(ui->PanelContent);
    ContentTextToolBar->setObjectName(QStringLiteral("ContentTextToolBar"));
    ContentTextToolBar->setAccessibleName(MessageViewTexts::tr("Content tools"));
    ContentTextToolBar->setIconSize(BarPictureSize);
    ui->ContentLayout->insertWidget(0, ContentTextToolBar);
    actions_ = std::make_unique<TActionTable>(*this, MessageViewActionRows(), MessagesActionStyle(),
                                              QList<QToolBar *>{ContentTextToolBar});
    parts_ = new TMessagePartsModel(icons, this);
    QTreeView *grid = ui->MsgItemsGrid;
    grid->setModel(parts_);
    LimitFocusColumns(grid, TMessagePartsModel::ColumnDetails);
    grid->header()->setMinimumSectionSize(20);
    grid->header()->resizeSection(TMessagePartsModel::ColumnState, 30);
    grid->header()->resizeSection(TMessagePartsModel::ColumnIcon, 26);
    grid->header()->resizeSection(TMessagePartsModel::ColumnDetails, 200);
    grid->header()->resizeSection(TMessagePartsModel::ColumnDescription, 100);
    grid->header()->resizeSection(TMessagePartsModel::ColumnSize, 67);
    grid->header()->setStretchLastSection(true);
    // Connected after setModel, which gives the grid a new selection model; a connection made to
    // an earlier one would never fire for these rows.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PartsGridFocusChanged(); });
    // The selection can change while the current row stays, for example when a second row is added
    // to it, so the buttons need this signal as well.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateContentButtons(); });
    connect(grid, &QTreeView::doubleClicked, this, [this] { commands_.ReadAllFilesItemClick(); });
    connect(grid, &QWidget::customContextMenuRequested, this, &TMessageView::FilesPopupMenuPopup);
    connect(ui->edPlainText, &QWidget::customContextMenuRequested, this, &TMessageView::ContentMenuPopup);
    connect(ui->ImageViewer, &QWidget::customContextMenuRequested, this, &TMessageView::IVMenuPopup);

    // The picture view shrinks large pictures and never enlarges small ones.
    ui->ImageViewer->SetSmoothStretch(false);
    ui->ImageViewer->SetStretchMode(smOnlyDown);
    QPalette unknown = ui->PanelUnknown->palette();
    unknown.setColor(QPalette::Window, QColor(144, 144, 144));
    ui->PanelUnknown->setPalette(unknown);
    // QLabel has no double-click signal; eventFilter catches the event to pause or resume the
    // animation.
    ui->GIFAnimator->installEventFilter(this);
    ui->ImageSMS->setPixmap(MessagesIcon(SmsImage).pixmap(36, 36));
    ui->ImageBIO->setPixmap(MessagesIcon(BioImage).pixmap(36, 36));
    ui->edPlainText->document()->setDocumentMargin(4);
    // The view gives way to the message list in a small window: its pages
    // scroll or clip rather than push the list up.
    ui->PagesGridText->setMinimumHeight(60);
    ui->PagesContent->setMinimumHeight(60);

    ShowHeaderLines(nullptr);
    UpdateContentButtons();
}

TMessageView::~TMessageView()
{
    // The player's end must not reach a half-destroyed view.
    if (wavPlayer_) {
        wavPlayer_->OnStart = nullptr;
        wavPlayer_->OnStop = nullptr;
    }
}

void TMessageView::SetSource(IPhone *phone, T7650Messages *messages)
{
    phone_ = phone;
    // Entries belong to their store, so with another store the shown message and the parts are
    // dropped before the new pointer is taken. The same store with a changed phone keeps what is
    // on show.
    if (messages_ != messages) {
        message_ = nullptr;
        parts_->Clear();
    }
    messages_ = messages;
}

QSize TMessageView::sizeHint() const
{
    return {QWidget::sizeHint().width(), 150};
}

QSize TMessageView::minimumSizeHint() const
{
    return {QWidget::minimumSizeHint().width(), 120};
}

void TMessageView::SetWavOutput(std::unique_ptr<IWavOutput> output)
{
    // A later call replaces the player, and the callbacks belong to the player object, so they are
    // set again on the new one.
    wavPlayer_ = std::make_unique<TWavPlayer>(std::move(output));
    wavPlayer_->OnStart = [this](TWavPlayer &) { PlayStarted(); };
    wavPlayer_->OnStop = [this](TWavPlayer &) { PlayStopped(); };
}

TWavPlayer &TMessageView::WavPlayer()
{
    // Opening the desktop's audio output costs a noticeable pause, which
    // the window's first showing need not pay: most users never play a sound.
    if (!wavPlayer_)
        SetWavOutput(MakeMediaWavOutput());
    return *wavPlayer_;
}

// ---- what is shown ---------------------------------------------------------------------

QAction *TMessageView::Action(const char *name) const
{
    return actions_->Action(name);
}

QMenu *TMessageView::Menu(const char *name) const
{
    return actions_->Menu(name);
}

QTreeView *TMessageView::PartsGrid() const
{
    return ui->MsgItemsGrid;
}

int TMessageView::ContentPage() const
{
    return ui->PagesContent->currentIndex();
}

int TMessageView::GridTextPage() const
{
    return ui->PagesGridText->currentIndex();
}

QString TMessageView::UnknownCaption() const
{
    return ui->PanelUnknown->text();
}

QString TMessageView::PlainText() const
{
    return ui->edPlainText->toPlainText();
}

QString TMessageView::FromToCcText() const
{
    return ui->FromToCcLabel->Markup();
}

QString TMessageView::SubjectText() const
{
    return ui->SubjectLabel->Markup();
}

QImage TMessageView::ShownPicture() const
{
    return ui->ImageViewer->Picture();
}

QImage TMessageView::ContactPhoto() const
{
    return photo_;
}

bool TMessageView::Animating() const
{
    // A paused movie counts as not animating, which is what lets a double click on it resume.
    return movie_ && movie_->state() == QMovie::Running;
}

bool TMessageView::Playing() const
{
    // Looks at the pointer directly: going through WavPlayer() would open the audio output just to
    // learn that nothing plays.
    return wavPlayer_ && wavPlayer_->IsPlaying();
}

TMessageHTMLViewer *TMessageView::HTMLViewer() const
{
    return ui->HTMLViewer;
}

QList<TMessageData *> TMessageView::SelectedParts() const
{
    QList<TMessageData *> selected;
    const QModelIndexList rows = ui->MsgItemsGrid->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows) {
        if (TMessageData *part = parts_->EntryAt(row.row()))
            selected.append(part);
    }
    // selectedRows() promises no row order, so the parts are sorted by their row in the model;
    // callers get them as the list shows them.
    std::sort(selected.begin(), selected.end(), [this](const TMessageData *a, const TMessageData *b) {
        return parts_->RowOfEntry(a) < parts_->RowOfEntry(b);
    });
    return selected;
}

TMessageData *TMessageView::FocusedPart() const
{
    const QModelIndex current = ui->MsgItemsGrid->currentIndex();
    return current.isValid() ? parts_->EntryAt(current.row()) : nullptr;
}

// message_ is a plain pointer that can outlive its entry. The store is asked whether it still
// holds that address, without reading through it; with no message shown there is nothing stale, so
// the answer is true.
bool TMessageView::ShownStillListed() const
{
    return !message_ || (messages_ && messages_->HoldsEntry(message_));
}

// Prefers the focused part, but only while something is selected, then the first part, then the
// message itself. With three parts and no selection the result is part 0; for a message without
// parts it is the message. A message gone from the store gives null.
TMessageData *TMessageView::CurrentEntry() const
{
    if (!ShownStillListed())
        return nullptr;
    if (ui->MsgItemsGrid->selectionModel()->hasSelection()) {
        if (TMessageData *focused = FocusedPart())
            return focused;
    }
    if (parts_->rowCount() > 0)
        return parts_->EntryAt(0);
    return message_;
}

void TMessageView::RepaintPart(const TMessageData *part)
{
    parts_->RowChanged(part);
}

void TMessageView::ShowPage(TContentPage page, const char *unknownCaption)
{
    // The caption is remembered untranslated, so changeEvent can translate it again in the new
    // language. Without a caption the panel keeps its last text.
    if (page == cpUnknown && unknownCaption) {
        unknownCaption_ = unknownCaption;
        ui->PanelUnknown->setText(MessageViewTexts::tr(unknownCaption));
    }
    ui->PagesContent->setCurrentIndex(page);
}

void TMessageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's captions, then what the view wrote itself, said again from
    // the message on show; nothing is read anew.
    ui->retranslateUi(this);
    ContentTextToolBar->setAccessibleName(MessageViewTexts::tr("Content tools"));
    // retranslateUi has just put the form's own caption back on this panel, so the remembered one
    // is written over it.
    ui->PanelUnknown->setText(MessageViewTexts::tr(unknownCaption_));
    // The remaining texts are built from the message itself, so this stops when none is shown or
    // the store no longer holds it.
    if (!message_ || !listHasRows_ || !ShownStillListed())
        return;
    ShowHeaderLines(message_);
    if (ui->PagesGridText->currentWidget() == ui->InfoScroll)
        ShowInfoPanel(*message_);
}

// ---- showing a message -----------------------------------------------------------------

void TMessageView::ShowMessage(TMessageData *entry, bool listHasRows)
{
    listHasRows_ = listHasRows;
    message_ = entry;
    // An empty list clears the whole view and forgets the entry, even if one was passed.
    if (!listHasRows) {
        message_ = nullptr;
        parts_->Clear();
        ui->PagesGridText->setCurrentIndex(0);
        ShowPage(cpUnknown);
        ShowHeaderLines(nullptr);
        UpdateContentButtons();
        return;
    }
    // The list has rows but no entry to show: parts and pages stay as they were and just the
    // buttons follow.
    if (!entry || !messages_) {
        UpdateContentButtons();
        return;
    }
    const TBasicMessage &m = entry->Message;
    const int category = m.GetCategory();
    const int mtm = m.GetMtmKind();
    // Both tests are needed: the BIO kind is read only for a smart message, and the memo with its
    // caption is shown for a picture message alone.
    const bool pictureMessage = IsSmartMtm(mtm) && m.Bio.GetBioKind() == bkPictureMessage;
    if (category == mcShortMessage || category == mcBio) {
        ui->PagesGridText->setCurrentWidget(ui->InfoScroll);
        ui->ImageSMS->setVisible(category == mcShortMessage);
        ui->ImageBIO->setVisible(category != mcShortMessage);
        ui->MemoBIO->setVisible(pictureMessage);
        ui->lblText->setVisible(pictureMessage);
    } else {
        ui->PagesGridText->setCurrentIndex(0);
    }
    // Must run before the content below: making the first part current shows that part, and the
    // text or smart page set afterwards has the last word.
    ShowParts(entry);
    if (mtm == mmkSms) {
        // A message with linked ids is joined from its pieces by GetFullText; one without them
        // shows its own body.
        ui->edPlainText->setPlainText(ViewText(entry->LinkedIds.Count() > 0 ? GetFullText(*entry, *messages_) : m.Body));
        ShowPage(cpText);
        ShowInfoPanel(*entry);
    } else if (category == mcEmail) {
        ui->edPlainText->setPlainText(ViewText(m.Body));
        ShowPage(cpText);
    } else if (IsSmartMtm(mtm)) {
        ShowSmartMessage(*entry);
        ShowInfoPanel(*entry);
    }
    ShowHeaderLines(entry);
    UpdateContentButtons();
}

// Decodes the stored BIO bytes by kind and picks the page. A kind that has no case leaves the page
// as ShowParts set it, while bkNone and undecodable pictures show the unknown panel.
void TMessageView::ShowSmartMessage(const TMessageData &entry)
{
    const QByteArray &stored = entry.Message.Bio.BioData;
    switch (entry.Message.Bio.GetBioKind()) {
    case bkSettings: {
        // Empty settings still open the HTML page, cleared first so that the previous message's
        // text does not remain there.
        const QString html = DecodeOtaSettings(stored);
        if (html.isEmpty())
            ui->HTMLViewer->clear();
        else
            ui->HTMLViewer->setHtml(html);
        ShowPage(cpHTML);
        break;
    }
    case bkRingingTone: ShowPage(cpSound); break;
    case bkOperatorLogo: {
        const QImage logo = DecodeOtaBitmap(stored);
        if (logo.isNull()) {
            ShowPage(cpUnknown, QT_TRANSLATE_NOOP("TMessagesForm", "Unknown format"));
        } else {
            ui->ImageViewer->SetPicture(logo);
            ShowPage(cpImage);
        }
        break;
    }
    case bkPictureMessage: {
        QString text;
        // The decoder also fills text, so the caption reaches the memo even when the picture turns
        // out to be unusable.
        const QImage picture = DecodePictureMessage(stored, text);
        ui->MemoBIO->setPlainText(text);
        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
            ui->ImageViewer->SetPicture(picture);
            ShowPage(cpImage);
        } else {
            ShowPage(cpUnknown, QT_TRANSLATE_NOOP("TMessagesForm", "Unknown format"));
        }
        break;
    }
    case bkVCalendar:
    case bkVCard:
        ui->edPlainText->setPlainText(DecodeBioText(stored));
        ShowPage(cpText);
        break;
    case bkNone: ShowPage(cpUnknown, QT_TRANSLATE_NOOP("TMessagesForm", "Unknown format")); break;
    default: break;
    }
}

void TMessageView::ShowHeaderLines(const TMessageData *entry)
{
    const TMessageHeaderLines lines = MessageHeaderLinesOf(entry);
    ui->FromToCcLabel->setText(lines.FromToCc);
    ui->SubjectLabel->setText(lines.Subject);
    AdjustHeaderHeight();
}

void TMessageView::AdjustHeaderHeight()
{
    // Before the first layout the viewport may be very narrow; measuring at 100 or more keeps the
    // wrapped height from growing absurdly.
    const int width = qMax(ui->ScrollBox->viewport()->width(), 100);
    const int fromHeight = ui->FromToCcLabel->Markup().isEmpty() ? 0 : ui->FromToCcLabel->heightForWidth(width);
    // The larger of the wrapped height and the label's hint, capped at 52: 34 against a hint of 18
    // gives 34, and 70 gives 52, with the rest reached by scrolling.
    ui->ScrollBox->setFixedHeight(qMin(qMax(fromHeight, ui->FromToCcLabel->sizeHint().height()), 52));
    ui->ScrollBox->setVisible(!ui->FromToCcLabel->Markup().isEmpty());
    ui->SubjectLabel->setVisible(!ui->SubjectLabel->Markup().isEmpty());
}

void TMessageView::ShowInfoPanel(const TMessageData &entry)
{
    if (!messages_)
        return;
    const TMessageInfoTexts texts = MessageInfoTextsOf(entry, *messages_);
    ui->lblDescription->setText(texts.Description);
    ui->lblDetails->setText(texts.Details);
    ui->lblSize->setText(texts.Size);
    ui->lblReceived->setText(texts.Received);
    ui->lblLocation->setText(texts.Location);
    // An empty type leaves the label's present text in place.
    if (!texts.Type.isEmpty())
        ui->lblType->setText(texts.Type);
    const IContactsService *contacts = phone_ ? phone_->Service<IContactsService>() : nullptr;
    // The full picture is kept for ContactPhoto; the label gets a copy fitted into 110 by 84. A
    // photo of 320 by 240 becomes 110 by 82, limited by its width.
    photo_ = FindContactPicture(contacts, entry.Message.Details);
    ui->PhotoImage->setPixmap(photo_.isNull() ? QPixmap()
                                              : QPixmap::fromImage(photo_.scaled(110, 84, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
    ui->lbPhoto->setVisible(!photo_.isNull());
    ui->PanelPhoto->setVisible(!photo_.isNull());
}

void TMessageView::ShowParts(TMessageData *entry)
{
    // Cleared before the early returns, so a message without parts never shows those of the one
    // before.
    parts_->Clear();
    if (!entry || !messages_) {
        ui->PagesGridText->setCurrentIndex(0);
        ShowPage(cpUnknown, QT_TRANSLATE_NOOP("TMessagesForm", "Empty"));
        UpdateContentButtons();
        return;
    }
    const int mtm = entry->Message.GetMtmKind();
    // Childless messages stop here, except short and smart ones, which go on to the model because
    // their content lies in the message itself.
    if (entry->Children.Count() == 0 && mtm != mmkSms && !IsSmartMtm(mtm)) {
        ShowPage(cpUnknown);
        UpdateContentButtons();
        return;
    }
    parts_->ShowParts(messages_, entry);
    // Contents are requested before a row becomes current, because that step leads straight to
    // ShowPart, which reads the bytes from the model.
    for (const TMessageData *part : parts_->Entries())
        commands_.LoadPartContent(*part);
    // An email selects no part: ShowMessage puts its body on the text page, and parts appear when
    // the user picks one.
    if (entry->Message.GetCategory() != mcEmail && parts_->rowCount() > 0) {
        // A failure while the first part is shown is traced and goes no further, so ShowMessage
        // can still write the header lines and the buttons.
        try {
            // Setting the current index emits currentChanged, and that signal shows the part; no
            // direct call to ShowPart is needed.
            const QModelIndex first = parts_->index(0, TMessagePartsModel::ColumnDetails);
            ui->MsgItemsGrid->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect
                                                                           | QItemSelectionModel::Rows);
        } catch (...) {
            TraceCaughtException("MessagesForm.ShowParts");
        }
    }
    UpdateContentButtons();
}

// ---- showing a part --------------------------------------------------------------------

void TMessageView::PartsGridFocusChanged()
{
    // No focused part is normal, for instance after the model was cleared; the content page then
    // stays and the buttons alone are updated.
    if (TMessageData *part = FocusedPart())
        ShowPart(part);
    else
        UpdateContentButtons();
}

// Unlike PartsGridFocusChanged this falls back to the first row, so a part is shown even when the
// grid has no current one.
void TMessageView::ShowFocusedPart()
{
    TMessageData *part = FocusedPart();
    if (!part && parts_->rowCount() > 0)
        part = parts_->EntryAt(0);
    if (part)
        ShowPart(part);
    else
        UpdateContentButtons();
}

void TMessageView::ShowPart(TMessageData *part)
{
    if (!part)
        return;
    // The part's MIME kind and loaded bytes together decide the page, the text or picture for it,
    // and the caption if it cannot be shown.
    const TPartContent content = PartContentOf(part->Message.GetMimePartKind(), parts_->Content(part->Message.Id));
    switch (content.Page) {
    case cpText: ui->edPlainText->setPlainText(content.Text); break;
    case cpHTML:
        if (content.Text.isEmpty())
            ui->HTMLViewer->clear();
        else
            ui->HTMLViewer->setHtml(content.Text);
        break;
    case cpImage: ui->ImageViewer->SetPicture(content.Picture); break;
    case cpGifAnimation:
        // The label does not own its movie, so it lets go of the old one before the next line
        // destroys it.
        ui->GIFAnimator->setMovie(nullptr);
        movie_ = LoadGIFFromString(parts_->Content(part->Message.Id));
        // Data that yields no movie leaves movie_ null; the page is still shown, and the play,
        // stop and double-click handlers test for this.
        if (movie_) {
            // Connected before start(), so the change to running already reaches the play and stop
            // buttons.
            connect(movie_.get(), &QMovie::stateChanged, this, [this] { UpdateContentButtons(); });
            ui->GIFAnimator->setMovie(movie_.get());
            movie_->start();
        }
        break;
    default: break;
    }
    ShowPage(content.Page, content.Page == cpUnknown ? content.Caption : nullptr);
    UpdateContentButtons();
}

void TMessageView::ApplyFont(const QFont &font)
{
    SetTreeFont(ui->MsgItemsGrid, font);
    for (QWidget *text : std::initializer_list<QWidget *>{ui->edPlainText, ui->lblDescription, ui->lblDetails,
                                                          ui->lblType, ui->lblLocation, ui->MemoBIO})
        text->setFont(font);
    // The document's default font applies where the HTML names none, so fonts set by the message
    // itself are kept.
    ui->HTMLViewer->document()->setDefaultFont(font);
}

void TMessageView::ApplyLayout(const TMessagesLayout &layout)
{
    QHeaderView *header = ui->MsgItemsGrid->header();
    // Column 0 is left alone. StoreLayout walks the same range from 1 to 5, so the two loops must
    // change together.
    for (int column = 1; column <= 5; ++column)
        header->resizeSection(column, layout.ItemsColumns[column]);
    // Placed once the view has its width: the parts take their stored width
    // as far as the text beside them keeps half, and never less than the
    // details need to show their values beside their captions (a width kept
    // from a window never shown was the pane's least, and hid them).
    const int stored = layout.PagesGridWidth;
    PlaceSplitter(ui->MsgContentSplitter, [this, stored](int total) {
        // With 600 in total, 200 stored and 240 needed by the panel, the panes get 240 and 360.
        // With 400 in total the half is 200, which wins over the 240 and gives 200 and 200.
        const int first = qBound(0, qMax(stored, InfoPanelWidth()), int(total * 0.5));
        return QList<int>{first, total - first};
    });
}

// Adds up what the information panel needs side by side, measured with the longest sample values
// and not those on show, so the width does not depend on the current message.
int TMessageView::InfoPanelWidth() const
{
    const TMessageInfoTexts widest = WidestMessageInfoTexts();
    const QFontMetrics values = ui->lblReceived->fontMetrics();
    int value = 0;
    for (const QString &text : {widest.Size, widest.Received})
        value = qMax(value, values.horizontalAdvance(text));
    // The captions share their column with the message picture, so the column is as wide as the
    // widest of them all.
    int captions = ui->ImageSMS->minimumWidth();
    for (const QLabel *caption : {ui->lbType, ui->lbLocation, ui->lbSize, ui->lbReceived, ui->lblText, ui->lbPhoto})
        captions = qMax(captions, caption->sizeHint().width());
    // A borderless edit keeps a few pixels about its text.
    constexpr int EditMargins = 8;
    const QMargins margins = ui->InfoLayout->contentsMargins();
    // A layout can report -1 when the style gives no single spacing; without the clamp that would
    // be subtracted from the sum.
    const int spacing = qMax(ui->InfoLayout->horizontalSpacing(), 0);
    // Counted whether or not the bar is visible, so its appearance does not cover the values.
    const int scrollBar = ui->InfoScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->InfoScroll);
    // With margins of 4, captions 60, spacing 6, value 120, edit margins 8, a bar of 16 and a
    // frame of 1 this gives 4 + 60 + 6 + 120 + 8 + 4 + 16 + 2 = 220.
    return margins.left() + captions + spacing + value + EditMargins + margins.right() + scrollBar
           + 2 * ui->InfoScroll->frameWidth();
}

void TMessageView::StoreLayout(TMessagesLayout &layout) const
{
    const QHeaderView *header = ui->MsgItemsGrid->header();
    for (int column = 1; column <= 5; ++column)
        layout.ItemsColumns[column] = header->sectionSize(column);
    // A splitter never shown (the window closed on a page without it) has
    // no panes yet: it keeps the width it was given.
    const QList<int> panes = ui->MsgContentSplitter->sizes();
    if (panes.value(0) > 0 && panes.value(1) > 0)
        layout.PagesGridWidth = panes.at(0);
    // Both stored widths describe the same pane and are kept equal, also when the splitter had
    // nothing to report.
    layout.ItemsGridWidth = layout.PagesGridWidth;
}

// ---- the content bar -------------------------------------------------------------------

TContentSnapshot TMessageView::ContentSnapshot() const
{
    // Gathers plain values from the widgets, the player and the current entry, so
    // ContentButtonStates can decide without touching any of them. With no current entry its
    // fields keep their defaults.
    TContentSnapshot s;
    s.ListHasRows = listHasRows_;
    s.Connected = phone_ && phone_->IsConnected();
    s.PartRows = parts_->rowCount();
    s.PartsGridShown = ui->PagesGridText->currentIndex() == 0;
    s.Page = ui->PagesContent->currentIndex();
    s.Playing = Playing();
    s.Animating = Animating();
    s.SelectedParts = int(ui->MsgItemsGrid->selectionModel()->selectedRows().size());
    if (const TMessageData *current = CurrentEntry()) {
        const TBasicMessage &m = current->Message;
        s.HasCurrent = true;
        // CurrentEntry may return the message itself, which has no row in the parts model; a
        // negative row tells the two apart.
        s.CurrentIsPart = parts_->RowOfEntry(current) >= 0;
        s.Category = m.GetCategory();
        s.MtmKind = m.GetMtmKind();
        s.BioKind = m.Bio.GetBioKind();
        s.PartKind = m.GetMimePartKind();
        s.HasBody = !m.Body.isEmpty();
        s.HasBioData = !m.Bio.BioData.isEmpty();
        s.PartLoaded = parts_->HasContent(m.Id);
        s.MarkedDeleted = current->MarkedDeleted;
    }
    return s;
}

void TMessageView::UpdateContentButtons()
{
    const TContentButtons b = ContentButtonStates(ContentSnapshot());
    // The bar never shows the delete button (a hidden action is disabled
    // too): the parts list's Delete key runs its command while PartsDeletable.
    partsDeletable_ = b.Delete;
    // An empty answer marks a rule the bar does not decide; the pop-up menus settle their own
    // rules when they open.
    const auto bar = [&b](int rule) -> std::optional<bool> {
        switch (rule) {
        case mvrReadContent: return b.Read;
        case mvrSaveContent: return b.Save;
        case mvrRestoreContent: return b.RestoreVisible;
        case mvrPlay: return b.Play;
        case mvrStopPlay: return b.Stop;
        case mvrNever: return false;
        default: return std::nullopt;
        }
    };
    actions_->FollowRules(bar, bar);
}

bool TMessageView::SaveContentEnabled() const
{
    return Action("btnSaveContentItem")->isEnabled();
}

// Called from the player's callbacks. It sets Play and Stop as opposites and leaves the other
// rules undecided, without taking a new snapshot.
void TMessageView::FollowPlaying(bool playing)
{
    actions_->FollowRules([playing](int rule) -> std::optional<bool> {
        switch (rule) {
        case mvrPlay: return !playing;
        case mvrStopPlay: return playing;
        default: return std::nullopt;
        }
    });
}

void TMessageView::PlayClick()
{
    // An unset HasSoundOutput skips this check, and an unset Warn makes the refusal silent.
    if (HasSoundOutput && !HasSoundOutput()) {
        if (Warn)
            Warn(MessageViewTexts::tr("No sound devices are present in the system!"));
        return;
    }
    try {
        const int page = ContentPage();
        if (page == cpGifAnimation) {
            // start() also resumes a movie that StopPlayClick has paused, from the frame where it
            // stood.
            if (movie_)
                movie_->start();
            return;
        }
        // The same fallback as in ShowFocusedPart, so what is played matches the part shown when
        // the grid has no current row.
        TMessageData *part = FocusedPart();
        if (!part && parts_->rowCount() > 0)
            part = parts_->EntryAt(0);
        if (page != cpSound || !part)
            return;
        const int kind = part->Message.GetMimePartKind();
        const QByteArray bytes = parts_->Content(part->Message.Id);
        if (kind == mpkWave) {
            // The buffer lives for this block alone, so the player must not read from it once the
            // block ends.
            QBuffer stream;
            stream.setData(bytes);
            stream.open(QIODevice::ReadOnly);
            WavPlayer().LoadFromStream(&stream);
            WavPlayer().Play();
        } else if (!PlayedPartExtension(kind).isEmpty()) {
            PlayOnDesktop(*part, bytes);
        }
    } catch (...) {
        TraceCaughtException("MessagesForm.btnPlayClick");
    }
}

void TMessageView::PlayOnDesktop(const TMessageData &part, const QByteArray &bytes)
{
    // The desktop's player gets a copy named by the part's kind, never the
    // phone's own name for it.
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zandrel-part-XXXXXX")
                                                 + PlayedPartExtension(part.Message.GetMimePartKind()));
    // A file that cannot be opened, a short write or a failed flush ends here without playing; the
    // temporary file is removed with its object.
    if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush())
        return;
    // Closed so the other program can open it; QTemporaryFile keeps the file on disk until the
    // object itself is destroyed.
    copy->close();
    // A refusal leaves its reason in the trace.
    OpenURL(copy->fileName());
    // Keeping the object keeps the file: destroying it now would delete the copy while the
    // desktop's player is still opening it. The copies last as long as this list holds them.
    playedCopies_.push_back(std::move(copy));
}

void TMessageView::StopPlayClick()
{
    try {
        if (ContentPage() == cpGifAnimation) {
            // Pausing holds the current frame, where stop() would end the run and make Play begin
            // at the first frame.
            if (movie_)
                movie_->setPaused(true);
        } else if (ContentPage() == cpSound && wavPlayer_) {
            // Uses the pointer and not WavPlayer(): without a player nothing can be sounding, and
            // asking for one would open the audio output.
            wavPlayer_->Stop();
        }
    } catch (...) {
        TraceCaughtException("MessagesForm.btnStopPlayClick");
    }
}

void TMessageView::CopyTextItemClick()
{
    ui->edPlainText->copy();
}

void TMessageView::SelectAllItemClick()
{
    ui->edPlainText->selectAll();
}

void TMessageView::PlayStarted()
{
    FollowPlaying(true);
}

void TMessageView::PlayStopped()
{
    FollowPlaying(false);
}

void TMessageView::SetStretchModeByTag(int tag)
{
    // The tag is the index, so slot 0 is a filler: tag 2 gives smOnlyDown and tag 4 smFitWidth.
    // Tags outside 1 to 6 are ignored. IVMenuPopup has the same table, and the two must keep one
    // order.
    static const TStretchMode modes[] = {smNone, smNone, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs};
    if (tag >= 1 && tag <= 6)
        ui->ImageViewer->SetStretchMode(modes[tag]);
}

// ---- pop-up menus ----------------------------------------------------------------------

void TMessageView::ContentMenuPopup(const QPoint &at)
{
    QTextEdit *text = ui->edPlainText;
    const bool selected = text->textCursor().hasSelection();
    const bool hasText = !text->document()->isEmpty();
    const bool saveContent = SaveContentEnabled();
    // Worked out as the menu opens, since text and selection change without passing through
    // UpdateContentButtons. Saving also needs the bar's save button to be enabled.
    actions_->FollowRules([&](int rule) -> std::optional<bool> {
        switch (rule) {
        case mvrCopyText: return selected;
        case mvrSelectAllText: return hasText;
        case mvrSaveText: return hasText && saveContent;
        default: return std::nullopt;
        }
    });
    Menu("ContentMenu")->popup(text->mapToGlobal(at));
}

void TMessageView::FilesPopupMenuPopup(const QPoint &at)
{
    try {
        // The states come from the read commands. If that fails the error is traced and the menu
        // still opens, with the states it had before.
        const TFilesPopupState state = commands_.FilesPopupMenuPopup();
        actions_->FollowRules([&state](int rule) -> std::optional<bool> {
            switch (rule) {
            case mvrReadSelectedFiles: return state.ReadSelected;
            case mvrReadAllFiles: return state.ReadAll;
            case mvrSaveAsFile: return state.SaveAs;
            default: return std::nullopt;
            }
        });
    } catch (...) {
        TraceCaughtException("MessagesForm.FilesPopupMenuPopup");
    }
    Menu("FilesPopupMenu")->popup(ui->MsgItemsGrid->viewport()->mapToGlobal(at));
}

void TMessageView::IVMenuPopup(const QPoint &at)
{
    static const TStretchMode modes[] = {smNone, smNone, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs};
    const TStretchMode mode = ui->ImageViewer->StretchMode();
    for (QAction *item : Menu("IVMenu")->actions()) {
        // An item without a numeric tag reads as 0 and stays unchecked; the range test also guards
        // the table lookup.
        const int tag = item->data().toInt();
        item->setChecked(tag >= 1 && tag <= 6 && modes[tag] == mode);
    }
    Menu("IVMenu")->popup(ui->ImageViewer->mapToGlobal(at));
}

void TMessageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header lines wrap anew at the new width.
    AdjustHeaderHeight();
}

bool TMessageView::eventFilter(QObject *watched, QEvent *event)
{
    // A double click toggles between paused and running. Returning true consumes it; without a
    // movie, and for other events, the base class decides.
    if (watched == ui->GIFAnimator && event->type() == QEvent::MouseButtonDblClick && movie_) {
        if (Animating())
            movie_->setPaused(true);
        else
            movie_->start();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
