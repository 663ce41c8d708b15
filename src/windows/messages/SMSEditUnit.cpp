/*
 * Runs the short-message editor window, which shows a stored message, edits one or writes a new
 * one, as editMode_ says. LoadMessage fills the fields by that mode, so SetEditMode comes before
 * it, and SetPhone before the window is shown, since showEvent takes the message service and the
 * centres from the phone. Changes to the fields set modified_, which decides about the Save button
 * and the question at closing. PrepareMessage turns the fields and recipient records into the
 * members a message is created or saved from, so it runs before either.
 */
#include "windows/messages/SMSEditUnit.h"

#include "ui_SMSEditUnit.h"

#include "link/core/DateTimeValue.h"
#include "link/phone/Phone.h"
#include "link/phone/ServiceCentres.h"
#include "platform/Registry.h"
#include "services/messages/files/MessageSaveText.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/WindowMessages.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/WindowAccess.h"
#include "windows/messages/MessageContSelect.h"
#include "windows/messages/MessageHeaderLines.h"
#include "windows/messages/SMSEditActions.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/SMSEditSaveToFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>

namespace {

// A QPointer turns null by itself when the editor is destroyed, so Instance() gives null then, not
// a dangling pointer. An editor made later takes the place of an earlier one.
QPointer<TShortMessageEditForm> TheEditor;

const QString EditorSection = QStringLiteral("Messaging");
constexpr QChar ParagraphSeparator(0x2029);

// The context of this file's texts in the language files.
struct EditorTexts
{
    Q_DECLARE_TR_FUNCTIONS(TShortMessageEditForm)
};

// The design-time placement, the defaults of the registry values.
constexpr int DesignTop = 121;
constexpr int DesignLeft = 171;
constexpr int DesignHeight = 556;
constexpr int DesignWidth = 718;

// Ctrl+Enter runs Send in every mode, whichever bar shows: the command,
// not the button.
bool IsSendKey(const QKeyEvent *event)
{
    // Return is the main key and Enter the one on the number pad. Only Ctrl is tested, so
    // Ctrl+Shift+Enter counts too.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           event->modifiers().testFlag(Qt::ControlModifier);
}

// After an undo or redo the caret goes back to the start with nothing
// selected, as the editor opens.
void ClearTextSelection(QPlainTextEdit &text)
{
    // textCursor() hands out a copy; the change shows only once setTextCursor gives it back.
    QTextCursor cursor = text.textCursor();
    cursor.clearSelection();
    cursor.setPosition(0);
    text.setTextCursor(cursor);
}

} // namespace

std::unique_ptr<IShortMessageEditor> CreateShortMessageEditor(IShellHost &host, QWidget *owner)
{
    // The caller owns the editor, but with an owner widget it is that widget's Qt child as well.
    // It must be released before the owner is destroyed, or both would delete it.
    return std::make_unique<TShortMessageEditForm>(host, owner);
}

