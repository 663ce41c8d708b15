// The question with a check box.

#include "shell/SharedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <cmath>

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
    units.Horizontal = metrics.horizontalAdvance(letters) / 52;
    units.Vertical = metrics.height();
    return units;
}

QFont DialogFont()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget->font();
    }
    return QApplication::font();
}

bool CheckBoxQuery(const QString &caption, const QString &message, const QString &checkCaption,
                   bool &checkState)
{
    QDialog form;
    form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
    form.setFont(DialogFont());
    form.setWindowTitle(caption);
    const TDialogUnits u = GetAverageCharWidth(form.font());
    form.setFixedSize(u.X(190), u.Y(88));

    auto *label = new QLabel(message, &form);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(u.X(8), u.Y(4), u.X(174), qMax(1, u.Y(51) - u.Y(4) - 10));

    auto *check = new QCheckBox(checkCaption, &form);
    check->setChecked(false);
    check->setGeometry(u.X(8), u.Y(51), u.X(174), check->sizeHint().height());

    const int buttonWidth = u.X(55);
    auto *ok = new QPushButton(QObject::tr("OK"), &form);
    ok->setDefault(true);
    ok->setGeometry(u.X(70) - buttonWidth / 2 - 10, u.Y(70), buttonWidth, u.Y(14));
    auto *cancel = new QPushButton(QObject::tr("Cancel"), &form);
    cancel->setGeometry(u.X(70) + buttonWidth / 2 + 10, u.Y(70), buttonWidth, u.Y(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    if (const QScreen *screen = QApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    const bool result = form.exec() == QDialog::Accepted;
    checkState = check->isChecked();
    return result;
}
