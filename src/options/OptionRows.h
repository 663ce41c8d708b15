#pragma once
// An option as one row of its section's table: the value it is kept in, its
// registry name, its stored form, its default and its bounds. Loading,
// saving, applying and copying a section are loops over its rows, and the
// options window binds a control to a row by the value the row keeps, so
// that each option is named once (in OptionTables.cpp).

#include "link/core/Colors.h"

#include <QString>
#include <QVariant>

#include <span>

namespace Zandrel {
class RegIniFile;
}

// How a value stands in the registry.
enum class TOptionForm : quint8 {
    Flag,      // an integer, any number but 0 true; a text that is no number: the fallback
    Number,    // an integer (colours the calendar keeps as numbers too)
    ColorName, // a colour by name ("clRed") or "$00BBGGRR"
    Text,
};

// How a row's value differs from a plain one: where a stored value that
// cannot be used is replaced, and where the kept value lives.
enum TOptionRule : quint8 {
    // A number outside the bounds becomes the default, not the nearer bound.
    orDefaultWhenOutside = 1,
    // The current value is the kept one: loading sets it too, saving writes
    // it; the edited value reaches it only when applied.
    orCurrentKept = 2,
    // Read, never written: another window keeps it.
    orReadOnly = 4,
    // A text without its leading and trailing blanks, wherever it goes.
    orTrimmed = 8,
    // A text of blanks only is not taken: the current value stays (and is
    // shown); an applied text loses its leading and trailing blanks.
    orNotBlank = 16,
    // Applying raises the row's change (OptionChanges.h) each time it hands
    // the value over, changed or not, so that what was made with it is made
    // again. Otherwise the change is raised when the applied value differs
    // from the one in force before (as last loaded or applied).
    orToldWhenApplied = 32,
    // The change is raised when the applied value differs from the one last
    // loaded, whatever was applied since.
    orToldAgainstLoaded = 64,
};

// What a load falls back to for a value the registry does not hold (or
// holds in a form that does not convert).
enum class TOptionFallback { Held, Default };

template <class Values>
struct TOptionRow
{
    const char *Name = nullptr;
    TOptionForm Form = TOptionForm::Flag;
    bool Values::*Flag = nullptr;
    qint32 Values::*Number = nullptr; // numbers and colours
    QString Values::*Text = nullptr;
    qint32 Default = 0; // a flag's 0 or 1, a number or a colour
    const char16_t *DefaultText = u"";
    // Numbers: the range of a usable value (none while Min > Max). Texts: a
    // Max of 1 or more keeps that many characters of a loaded text.
    qint32 Min = 1;
    qint32 Max = 0;
    quint8 Rules = 0;
    // The program-wide value other code reads, when there is one: a load
    // falls back to it, applying hands it the edited value.
    bool *CurrentFlag = nullptr;
    qint32 *CurrentNumber = nullptr;
    QString *CurrentText = nullptr;

    constexpr TOptionRow Bounds(qint32 min, qint32 max, quint8 rules = 0) const
    {
        TOptionRow row = *this;
        row.Min = min;
        row.Max = max;
        row.Rules |= rules;
        return row;
    }
    constexpr TOptionRow KeepChars(qint32 count) const { return Bounds(0, count); }
    constexpr TOptionRow With(quint8 rules) const
    {
        TOptionRow row = *this;
        row.Rules |= rules;
        return row;
    }
    constexpr TOptionRow Current(bool *value) const
    {
        TOptionRow row = *this;
        row.CurrentFlag = value;
        return row;
    }
    constexpr TOptionRow Current(qint32 *value) const
    {
        TOptionRow row = *this;
        row.CurrentNumber = value;
        return row;
    }
    constexpr TOptionRow Current(QString *value) const
    {
        TOptionRow row = *this;
        row.CurrentText = value;
        return row;
    }
    constexpr bool Has(TOptionRule rule) const { return (Rules & rule) != 0; }
    constexpr bool HasCurrent() const { return CurrentFlag || CurrentNumber || CurrentText; }
};

template <class Values>
constexpr TOptionRow<Values> FlagOption(const char *name, bool Values::*member, bool defaultValue)
{
    TOptionRow<Values> row;
    row.Name = name;
    row.Form = TOptionForm::Flag;
    row.Flag = member;
    row.Default = defaultValue ? 1 : 0;
    return row;
}

template <class Values>
constexpr TOptionRow<Values> NumberOption(const char *name, qint32 Values::*member, qint32 defaultValue)
{
    TOptionRow<Values> row;
    row.Name = name;
    row.Form = TOptionForm::Number;
    row.Number = member;
    row.Default = defaultValue;
    return row;
}

