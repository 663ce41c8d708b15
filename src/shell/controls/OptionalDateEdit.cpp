// The date edit that may be empty.

#include "shell/controls/OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QWheelEvent>

namespace {

// The system's short date format with a four-digit year: a two-digit year
// would pin every date to one century, and birthdays span two.
QString ShortDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

class TSettingGuard
{
public:
    explicit TSettingGuard(bool &flag) : Flag(flag), Old(flag) { Flag = true; }
    ~TSettingGuard() { Flag = Old; }

private:
    bool &Flag;
    bool Old;
};

} // namespace

TOptionalDateEdit::TOptionalDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    TSettingGuard guard(Setting);
    setDisplayFormat(ShortDateFormat());
    setCalendarPopup(true);
    setMinimumDate(EmptyDate());
    // A blank, not the empty date itself; a single space, because an empty
    // special text means "none".
    setSpecialValueText(QStringLiteral(" "));
    setDate(EmptyDate());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!Setting)
            Modified = true;
    });
}

QDate TOptionalDateEdit::EmptyDate()
{
    return QDate(100, 1, 1);
}

bool TOptionalDateEdit::IsEmpty() const
{
    return date() <= EmptyDate();
}

void TOptionalDateEdit::Clear()
{
    TSettingGuard guard(Setting);
    setDate(EmptyDate());
}

void TOptionalDateEdit::SetDate(QDate value)
{
    TSettingGuard guard(Setting);
    setDate(value.isValid() && value > EmptyDate() ? value : EmptyDate());
}

QDate TOptionalDateEdit::Date() const
{
    return IsEmpty() ? QDate() : date();
}

QString TOptionalDateEdit::Text() const
{
    return IsEmpty() ? QString() : text();
}

void TOptionalDateEdit::StartFromToday()
{
    if (!IsEmpty())
        return;
    {
        TSettingGuard guard(Setting);
        setDate(QDate::currentDate());
    }
    setCurrentSectionIndex(0);
    // The first section selected: what is typed replaces it.
    setSelectedSection(currentSection());
}

bool TOptionalDateEdit::focusNextPrevChild(bool next)
{
    // The date edit would move to its next section and then swallow the Tab
    // of a blank, so that the keyboard never left an empty edit.
    if (IsEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void TOptionalDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && IsEmpty()) {
        const QString typed = event->text();
        const bool digit = typed.size() == 1 && typed.at(0).isDigit();
        const int key = event->key();
        const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                          key == Qt::Key_PageDown;
        if (digit || step) {
            StartFromToday();
            // Stepping from the blank lands on today itself, not on a day
            // beside it; a typed digit goes on into the first section.
            if (step) {
                Modified = true;
                event->accept();
                return;
            }
        }
    }
    QDateEdit::keyPressEvent(event);
}

void TOptionalDateEdit::wheelEvent(QWheelEvent *event)
{
    if (!isReadOnly() && IsEmpty()) {
        StartFromToday();
        Modified = true;
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void TOptionalDateEdit::mousePressEvent(QMouseEvent *event)
{
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty edit opens on this month rather than on the
    // blank's own.
    QCalendarWidget *calendar = calendarWidget();
    if (IsEmpty() && calendar && calendar->isVisible()) {
        const QDate today = QDate::currentDate();
        calendar->setCurrentPage(today.year(), today.month());
    }
}
