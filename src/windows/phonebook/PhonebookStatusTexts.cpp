/*
 * Builds the HTML texts of the status bar's panels and counts the contacts behind them. Both
 * CountContacts forms pass each contact to CountContact, which adds to a shared TPhonebookCounts.
 * The text functions take plain numbers and look nothing up, so the caller must supply current
 * ones. An empty text means that the panel has nothing to show.
 */
#include "windows/phonebook/PhonebookStatusTexts.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "shell/ProgressTexts.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QCoreApplication>

namespace {

QString Centred(const QString &text)
{
    return QStringLiteral("<p align=\"center\">") + text + QStringLiteral("</p>");
}

// The caption is translated here through a variable, so the callers mark their literals with
// QT_TRANSLATE_NOOP for the translation tools to find them.
QString CountText(const char *caption, int count)
{
    return Centred(PhonebookTexts::tr(caption) + QStringLiteral(" <font color=\"clBlue\">") + QString::number(count) +
                   QStringLiteral("</font>"));
}

} // namespace

void CountContact(const TSymbianPhonebookEntry *entry, TPhonebookCounts &counts)
{
    if (!entry)
        return;
    // A contact in any other storage adds to neither count.
    if (entry->PhoneStorage() == 0)
        ++counts.PhoneMemory;
    else if (entry->PhoneStorage() == 1)
        ++counts.Disk;
    // Checked apart from the storage: a contact on the disk with a field too long counts under
    // Disk and under Illegal.
    if (IndexOfTooLongField(entry) >= 0)
        ++counts.Illegal;
}

TPhonebookCounts CountContacts(const QList<const TSymbianPhonebookEntry *> &entries)
{
    TPhonebookCounts counts;
    for (const TSymbianPhonebookEntry *entry : entries)
        CountContact(entry, counts);
    return counts;
}

TPhonebookCounts CountContacts(const TSymbianPhonebook &phonebook)
{
    TPhonebookCounts counts;
    for (int i = 0; i < phonebook.Count(); ++i)
        CountContact(phonebook.GetEntry(i), counts);
    return counts;
}

QString DatabaseSizeText(qint64 size, bool connected)
{
    if (size == -1 || !connected)
        return QString();
    // The size goes in as text, so a 64-bit value is not cut to the int that "%d" suggests.
    return FillProgressText(
        PhonebookTexts::tr("Contacts DB size: <a href=\"pack_database\">%d bytes</a>"),
        {QString::number(size)});
}

QString EntryPositionText(int focusedRow, int rowCount)
{
    // Row 0 reads as entry 1, and no focused row as entry 0.
    const int shown = focusedRow >= 0 ? focusedRow + 1 : 0;
    return Centred(FillProgressText(
        PhonebookTexts::tr("Entry <font color=\"clBlue\">%d</font> of <font color=\"clBlue\">%d</font>"),
        {QString::number(shown), QString::number(rowCount)}));
}

QString FilteredText(int visibleRows)
{
    return CountText(QT_TRANSLATE_NOOP("TPhonebookForm", "Filtered:"), visibleRows);
}

QString PhoneMemoryText(int count)
{
    return CountText(QT_TRANSLATE_NOOP("TPhonebookForm", "Phone memory:"), count);
}

QString DiskText(int count)
{
    return CountText(QT_TRANSLATE_NOOP("TPhonebookForm", "Disk:"), count);
}

QString IllegalText(int count, bool highlightIncorrect)
{
    if (count == 0 || !highlightIncorrect)
        return QString();
    return QStringLiteral("<p align=\"center\"><font color=\"clRed\">") +
           PhonebookTexts::tr("Illegal:") + u' ' + QString::number(count) +
           QStringLiteral("</font></p>");
}
