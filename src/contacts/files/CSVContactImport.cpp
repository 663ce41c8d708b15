#include "contacts/files/CSVContactImport.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/files/PhonebookExportCells.h"
#include "link/core/DateTimeValue.h"
#include "link/core/StrF.h"
#include "options/OptionsModel.h"
#include "platform/AnsiCodec.h"
#include "platform/DesktopFileReads.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

constexpr QChar DoubleQuote(u'"');
constexpr QChar SingleQuote(u'\'');
constexpr QChar TabDelimiter(u'\t');

// The export writes each value of a kind followed by the delimiter, so an
// empty part is padding, not a value: every part that holds text counts.
QStringList NonEmptyParts(const QString &cell, const QString &delimiter)
{
    if (delimiter.isEmpty())
        return {cell};
    return cell.split(delimiter, Qt::SkipEmptyParts);
}

// A number kind a phone dials, which a user may write in groups.
bool IsDialledKind(TFieldKind kind)
{
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
           || kind == FieldKind::Pager || kind == FieldKind::VideoCall;
}

// A piece of a cell that can be a number of its own: a country or area
// code ("+1", "30") is only the start of one.
bool IsWholeNumber(const QString &piece)
{
    return std::count_if(piece.cbegin(), piece.cend(), [](QChar c) { return c.isDigit(); }) >= 3;
}

// The values of another program's cell: one, or several that a web mail's
// export parted by " ::: ".
QStringList OneValueParts(const QString &cell)
{
    QStringList parts;
    for (const QString &part : cell.split(QStringLiteral(":::"), Qt::SkipEmptyParts)) {
        if (const QString value = part.trimmed(); !value.isEmpty())
            parts.append(value);
    }
    return parts;
}

// The field kind and place a web mail's type cell ("Mobile", "Work Fax",
// "* Home": the star marks the preferred one) gives the number after it.
void NumberOfType(const QString &type, TFieldKind &kind, int &location)
{
    const auto names = [&type](const char *word) { return type.contains(QLatin1String(word), Qt::CaseInsensitive); };
    location = names("work") || names("business") || names("company") ? int(FieldLocation::Business)
               : names("home")                                          ? int(FieldLocation::Home)
                                                                        : int(FieldLocation::General);
    if (names("fax"))
        kind = FieldKind::Fax;
    else if (names("pager"))
        kind = FieldKind::Pager;
    else if (names("mobile") || names("cell"))
        kind = FieldKind::Mobile;
    else
        kind = FieldKind::Telephone;
}

// The values of a list cell. Another program's column (`oneValue`) holds
// one value a cell, or several parted as OneValueParts has them. When a
// number may hold the numbers delimiter (a blank, as by default), the
// export parts the values by the address delimiter; a cell without it,
// from an older export or a column the user chose, parts at the numbers
// delimiter as before, except that a dialled number whose pieces are not
// each a whole number ("+1 555 1234") stays one.
QStringList ListParts(const QString &cell, const TCSVImportRules &rules, TFieldKind kind, bool oneValue)
{
    if (oneValue)
        return OneValueParts(cell);
    if (!NumberMayHold(rules.Numbers) || NumberMayHold(rules.Notes))
        return NonEmptyParts(cell, rules.Numbers);
    if (cell.contains(rules.Notes)) {
        QStringList parts;
        for (const QString &part : cell.split(rules.Notes, Qt::SkipEmptyParts)) {
            if (const QString value = part.trimmed(); !value.isEmpty())
                parts.append(value);
        }
        return parts;
    }
    const QStringList pieces = NonEmptyParts(cell, rules.Numbers);
    if (IsDialledKind(kind) && !std::all_of(pieces.cbegin(), pieces.cend(), IsWholeNumber))
        return {cell};
    return pieces;
}

// A line break the one-line export wrote as the enter replacement, given
// back as `lineBreak`.
QString WithLineBreaks(QString text, const TCSVImportRules &rules, const QString &lineBreak)
{
    if (!rules.EnterReplacement.trimmed().isEmpty())
        text.replace(rules.EnterReplacement, lineBreak);
    return text;
}

// A phone's note ends its lines with a line feed alone.
const QString NoteLineBreak = QStringLiteral("\n");
const QString AddressLineBreak = QStringLiteral("\r\n");

