// The Unicode input box, the question with a check box and the message
// dialog with a check box.

#include "shell/SharedDialogs.h"

#include "shell/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// The context of this file's texts in the language files.
struct SharedDialogs
{
    Q_DECLARE_TR_FUNCTIONS(SharedDialogs)
};

// The fixed-size hint goes with the setFixedSize calls below: controls are placed by hand without
// layouts, so a resized window would leave them where they were.
constexpr Qt::WindowFlags DialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The form's size must be set before this call, since half of it is subtracted. With an available
// area of 1920x1040 at 0,0 and a 300x100 form, the centres are (959,519) and (149,49), so the form
// moves to (810,470). Without a screen it stays where it is.
void CentreOnScreen(QWidget &form)
{
    if (const QScreen *screen = QApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
}

// The button captions of the message dialog, in the order of
// MsgDlgButtonNames, and what each button ends the dialog with.
constexpr const char *ButtonCaptions[11] = {
    QT_TRANSLATE_NOOP("SharedDialogs", "&Yes"),       QT_TRANSLATE_NOOP("SharedDialogs", "&No"),
    QT_TRANSLATE_NOOP("SharedDialogs", "OK"),         QT_TRANSLATE_NOOP("SharedDialogs", "Cancel"),
    QT_TRANSLATE_NOOP("SharedDialogs", "&Abort"),     QT_TRANSLATE_NOOP("SharedDialogs", "&Retry"),
    QT_TRANSLATE_NOOP("SharedDialogs", "&Ignore"),    QT_TRANSLATE_NOOP("SharedDialogs", "&All"),
    QT_TRANSLATE_NOOP("SharedDialogs", "N&o to All"), QT_TRANSLATE_NOOP("SharedDialogs", "Yes to &All"),
    QT_TRANSLATE_NOOP("SharedDialogs", "&Help"),
};
// TModalResult numbers its values in another order than the buttons, hence this table: Yes is
// button 0 but result 6. The index must match ButtonCaptions and MsgDlgButtonNames.
constexpr TModalResult ButtonResults[11] = {
    TModalResult::Yes,    TModalResult::No,  TModalResult::OK,      TModalResult::Cancel,
    TModalResult::Abort,  TModalResult::Retry, TModalResult::Ignore, TModalResult::All,
    TModalResult::NoToAll, TModalResult::YesToAll, TModalResult::None,
};
// Position of Help in the three button arrays; it has to move with that entry.
constexpr int HelpIndex = 10;

// Turns an array index, 0 to 10, into its flag: 3 gives 1 << 3 = 8, which is Cancel.
TMsgDlgBtn ButtonKind(int index)
{
    return TMsgDlgBtn(1u << index);
}

// Inverse of ButtonKind for a single flag. A combination of flags matches no entry and gives -1,
// which equals no loop index.
int IndexOf(TMsgDlgBtn kind)
{
    for (int i = 0; i < 11; ++i) {
        if (ButtonKind(i) == kind)
            return i;
    }
    return -1;
}

// A caption as it shows: "&" marks the mnemonic and is not drawn, "&&" is
// one "&".
QString ShownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the "&" and then appending the next character unexamined handles both cases:
        // "N&o to All" becomes "No to All" and "R&&D" becomes "R&D". A lone "&" at the end has
        // nothing to mark and is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// Widths are measured once per button kind, not for every dialog; a new
// language or font measures again.
int ButtonCaptionWidth(int index, const QString &caption, const QFont &font)
{
    struct TMeasured
    {
        QString Caption;
        QFont Font;
        // -1 means not measured yet; 0 would not do, as an empty caption really measures 0.
        int Width = -1;
    };
    // One entry per button index, kept between dialogs and without a lock, so calls belong on the
    // GUI thread like the widgets themselves.
    static TMeasured measured[11];
    TMeasured &entry = measured[index];
    if (entry.Width < 0 || entry.Caption != caption || entry.Font != font)
        entry = {caption, font, QFontMetrics(font).horizontalAdvance(ShownCaption(caption))};
    return entry.Width;
}

// Shared by the measuring in MessageDlgWithCheckBox and the painting in TMessageLabel; a flag
// changed for only one of them would make the lines wrap differently from the measured size.
constexpr int MessageFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

// The message draws with the flags it was measured with, so its wrapped
// lines are exactly those the dialog was sized for.
class TMessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const int side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(contentsRect(), MessageFlags | side | Qt::AlignTop, text());
    }
};

} // namespace

