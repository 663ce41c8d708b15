/*
 * Moves contacts between the shown phone's book and three desktop stores: Outlook, Lotus Notes and
 * a vCard address book. A command first checks that it can run and, for the address book, may ask
 * for a file; only then does Begin block the window and raise the wait form. The transfer runs
 * inside a try block, its return value becomes a message box, and End gives the window back. That
 * value is either one of the ex... codes or a count of contacts, so the codes are sorted out
 * before the number is shown. Progress, grid rebuilding and the list to export come in through
 * function members.
 */
#include "windows/phonebook/commands/PhonebookExchange.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "platform/DesktopContactStore.h"
#include "platform/DesktopContacts.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// Looks the text up when called, in the context the QT_TRANSLATE_NOOP marks name; a different
// context here would leave the marked texts untranslated.
QString ExchangeTr(const char *text)
{
    return QCoreApplication::translate("TPhonebookForm", text);
}

// QT_TRANSLATE_NOOP only marks a text for extraction, so these constants hold the source wording
// and need ExchangeTr at the point of use.
constexpr const char *MicrosoftOutlook = QT_TRANSLATE_NOOP("TPhonebookForm", "Microsoft Outlook");
constexpr const char *LotusNotes = QT_TRANSLATE_NOOP("TPhonebookForm", "Lotus Notes");
constexpr const char *CantLoad = QT_TRANSLATE_NOOP("TPhonebookForm", "Can't load %1");
constexpr const char *ErrorImporting = QT_TRANSLATE_NOOP("TPhonebookForm", "Error importing entries: ");
constexpr const char *ErrorExporting = QT_TRANSLATE_NOOP("TPhonebookForm", "Error exporting entries: ");
// The address book on this system is a vCard file of the desktop's store.
constexpr const char *AddressBookFilter = QT_TRANSLATE_NOOP("TPhonebookForm", "vCard files (*.vcf)|*.vcf");

// Bridges two argument orders: the exchange reports total, index, count, cancel, while the
// window's callbacks take cancel before count. A report of 200, 5, 4 thus arrives as 200, 5,
// cancel, 4. The flag passes by reference, so a cancel set in the callback gets back to the
// exchange. The callback is copied, so replacing the member during a transfer does not affect it.
TPBExchangeProgress Adapted(const std::function<void(int, int, bool &, int)> &callback)
{
    // An unset callback must stay an empty function: wrapped in the lambda it would look set and
    // throw std::bad_function_call when called.
    if (!callback)
        return {};
    return [callback](qint32 total, qint32 index, qint32 count, bool &cancel) { callback(total, index, cancel, count); };
}

} // namespace

// Asks about each store without opening it for a transfer. It calls GetOutlookVersion directly, so
// a function put into the exchange's OutlookVersion member does not change this answer.
TDesktopExchangeAvailability TDesktopExchangeAvailability::Probe()
{
    TDesktopExchangeAvailability availability;
    availability.OutlookVersion = GetOutlookVersion();
    // The address book opens exactly where its store's folder is usable;
    // asking that spares reading every card.
    availability.AddressBook = Zandrel::TDesktopContactStore::RootUsable(Zandrel::TDesktopContactStore::ConfiguredRoot());
    availability.LotusNotes = IsLotusNotesInstalled();
    return availability;
}

TPhonebookExchange::TPhonebookExchange(IPhonebookContext &context) : context_(context)
{
    // The version query is held as a replaceable function; the Outlook commands go through it and
    // treat an empty one as no Outlook.
    OutlookVersion = GetOutlookVersion;
    OpenWABFileDialog.Kind = TFileDialogSetup::Open;
    OpenWABFileDialog.Title = ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Open Address Book"));
    OpenWABFileDialog.Filter = ExchangeTr(AddressBookFilter);
    OpenWABFileDialog.DefaultExt = QStringLiteral("vcf");
    OpenWABFileDialog.MustExist = true;
    SaveWABFileDialog.Kind = TFileDialogSetup::Save;
    SaveWABFileDialog.Title = ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Save address book"));
    SaveWABFileDialog.Filter = ExchangeTr(AddressBookFilter);
    SaveWABFileDialog.DefaultExt = QStringLiteral("vcf");
    // The export merges into a book that exists: it replaces nothing, so
    // the dialog does not ask whether to.
    SaveWABFileDialog.OverwritePrompt = false;
}

// Null when no contacts are shown or their service is of another type; the commands then return
// before anything is opened.
T7650Phonebook *TPhonebookExchange::Book() const
{
    // The desktop exchange is the phone's own contacts service's.
    return dynamic_cast<T7650Phonebook *>(context_.ShownContacts());
}

// Counts the rows the grid shows, not the contacts in the book, so an empty view stops an export
// even when the book has contacts.
bool TPhonebookExchange::HasRows() const
{
    return context_.GridRows().rowCount() > 0;
}

