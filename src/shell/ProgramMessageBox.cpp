/*
 * Builds a message box whose height stays bounded by the number of lines. The text is split at
 * line breaks and counted, a long one is cut to its headings, and the default button is chosen
 * last, from the buttons the box really has. The caller owns the result.
 */
#include "shell/ProgramMessageBox.h"

#include "shell/ShellHost.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

std::unique_ptr<QMessageBox> MakeProgramMessageBox(QWidget *parent, int icon, const QString &caption,
                                                   const QString &text, int buttons)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Icon(icon), caption, QString(),
                                             QMessageBox::StandardButtons(buttons & ~SafeDefaultButton), parent);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= MessageBoxShownLines) {
        box->setText(text);
    } else {
        QStringList shown;
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1String("  ")))
                shown.append(line);
        }
        // The last line stays in view: a question asks it there.
        if (shown.size() > MessageBoxShownLines)
            shown = shown.mid(0, MessageBoxShownLines - 1) << shown.constLast();
        // With 20 headings the first 11 and the last are left, 12 in all, and this blank line sets
        // the hint apart from them.
        shown.append(QString());
        shown.append(QCoreApplication::translate("TMainForm", "The whole list is under \"Show Details...\"."));
        box->setText(shown.join(QLatin1Char('\n')));
        box->setDetailedText(text);
    }
    // No is preferred to Cancel; with neither among the buttons, the default stays Qt's own
    // choice.
    if (buttons & SafeDefaultButton) {
        // The box makes a push button of every standard button.
        auto *safe = qobject_cast<QPushButton *>(box->button(QMessageBox::No));
        if (!safe)
            safe = qobject_cast<QPushButton *>(box->button(QMessageBox::Cancel));
        if (safe)
            box->setDefaultButton(safe);
    }
    return box;
}
