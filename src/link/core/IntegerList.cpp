// TIntegerList: identifier lists and their comma text.

#include "link/core/IntegerList.h"

void TIntegerList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Items.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

qint32 TIntegerList::Get(int index) const
{
    CheckIndex(index);
    return Items.at(index);
}

void TIntegerList::Put(int index, qint32 value)
{
    CheckIndex(index);
    Items[index] = value;
    Changed();
}

void TIntegerList::Delete(int index)
{
    CheckIndex(index);
    Items.removeAt(index);
    Changed();
}

int TIntegerList::IndexOf(qint32 value) const
{
    return int(Items.indexOf(value));
}

int TIntegerList::Add(qint32 value)
{
    Items.append(value);
    Changed();
    return int(Items.size() - 1);
}

int TIntegerList::AddUnique(qint32 value)
{
    const int index = IndexOf(value);
    return index >= 0 ? index : Add(value);
}

void TIntegerList::Remove(qint32 value)
{
    const int index = IndexOf(value);
    if (index >= 0)
        Delete(index);
}

void TIntegerList::Clear()
{
    Items.clear();
    Changed();
}

void TIntegerList::Assign(const TIntegerList &source)
{
    if (&source == this)
        return;
    Items = source.Items;
    Changed();
}

QString TIntegerList::GetCommaText() const
{
    QString text;
    for (qint32 value : Items) {
        text += QString::number(value);
        text += QLatin1Char(',');
    }
    return text;
}

void TIntegerList::SetCommaText(QAnyStringView text)
{
    Items.clear();
    const QString all = text.toString();
    qsizetype start = 0;
    for (qsizetype comma = all.indexOf(QLatin1Char(',')); comma >= 0;
         start = comma + 1, comma = all.indexOf(QLatin1Char(','), start)) {
        bool ok = false;
        const qint32 value = QStringView(all).mid(start, comma - start).trimmed().toInt(&ok, 10);
        if (ok)
            Items.append(value);
    }
    Changed();
}