template <class Values>
constexpr TOptionRow<Values> ColorNameOption(const char *name, TColor Values::*member, TColor defaultValue)
{
    TOptionRow<Values> row = NumberOption(name, member, defaultValue);
    row.Form = TOptionForm::ColorName;
    return row;
}

template <class Values>
constexpr TOptionRow<Values> TextOption(const char *name, QString Values::*member, const char16_t *defaultValue)
{
    TOptionRow<Values> row;
    row.Name = name;
    row.Form = TOptionForm::Text;
    row.Text = member;
    row.DefaultText = defaultValue;
    return row;
}

template <class Values>
using TOptionRows = std::span<const TOptionRow<Values>>;

// The reading and writing of one value, whatever section it belongs to.
namespace OptionValues {
bool ReadFlag(const Zandrel::RegIniFile &ini, const QString &section, const char *name, bool fallback);
qint32 ReadNumber(const Zandrel::RegIniFile &ini, const QString &section, const char *name, qint32 fallback);
TColor ReadColorName(const Zandrel::RegIniFile &ini, const QString &section, const char *name, TColor fallback);
QString ReadText(const Zandrel::RegIniFile &ini, const QString &section, const char *name, const QString &fallback);
void WriteFlag(Zandrel::RegIniFile &ini, const QString &section, const char *name, bool value);
void WriteNumber(Zandrel::RegIniFile &ini, const QString &section, const char *name, qint32 value);
void WriteColorName(Zandrel::RegIniFile &ini, const QString &section, const char *name, TColor value);
void WriteText(Zandrel::RegIniFile &ini, const QString &section, const char *name, const QString &value);

// A number brought within bounds (none while min > max): the nearer bound,
// or `replacement` when `replace` is set.
qint32 Bounded(qint32 value, qint32 min, qint32 max, bool replace, qint32 replacement);
// An edited text handed to its current value by the row's rules.
void ApplyText(QString &current, const QString &edited, quint8 rules);
} // namespace OptionValues

// The row called `name`, or null.
template <class Values>
const TOptionRow<Values> *FindOption(TOptionRows<Values> rows, QLatin1StringView name)
{
    for (const TOptionRow<Values> &row : rows) {
        if (name == QLatin1StringView(row.Name))
            return &row;
    }
    return nullptr;
}

// An option named by the value a row keeps, whatever its form: code outside
// the tables names an option so, and a misspelt one does not compile.
template <class Values>
struct TOptionMember
{
    constexpr TOptionMember(bool Values::*member) : Flag(member) {}
    constexpr TOptionMember(qint32 Values::*member) : Number(member) {}
    constexpr TOptionMember(QString Values::*member) : Text(member) {}

    bool Values::*Flag = nullptr;
    qint32 Values::*Number = nullptr;
    QString Values::*Text = nullptr;
};

// The row that keeps `member`, or null.
template <class Values>
const TOptionRow<Values> *FindOption(TOptionRows<Values> rows, TOptionMember<Values> member)
{
    for (const TOptionRow<Values> &row : rows) {
        if ((member.Flag && row.Flag == member.Flag) || (member.Number && row.Number == member.Number)
            || (member.Text && row.Text == member.Text))
            return &row;
    }
    return nullptr;
}

// The row's value in `values`, as one value whatever its form.
template <class Values>
QVariant OptionValueOf(const Values &values, const TOptionRow<Values> &row)
{
    if (row.Flag)
        return QVariant(values.*row.Flag);
    if (row.Number)
        return QVariant(values.*row.Number);
    return QVariant(values.*row.Text);
}

// Applying hands the row's value over: a text of blanks only that the row
// does not take is not.
template <class Values>
bool OptionTaken(const Values &values, const TOptionRow<Values> &row)
{
    return !(row.Text && row.Has(orNotBlank) && (values.*row.Text).trimmed().isEmpty());
}

// Every value the rows own put to its default.
template <class Values>
void SetOptionDefaults(Values &values, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        if (row.Flag)
            values.*row.Flag = row.Default != 0;
        else if (row.Number)
            values.*row.Number = row.Default;
        else
            values.*row.Text = QString::fromUtf16(row.DefaultText);
    }
}

// Every program-wide value of the rows put to its default.
template <class Values>
void SetCurrentDefaults(TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        if (row.CurrentFlag)
            *row.CurrentFlag = row.Default != 0;
        else if (row.CurrentNumber)
            *row.CurrentNumber = row.Default;
        else if (row.CurrentText)
            *row.CurrentText = QString::fromUtf16(row.DefaultText);
    }
}

