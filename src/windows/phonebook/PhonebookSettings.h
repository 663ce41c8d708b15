#pragma once
// The phonebook window's layout as it keeps it between runs: the registry
// section "Phonebook" directly under the program's key (not the options'
// section of that name). Every value is a text: integers in decimal,
// Booleans "1" or "0", a column's width as "<width>,<1 visible | 0 hidden>".
//
// Reading is split from the registry so that the column rules can be
// checked on their own: ReadPhonebookValues takes the section as it is
// stored, the Load functions turn it into a layout.

#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <array>

struct TPhonebookColumnLayout
{
    int Tag = 0;
    int Width = 0;
    bool Visible = true;
    // Place from the left, counted from 0.
    int Position = 0;
};

struct TPhonebookLayout
{
    // By column index; the positions are always each of 0 to
    // PhonebookColumnCount - 1 once.
    std::array<TPhonebookColumnLayout, PhonebookColumnCount> Columns{};
    bool ShowFieldLabels = false;
    bool ShowBirthdayCenter = false;
    // A column index; the name column at first.
    int SortColumn = 3;
    // 0 ascending, 1 descending.
    int SortDirection = 0;
    int BirthdayDateColumnWidth = 75;
    bool SpeedDialsCollapsed = false;
    QString ReplacePrefixOld;
    QString ReplacePrefixNew;

    // The entry-number column's width ("Width0").
    int Width0() const { return Columns[0].Width; }
    // The column index at a position; -1 outside the grid.
    int ColumnAtPosition(int position) const;
    // Puts the column at the position; the columns between its old and new
    // places move up or down by one. Nothing for a bad index or position.
    void MoveColumn(int index, int position);
};

// The window as designed: every column where the table puts it, at its
// design width and visible; the name column sorted ascending; labels off,
// birthdays closed, speed dials expanded.
TPhonebookLayout DesignPhonebookLayout();

// The registry value that keeps a column's width; empty for the entry-number
// and marks columns, which keep none (the entry-number column's is "Width0").
QString ColumnWidthValueName(int tag);

// A registry section's values; names compare without regard to case, as
// the registry's do. Reads of missing values or of texts that are not
// numbers give the default.
class TPhonebookStoredValues
{
public:
    void Set(const QString &name, const QString &value);
    bool IsEmpty() const { return Values.isEmpty(); }
    QString ReadString(const QString &name, const QString &defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x";
    // blanks around are ignored.
    int ReadInteger(const QString &name, int defaultValue) const;
    // Any integer but 0 is true.
    bool ReadBool(const QString &name, bool defaultValue) const;

private:
    QHash<QString, QString> Values;
};

// The stored section "Phonebook" (empty when there is none).
TPhonebookStoredValues ReadPhonebookValues();

// The columns' widths, visibility and places from the stored values over
// `current`; the entry-number, marks, picture and name columns always end up
// first, in that order.
TPhonebookLayout LoadColumnLayout(const TPhonebookLayout &current, const TPhonebookStoredValues &values);
// The whole layout: the columns as LoadColumnLayout, the rest from the
// stored values; missing ones give the defaults (labels off, birthdays
// closed, the name column ascending) or keep what `current` has.
TPhonebookLayout LoadPhonebookSettings(const TPhonebookLayout &current, const TPhonebookStoredValues &values);
TPhonebookLayout LoadPhonebookSettings(const TPhonebookLayout &current);

// The values a save writes, in the order it writes them. The birthday
// column's width is left out on a model without birthdays and the web-call
// column's on one with neither internet nor video calls, so a width saved
// while another phone was shown survives.
QList<QPair<QString, QString>> PhonebookSettingsValues(const TPhonebookLayout &layout, int modelNumber);
// Writes them into the section; false (with the reason) when the registry
// file could not be written.
bool SavePhonebookSettings(const TPhonebookLayout &layout, int modelNumber, QString *error = nullptr);
