/*
 * Reads, merges, sorts and writes the two-level list of countries and their operators. File bytes
 * are decoded and split into lines, and each usable line becomes a country, found or added, with
 * one operator under it. Loading empties the list first, while merging adds to what is there. Both
 * end in a sort of the countries, as operators are sorted while they are added. A failed read sets
 * a flag that blocks saving to a file until a change to the list of countries or a successful load
 * clears it.
 */
#include "options/MCC_MNC.h"

#include "link/core/StrF.h"
#include "options/DataTextFile.h"
#include "options/ListOrder.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QChar Tab = QLatin1Char('\t');
const QString NameDash = QStringLiteral(" - ");
const QString CodesLineEnd = QStringLiteral("\r\n");
const QString PapuaNewGuinea = QStringLiteral("PAPUA NEW GUINEA");
const QString Mcc310 = QStringLiteral("310");
// Compared as text, so an operator code "00" is a real code and only a lone "0" means none.
const QString NoCode = QStringLiteral("0");

// The leading slashes make ReadRecord skip these lines; without them the sample, which has three
// tabs, would be read as an operator.
const char CodesHeader[] = "// MCC/MNC List\r\n"
                           "//\r\n"
                           "// Record format:\r\n"
                           "// <Country name><Tab><Network name><Tab><Country code><Tab><Network code>\r\n"
                           "// Sample:\r\n"
                           "// Russia\tMobile Telesystems\t250\t01\r\n"
                           "//\r\n";

// Codes are compared by their value, whatever their length: "9" before
// "10", and "00" the same as "0".
int CompareCodeValues(const QString &a, const QString &b)
{
    // Stripping zeros and comparing lengths first orders digit texts by value without converting
    // them, so a long code cannot overflow: "010" becomes "10" and sorts after "9".
    QStringView left(a);
    QStringView right(b);
    while (left.startsWith(QLatin1Char('0')))
        left = left.sliced(1);
    while (right.startsWith(QLatin1Char('0')))
        right = right.sliced(1);
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

// The text up to the separator, taken off `rest` with the separator; the
// whole rest when the separator is missing.
QString TakeField(QString &rest, const QString &separator)
{
    const qsizetype at = rest.indexOf(separator);
    if (at < 0)
        return std::exchange(rest, QString());
    const QString field = rest.left(at);
    rest.remove(0, at + separator.size());
    return field;
}

void SetCodesError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The world's codes are some thousand lines, some hundred kilobytes; what is
// far bigger is no list of them, and would cost its size many times over.
constexpr qint64 CodesFileLimit = 16 << 20;

bool ReadCodesFile(const QString &fileName, QByteArray &bytes, QString *error)
{
    QString why;
    if (ReadKeptFile(fileName, CodesFileLimit, bytes, &why) == TKeptFileRead::Read)
        return true;
    // An empty reason is taken to mean a missing file; other failures bring their own text.
    SetCodesError(error,
                  why.isEmpty()
                      ? QCoreApplication::translate("Options", "Can't read file \"%1\": it is not there").arg(fileName)
                      : why);
    return false;
}

bool SaveCodesFile(const QString &fileName, const Zandrel::DeviceWriter &write, QString *error)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString why;
    if (Zandrel::SaveFileAtomically(fileName, write, &why) == Zandrel::SaveResult::Saved)
        return true;
    SetCodesError(error, QStringLiteral("Can't write file \"%1\": %2").arg(fileName, why));
    return false;
}

} // namespace

// ---- TMCCMNCListItem ----

void TMCCMNCListItem::SetCode(const QString &text)
{
    // Only ASCII digits are kept and leading zeros stay: "25-0 1" gives "2501", and "01" stays
    // "01".
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    CodeText = digits.isEmpty() ? NoCode : digits;
}

void TMCCMNCListItem::SetName(const QString &text)
{
    // Blanks must be made single before the dash is replaced: "A  -  B" first becomes "A - B" and
    // then "A-B". The other way round, the wide form would be missed and then collapse into the
    // separator.
    NameText = ReplaceAllW(CollapseSpacesW(TrimSpaces(text)), NameDash, QStringLiteral("-"));
}

// ---- TMCCMNCListItemWithItems ----

