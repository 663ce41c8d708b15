#pragma once
// TTypedDateEdit: a date picker whose date can also be typed whole, as
// people write dates: "7/4/1990" in the user's locale, its long form, or
// the ISO form "1990-07-04". The first character typed replaces the date
// shown; the typed text is read when the edit ends (Result), and text that
// is no date is refused there rather than turned into some other date.
// Picking a day in the drop-down calendar or stepping a part with the arrow
// keys works on the date as before.

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>

class TTypedDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TTypedDateEdit(QWidget *parent = nullptr);

    // The user typed the text shown rather than picking or stepping a date.
    bool Typed() const { return typed_; }
    QString TypedText() const;
    // The date typed (invalid when the text reads as no date), else the
    // date picked.
    QDate Result() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    bool typed_ = false;
};

// The date `text` stands for in `locale`: its short, long or narrow date
// format, the day and month with or without their leading zeros and the
// year with two or four digits, or the ISO form yyyy-MM-dd. A two-digit
// year is the latest one not in the future (a birthday's). Invalid for
// anything else.
QDate ParseTypedDate(const QString &text, const QLocale &locale = QLocale());

// An example of the forms ParseTypedDate reads, for a message: `date` in
// the locale's short format with a four-digit year, and in the ISO form.
QString TypedDateExamples(QDate date, const QLocale &locale = QLocale());
