#pragma once
// THoverLabel: the label in front of a form's field that opens a command on
// a click (the contact editor's field labels open their label menu). Its
// caption may carry an "&" mnemonic and its buddy is the field it labels,
// so Alt+letter still reaches the field.

#include <QLabel>
#include <QPoint>

class THoverLabel : public QLabel
{
    Q_OBJECT

public:
    explicit THoverLabel(QWidget *parent = nullptr);
    explicit THoverLabel(const QString &text, QWidget *parent = nullptr);

    // An inactive label looks and behaves like a plain one.
    bool Active() const { return IsActive; }
    void SetActive(bool active);
    // The control this label names (its buddy); null when none is set.
    QWidget *Field() const { return buddy(); }

Q_SIGNALS:
    // A left click on an active label, at the mouse's screen position.
    void clicked(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool IsActive = true;
    // Only a release that follows a press on this label counts as a click.
    bool Pressed = false;
};