int TPhonebookExchange::Box(int icon, const QString &text) const
{
    return context_.Shell().ShowMessageBox(icon, text, int(QMessageBox::Ok));
}

// Gives the first chosen name, or an empty string when the dialog was cancelled. The dialog's Kind
// decides between the save and the open form.
QString TPhonebookExchange::ChooseFile(TFileDialogSetup &dialog) const
{
    const TFileDialogHook &hook = context_.Shell().Services().FileDialog;
    const QStringList names = dialog.Kind == TFileDialogSetup::Save
                                  ? ExecSaveDialog(context_.DialogParent(), dialog, hook)
                                  : ExecOpenDialog(context_.DialogParent(), dialog, hook);
    return names.isEmpty() ? QString() : names.first();
}

// Must be paired with End, which undoes the busy state and the disabled window. The text comes in
// already translated. Imports pass a range of 1, as their number of contacts is not known yet;
// exports pass the grid's row count.
void TPhonebookExchange::Begin(const QString &text, int range)
{
    context_.Shell().BeginBusy(true);
    if (QWidget *window = context_.DialogParent())
        window->setEnabled(false);
    // The wait form is created on first need; if that fails, the transfer still runs, just without
    // it.
    if (WaitForm2 || CreateWaitForm()) {
        WaitForm2->SetFullRange(0, range);
        WaitForm2->SetFullPosition(0);
        WaitForm2->OperationText = text;
        WaitForm2->SetFullText(text);
        ShowWaitFormEx(false, false);
    }
}

// Runs after success and after a caught exception alike, so the form may have been hidden already
// by a result or error path. Commands are refreshed last, once the window is enabled and no longer
// busy.
void TPhonebookExchange::End()
{
    HideWaitForm();
    if (QWidget *window = context_.DialogParent())
        window->setEnabled(true);
    context_.Shell().EndBusy();
    context_.UpdateCommands();
}

// The result is exNoFolder, exNoStore or the number of contacts imported. A null application, as
// the address book import passes, selects the general error text instead of "Can't load" with a
// name.
void TPhonebookExchange::ShowImportResult(qint32 result, const char *application, const QStringList &problems)
{
    if (result == exNoFolder) {
        Box(QMessageBox::Critical,
            ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Import error: Contacts folder has not been selected")));
    } else if (result == exNoStore) {
        Box(QMessageBox::Critical,
            application ? ExchangeTr(CantLoad).arg(ExchangeTr(application)) : ExchangeTr(ErrorImporting));
    } else {
        // The grid is rebuilt while the wait form is still up, and before the box, so the new
        // contacts are in place when the user reads the count.
        if (RebuildGrid)
            RebuildGrid();
        HideWaitForm();
        // A file passed over is no success to report silently.
        QString text = ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "%1 entries were imported successfully")).arg(result);
        for (const QString &line : problems)
            text += QLatin1Char('\n') + line;
        // One problem line is enough to turn the box into a warning: 12 imported with one file
        // passed over shows the count of 12, then that line.
        Box(problems.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, text);
    }
}

// Expects a plain count, since callers handle the error codes first. Zero with problems still
// reads "0 entries", followed by the problem lines.
void TPhonebookExchange::ShowExportResult(qint32 result, const QStringList &problems)
{
    HideWaitForm();
    // Nothing written and nothing to tell: every card holds already what
    // its contact holds here, which "0 entries exported" would not say.
    QString text = result == 0 && problems.isEmpty()
                       ? ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Nothing needed exporting: no contact changed "
                                                                        "here since the last exchange"))
                       : ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "%1 entries were exported successfully"))
                             .arg(result);
    for (const QString &line : problems)
        text += QLatin1Char('\n') + line;
    Box(problems.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, text);
}

void TPhonebookExchange::ImportOutlook(quint8 mode)
{
    T7650Phonebook *book = Book();
    const int version = OutlookVersion ? OutlookVersion() : 0;
    // The default folder needs any version above 0, the selection and custom folder one above 8.
    // Version 8 therefore imports the default folder but returns here for the other modes.
    if (!book || version <= (mode == exDefaultFolder ? 0 : 8))
        return;
    const char *text = mode == exSelection
                           ? QT_TRANSLATE_NOOP("TPhonebookForm", "Importing selected entries from Microsoft Outlook...")
                       : mode == exDefaultFolder
                           ? QT_TRANSLATE_NOOP("TPhonebookForm",
                                               "Importing default contacts folder from Microsoft Outlook...")
                           : QT_TRANSLATE_NOOP("TPhonebookForm",
                                               "Importing custom contacts folder from Microsoft Outlook...");
    Begin(ExchangeTr(text), 1);
    // Showing the result is inside the try as well, so an exception from rebuilding the grid is
    // also reported and End still follows.
    try {
        QStringList problems;
        const qint32 result = ImportFromOutlook(*book, mode, Adapted(ImportProgress), &problems);
        ShowImportResult(result, MicrosoftOutlook, problems);
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical, ExchangeTr(ErrorImporting) + Zandrel::CurrentExceptionMessage());
    }
    End();
}