TShortMessageEditForm::TShortMessageEditForm(IShellHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), host_(host), ui(std::make_unique<Ui::TShortMessageEditForm>())
{
    // Has to come first: BuildActions puts its bars into the form's ToolbarsPanel, and everything
    // below works on the form's widgets.
    ui->setupUi(this);
    SetHelpContext(this, ShortMessageEditHelpContext);
    SetAccessibleWindowRole(this, QAccessible::Window);
    TheEditor = this;
    BuildActions();

    // The panels are addressed by index: 0 for the recipients, 1 for the text length, 2 for the
    // length limit. SayOwnTexts writes to panel 2 and to both bars, so it can run only after they
    // exist.
    ui->StatusBar->AddTextPanel(150);
    ui->StatusBar->AddTextPanel(150);
    ui->StatusBar->AddTextPanel(150, true);
    SayOwnTexts();

    HideCaretTimer = new QTimer(this);
    HideCaretTimer->setObjectName(QStringLiteral("HideCaretTimer"));
    HideCaretTimer->setInterval(50);
    connect(HideCaretTimer, &QTimer::timeout, this, &TShortMessageEditForm::HideCaretTimerTimer);
    HideCaretTimer->start();

    // Connected before the fields are filled, so loading a message marks it modified as typing
    // does; showEvent takes that mark back.
    connect(ui->MessageText, &QPlainTextEdit::textChanged, this, &TShortMessageEditForm::MessageTextChanged);
    connect(ui->MessageText, &QPlainTextEdit::selectionChanged, this, &TShortMessageEditForm::UpdateButtons);
    connect(ui->MessageText, &QPlainTextEdit::undoAvailable, this, &TShortMessageEditForm::UpdateButtons);
    connect(ui->MessageText, &QPlainTextEdit::redoAvailable, this, &TShortMessageEditForm::UpdateButtons);
    connect(ui->MessageText, &QWidget::customContextMenuRequested, this, &TShortMessageEditForm::ShowTextMenu);
    connect(ui->btnTo, &QPushButton::clicked, this, &TShortMessageEditForm::ChooseRecipients);
    connect(ui->EditTo, &QLineEdit::textChanged, this, &TShortMessageEditForm::EditToChanged);
    // clicked comes only from the user, not from setChecked, so the tick CheckUnicode sets does
    // not pass for a choice of the user.
    connect(ui->cbUnicode, &QCheckBox::clicked, this, &TShortMessageEditForm::UnicodeClicked);
    const auto setModified = [this] { SetModified(true); };
    connect(ui->EditDetails, &QLineEdit::textChanged, this, setModified);
    connect(ui->EditDescription, &QLineEdit::textChanged, this, setModified);
    connect(ui->ComboBoxSMSCenters, &QComboBox::currentIndexChanged, this, setModified);
    connect(ui->cbRequestDelivery, &QCheckBox::clicked, this, setModified);
    connect(ui->cbValidity, &QCheckBox::clicked, this, setModified);
    ui->EditTo->installEventFilter(this);
    ui->MessageText->installEventFilter(this);

    const QFont font = host_.MainFont();
    for (QWidget *w : {static_cast<QWidget *>(ui->EditTo), static_cast<QWidget *>(ui->EditDetails),
                       static_cast<QWidget *>(ui->EditDescription), static_cast<QWidget *>(ui->MessageText),
                       static_cast<QWidget *>(ui->StatusBar)}) {
        QFont own = w->font();
        own.setFamily(font.family());
        // pointSizeF() is -1 for a font whose size is set in pixels; the widget then keeps its own
        // size and takes only the family.
        own.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : own.pointSizeF());
        w->setFont(own);
    }
    LoadPlacement();
}

TShortMessageEditForm::~TShortMessageEditForm()
{
    // Written when the editor is destroyed, not when it is closed, so the last geometry counts
    // however the window went away.
    SavePlacement();
}

TShortMessageEditForm *TShortMessageEditForm::Instance()
{
    return TheEditor.data();
}

void TShortMessageEditForm::BuildActions()
{
    SMSToolbar = new QToolBar(ui->ToolbarsPanel);
    SMSToolbar->setObjectName(QStringLiteral("SMSToolbar"));
    ViewToolbar = new QToolBar(ui->ToolbarsPanel);
    ViewToolbar->setObjectName(QStringLiteral("ViewToolbar"));
    SMSToolbar->setIconSize(BarPictureSize);
    ViewToolbar->setIconSize(BarPictureSize);
    ui->ToolbarsLayout->addWidget(SMSToolbar);
    ui->ToolbarsLayout->addWidget(ViewToolbar);
    editActions_ = std::make_unique<TActionTable>(*this, SMSEditActionRows(), MessagesActionStyle(),
                                                  QList<QToolBar *>{SMSToolbar});
    viewActions_ = std::make_unique<TActionTable>(*this, SMSViewActionRows(), MessagesActionStyle(),
                                                  QList<QToolBar *>{ViewToolbar});
    for (QToolBar *bar : {SMSToolbar, ViewToolbar}) {
        for (QAction *action : bar->actions()) {
            // The tool tip goes first as the spoken name; an action without one is read out by its
            // text.
            if (QWidget *button = bar->widgetForAction(action))
                button->setAccessibleName(action->toolTip().isEmpty() ? action->text() : action->toolTip());
        }
    }
    // The separator after Send goes with it in edit mode.
    const QList<QAction *> bar = SMSToolbar->actions();
    // indexOf gives -1 when Send is not on the bar; ToolSeparator1 is then not set here, which
    // SetEditMode allows for. The action right after Send is taken for the separator unchecked, so
    // a row put between the two would be hidden in its place.
    const qsizetype send = bar.indexOf(Action("btnSend"));
    if (send >= 0 && send + 1 < bar.size())
        ToolSeparator1 = bar[send + 1];
}

QAction *TShortMessageEditForm::Action(const char *name) const
{
    // The edit table is asked first, so a name found in both tables means the edit bar's action.
    if (QAction *action = editActions_->Action(name))
        return action;
    return viewActions_->Action(name);
}

QMenu *TShortMessageEditForm::Menu(const char *name) const
{
    return editActions_->Menu(name);
}