// The caller groups of the book that the cell names; the export joins the
// names with ", ", and a name may hold that run itself.
void JoinNamedGroups(TSymbianPhonebookEntry &entry, const TSymbianPhonebook *book, const QString &cell)
{
    const TSymbianCallerGroupList *groups = book ? book->CallerGroups() : nullptr;
    if (!groups)
        return;
    const QString separator = QStringLiteral(", ");
    const QString names = separator + cell + separator;
    for (int i = 0; i < groups->Count(); ++i) {
        const TSymbianCallerGroup &group = *groups->GetGroup(i);
        const QString name = group.Name().trimmed();
        if (!name.isEmpty() && names.contains(separator + name + separator, Qt::CaseInsensitive))
            entry.Groups.AddUnique(group.ID());
    }
}

QString LabelOf(const TSymbianPhonebook *book, TFieldKind kind, int location)
{
    const TFieldLabelList *labels = book ? book->FieldLabels() : nullptr;
    return labels ? labels->GetFieldLabel(kind, location) : BuiltInFieldLabel(kind, location);
}

// False, adding nothing, once the contact holds as many fields as one may.
bool AddTextField(TSymbianPhonebookEntry &entry, const QString &label, const QString &value, TFieldKind kind,
                  int location)
{
    if (entry.Fields().Count() >= CSVMaxFieldsPerContact)
        return false;
    entry.Fields().AddNewField(0, label, value, TSymbianPhoneNumber::TextValue, kind, location, false,
                               TSymbianPhoneNumberList::Append);
    return true;
}

} // namespace

bool DecodeCSVText(const QByteArray &bytes, QString &text, QString &error, TCSVAnsiLines *ansiLines)
{
    text.clear();
    if (ansiLines)
        *ansiLines = {};
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
        return true;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError()) {
            text.clear();
            error = QCoreApplication::translate("TPBImportCSVForm", "the text is not valid UTF-16");
            return false;
        }
        return true;
    }
    // A NUL byte is in no text file of either form: a picture, an archive
    // or text in a form without its mark would only show as garbage.
    if (bytes.contains('\0')) {
        error = QCoreApplication::translate("TPBImportCSVForm", "the file is not a text file");
        return false;
    }
    const QByteArrayView all(bytes);
    if (all.isValidUtf8()) {
        text = QString::fromUtf8(all);
        return true;
    }
    // Line by line: a file of UTF-8 names with one stray byte keeps every
    // other line's names, and the window tells which lines were read so.
    text.reserve(bytes.size());
    qsizetype start = 0;
    int line = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        end = end < 0 ? all.size() : end + 1;
        const QByteArrayView part = all.sliced(start, end - start);
        ++line;
        if (part.isValidUtf8()) {
            text += QString::fromUtf8(part);
        } else {
            text += Zandrel::AnsiCodec::toUnicode(part.toByteArray());
            if (ansiLines && ansiLines->Count++ == 0)
                ansiLines->First = line;
        }
        start = end;
    }
    return true;
}

QStringList CSVFirstLines(const QString &text, int count)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && lines.size() < count; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (lines.size() < count && start < size)
        lines.append(text.mid(start));
    return lines;
}

bool CSVEndsInsideQuote(QStringView text, QChar quote)
{
    return !quote.isNull() && text.count(quote) % 2 != 0;
}

TCSVFileText ReadCSVFile(const QString &fileName, QChar quote, bool titles)
{
    TCSVFileText read;
    {
        QFile file(fileName);
        if (!Zandrel::OpenOutsideFileForReading(file, &read.Error))
            return read;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            read.Error = file.errorString();
            return read;
        }
        if (!DecodeCSVText(bytes, read.Text, read.Error, &read.AnsiLines))
            return read;
    }
    read.FirstLines = CSVFirstLines(read.Text, 2);
    if (!read.FirstLines.isEmpty()) {
        const int data = titles ? 1 : 0;
        const TCSVDetectedDelimiters found = DetectCSVDelimiters(
            read.FirstLines.first(), data < read.FirstLines.size() ? &read.FirstLines[data] : nullptr);
        if (found.Text >= 0)
            quote = CSVTextDelimiter(found.Text);
    }
    if (CSVEndsInsideQuote(read.Text, quote)) {
        read.Error = QCoreApplication::translate("TPBImportCSVForm", "the file ends inside a quoted cell");
        read.Text.clear();
        read.FirstLines.clear();
    }
    return read;
}