template <class Values>
void LoadOptionRows(const Zandrel::RegIniFile &ini, const QString &section, Values &values, TOptionRows<Values> rows,
                    TOptionFallback fallback)
{
    using namespace OptionValues;
    const bool held = fallback == TOptionFallback::Held;
    for (const TOptionRow<Values> &row : rows) {
        switch (row.Form) {
        case TOptionForm::Flag: {
            const bool otherwise = row.CurrentFlag ? *row.CurrentFlag : held ? values.*row.Flag : row.Default != 0;
            values.*row.Flag = ReadFlag(ini, section, row.Name, otherwise);
            if (row.Has(orCurrentKept))
                *row.CurrentFlag = values.*row.Flag;
            break;
        }
        case TOptionForm::Number:
        case TOptionForm::ColorName: {
            const qint32 otherwise = row.CurrentNumber ? *row.CurrentNumber : held ? values.*row.Number : row.Default;
            const qint32 read = row.Form == TOptionForm::Number ? ReadNumber(ini, section, row.Name, otherwise)
                                                                : ReadColorName(ini, section, row.Name, otherwise);
            values.*row.Number = Bounded(read, row.Min, row.Max, row.Has(orDefaultWhenOutside), row.Default);
            if (row.Has(orCurrentKept))
                *row.CurrentNumber = values.*row.Number;
            break;
        }
        case TOptionForm::Text: {
            const QString otherwise =
                row.CurrentText ? *row.CurrentText : held ? values.*row.Text : QString::fromUtf16(row.DefaultText);
            QString read = ReadText(ini, section, row.Name, otherwise);
            if (row.Has(orTrimmed))
                read = read.trimmed();
            if (row.Max > 0)
                read.truncate(row.Max);
            if (row.Has(orNotBlank) && read.trimmed().isEmpty()) {
                values.*row.Text = *row.CurrentText;
                break;
            }
            values.*row.Text = read;
            if (row.Has(orCurrentKept))
                *row.CurrentText = values.*row.Text;
            break;
        }
        }
    }
}

template <class Values>
void SaveOptionRows(Zandrel::RegIniFile &ini, const QString &section, const Values &values, TOptionRows<Values> rows)
{
    using namespace OptionValues;
    for (const TOptionRow<Values> &row : rows) {
        if (row.Has(orReadOnly))
            continue;
        const bool kept = row.Has(orCurrentKept);
        switch (row.Form) {
        case TOptionForm::Flag:
            WriteFlag(ini, section, row.Name, kept ? *row.CurrentFlag : values.*row.Flag);
            break;
        case TOptionForm::Number:
            WriteNumber(ini, section, row.Name, kept ? *row.CurrentNumber : values.*row.Number);
            break;
        case TOptionForm::ColorName:
            WriteColorName(ini, section, row.Name, kept ? *row.CurrentNumber : values.*row.Number);
            break;
        case TOptionForm::Text: {
            const QString &text = kept ? *row.CurrentText : values.*row.Text;
            WriteText(ini, section, row.Name, row.Has(orTrimmed) ? text.trimmed() : text);
            break;
        }
        }
    }
}

// The edited values handed to the program-wide ones.
template <class Values>
void ApplyOptionRows(const Values &values, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        if (row.CurrentFlag)
            *row.CurrentFlag = values.*row.Flag;
        else if (row.CurrentNumber)
            *row.CurrentNumber = values.*row.Number;
        else if (row.CurrentText)
            OptionValues::ApplyText(*row.CurrentText, values.*row.Text, row.Rules);
    }
}

// The values of `from` copied into `to`, each number brought within its
// row's bounds; a number the row replaces when outside leaves `to`'s own.
template <class Values>
void CopyOptionRows(Values &to, const Values &from, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        if (row.Flag) {
            to.*row.Flag = from.*row.Flag;
        } else if (row.Number) {
            to.*row.Number = OptionValues::Bounded(from.*row.Number, row.Min, row.Max,
                                                   row.Has(orDefaultWhenOutside), to.*row.Number);
        } else {
            to.*row.Text = from.*row.Text;
        }
    }
}

// The program-wide values copied back into the edited ones.
template <class Values>
void TakeCurrentRows(Values &values, TOptionRows<Values> rows)
{
    for (const TOptionRow<Values> &row : rows) {
        if (row.CurrentFlag)
            values.*row.Flag = *row.CurrentFlag;
        else if (row.CurrentNumber)
            values.*row.Number = *row.CurrentNumber;
        else if (row.CurrentText)
            values.*row.Text = *row.CurrentText;
    }
}
