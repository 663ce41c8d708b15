#pragma once
// TOptionalDateEdit: a date edit that may hold no date (a contact without a
// birthday). Empty is the edit's minimum date shown as a blank; typing a
// date or stepping into an empty edit starts from today.

#include <QDate>
#include <QDateEdit>
#include <QString>

class TOptionalDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TOptionalDateEdit(QWidget *parent = nullptr);

    bool IsEmpty() const;
    // Neither of these marks the edit modified; dateChanged still tells of
    // the change, as it does for QDateEdit.
    void Clear();
    // An invalid date (or one before the first date the edit takes) empties
    // the edit.
    void SetDate(QDate date);
    // Invalid when empty.
    QDate Date() const;
    // The date as shown; empty when empty.
    QString Text() const;

    // Set by the user's changes only, as QLineEdit::isModified.
    bool IsModified() const { return Modified; }
    void SetModified(bool modified) { Modified = modified; }

    // The date that stands for "no date": never a date a contact carries.
    static QDate EmptyDate();

protected:
    // The blank has no section for Tab to walk: it hands the focus on.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Puts today into an empty edit before the user's key or step works on
    // it, so that it edits a date rather than the blank.
    void StartFromToday();

    bool Modified = false;
    // Set while the program, not the user, changes the date.
    bool Setting = false;
};