QChar CSVColumnDelimiter(int index)
{
    static constexpr std::array<QChar, 3> delimiters{QChar(u';'), TabDelimiter, QChar(u',')};
    return index >= 0 && index < int(delimiters.size()) ? delimiters[std::size_t(index)] : QChar();
}

QChar CSVTextDelimiter(int index)
{
    static constexpr std::array<QChar, 3> delimiters{DoubleQuote, SingleQuote, QChar()};
    return index >= 0 && index < int(delimiters.size()) ? delimiters[std::size_t(index)] : QChar();
}

TCSVDetectedDelimiters DetectCSVDelimiters(const QString &firstLine, const QString *dataLine)
{
    // The column delimiter and the quote are told apart by counts of their
    // own kind: a plain comma file quotes nothing, and a quoted cell or two
    // in a row of many columns still shows which quote the file uses.
    TCSVDetectedDelimiters found;
    qsizetype highest = 0;
    for (int index = 0; index < 3; ++index) {
        if (const qsizetype count = firstLine.count(CSVColumnDelimiter(index)); count > highest) {
            found.Column = index;
            highest = count;
        }
    }
    if (found.Column < 0)
        return {};
    if (dataLine) {
        // Only a quote that opens a cell counts: an apostrophe inside a
        // name ("O'Brien") quotes nothing.
        const QChar column = CSVColumnDelimiter(found.Column);
        const auto opened = [&](QChar quote) {
            qsizetype cells = 0;
            for (qsizetype i = 0; i < dataLine->size(); ++i) {
                if (dataLine->at(i) == quote && (i == 0 || dataLine->at(i - 1) == column))
                    ++cells;
            }
            return cells;
        };
        highest = 0;
        for (int index = 0; index < 2; ++index) {
            if (const qsizetype count = opened(CSVTextDelimiter(index)); count > highest) {
                found.Text = index;
                highest = count;
            }
        }
    }
    return found;
}

QStringList CSVPhysicalLines(const QString &text)
{
    return CSVFirstLines(text, std::numeric_limits<int>::max());
}

bool TCSVTable::Split(const QString &text, QChar column, QChar quote)
{
    column_ = column;
    quote_ = quote;
    unclosed_ = -1;
    records_.clear();
    text_ = text;
    qsizetype start = 0;
    bool quoted = false;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        // A doubled quote turns quoting off and on again: counting every
        // quote is enough to know whether a line break is inside a cell.
        if (!quote.isNull() && c == quote) {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != u'\r' && c != u'\n'))
            continue;
        records_.append({start, i - start});
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (quoted) {
        unclosed_ = int(records_.size());
        records_.clear();
        text_.clear();
        return false;
    }
    if (start < size)
        records_.append({start, size - start});
    records_.squeeze();
    return true;
}

QStringView TCSVTable::Record(int index) const
{
    const TRecordSpan &span = records_.at(index);
    return QStringView(text_).sliced(span.Start, span.Length);
}

