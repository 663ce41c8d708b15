#pragma once
// The tables the exporter tests write: the mixed table (texts with a quote,
// ";", "&", "<" and a line break, a Cyrillic and a Latin-1 name, numbers,
// dates, Booleans, nulls, a hidden field and a memo), its Latin-only twin,
// and the smallest tables of the formats' own cases.

#include "exchange/tables/MemoryData.h"

#include <QDate>

#include <initializer_list>
#include <utility>

namespace ExportTables {

using Zandrel::TFieldType;
using Zandrel::TMemoryData;

// Name, Note, Age, Height, Born ("Birthday"), Member, Secret (hidden) and
// Remarks (memo); three rows.
inline void FillMixed(TMemoryData &table, bool latinOnly = false)
{
    table.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    table.AddField(QStringLiteral("Note"), TFieldType::ftString, 30);
    table.AddField(QStringLiteral("Age"), TFieldType::ftInteger);
    table.AddField(QStringLiteral("Height"), TFieldType::ftFloat);
    table.AddField(QStringLiteral("Born"), TFieldType::ftDate).SetDisplayLabel(QStringLiteral("Birthday"));
    table.AddField(QStringLiteral("Member"), TFieldType::ftBoolean);
    table.AddField(QStringLiteral("Secret"), TFieldType::ftString, 10).SetVisible(false);
    table.AddField(QStringLiteral("Remarks"), TFieldType::ftMemo);
    const auto row = [&table](std::initializer_list<QVariant> values) {
        table.Append();
        int field = 0;
        for (const QVariant &value : values)
            table.SetValue(field++, value);
    };
    row({QString::fromUtf8("Smith, \"Ann\""), QStringLiteral("a;b & <c>"), 1234, 1.5, QDate(2006, 3, 1), true,
         QStringLiteral("s1"), QStringLiteral("memo one")});
    row({latinOnly ? QStringLiteral("Jean Dupont") : QString::fromUtf8("Иван Петров"),
         QStringLiteral("line one\nline two"), QVariant(), -2.25, QVariant(), false, QStringLiteral("s2"),
         QStringLiteral("memo two")});
    row({QString::fromUtf8("Zoë Müller"), QStringLiteral("5 < 6"), 7, QVariant(), QDate(1999, 12, 31), QVariant(),
         QStringLiteral("s3"), QVariant()});
    table.First();
}

// The exported cells of the mixed table as the default formats write them,
// row by row (Name, Note, Age, Height, Birthday, Member).
inline QList<QStringList> MixedCells(bool latinOnly = false)
{
    return {
        {QString::fromUtf8("Smith, \"Ann\""), QStringLiteral("a;b & <c>"), QStringLiteral("1,234"),
         QStringLiteral("1.50"), QStringLiteral("01.03.2006"), QStringLiteral("True")},
        {latinOnly ? QStringLiteral("Jean Dupont") : QString::fromUtf8("Иван Петров"),
         QStringLiteral("line one\nline two"), QString(), QStringLiteral("-2.25"), QString(), QStringLiteral("False")},
        {QString::fromUtf8("Zoë Müller"), QStringLiteral("5 < 6"), QStringLiteral("7"), QString(),
         QStringLiteral("31.12.1999"), QString()},
    };
}

inline QStringList MixedCaptions()
{
    return {QStringLiteral("Name"),   QStringLiteral("Note"),     QStringLiteral("Age"),
            QStringLiteral("Height"), QStringLiteral("Birthday"), QStringLiteral("Member")};
}

// Name (text of 20) and Age (integer), one row per pair.
inline void FillNameAge(TMemoryData &table, std::initializer_list<std::pair<const char *, int>> rows)
{
    table.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    table.AddField(QStringLiteral("Age"), TFieldType::ftInteger);
    table.Open();
    for (const auto &[name, age] : rows) {
        table.Append();
        table.SetValue(0, QString::fromUtf8(name));
        table.SetValue(1, age);
    }
    table.First();
}

} // namespace ExportTables
