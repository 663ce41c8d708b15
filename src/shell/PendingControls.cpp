// Stand-ins for the progress windows and the mini-HTML renderer; see the
// header.

#include "PendingControls.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QPointer<TWaitForm2> WaitForm2;
QPointer<TWaitAnimForm> WaitAnimForm;
bool ReadingAllPhoneData = false;

QString HTMLStripW(const QString &markup)
{
    QString text = markup;
    // Line-breaking tags are replaced before the loop, which would otherwise drop them with the
    // rest.
    text.replace(QStringLiteral("<BR>"), QStringLiteral("\r"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<HR>"), QStringLiteral("\r"), Qt::CaseInsensitive);
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
        // A "<" that is never closed is ordinary text, kept with all that follows: "a<b>c<d" gives
        // "ac<d".
        if (open < 0 || close < 0) {
            result += text.mid(i);
            break;
        }
        result += text.mid(i, open - i);
        i = close + 1;
    }
    return result;
}

QString HTMLEscapeW(const QString &text)
{
    QString result = text;
    // The ampersand goes first; done last, it would turn the "&lt;" made from "<" into "&amp;lt;".
    result.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    result.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    result.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return result;
}

void DrawHTMLText(QPainter &painter, const QRect &rect, const QString &markup)
{
    // Tags are stripped while the entities are still encoded, so an escaped "<" is not mistaken
    // for the start of a tag.
    QString text = HTMLStripW(markup);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Decoded last, so that each entity is undone once: "&amp;lt;" becomes the text "&lt;", not
    // "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Looked up in the original markup, since stripping has removed the attribute from the text.
    const bool centred = markup.contains(QStringLiteral("align=\"center\""), Qt::CaseInsensitive);
    painter.drawText(rect, Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft), text);
}

TWaitForm2::TWaitForm2(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Wait please ..."));
    auto *layout = new QVBoxLayout(this);
    lblFullText_ = new QLabel(this);
    LabelStop = new QLabel(tr("Press <Esc> to stop the process"), this);
    // Plain text keeps the label from treating "<Esc>" as a rich-text tag.
    LabelStop->setTextFormat(Qt::PlainText);
    layout->addWidget(lblFullText_);
    layout->addWidget(LabelStop);
}

void TWaitForm2::SetFullRange(int, int) {}

void TWaitForm2::SetFullText(const QString &text)
{
    lblFullText_->setText(text);
}

QString TWaitForm2::GetFullText() const
{
    return lblFullText_->text();
}

void TWaitForm2::SetFullPosition(int) {}

TWaitAnimForm::TWaitAnimForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Wait please..."));
}

bool CreateWaitForm()
{
    // An existing form is kept, and false tells the caller that none was made.
    if (WaitForm2)
        return false;
    WaitForm2 = new TWaitForm2;
    return true;
}

bool ShowWaitFormEx(bool, bool)
{
    if (!WaitForm2)
        CreateWaitForm();
    // The form is reused from one operation to the next, so an earlier cancellation must not carry
    // over.
    WaitForm2->Cancelled = false;
    return true;
}

void HideWaitForm()
{
    if (WaitForm2)
        WaitForm2->hide();
}

bool RecreateWaitForm()
{
    // Deleting the form nulls the QPointer, which lets CreateWaitForm make a fresh one; with no
    // form the delete does nothing.
    delete WaitForm2.data();
    return CreateWaitForm();
}

bool CreateWaitAnimForm()
{
    if (WaitAnimForm)
        return false;
    WaitAnimForm = new TWaitAnimForm;
    return true;
}

bool RecreateWaitAnimForm()
{
    // The same order matters here: CreateWaitAnimForm would refuse while the old form exists.
    delete WaitAnimForm.data();
    return CreateWaitAnimForm();
}