QStringList CSVCells(QStringView record, QChar column, QChar quote)
{
    QStringList cells;
    if (record.isEmpty() || column.isNull())
        return cells;
    QString cell;
    bool quoted = false;
    const qsizetype size = record.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = record.at(i);
        if (quoted) {
            if (c != quote)
                cell += c;
            else if (i + 1 < size && record.at(i + 1) == quote)
                cell += record.at(++i);
            else
                quoted = false;
        } else if (!quote.isNull() && c == quote) {
            quoted = true;
        } else if (c == column) {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.append(cell);
    return cells;
}

QStringList TCSVTable::Cells(int index) const
{
    return CSVCells(Record(index), column_, quote_);
}

QString TCSVTable::Cell(int index, int column) const
{
    if (index < 0 || index >= records_.size() || column < 0)
        return {};
    const QStringList cells = Cells(index);
    return column < cells.size() ? cells.at(column) : QString();
}

int TCSVTable::ColumnCount() const
{
    if (records_.isEmpty() || column_.isNull())
        return 0;
    return qMax(1, int(Cells(0).size()));
}

namespace {

// How many cells CSVCells would make of the record, without making them.
int CSVCellCount(QStringView record, QChar column, QChar quote)
{
    if (record.isEmpty() || column.isNull())
        return 0;
    int cells = 1;
    bool quoted = false;
    for (const QChar c : record) {
        if (!quote.isNull() && c == quote)
            quoted = !quoted;
        else if (!quoted && c == column)
            ++cells;
    }
    return cells;
}

} // namespace

QList<int> CSVRecordsLongerThan(const TCSVTable &table, int first, int columns)
{
    QList<int> records;
    for (int record = qMax(0, first); record < table.Count(); ++record) {
        if (CSVCellCount(table.Record(record), table.Column(), table.Quote()) > columns)
            records.append(record);
    }
    return records;
}

TCSVPreviewTable SplitCSVPreview(const QString &text, QChar column, QChar quote, int first)
{
    TCSVPreviewTable preview;
    preview.Split = preview.Table.Split(text, column, quote);
    if (preview.Split && preview.Table.Count() > 0) {
        preview.FirstCells = preview.Table.Cells(0);
        preview.Longer = CSVRecordsLongerThan(preview.Table, first, int(preview.FirstCells.size()));
    }
    return preview;
}

TCSVImportRules TCSVImportRules::Current()
{
    // The options the contact table export writes its cells with.
    const TPhonebookPage &page = OptionsModel().Phonebook;
    TCSVImportRules rules;
    rules.Numbers = page.PhoneNumbersDelimiter;
    rules.Notes = page.PhoneNotesDelimiter;
    rules.EnterReplacement = page.EnterReplacement;
    return rules;
}

QDate CSVBirthday(const QString &cell, const QLocale &locale)
{
    const QString text = cell.trimmed();
    QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

namespace {

// The file says where its addresses are: columns of addresses at the home
// or business place, or of address parts. An older file (or another
// program's) has only the one address column, filled place by place.
bool HasPlacedAddresses(const QList<int> &kinds)
{
    for (int columnKind : kinds) {
        const TFieldKind kind = CSVKindOfColumn(columnKind);
        if ((kind >= FieldKind::PostOfficeBox && kind <= FieldKind::Country)
            || (kind == FieldKind::OneLineAddress && CSVLocationOfColumn(columnKind) != FieldLocation::General))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<TSymbianPhonebookEntry> CSVContactOfRow(const QStringList &cells, const QList<int> &kinds,
                                                        TSymbianPhonebook *book, const TCSVImportRules &rules,
                                                        bool *cut)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetPhonebook(book);
    // Without placed addresses, the address column fills general, home and
    // business, then the streets of the three, over every address column
    // of the row.
    const bool placedAddresses = HasPlacedAddresses(kinds);
    int address = 0;
    bool full = false;
    const auto add = [&](const QString &label, const QString &value, TFieldKind kind, int location) {
        full = full || !AddTextField(*entry, label, value, kind, location);
        return !full;
    };
    // A name or date takes a field of its own the first time it is set.
    const auto roomFor = [&](TFieldKind kind) {
        full = full
               || (entry->Fields().Count() >= CSVMaxFieldsPerContact
                   && !entry->Fields().FindKind(kind, FieldLocation::Any));
        return !full;
    };
    const int columns = int(qMin(cells.size(), kinds.size()));
    // The type a web mail wrote before its number, for the number's column.
    QString valueType;
    for (int column = 0; column < columns; ++column) {
        TFieldKind kind = CSVKindOfColumn(kinds.at(column));
        int location = CSVLocationOfColumn(kinds.at(column)) <= FieldLocation::Business
                           ? CSVLocationOfColumn(kinds.at(column))
                           : int(FieldLocation::General);
        // Control characters count as blanks: a cell of them is empty, and
        // would otherwise empty (and remove) a name set before.
        const QString cell = TrimControlsW(cells.at(column));
        const QString type = std::exchange(valueType, QString());
        if (kind == CSVValueTypeKind) {
            valueType = cell;
            continue;
        }
        if (kind == 0 || cell.isEmpty())
            continue;
        if (kind == FieldKind::Telephone && CSVCellHoldsOneValue(kinds.at(column)) && !type.isEmpty())
            NumberOfType(type, kind, location);
        if (kind == CSVCallerGroupKind) {
            JoinNamedGroups(*entry, book, cell);
            continue;
        }
        const QString label = LabelOf(book, kind, location);
        switch (kind) {
        case FieldKind::FirstName:
            if (roomFor(kind))
                entry->SetFirstName(cell);
            break;
        case FieldKind::LastName:
            if (roomFor(kind))
                entry->SetLastName(cell);
            break;
        case FieldKind::MiddleName:
            if (roomFor(kind))
                entry->SetMiddleName(cell);
            break;
        case FieldKind::NamePrefix:
            if (roomFor(kind))
                entry->SetPrefix(cell);
            break;
        case FieldKind::NameSuffix:
            if (roomFor(kind))
                entry->SetSuffix(cell);
            break;
        case FieldKind::Birthday:
            if (const QDate date = CSVBirthday(cell, rules.Locale); date.isValid() && roomFor(kind))
                entry->SetBirthday(EncodeDateTime(date, QTime(0, 0)));
            break;
        case FieldKind::Telephone:
        case FieldKind::Mobile:
        case FieldKind::Fax:
        case FieldKind::Email:
        case FieldKind::WebAddress:
        case FieldKind::Pager:
        case FieldKind::InternetTelephone:
        case FieldKind::ShareView:
        case FieldKind::Sip:
        case FieldKind::VideoCall:
        case FieldKind::WebCall:
        case FieldKind::PushToTalk:
        case FieldKind::Dtmf:
            for (const QString &part : ListParts(cell, rules, kind, CSVCellHoldsOneValue(kinds.at(column)))) {
                if (!add(label, part, kind, location))
                    break;
            }
            break;
        case FieldKind::Note:
            for (const QString &part : NonEmptyParts(cell, rules.Notes)) {
                if (!add(label, WithLineBreaks(part, rules, NoteLineBreak), kind, location))
                    break;
            }
            break;
        case FieldKind::Nickname:
            // Nicknames may hold blanks: the notes delimiter parts them.
            for (const QString &part : NonEmptyParts(cell, rules.Notes)) {
                if (!add(label, part, kind, location))
                    break;
            }
            break;
        case FieldKind::PostOfficeBox:
        case FieldKind::AddressExtension:
        case FieldKind::Street:
        case FieldKind::PostalCode:
        case FieldKind::City:
        case FieldKind::Region:
        case FieldKind::Country:
            for (const QString &part : NonEmptyParts(cell, rules.Notes)) {
                if (!add(label, WithLineBreaks(part, rules, AddressLineBreak), kind, location))
                    break;
            }
            break;
        case FieldKind::OneLineAddress:
            for (const QString &part : NonEmptyParts(cell, rules.Notes)) {
                const QString value = WithLineBreaks(part, rules, AddressLineBreak);
                if (placedAddresses || location != FieldLocation::General) {
                    if (!add(label, value, kind, location))
                        break;
                } else if (address < 3) {
                    add(LabelOf(book, kind, address), value, kind, address);
                } else if (address < 6) {
                    add(LabelOf(book, FieldKind::Street, address - 3), value, FieldKind::Street, address - 3);
                }
                ++address;
            }
            break;
        default:
            add(label, cell, kind, location);
            break;
        }
    }
    if (cut)
        *cut = full;
    return entry;
}

int DropValuesDeletedSinceExport(TSymbianPhonebook &book, TSymbianPhonebookEntry &row)
{
    const TSymbianPhonebookEntry *held = book.FindSameContact(&row);
    if (!held || held->Desktop.TableValues.isEmpty())
        return 0;
    QSet<QByteArray> holds;
    for (int i = 0; i < held->Fields().Count(); ++i) {
        const TSymbianPhoneNumber &field = *held->Fields().GetField(i);
        if (IsTableValue(field))
            holds.insert(TableValueStamp(field.ValueText()));
    }
    int dropped = 0;
    TSymbianPhoneNumberList &fields = row.Fields();
    for (int i = fields.Count() - 1; i >= 0; --i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        if (!IsTableValue(field))
            continue;
        const QByteArray stamp = TableValueStamp(field.ValueText());
        if (!holds.contains(stamp) && held->Desktop.TableValues.contains(stamp)) {
            fields.DeleteField(i);
            ++dropped;
        }
    }
    return dropped;
}
