/*
 * Answers the calendar commands' questions with real dialogs: Qt's file dialogs, the host's
 * message boxes and two free functions for the phone and the birthday alarm. A cancelled file
 * dialog gives an empty name, which callers take as nothing to do.
 */
#include "windows/calendar/CalendarFileDialogs.h"

#include "shell/ShellHost.h"
#include "windows/calendar/BirthdayAlarm.h"
#include "windows/calendar/CalCMDlg.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// A dialog's default suffix comes from its first filter: "*.scf" gives "scf".
QString DefaultSuffixOf(const QString &filters)
{
    const QString first = filters.section(QStringLiteral(";;"), 0, 0);
    const int star = first.indexOf(QLatin1String("*."));
    // A first filter such as "All Files (*)" has no "*." and gives no suffix.
    if (star < 0)
        return {};
    QString suffix = first.mid(star + 2);
    // For "Symbian Calendar files (*.scf)" the text here is "scf)", cut to "scf".
    suffix.truncate(suffix.indexOf(QLatin1Char(')')));
    return suffix == QLatin1String("*") ? QString() : suffix;
}

} // namespace

QString TCalendarFileDialogs::OpenFileName(const QString &title, const QString &filters, int *filterIndex)
{
    QFileDialog dialog(Parent, title, QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(DefaultSuffixOf(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The index counts from 1: picking the third filter gives 2 + 1 = 3, and a name not found
    // gives 0. On cancel the caller's value stays untouched, and null is allowed for callers that
    // don't need it.
    if (filterIndex)
        *filterIndex = int(filters.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

QString TCalendarFileDialogs::SaveFileName(const QString &title, const QString &filters)
{
    QFileDialog dialog(Parent, title, QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this suffix, so "plan" becomes "plan.scf" when the
    // first filter is "*.scf".
    dialog.setDefaultSuffix(DefaultSuffixOf(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TCalendarFileDialogs::Confirm(const QString &text)
{
    return Host.ShowMessageBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TCalendarFileDialogs::ShowError(const QString &text)
{
    Host.ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

IPhone *TCalendarFileDialogs::SelectTargetPhone(const IPhoneList &phones, IPhone *current, int mode)
{
    // The leading :: reaches the free function; the bare name would find this member instead.
    return ::SelectTargetPhone(phones, current, mode, Host.MainFont(), Parent);
}

bool TCalendarFileDialogs::AskBirthdayAlarm(TBirthdayAlarm *alarm)
{
    return ::AskBirthdayAlarm(alarm, Parent);
}