TMCCMNCListItemWithItems *TMCCMNCListItemWithItems::GetItem(int index) const
{
    // The list keeps ownership. The pointer survives a sort, which moves only the owning pointers,
    // but not the removal of the item; an index may be stale after either.
    return index >= 0 && index < Count() ? Items[size_t(index)].get() : nullptr;
}

int TMCCMNCListItemWithItems::IndexOf(const QString &name, const QString &code) const
{
    // Codes are matched as text here, not by value as in sorting, so "1" and "01" under one name
    // are two entries.
    for (int i = 0; i < Count(); ++i) {
        if (Items[size_t(i)]->Name() == name && Items[size_t(i)]->Code() == code)
            return i;
    }
    return -1;
}

int TMCCMNCListItemWithItems::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items[size_t(i)]->Name() == name)
            return i;
    }
    return -1;
}

TMCCMNCListItemWithItems *TMCCMNCListItemWithItems::FindByName(const QString &name) const
{
    return GetItem(IndexOfName(name));
}

int TMCCMNCListItemWithItems::Add(std::unique_ptr<TMCCMNCListItemWithItems> item)
{
    if (!item || IndexOf(item->Name(), item->Code()) >= 0)
        return -1;
    Items.push_back(std::move(item));
    // Tells the list that owns the item, not its parent: an operator added to a country does not
    // reach the override in TCountriesList.
    ItemsChanged();
    return Count() - 1;
}

int TMCCMNCListItemWithItems::AddSorted(std::unique_ptr<TMCCMNCListItemWithItems> item)
{
    if (!item || item->Code() == NoCode)
        return -1;
    // Add takes the ownership away, so the address is kept to find the item again once sorting has
    // moved it.
    const TMCCMNCListItemWithItems *added = item.get();
    if (Add(std::move(item)) < 0)
        return -1;
    Sort();
    for (int i = 0; i < Count(); ++i) {
        if (Items[size_t(i)].get() == added)
            return i;
    }
    return -1;
}

void TMCCMNCListItemWithItems::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    Items.erase(Items.begin() + index);
    ItemsChanged();
}

void TMCCMNCListItemWithItems::Sort()
{
    // Sorts this level only and does not call ItemsChanged, so sorting alone never lifts the block
    // on saving. Entries equal in name and code value, such as "1" and "01", keep their order.
    std::stable_sort(Items.begin(), Items.end(), [](const auto &a, const auto &b) {
        const int byName = CompareListTexts(a->Name(), b->Name());
        return byName != 0 ? byName < 0 : CompareCodeValues(a->Code(), b->Code()) < 0;
    });
}

// ---- TCountriesList ----

void TCountriesList::Assign(const TCountriesList *source)
{
    // Assigning the list to itself has to stop here, since clearing the items would destroy the
    // source.
    if (!source || source == this)
        return;
    if (source->Count() > 0) {
        Items.clear();
        for (const auto &country : source->Items) {
            auto copy = std::make_unique<TCountryItem>();
            copy->SetName(country->Name());
            copy->SetCode(country->Code());
            for (int i = 0; i < country->Count(); ++i) {
                auto networkCopy = std::make_unique<TOperatorItem>();
                networkCopy->SetName(country->GetItem(i)->Name());
                networkCopy->SetCode(country->GetItem(i)->Code());
                copy->Add(std::move(networkCopy));
            }
            Add(std::move(copy));
        }
    }
    Sort();
}

void TCountriesList::ReadRecord(QString line, TRecordSource source)
{
    line = CollapseSpacesW(TrimSpaces(line));
    // Seven characters is the shortest tabbed record: four fields of one character and three tabs.
    if (line.size() < 7 || line.at(0) == QLatin1Char('/') || line.at(1) == QLatin1Char('/'))
        return;
    if (line.indexOf(Tab, 1) < 0 && line.indexOf(NameDash, 1) < 0)
        return;

    // Exactly three tabs select the tabbed form. Otherwise "Russia - MTS - 250 01" is cut at " - "
    // twice, then at the blank, leaving "01" as the operator code. A line with too few separators
    // runs out of text, gets the country code "0" and is dropped below.
    const bool tabbed = CountChar(Tab, line) == 3;
    const QString fieldSeparator = tabbed ? QString(Tab) : NameDash;
    const QString codeSeparator = tabbed ? QString(Tab) : QStringLiteral(" ");
    QString rest = line;
    auto country = std::make_unique<TCountryItem>();
    country->SetName(TakeField(rest, fieldSeparator));
    auto network = std::make_unique<TOperatorItem>();
    network->SetName(TakeField(rest, fieldSeparator));
    country->SetCode(TakeField(rest, codeSeparator));
    network->SetCode(rest);

    // Lists made elsewhere carry this wrong pair, which an update may put
    // right on purpose.
    if (source == TRecordSource::Codes && country->Code() == Mcc310
        && country->Name().toUpper() == PapuaNewGuinea)
        return;
    if (country->Code() == NoCode)
        return;
    int index = IndexOf(country->Name(), country->Code());
    if (index < 0)
        index = Add(std::move(country));
    // The index is valid here: either the country was found, or Add had no duplicate to refuse. A
    // record without an operator code still leaves its country in the list.
    if (network->Code() != NoCode)
        GetItem(index)->AddSorted(std::move(network));
}

