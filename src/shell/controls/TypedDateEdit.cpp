// The typed date picker.

#include "shell/controls/TypedDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

namespace {

// The format with the day and month without leading zeros and the year in
// four digits: Qt reads one or two digits for "d" and "M", and "yyyy" takes
// the years people write in full.
QString LooseFormat(const QString &format)
{
    QString loose;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run == 2)
            loose += c;
        else if (c == QLatin1Char('y') && run == 2)
            loose += QStringLiteral("yyyy");
        else
            loose += format.mid(i, run);
        i += run;
    }
    return loose;
}

bool HasShortYear(const QString &format)
{
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

} // namespace

QDate ParseTypedDate(const QString &text, const QLocale &locale)
{
    const QString typed = text.simplified();
    if (typed.isEmpty())
        return {};
    const QDate iso = QDate::fromString(typed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QString format = locale.dateFormat(type);
        // Years in full first: "7/4/1990" is 1990, not 19 of a later part.
        for (const QString &tried : {LooseFormat(format), format}) {
            QDate date = locale.toDate(typed, tried);
            if (!date.isValid())
                continue;
            if (HasShortYear(tried)) {
                // Qt reads "yy" as 19yy; a date of birth is not in the future.
                const int thisYear = QDate::currentDate().year();
                while (date.year() + 100 <= thisYear)
                    date = date.addYears(100);
            }
            return date;
        }
    }
    return {};
}

QString TypedDateExamples(QDate date, const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (HasShortYear(format))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QStringLiteral("%1, %2").arg(locale.toString(date, format), date.toString(Qt::ISODate));
}

TTypedDateEdit::TTypedDateEdit(QWidget *parent) : QDateEdit(parent)
{
    // The typed text is read once, when the edit ends.
    setKeyboardTracking(false);
    connect(this, &QDateEdit::dateChanged, this, [this] { typed_ = false; });
}

QString TTypedDateEdit::TypedText() const
{
    return typed_ ? lineEdit()->text() : QString();
}

QDate TTypedDateEdit::Result() const
{
    return typed_ ? ParseTypedDate(lineEdit()->text(), locale()) : date();
}

void TTypedDateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool character = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!character && !(erasing && typed_)) {
        if (erasing && !typed_) {
            // Erasing the date shown starts a typed one.
            typed_ = true;
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->clear();
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    // Straight to the text, unseen by the date's parts: they would take "/"
    // as a move to the next part, a digit as a change of the part selected,
    // and text that is no date yet as a reason to show the date again.
    QLineEdit *edit = lineEdit();
    const QSignalBlocker quiet(edit);
    if (!typed_) {
        typed_ = true;
        edit->clear();
    }
    if (erasing) {
        if (event->key() == Qt::Key_Backspace)
            edit->backspace();
        else
            edit->del();
    } else {
        edit->insert(text);
    }
    event->accept();
}

QValidator::State TTypedDateEdit::validate(QString &input, int &pos) const
{
    // Typed text is read as a whole at the end; until then anything goes.
    return typed_ ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void TTypedDateEdit::fixup(QString &input) const
{
    if (!typed_)
        QDateEdit::fixup(input);
}
