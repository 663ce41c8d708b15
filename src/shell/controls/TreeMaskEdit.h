#pragma once
// TTreeMaskEdit: the mask edit of grid cells. It takes the program's edit
// masks, which it maps onto Qt's input masks, never complains about input
// that does not fit (the grid simply does not store it), and gives Escape on
// to the grid after restoring the text.

#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QString>

// A mask in the program's notation, "mask[;save literals[;blank]]", read for
// Qt. The mask characters map onto Qt's input mask as
//     L -> A (letter)        l -> a (letter or nothing)
//     A -> N (letter/digit)  a -> n (letter, digit or nothing)
//     C -> X (any character) c -> x (any character or nothing)
//     0 -> 9 (digit)         9 -> 0 (digit or nothing)
//     # -> # (digit, sign or nothing)
//     > -> > (upper case)    < -> < (lower case)    <> -> ! (case as typed)
//     \c -> the literal c    _ -> a literal space
// and "!" (where blanks gather) has no counterpart in Qt and is dropped. Any
// other character is a literal, escaped where Qt would read it as a mask
// character. A save-literals field of "0" keeps the literals out of the
// text; the blank character (default "_") becomes Qt's blank.
struct TEditMaskLayout
{
    QString InputMask;
    bool SaveLiterals = true;
    QChar Blank = QLatin1Char('_');
    // Per position of the shown text: a literal, and a required position.
    QList<bool> Literal;
    QList<bool> Required;
};
TEditMaskLayout ParseEditMask(const QByteArray &mask);

class TTreeMaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TTreeMaskEdit(QWidget *parent = nullptr);

    // An empty mask lets any text in.
    void SetEditMask(const QByteArray &mask);
    QByteArray EditMask() const { return Mask; }
    bool MaskActive() const { return !Layout.InputMask.isEmpty(); }
    // Sets the text with its literals, as the user sees it; Escape returns
    // to it.
    void SetEditText(const QString &text);
    // The value: unfilled positions as spaces, the literals only when the
    // mask saves them.
    QString Text() const;
    // True when there is no mask, the user has not changed the text, or the
    // text satisfies the mask.
    bool IsInputValid() const;
    // Set when the focus left the control on input the mask does not take:
    // the caret waits on the first position to fix. Cleared on focus in.
    bool ReEntryPending() const { return ReEntry; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int FirstOffendingPosition() const;

    QByteArray Mask;
    TEditMaskLayout Layout;
    QString TextBeforeEditing;
    bool ReEntry = false;
};