// Dividing by 4.0 keeps the fraction for rounding, and halves go up: with Horizontal 7, X(50) is
// 87.5 and gives 88, while X(55) is 96.25 and gives 96.
int TDialogUnits::X(int quarters) const
{
    return int(std::lround(quarters * Horizontal / 4.0));
}

int TDialogUnits::Y(int eighths) const
{
    return int(std::lround(eighths * Vertical / 8.0));
}

TDialogUnits GetAverageCharWidth(const QFont &font)
{
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    const QFontMetrics metrics(font);
    TDialogUnits units;
    // Integer division drops the fraction: 350 pixels for the 52 letters give 6, not 6.73.
    units.Horizontal = metrics.horizontalAdvance(letters) / 52;
    units.Vertical = metrics.height();
    return units;
}

QFont DialogFont()
{
    if (const TMainForm *form = MainForm)
        return form->MainFont();
    return QApplication::font();
}

bool WideInputQuery(const QString &caption, const QString &prompt, QString &value, int maxLength)
{
    QDialog form;
    form.setWindowFlags(DialogFlags);
    form.setFont(DialogFont());
    form.setWindowTitle(caption);
    const TDialogUnits u = GetAverageCharWidth(form.font());
    form.setFixedSize(u.X(180), u.Y(63));

    auto *label = new QLabel(prompt, &form);
    // Without this, a prompt that looks like HTML would be detected as rich text and lose its
    // tags.
    label->setTextFormat(Qt::PlainText);
    label->move(u.X(8), u.Y(8));
    label->adjustSize();

    auto *edit = new QLineEdit(&form);
    edit->setAccessibleName(prompt);
    label->setBuddy(edit);
    // A value longer than the limit shows whole, as it came; the user may
    // shorten it but not type past the limit. Qt would cut it at setText.
    if (maxLength > 0) {
        edit->setMaxLength(qMax(maxLength, int(value.size())));
        // The limit follows an overlong text down, so deleted characters cannot be typed back.
        // With maxLength 10 and a value of 14 characters it starts at 14, drops to 12 when two are
        // deleted, and stops falling at 10.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxLength](const QString &text) {
            edit->setMaxLength(qMax(maxLength, int(text.size())));
        });
    }
    edit->setText(value);
    edit->selectAll();
    edit->setGeometry(u.X(8), u.Y(19), u.X(164), edit->sizeHint().height());

    auto *ok = new QPushButton(SharedDialogs::tr("OK"), &form);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(u.X(38), u.Y(41), u.X(50), u.Y(14));
    auto *cancel = new QPushButton(SharedDialogs::tr("Cancel"), &form);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(u.X(92), u.Y(41), u.X(50), u.Y(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    CentreOnScreen(form);
    edit->setFocus();
    if (form.exec() != QDialog::Accepted)
        return false;
    // The edit is a child of the form on the stack and dies on return, so its text is copied out
    // here.
    value = edit->text();
    return true;
}

// The incoming checkState is not read, unlike in MessageDlgWithCheckBox, where it sets the box's
// first state.
bool CheckBoxQuery(const QString &caption, const QString &message, const QString &checkCaption,
                   bool &checkState)
{
    QDialog form;
    form.setWindowFlags(DialogFlags);
    form.setFont(DialogFont());
    form.setWindowTitle(caption);
    const TDialogUnits u = GetAverageCharWidth(form.font());
    form.setFixedSize(u.X(190), u.Y(88));

    auto *label = new QLabel(message, &form);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The message ends 10 pixels above the check box. With Vertical 16 the height is 102 - 8 - 10
    // = 84; qMax keeps it positive for a tiny font.
    label->setGeometry(u.X(8), u.Y(4), u.X(174), qMax(1, u.Y(51) - u.Y(4) - 10));

    auto *check = new QCheckBox(checkCaption, &form);
    check->setChecked(false);
    check->setGeometry(u.X(8), u.Y(51), u.X(174), check->sizeHint().height());

    // 20 pixels between the two, also when the width is odd and its half is
    // rounded down.
    const int buttonWidth = u.X(55);
    // With Horizontal 6, buttonWidth is 83 and okLeft is 105 - 41 - 10 = 54. OK then ends at 137
    // and Cancel starts at 157. Deriving Cancel's place from OK's edge keeps the gap exact.
    const int okLeft = u.X(70) - buttonWidth / 2 - 10;
    auto *ok = new QPushButton(SharedDialogs::tr("OK"), &form);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(okLeft, u.Y(70), buttonWidth, u.Y(14));
    auto *cancel = new QPushButton(SharedDialogs::tr("Cancel"), &form);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(okLeft + buttonWidth + 20, u.Y(70), buttonWidth, u.Y(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    CentreOnScreen(form);
    const bool result = form.exec() == QDialog::Accepted;
    checkState = check->isChecked();
    return result;
}

std::function<void(QWidget *form, int helpContext)> TWMessageForm::HelpHook;

// The font is set here because MessageDlgWithCheckBox takes its dialog units and text widths from
// form.font() right after construction. Only the size differs from DialogFont.
TWMessageForm::TWMessageForm(QWidget *parent) : QDialog(parent, DialogFlags)
{
    QFont font = DialogFont();
    font.setPointSize(10);
    setFont(font);
}

// Does not call done(), so the dialog stays open. The test is needed because calling an empty
// std::function throws.
void TWMessageForm::ShowHelp()
{
    if (HelpHook)
        HelpHook(this, HelpContext);
}

// QDialog::reject is deliberately not called: the click runs the button's own handler, so exec()
// returns that button's result. If OK serves as the cancel button, Escape returns OK. Without a
// cancel button the form stays visible and a close request is ignored.
void TWMessageForm::reject()
{
    // Escape and the close box answer as the cancel button would; without
    // one the user has to choose.
    if (CancelButton)
        CancelButton->click();
}

void TWMessageForm::changeEvent(QEvent *event)
{
    // The desktop's message font, once the desktop tells of a new one.
    if (event->type() == QEvent::ApplicationFontChange)
        setFont(QApplication::font("QMessageBox"));
    QDialog::changeEvent(event);
}

TModalResult MessageDlgWithCheckBox(const QString &caption, const QString &message, const QString &checkCaption,
                                    bool &checkState, TMsgDlgButtons buttons, QWidget *parent)
{
    TWMessageForm form(parent);
    form.setLayoutDirection(QApplication::layoutDirection());
    form.setWindowTitle(caption);
    const bool rightToLeft = form.layoutDirection() == Qt::RightToLeft;

    const TDialogUnits u = GetAverageCharWidth(form.font());
    const int horzMargin = u.X(8);
    const int vertMargin = u.Y(8);
    const int vertSpacing = u.Y(10);
    const int buttonSpacing = u.X(4);
    const int buttonHeight = u.Y(14);

    // All buttons share one width: the widest caption plus 8 pixels, but at least 50 horizontal
    // units. Counting them here lets the form be sized before any button exists.
    int buttonWidth = u.X(50);
    int buttonCount = 0;
    for (int i = 0; i < 11; ++i) {
        if (!buttons.testFlag(ButtonKind(i)))
            continue;
        ++buttonCount;
        buttonWidth = qMax(buttonWidth, ButtonCaptionWidth(i, SharedDialogs::tr(ButtonCaptions[i]), form.font()) + 8);
    }

    int wrapWidth = 640;
    if (const QScreen *screen = QApplication::primaryScreen())
        wrapWidth = screen->geometry().width() / 2;
    const QFontMetrics metrics(form.font());
    // The zero height is only a start; the returned rectangle grows to the wrapped lines. Its
    // width can be well below wrapWidth for a short message.
    const QRect text = metrics.boundingRect(QRect(0, 0, qMax(1, wrapWidth), 0), MessageFlags, message);

    // Created before the form is sized, since its size hint counts towards the width.
    auto *check = new QCheckBox(checkCaption, &form);
    check->setObjectName(QStringLiteral("CheckBox"));
    check->setChecked(checkState);
    // The check box's caption is never cut, however short the message.
    const int checkWidth = qMax(text.width(), check->sizeHint().width());

    // Three buttons of 75 with a spacing of 6 take 225 + 12 = 237. With no buttons the formula
    // would give a negative width, so 0 is used.
    const int rowWidth = buttonCount > 0 ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;
    const int clientWidth = qMax(qMax(text.width(), checkWidth), rowWidth) + 2 * horzMargin;
    // With Vertical 16 and a text 32 high this is 32 + 28 + 40 + 32 = 132. The message then spans
    // 16 to 48, the check box 52 to 80 and the buttons 88 to 116, which leaves the 16 pixel margin
    // below. The check box and button positions further down rely on the same sum.
    const int clientHeight = text.height() + buttonHeight + 2 * vertSpacing + 2 * vertMargin;
    form.setFixedSize(clientWidth, clientHeight);
    CentreOnScreen(form);

    auto *label = new TMessageLabel(message, &form);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Right-to-left layouts are mirrored by hand, because setGeometry takes plain left
    // coordinates. With a client width of 261, a margin of 12 and a text of 200, the left edge is
    // 49.
    const int left = rightToLeft ? clientWidth - horzMargin - text.width() : horzMargin;
    label->setGeometry(left, vertMargin, text.width(), text.height());
    form.Message = label;

    const int checkLeft = rightToLeft ? clientWidth - horzMargin - checkWidth : horzMargin;
    check->setGeometry(checkLeft, text.height() + vertSpacing, checkWidth, buttonHeight);
    form.CheckBox = check;

    const auto has = [&](TMsgDlgBtn kind) { return buttons.testFlag(kind); };
    // The last choice is not checked against `buttons`. For Abort and Ignore alone, Retry is
    // picked here and OK below, the loop creates neither, and DefaultButton and CancelButton stay
    // null.
    const TMsgDlgBtn defaultKind = has(TMsgDlgBtn::OK)    ? TMsgDlgBtn::OK
                                   : has(TMsgDlgBtn::Yes) ? TMsgDlgBtn::Yes
                                                          : TMsgDlgBtn::Retry;
    const TMsgDlgBtn cancelKind = has(TMsgDlgBtn::Cancel) ? TMsgDlgBtn::Cancel
                                  : has(TMsgDlgBtn::No)   ? TMsgDlgBtn::No
                                                          : TMsgDlgBtn::OK;

    int x = (clientWidth - rowWidth) / 2;
    const int top = text.height() + vertMargin + 2 * vertSpacing;
    for (int i = 0; i < 11; ++i) {
        if (!buttons.testFlag(ButtonKind(i)))
            continue;
        auto *button = new QPushButton(SharedDialogs::tr(ButtonCaptions[i]), &form);
        // The object name is the untranslated one, so a button can be found by it in any language.
        button->setObjectName(QString::fromLatin1(MsgDlgButtonNames[i]));
        button->setGeometry(x, top, buttonWidth, buttonHeight);
        x += buttonWidth + buttonSpacing;
        if (i == HelpIndex) {
            QObject::connect(button, &QPushButton::clicked, &form, &TWMessageForm::ShowHelp);
        } else {
            // Captured by value for the later click. The form is captured by reference, which
            // holds because the button is its child and does not outlive it.
            const int result = int(ButtonResults[i]);
            QObject::connect(button, &QPushButton::clicked, &form, [&form, result] { form.done(result); });
        }
        // Default and cancel are tested separately, as one button can be both: a dialog with only
        // OK answers Enter and Escape alike.
        if (i == IndexOf(defaultKind)) {
            button->setDefault(true);
            form.DefaultButton = button;
        }
        if (i == IndexOf(cancelKind))
            form.CancelButton = button;
        form.Buttons.append(button);
    }
    if (form.DefaultButton)
        form.DefaultButton->setFocus();

    const int result = form.exec();
    checkState = check->isChecked();
    // The number passed to done() comes back from exec(), so the cast restores the ButtonResults
    // entry of the button clicked.
    return TModalResult(result);
}