void TPhonebookExchange::ImportLotus()
{
    T7650Phonebook *book = Book();
    if (!book || !IsLotusNotesInstalled())
        return;
    Begin(ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Importing contacts from Lotus Notes...")), 1);
    try {
        // Both callbacks have the same type once adapted, so the compiler would not notice them
        // swapped. No problem list is collected for this source.
        ShowImportResult(ImportFromLotusNotes(*book, Adapted(ImportProgress), Adapted(UpdateProgress)), LotusNotes);
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical, ExchangeTr(ErrorImporting) + Zandrel::CurrentExceptionMessage());
    }
    End();
}

void TPhonebookExchange::ImportWAB(bool askFile)
{
    T7650Phonebook *book = Book();
    if (!book)
        return;
    QString fileName;
    // Without askFile the name goes on empty to ImportFromWAB. With it, an empty name means the
    // user cancelled, and returning before Begin leaves nothing to undo.
    if (askFile) {
        fileName = ChooseFile(OpenWABFileDialog);
        if (fileName.isEmpty())
            return;
    }
    Begin(ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Importing contacts from Windows Address Book...")), 1);
    try {
        QStringList problems;
        const qint32 result = ImportFromWAB(*book, fileName, Adapted(ImportProgress), &problems);
        ShowImportResult(result, nullptr, problems);
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical, ExchangeTr(ErrorImporting) + Zandrel::CurrentExceptionMessage());
    }
    End();
}

void TPhonebookExchange::ExportOutlook(quint8 mode)
{
    T7650Phonebook *book = Book();
    // Unlike the import, any version above 0 serves both folder modes. ContactsToExport must be
    // set, as it supplies the contacts to write.
    if (!book || !OutlookVersion || OutlookVersion() <= 0 || !HasRows() || !ContactsToExport)
        return;
    const char *text = mode == exDefaultFolder
                           ? QT_TRANSLATE_NOOP("TPhonebookForm",
                                               "Exporting contacts to Microsoft Outlook (default folder)...")
                           : QT_TRANSLATE_NOOP("TPhonebookForm",
                                               "Exporting contacts to Microsoft Outlook (custom folder)...");
    Begin(ExchangeTr(text), context_.GridRows().rowCount());
    try {
        // Fetched inside the try so that a failure while gathering the contacts is reported too.
        // The list comes from the callback, while the progress range was taken from the grid's
        // rows.
        QList<TSymbianPhonebookEntry *> entries = ContactsToExport();
        QStringList problems;
        const qint32 result =
            ExportToOutlook(*book, entries, mode, Adapted(UpdateProgress), Adapted(ExportProgress), &problems);
        // Both codes have to be caught before ShowExportResult, which would print them as a number
        // of exported contacts.
        if (result == exNoFolder) {
            Box(QMessageBox::Critical,
                ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Export error: folder has not been selected")));
        } else if (result == exNoStore) {
            Box(QMessageBox::Critical, ExchangeTr(CantLoad).arg(ExchangeTr(MicrosoftOutlook)));
        } else {
            ShowExportResult(result, problems);
        }
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical, ExchangeTr(ErrorExporting) + Zandrel::CurrentExceptionMessage());
    }
    End();
}

void TPhonebookExchange::ExportWAB(bool askFile)
{
    T7650Phonebook *book = Book();
    if (!book || !HasRows() || !ContactsToExport)
        return;
    QString fileName;
    // The file is chosen before Begin, while the parent window is still enabled and no wait form
    // is up.
    if (askFile) {
        fileName = ChooseFile(SaveWABFileDialog);
        if (fileName.isEmpty())
            return;
    }
    Begin(ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting contacts to Windows Address Book...")),
          context_.GridRows().rowCount());
    try {
        QList<TSymbianPhonebookEntry *> entries = ContactsToExport();
        QString reason;
        QStringList problems;
        const qint32 result = ExportToWAB(*book, entries, fileName, Adapted(UpdateProgress), Adapted(ExportProgress),
                                          &reason, &problems);
        // A store that could not be used comes back as a code with its explanation in reason;
        // exceptions take the catch below, which names the file instead.
        if (result == exNoStore) {
            Box(QMessageBox::Critical, ExchangeTr(ErrorExporting) + reason);
        } else {
            ShowExportResult(result, problems);
        }
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical, ExchangeTr(ErrorExporting)
                                       + ExchangeTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Cannot write to file"))
                                       + QLatin1Char(' ') + fileName + QStringLiteral(" (")
                                       + Zandrel::CurrentExceptionMessage() + QLatin1Char(')'));
    }
    End();
}