bool TShortMessageEditForm::HasChangeListener() const
{
    // Qt itself is asked whether something is connected to OnChanged, so there is no listener
    // count to keep in step.
    return isSignalConnected(QMetaMethod::fromSignal(&TShortMessageEditForm::OnChanged));
}

void TShortMessageEditForm::SetPhone(IPhone *phone)
{
    // Stores the pointer and refreshes nothing; the message service, the centres and the status
    // follow in showEvent.
    phone_ = phone;
}

void TShortMessageEditForm::SetTo(const QString &recipients)
{
    // Setting the text emits textChanged, so EditToChanged counts the recipients and marks the
    // message modified. The recipient records follow only at the next SyncRecipients.
    ui->EditTo->setText(recipients);
}

void TShortMessageEditForm::SetModified(bool value)
{
    // Each typed character ends up here; leaving early when nothing changes spares a run of the
    // button rules per key.
    if (modified_ == value)
        return;
    modified_ = value;
    UpdateButtons();
}

void TShortMessageEditForm::SetEditMode(int mode)
{
    // The bars are not swapped here but in UpdateButtons, so a mode changed in an open window
    // needs that call afterwards, as StartReply does.
    editMode_ = mode;
    const bool view = mode == ViewMode;
    ui->NBHeaders->setCurrentIndex(view ? 1 : 0);
    // The header takes the height of its page, not of the taller one.
    ui->NBHeaders->setMaximumHeight(ui->NBHeaders->currentWidget()->sizeHint().height());
    ui->MessageText->setReadOnly(view);
    if (mode == NewMode || mode == EditMode) {
        const bool written = mode == NewMode;
        // NewMode and EditMode share one bar and differ in these two rules: commands for a new
        // message against commands for a stored one. View mode needs no answer, since
        // UpdateButtons hides the whole bar.
        editActions_->FollowRules({}, [written](int rule) -> std::optional<bool> {
            switch (rule) {
            case serNewMessage: return written;
            case serStoredMessage: return !written;
            default: return std::nullopt;
            }
        });
        if (ToolSeparator1)
            ToolSeparator1->setVisible(written);
    }
    // Comes after editMode_ is set, because the window title is chosen by it.
    SayOwnTexts();
}

void TShortMessageEditForm::SayOwnTexts()
{
    SMSToolbar->setAccessibleName(EditorTexts::tr("Message tools"));
    SMSToolbar->setWindowTitle(SMSToolbar->accessibleName());
    ViewToolbar->setAccessibleName(EditorTexts::tr("Message view tools"));
    ViewToolbar->setWindowTitle(ViewToolbar->accessibleName());
    // A message on view is titled by its own description.
    if (editMode_ == NewMode)
        setWindowTitle(EditorTexts::tr("New short message"));
    else if (editMode_ == EditMode)
        setWindowTitle(EditorTexts::tr("Edit short message"));
    ui->StatusBar->SetPanelText(2, EditorTexts::tr("Max length unlimited"));
    ui->ComboBoxSMSCenters->setPlaceholderText(EditorTexts::tr("No SMS centre known"));
}

void TShortMessageEditForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's captions come back in the new language, the title of a
    // message on view is its own; what the window wrote itself is said
    // again from what it shows, nothing is read anew.
    const QString title = windowTitle();
    ui->retranslateUi(this);
    if (editMode_ == ViewMode) {
        setWindowTitle(title);
        if (const TMessageData *entry = ShownEntry())
            ShowViewHeader(*entry);
    }
    // Must follow retranslateUi, which would otherwise overwrite the title and texts chosen by
    // mode. UpdateStatus then words the counts again.
    SayOwnTexts();
    UpdateStatus();
}

void TShortMessageEditForm::UpdateButtons()
{
    const bool view = editMode_ == ViewMode;
    ViewToolbar->setVisible(view);
    SMSToolbar->setVisible(!view);
    const bool connected = phone_ && phone_->IsConnected();
    const bool selected = ui->MessageText->textCursor().hasSelection();
    const bool paste = ui->MessageText->canPaste();
    const QTextDocument *document = ui->MessageText->document();
    // One set of answers serves both tables, so a command on either bar follows the same state.
    // Save needs a connection and a change, sending only a connection. Rules not listed, such as
    // those of the text menu, get no answer here.
    const auto bars = [&](int rule) -> std::optional<bool> {
        switch (rule) {
        case serSave: return connected && modified_;
        case serSending: return connected;
        case serDelete: return view;
        case serSelection: return selected;
        case serPaste: return paste;
        case serUndo: return document->isUndoAvailable();
        case serRedo: return document->isRedoAvailable();
        default: return std::nullopt;
        }
    };
    editActions_->FollowRules(bars);
    viewActions_->FollowRules(bars);
}

