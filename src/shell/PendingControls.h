#pragma once
// Temporary stand-ins for the progress windows (TWaitForm2, TWaitAnimForm)
// and the mini-HTML renderer, which are being written beside this code. They
// carry exactly the names the main window uses, so that the real units
// replace this file without other changes. Not for use by anything else.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPainter;
class QRect;

// The plain text of a mini-HTML text: "<BR>"/"<HR>" become a carriage
// return, every other tag goes.
QString HTMLStripW(const QString &markup);
// Outside text made safe inside mini-HTML: "&", "<", ">" as entities.
QString HTMLEscapeW(const QString &text);
// Draws a mini-HTML cell text in `rect` (stand-in: its plain text, centred
// when the text asks for centring).
void DrawHTMLText(QPainter &painter, const QRect &rect, const QString &markup);

class TWaitForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TWaitForm2(QWidget *parent = nullptr);
    QLabel *LabelStop = nullptr;
    bool Cancelled = false;
    void SetFullRange(int min, int max);
    void SetFullText(const QString &text);
    QString GetFullText() const;
    void SetFullPosition(int position);

private:
    QLabel *lblFullText_ = nullptr;
};

class TWaitAnimForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWaitAnimForm(QWidget *parent = nullptr);
};

extern QPointer<TWaitForm2> WaitForm2;
extern QPointer<TWaitAnimForm> WaitAnimForm;
extern bool ReadingAllPhoneData;

bool CreateWaitForm();
bool ShowWaitFormEx(bool showCurrent, bool showLog);
void HideWaitForm();
bool RecreateWaitForm();
bool CreateWaitAnimForm();
bool RecreateWaitAnimForm();