void TCountriesList::ReadRecords(const QByteArray &bytes, TRecordSource source)
{
    for (const QString &line : DataTextLines(DecodeDataText(bytes)))
        ReadRecord(line, source);
    Sort();
}

bool TCountriesList::LoadFromFile(const QString &fileName, QString *error)
{
    if (!QFileInfo::exists(fileName))
        WriteHeaderFile(fileName);
    // Cleared directly, without ItemsChanged, so that emptying the list for a load does not count
    // as a change.
    Items.clear();
    if (!QFileInfo::exists(fileName)) {
        SetCodesError(error, QStringLiteral("Can't make file \"%1\"").arg(fileName));
        return false;
    }
    QByteArray bytes;
    if (!ReadCodesFile(fileName, bytes, error)) {
        LoadFailed = true;
        return false;
    }
    ReadRecords(bytes, TRecordSource::Codes);
    // Needed even though Add resets the flag: a file holding only the header adds nothing, yet has
    // been read successfully.
    LoadFailed = false;
    return true;
}

bool TCountriesList::LoadFromDevice(QIODevice &device, QString *error)
{
    Items.clear();
    if (!device.isReadable()) {
        LoadFailed = true;
        SetCodesError(error,
                      QCoreApplication::translate("Options", "The country codes could not be read: %1")
                          .arg(device.errorString()));
        return false;
    }
    ReadRecords(device.readAll(), TRecordSource::Codes);
    LoadFailed = false;
    return true;
}

bool TCountriesList::MergeFromFile(const QString &fileName)
{
    QByteArray bytes;
    // The bytes are read in full before the list is touched, which is what leaves it unchanged on
    // failure.
    if (!QFileInfo::exists(fileName) || !ReadCodesFile(fileName, bytes, nullptr))
        return false;
    ReadRecords(bytes, TRecordSource::Update);
    return true;
}

bool TCountriesList::SaveToFile(const QString &fileName, QString *error)
{
    // The check stands only here; SaveToDevice writes the list whatever the flag says.
    if (LoadFailed) {
        SetCodesError(error,
                      QCoreApplication::translate("Options",
                                                  "\"%1\" is kept as it is: the country codes could not be read "
                                                  "and have not been changed since")
                          .arg(fileName));
        return false;
    }
    return SaveCodesFile(
        fileName, [this](QIODevice &file, QString *why) { return SaveToDevice(file, why); }, error);
}

bool TCountriesList::SaveToDevice(QIODevice &device, QString *error)
{
    Sort();
    // The whole text is built before encoding because the encoding is chosen once for all of it:
    // one name outside Windows-1252 turns the entire file into UTF-8.
    QString text = QString::fromLatin1(CodesHeader);
    for (const auto &country : Items) {
        country->Sort();
        for (int i = 0; i < country->Count(); ++i) {
            const TMCCMNCListItemWithItems *network = country->GetItem(i);
            text += country->Name() + Tab + network->Name() + Tab + country->Code() + Tab + network->Code()
                    + CodesLineEnd;
        }
    }
    return Zandrel::WriteAllTo(device, EncodeDataText(text), error);
}

bool TCountriesList::WriteHeaderFile(const QString &fileName, QString *error)
{
    // The header is plain ASCII, the same bytes in both encodings, so it is written without
    // EncodeDataText.
    return SaveCodesFile(
        fileName,
        [](QIODevice &file, QString *why) { return Zandrel::WriteAllTo(file, QByteArray(CodesHeader), why); }, error);
}