void TShortMessageEditForm::FollowSending(bool on)
{
    // Answers the sending rule alone, so a send can lock its button without working out the state
    // of the others again.
    editActions_->FollowRules([on](int rule) { return rule == serSending ? std::optional<bool>(on) : std::nullopt; });
}

void TShortMessageEditForm::EnableSending()
{
    // The connection is asked about anew: the link may have gone during the send, and the button
    // must then stay off.
    FollowSending(phone_ && phone_->IsConnected());
}

void TShortMessageEditForm::DisableSending()
{
    FollowSending(false);
}

void TShortMessageEditForm::FillServiceCentres()
{
    QComboBox *combo = ui->ComboBoxSMSCenters;
    // Without the blocker, filling the list would emit currentIndexChanged and mark the message
    // modified though the user chose nothing.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // A phone that reports no centre (or none read yet) leaves nothing to
    // choose: the box says so rather than opening an empty list, and the
    // message goes with the phone's own centre (SayOwnTexts words it).
    const auto offerWhatWasFound = qScopeGuard([combo] { combo->setEnabled(combo->count() > 0); });
    const IServiceCentres *centres = phone_ ? phone_->Service<IServiceCentres>() : nullptr;
    QStringList numbers, names;
    qint32 defaultIndex = -1;
    if (!centres || !centres->KnownServiceCentres(numbers, names, defaultIndex))
        return;
    // Item i of the box is centre i of both lists, and PrepareMessage turns the index back into
    // number and name by that. Sorting or skipping items here would send through another centre.
    for (qsizetype i = 0; i < names.size() && i < numbers.size(); ++i)
        combo->addItem(names[i] + QStringLiteral(" (") + numbers[i] + QLatin1Char(')'));
    // defaultIndex starts at -1, so a phone that names no default, or one beyond the list, leaves
    // the selection alone.
    if (defaultIndex >= 0 && defaultIndex < combo->count())
        combo->setCurrentIndex(defaultIndex);
}

void TShortMessageEditForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is restored
    // from the task bar. Filling again then would lose the chosen centre and clear modified_ over
    // unsaved text.
    if (!event->spontaneous() && phone_) {
        messages_ = PhoneMessages(*phone_);
        if (!ui->EditTo->text().isEmpty() || editMode_ == ViewMode)
            ui->MessageText->setFocus();
        FillServiceCentres();
        UpdateStatus();
        // Set directly: in edit mode Save stays enabled as the filling left it.
        modified_ = false;
    }
}

void TShortMessageEditForm::UpdateStatus()
{
    THTMLStatusBar *bar = ui->StatusBar;
    bar->SetPanelText(0, EditorTexts::tr("Recipients <font color=\"clBlue\">%1</font>")
                             .arg(CountRecipients(ui->EditTo->text())));
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, adds
    // 2.
    bar->SetPanelText(1, EditorTexts::tr("Text length <font color=\"clBlue\">%1</font>")
                             .arg(ui->MessageText->toPlainText().size()));
    const bool view = editMode_ == ViewMode;
    // A message on view leaves only the text length, whose panel then stretches.
    bar->Panel(0)->setVisible(!view);
    bar->Panel(2)->setVisible(!view);
    if (auto *panel = bar->TextPanel(1))
        panel->SetStretching(view);
}

void TShortMessageEditForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (editMode_ == ViewMode)
        UpdateStatus();
}

void TShortMessageEditForm::CheckUnicode()
{
    // The box is ticked here but not unticked: when the last such character is deleted, the tick
    // stays. autoUnicode_ records that the editor set it, which UnicodeClicked needs to know.
    if (!ui->cbUnicode->isChecked() && NeedsUnicode(ui->MessageText->toPlainText())) {
        ui->cbUnicode->setChecked(true);
        autoUnicode_ = true;
    }
}

void TShortMessageEditForm::UnicodeClicked()
{
    UpdateStatus();
    SetModified(true);
    // Unticking a box the editor ticked sets unicodeReleased_, and MessageTextChanged then stops
    // checking the text; ticking it again ends that. If the editor has not ticked the box before,
    // unticking releases nothing, and the next change of a text that needs Unicode ticks it.
    if (ui->cbUnicode->isChecked())
        unicodeReleased_ = false;
    else if (autoUnicode_)
        unicodeReleased_ = true;
}

void TShortMessageEditForm::MessageTextChanged()
{
    if (!unicodeReleased_)
        CheckUnicode();
    UpdateStatus();
    SetModified(true);
}

