#include "link/core/RecordText.h"

#include "link/core/Base64.h"
#include "link/core/Converters.h"

namespace {

bool NeedsQuotes(const QByteArray &item)
{
    for (char c : item) {
        if (quint8(c) <= ' ' || c == '"' || c == ',')
            return true;
    }
    return false;
}

QByteArray Quoted(const QByteArray &item)
{
    QByteArray out = "\"";
    for (char c : item) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

bool IsBlank(char c) { return c != 0 && quint8(c) <= ' '; }

} // namespace

QByteArray JoinCommaText(const QByteArrayList &items)
{
    if (items.size() == 1 && items.front().isEmpty())
        return "\"\"";
    QByteArray out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        out += NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i];
    }
    return out;
}

QByteArrayList SplitCommaText(QByteArrayView text)
{
    // A byte 0 ends the text, as it always did for these records.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    QByteArrayList items;
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n && IsBlank(text[p]))
        ++p;
    while (p < n) {
        QByteArray item;
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && quint8(text[p]) > ' ' && text[p] != ',')
                ++p;
            item = text.sliced(start, p - start).toByteArray();
        }
        items.append(item);
        while (p < n && IsBlank(text[p]))
            ++p;
        if (p < n && text[p] == ',') {
            if (p + 1 == n)
                items.append(QByteArray());
            do
                ++p;
            while (p < n && IsBlank(text[p]));
        }
    }
    return items;
}

void TRecordText::Add(QByteArrayView name, const QByteArray &value)
{
    if (value.isEmpty())
        return;
    List.append(name.toByteArray() + '=' + value);
}

void TRecordText::AddNumber(QByteArrayView name, qint64 value)
{
    Add(name, QByteArray::number(value));
}

void TRecordText::AddFlag(QByteArrayView name, bool value)
{
    Add(name, value ? "1" : "0");
}

void TRecordText::AddFloat(QByteArrayView name, double value)
{
    QByteArray text = QByteArray::number(value, 'g', 15).toUpper();
    text.replace("E+", "E");
    Add(name, text);
}

QByteArray TRecordText::CommaText() const
{
    return JoinCommaText(List);
}

QByteArray TRecordText::ToBase64() const
{
    return Base64Encode(CommaText());
}

TRecordText TRecordText::FromCommaText(QByteArrayView text)
{
    TRecordText record;
    record.List = SplitCommaText(text);
    return record;
}

TRecordText TRecordText::FromBase64(QByteArrayView text)
{
    return FromCommaText(Base64Decode(text.toByteArray()));
}

int TRecordText::IndexOfName(QByteArrayView name) const
{
    for (qsizetype i = 0; i < List.size(); ++i) {
        const QByteArray &item = List[i];
        const qsizetype eq = item.indexOf('=');
        if (eq >= 0 && QByteArrayView(item).first(eq).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool TRecordText::Has(QByteArrayView name) const
{
    return IndexOfName(name) >= 0;
}

QByteArray TRecordText::Value(QByteArrayView name) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return {};
    const QByteArray &item = List[i];
    return item.mid(item.indexOf('=') + 1);
}

bool TRecordText::Flag(QByteArrayView name) const
{
    return Value(name) == "1";
}

bool TRecordText::ReadNumber(QByteArrayView name, qint32 *value) const
{
    if (!Has(name))
        return false;
    bool ok = false;
    const qint32 number = Value(name).trimmed().toInt(&ok);
    if (ok)
        *value = number;
    return ok;
}

bool TRecordText::ReadFloat(QByteArrayView name, double *value) const
{
    if (!Has(name))
        return false;
    bool ok = false;
    const double number = DecimalTextToFloat(QString::fromLatin1(Value(name)), &ok);
    if (ok)
        *value = number;
    return ok;
}
