#pragma once
// TFilteredEdit: a one-line edit that keeps only the characters it allows,
// whether they are typed, pasted or set; the grids use it for phone numbers.

#include <QLineEdit>
#include <QString>

class TFilteredEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TFilteredEdit(QWidget *parent = nullptr);

    // Empty allows every character.
    QString AllowedChars;

private:
    void Change();
};