void TShortMessageEditForm::EditToChanged()
{
    UpdateStatus();
    SetModified(true);
}

void TShortMessageEditForm::AddRecipient(const QString &number, const QString &name)
{
    // Appends without looking for the number among the records; TakeRecipients and LoadMessage
    // therefore try MarkRecipient first.
    recipients_.append({CleanNumber(number), name, true});
    SetModified(true);
}

bool TShortMessageEditForm::MarkRecipient(const QString &number, const QString &name)
{
    // The leading :: reaches the free function; without it the lookup would stop at this method of
    // the same name.
    return ::MarkRecipient(recipients_, number, name);
}

void TShortMessageEditForm::SyncRecipients()
{
    // Typing in the To field changes only its text. This brings the records in line with it, so it
    // has to run before the records are read.
    if (::SyncRecipients(recipients_, ui->EditTo->text()) > 0)
        SetModified(true);
}

void TShortMessageEditForm::ChooseRecipients()
{
    TSelectMsgRecipientsForm dialog(this);
    dialog.SetPhone(phone_);
    dialog.FillContacts(false);
    // Before the records are loaded, so that the dialog starts from the numbers as typed.
    SyncRecipients();
    dialog.LoadCurrentRecipients(recipients_);
    // CanClose refuses while this is true, so the editor cannot close under the open dialog. The
    // old value returns on every way out of the method.
    const QScopedValueRollback open(RecipientsDialogOpen, true);
    if (dialog.exec() == QDialog::Accepted)
        TakeRecipients(dialog.Chosen());
}

void TShortMessageEditForm::TakeRecipients(const QList<TRecipientNumber> &chosen)
{
    // Accepting the dialog with nothing chosen leaves the field and the records as they were.
    if (chosen.isEmpty())
        return;
    QStringList numbers;
    for (const TRecipientNumber &row : chosen)
        numbers << row.Value;
    // The choice replaces the whole field: numbers 123 and 456 make "123;456" whatever stood
    // there. The loop below only marks or adds records and removes none.
    ui->EditTo->setText(numbers.join(QLatin1Char(';')));
    for (const TRecipientNumber &row : chosen) {
        // Records hold cleaned numbers, so the contact's formatting does
        // not register the same number twice.
        if (!MarkRecipient(CleanNumber(row.Value), row.Name))
            AddRecipient(row.Value, row.Name);
    }
}

bool TShortMessageEditForm::PrepareMessage(bool send, qint32 folder)
{
    const QString title =
        send ? EditorTexts::tr("The message could not be sent.") : EditorTexts::tr("The message could not be written.");
    SyncRecipients();
    // These point into recipients_, so nothing may add to or remove from that list until the
    // method returns.
    QList<const TRecipientData *> used;
    for (const TRecipientData &record : recipients_) {
        if (record.Used)
            used.append(&record);
    }
    // Without a recipient the command stops here, before Body and the other members of the message
    // are touched.
    if (used.isEmpty()) {
        ShowDialog(title + QStringLiteral("\r\n\r\n")
                       + EditorTexts::tr("You must specify some recipients for the message."),
                   QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    // A plain-text edit's line breaks are single paragraph separators
    // already; a pasted CR LF pair is one break too.
    Body = ui->MessageText->toPlainText();
    // The pair goes first: replacing the single line feeds before it would leave a stray carriage
    // return. "a\r\nb\nc" ends up with one separator after a and one after b.
    Body.replace(QStringLiteral("\r\n"), QString(ParagraphSeparator));
    Body.replace(QLatin1Char('\n'), ParagraphSeparator);
    // Only empty fields of a new message are filled; what the user typed stays. A recipient with
    // name N and one with only the number 123 give the details "N; 123". The description is the
    // first 32 characters of the text with the breaks as spaces; left() copies, so Body keeps its
    // separators.
    if (editMode_ == NewMode) {
        QStringList shown;
        for (const TRecipientData *record : used)
            shown << (record->Name.isEmpty() ? record->Number : record->Name);
        if (ui->EditDetails->text().isEmpty())
            ui->EditDetails->setText(shown.join(QStringLiteral("; ")));
        if (ui->EditDescription->text().isEmpty())
            ui->EditDescription->setText(Body.left(32).replace(ParagraphSeparator, QLatin1Char(' ')));
    }
    // A second press of Send or Save runs this again, so the lists start empty. They stay
    // parallel: entry i of both belongs to one recipient, with an empty name where none is known.
    RecipientNumbers.clear();
    RecipientNames.clear();
    for (const TRecipientData *record : used) {
        RecipientNumbers << record->Number;
        RecipientNames << record->Name;
    }
    TargetFolder = folder;
    Description = ui->EditDescription->text();
    Details = ui->EditDetails->text();
    const int centre = ui->ComboBoxSMSCenters->currentIndex();
    const IServiceCentres *centres = phone_ ? phone_->Service<IServiceCentres>() : nullptr;
    QStringList numbers, names;
    qint32 defaultIndex = -1;
    // The box holds only display text, so its index is looked up in a fresh list of centres. With
    // nothing selected the index is -1, and the list may have become shorter since; in both cases
    // CentreNumber and CentreName are left as they are.
    if (ui->ComboBoxSMSCenters->count() > 0 && centres &&
        centres->KnownServiceCentres(numbers, names, defaultIndex) && centre >= 0 && centre < numbers.size() &&
        centre < names.size()) {
        CentreNumber = numbers[centre];
        CentreName = names[centre];
    }
    DeliveryReport = ui->cbRequestDelivery->isChecked();
    Validity = ui->cbValidity->isChecked();
    Unicode = ui->cbUnicode->isChecked();
    return true;
}

void TShortMessageEditForm::LoadMessage(const TMessageData *entry)
{
    if (!entry)
        return;
    const TBasicMessage &m = entry->Message;
    // View mode shows the text joined from the linked messages; edit mode loads the entry's own
    // body, because that is what a save writes back. In NewMode nothing is loaded.
    if (editMode_ == ViewMode) {
        EntryId = m.Id;
        ui->MessageText->setReadOnly(true);
        setWindowTitle(m.Description);
        ui->MessageText->setPlainText(GetJoinedText(entry));
        ShowViewHeader(*entry);
    } else if (editMode_ == EditMode) {
        EntryId = m.Id;
        ui->EditDescription->setText(m.Description);
        ui->EditDetails->setText(m.Details);
        ui->MessageText->setPlainText(m.Body);
        // The field holds numbers only; a name the phone keeps with one
        // stays with its record.
        QStringList numbers;
        for (const QString &address : m.ToList) {
            const QString number = AddressNumber(address);
            // For "N <123>" the bracket is at 2 and the name is "N". With no bracket, or one at
            // the very start, there is no name, and no record is made here.
            const qsizetype open = address.lastIndexOf(u'<');
            const QString name = open > 0 ? address.left(open).trimmed() : QString();
            if (!name.isEmpty() && !MarkRecipient(number, name))
                AddRecipient(number, name);
            numbers << number;
        }
        if (!numbers.isEmpty())
            ui->EditTo->setText(numbers.join(QLatin1Char(';')));
    }
}

void TShortMessageEditForm::ShowViewHeader(const TMessageData &entry)
{
    const TBasicMessage &m = entry.Message;
    const QDateTime when = DecodeDateTime(m.Date);
    const QLocale locale;
    ui->edDate->setText(locale.toString(when, QLocale::ShortFormat));
    ui->edDetails->setText(m.Details);
    // LoadMessage may come here before the window is first shown, when showEvent has not set
    // messages_ yet.
    if (!messages_ && phone_)
        messages_ = PhoneMessages(*phone_);
    if (messages_)
        ui->edSize->setText(MessageInfoTextsOf(entry, *messages_).Size);
    else
        ui->edSize->setText(EditorTexts::tr("%1 bytes  (%2 symbols)").arg(m.Size).arg(m.SymbolCount()));
    // The folder decides the direction: an entry in the Outbox, Sent or Drafts shows its
    // recipients, any other its sender.
    const bool outgoing =
        entry.ParentId == msgOutboxId || entry.ParentId == msgSentId || entry.ParentId == msgDraftsId;
    if (outgoing) {
        ui->LabelFromTo->setText(EditorTexts::tr("To"));
        ui->edFromTo->setText(m.ToList.join(QStringLiteral("; ")).trimmed());
    } else {
        ui->LabelFromTo->setText(EditorTexts::tr("From"));
        const int category = m.GetCategory();
        // For the remaining categories Details stands in the From field instead of the sender.
        const bool bySender =
            category == mcShortMessage || category == mcMultimedia || category == mcEmail;
        ui->edFromTo->setText(bySender ? m.From : m.Details);
    }
    ui->edFromTo->setAccessibleName(ui->LabelFromTo->text());
    // Indexed by category, so the order must follow the category values, with 0 as an unused
    // place. The texts are only marked here and translated at the lookup, which lets a language
    // change reword them.
    static const char *const types[] = {"", QT_TRANSLATE_NOOP("TShortMessageEditForm", "Short message"),
                                        QT_TRANSLATE_NOOP("TShortMessageEditForm", "Multimedia message"),
                                        QT_TRANSLATE_NOOP("TShortMessageEditForm", "Email"),
                                        QT_TRANSLATE_NOOP("TShortMessageEditForm", "Bio message"),
                                        QT_TRANSLATE_NOOP("TShortMessageEditForm", "File")};
    const int category = m.GetCategory();
    // A category outside 1 to 5 leaves the field empty; the check also keeps the index inside the
    // six entries.
    ui->edType->setText(category >= 1 && category <= 5 ? EditorTexts::tr(types[category]) : QString());
}

QString TShortMessageEditForm::GetJoinedText(const TMessageData *entry) const
{
    if (!entry)
        return QString();
    // The service is taken from the phone when messages_ is not set yet. Without a service, or
    // with no linked messages, the entry's own body is the whole text.
    T7650Messages *messages = messages_ ? messages_ : (phone_ ? PhoneMessages(*phone_) : nullptr);
    if (!messages || entry->LinkedIds.Values().isEmpty())
        return entry->Message.Body;
    return GetFullText(*entry, *messages);
}

int TShortMessageEditForm::ShowDialog(const QString &text, int icon, int buttons)
{
    // While the box is open CanClose says no, so a second close request cannot take the editor
    // away beneath it.
    const QScopedValueRollback open(dialogOpen_, true);
    return host_.ShowMessageBox(icon, text, buttons);
}

void TShortMessageEditForm::CutText()
{
    ui->MessageText->cut();
}

void TShortMessageEditForm::CopyText()
{
    ui->MessageText->copy();
}

void TShortMessageEditForm::SelectAllText()
{
    ui->MessageText->selectAll();
}

void TShortMessageEditForm::UndoText()
{
    ui->MessageText->undo();
    ClearTextSelection(*ui->MessageText);
}

void TShortMessageEditForm::RedoText()
{
    ui->MessageText->redo();
    ClearTextSelection(*ui->MessageText);
}

void TShortMessageEditForm::btnSaveToFileClick()
{
    SaveShownMessageToFile(host_, this, messages_, EntryId);
}

void TShortMessageEditForm::PasteText()
{
    QPlainTextEdit *text = ui->MessageText;
    // insertPlainText writes into a read-only edit too, so a message on view has to be kept from
    // changing here.
    if (text->isReadOnly())
        return;
    text->insertPlainText(QApplication::clipboard()->text());
    const QString whole = text->toPlainText();
    // The whole message is trimmed, not just the pasted part: "Hi " with "all " pasted after it
    // becomes "Hi all", and blank lines typed at the start go as well.
    const QString trimmed = whole.trimmed();
    if (trimmed != whole) {
        // One edit step, so Undo takes the paste back whole.
        QTextCursor cursor(text->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(trimmed);
    }
    // The caret goes to the end of the message even when the paste was made in the middle.
    text->moveCursor(QTextCursor::End);
}

void TShortMessageEditForm::ShowTextMenu(const QPoint &position)
{
    const bool view = editMode_ == ViewMode;
    // The menu offers what the bar does, and no change to a message on view.
    const bool copy = Action("btnCopy")->isEnabled();
    const bool cut = Action("btnCut")->isEnabled();
    const bool paste = Action("btnPaste")->isEnabled();
    const bool hasText = !ui->MessageText->toPlainText().isEmpty();
    // UpdateButtons gives the item rules no answer, so they are settled each time the menu opens,
    // from the state the bar's actions have now.
    editActions_->FollowRules([&](int rule) -> std::optional<bool> {
        switch (rule) {
        case serCopyItem: return copy;
        case serCutItem: return !view && cut;
        case serPasteItem: return !view && paste;
        case serSelectAllItem: return hasText;
        default: return std::nullopt;
        }
    });
    // A scroll area reports the menu position in viewport coordinates, so the viewport does the
    // mapping, not the edit itself.
    Menu("ShortMessagesPopupMenu")->popup(ui->MessageText->viewport()->mapToGlobal(position));
}

void TShortMessageEditForm::HideCaretTimerTimer()
{
    // Stopped at the first tick, so it works once, with the mode set by then. A cursor width of 0
    // hides the caret, which a read-only edit may still draw.
    HideCaretTimer->stop();
    if (editMode_ == ViewMode)
        ui->MessageText->setCursorWidth(0);
}

bool TShortMessageEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the edits take it as a line break.
    if (event->type() == QEvent::KeyPress && IsSendKey(static_cast<QKeyEvent *>(event))) {
        // Emitting the signal runs the command even while its action is disabled, which trigger()
        // would not, so the command has to check the connection itself.
        Q_EMIT Action("btnSend")->triggered();
        return true;
    }
    if (watched == ui->EditTo) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString typed = key->text();
            // Only typed characters are judged; moving, deleting and the
            // shortcuts pass.
            if (!typed.isEmpty() && typed[0].unicode() >= 0x20 && !(key->modifiers() & Qt::ControlModifier) &&
                !AcceptToKey(ui->EditTo->text(), ui->EditTo->cursorPosition(), typed[0]))
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            // Shortcuts pass the key check above, so a paste with Ctrl+V can bring in other
            // characters; the release of the key filters the field as a whole.
            const QString text = ui->EditTo->text();
            const QString filtered = FilterToText(text);
            // Set only when something was filtered out, because setText moves the caret and clears
            // the field's undo history.
            if (filtered != text) {
                const int caret = ui->EditTo->cursorPosition();
                ui->EditTo->setText(filtered);
                // The text may have become shorter than the old caret position: a caret at 9 in a
                // field cut to 7 characters goes to 7.
                ui->EditTo->setCursorPosition(qMin(caret, int(filtered.size())));
            }
        }
    } else if (watched == ui->MessageText &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of
        // starting a shortcut. The text is inserted at the KeyPress alone; doing it at both would
        // paste twice.
        if (key->matches(QKeySequence::Paste)) {
            if (event->type() == QEvent::KeyPress)
                PasteText();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TShortMessageEditForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Reached when the focus is in a field without the event filter and that field leaves the key
    // unhandled.
    if (IsSendKey(event)) {
        Q_EMIT Action("btnSend")->triggered();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TShortMessageEditForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        raise();
    } else if (const TWindowMessage *message = AsWindowMessage(event)) {
        // The phone's state has changed, so Save and Send are judged again by the connection. The
        // event still goes on to the base class.
        if (message->Msg == WM_UPDATE_PHONE_STATUS && phone_)
            UpdateButtons();
    }
    return QWidget::event(event);
}

bool TShortMessageEditForm::CanClose()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TWMessageForm *>(widget) && widget->isVisible())
            return false;
    }
    if (dialogOpen_ || RecipientsDialogOpen)
        return false;
    // Only Yes drops the changes and lets the window close; No, Cancel and a dismissed box keep it
    // open. A message on view closes without the question.
    if (editMode_ != ViewMode && modified_) {
        return ShowDialog(EditorTexts::tr("Do you want to cancel changes to the message?"), QMessageBox::Warning,
                          int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton)
               == QMessageBox::Yes;
    }
    return true;
}

void TShortMessageEditForm::closeEvent(QCloseEvent *event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Set only when the window runs through Exec. A refused close returns above, so the caller of
    // Exec goes on waiting.
    if (modalLoop_)
        modalLoop_->quit();
}

void TShortMessageEditForm::Exec()
{
    // Set before show(), since a change of modality has no effect on a visible window.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    // If the editor is destroyed while open, no closeEvent ends the loop, so its destruction does.
    // For the same reason no member may be touched after loop.exec() returns.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void TShortMessageEditForm::LoadPlacement()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    const int top = ini.ReadInteger(EditorSection, QStringLiteral("SMSWindowTop"), DesignTop);
    const int left = ini.ReadInteger(EditorSection, QStringLiteral("SMSWindowLeft"), DesignLeft);
    const int height = ini.ReadInteger(EditorSection, QStringLiteral("SMSWindowHeight"), DesignHeight);
    const int width = ini.ReadInteger(EditorSection, QStringLiteral("SMSWindowWidth"), DesignWidth);
    // Sets the client area without the window frame, the same rectangle SavePlacement stores;
    // mixing it with the outer frame would shift the window at each opening.
    setGeometry(left, top, width, height);
}

void TShortMessageEditForm::SavePlacement()
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    const QRect frame = geometry();
    ini.WriteInteger(EditorSection, QStringLiteral("SMSWindowTop"), frame.top());
    ini.WriteInteger(EditorSection, QStringLiteral("SMSWindowLeft"), frame.left());
    ini.WriteInteger(EditorSection, QStringLiteral("SMSWindowHeight"), frame.height());
    ini.WriteInteger(EditorSection, QStringLiteral("SMSWindowWidth"), frame.width());
    QString error;
    // A failure is only logged: this runs from the destructor, and the next editor then opens at
    // whatever the registry still holds or at the design placement.
    if (!ini.UpdateFile(&error))
        qWarning("The short-message editor's placement was not kept: %s", qPrintable(error));
}
