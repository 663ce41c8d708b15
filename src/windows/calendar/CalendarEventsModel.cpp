/*
 * Keeps the entry list as a vector of row handles, each tied both ways to its entry: the handle
 * points to the entry and the entry's ListNode points back. Filling, inserting, sorting and
 * removing all maintain that link and the row numbers in the handles, which lets RowOf answer
 * without a search. The views read cells through data, which computes them from the entry on each
 * call, so a changed entry needs only RefreshRow. Insert relies on the rows already being in the
 * order that sort stored. Entries must stay alive while they are listed, since unlinking writes to
 * them.
 */
#include "windows/calendar/CalendarEventsModel.h"

#include "link/core/DateTimeValue.h"
#include "link/phone/NodeTree.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "windows/calendar/CalendarContactPhotos.h"

#include <QCoreApplication>

#include <algorithm>

// The handle a listed entry keeps: its row here, renumbered as rows come
// and go, so that finding an entry's row never walks the list.
struct TCalendarEventsModel::TEventRow
{
    T7650CalendarBasicEntry *Entry = nullptr;
    const TCalendarEventsModel *Owner = nullptr;
    int Row = -1;
};

namespace {

QString EventsHeaderTr(const char *text)
{
    return QCoreApplication::translate("TCalendarForm", text);
}

// Captions and hints of the columns, by logical index.
struct TEventsHeader
{
    const char *Caption;
    const char *Hint;
};
// Read by column number, so the lines must follow the order of TCalendarEventColumn. The texts are
// only marked here and are translated when the header asks for them.
constexpr TEventsHeader EventsHeaders[eclColumnCount] = {
    {nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Changed")},
    {nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Phone/Disk")},
    {nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Type")},
    {QT_TRANSLATE_NOOP("TCalendarForm", "Photo"), nullptr},
    {QT_TRANSLATE_NOOP("TCalendarForm", "Subject"), nullptr},
    {QT_TRANSLATE_NOOP("TCalendarForm", "Date / Time"), nullptr},
    {QT_TRANSLATE_NOOP("TCalendarForm", "Alarm"), nullptr},
    {QT_TRANSLATE_NOOP("TCalendarForm", "Recurrence"), nullptr},
    {nullptr, nullptr},
    {nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Completed")},
    {nullptr, QT_TRANSLATE_NOOP("TCalendarForm", "Priority")},
};

// The class tag is checked before the cast, so callers may pass an entry of any kind and test for
// null.
T7650CalendarToDo *ListedToDo(T7650CalendarBasicEntry &entry)
{
    return entry.EntryClass() == TCalendarEntryClass::ToDo ? static_cast<T7650CalendarToDo *>(&entry) : nullptr;
}

} // namespace

TCalendarEventsModel::TCalendarEventsModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Folded as well: the C locale's collation ignores the setting.
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Clears the links in the entries, which would otherwise point to freed handles.
TCalendarEventsModel::~TCalendarEventsModel()
{
    for (const auto &row : Rows)
        Unlink(*row);
}

int TCalendarEventsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Rows.size());
}

int TCalendarEventsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : eclColumnCount;
}

QVariant TCalendarEventsModel::data(const QModelIndex &index, int role) const
{
    T7650CalendarBasicEntry *entry = EntryAt(index.row());
    if (!entry || !index.isValid())
        return {};
    const int column = index.column();
    // Reading an entry may raise, and an exception must not travel into the view that asked; such
    // a cell counts as empty.
    try {
        switch (role) {
        case Qt::DisplayRole:
            return EventCellText(*entry, column, Look.AdvancedSubject);
        case Qt::AccessibleTextRole:
            // The painter draws these lines itself, so a screen reader gets them here as one text:
            // the pairs {a, b} and {c, d} read "a b; c d".
            if (column == eclSubject && Look.AdvancedSubject) {
                QStringList lines;
                for (const auto &[label, value] : EventLabelledLines(*entry))
                    lines << label + QLatin1Char(' ') + value;
                return lines.join(QLatin1String("; "));
            }
            if (column == eclPhoto && Photos)
                return Photos->PhotoName(*entry);
            return EventCellText(*entry, column, Look.AdvancedSubject);
        case PictureRole:
            return EventCellPicture(*entry, column, Look.Filter, Look.AdvancedSubject);
        case Qt::DecorationRole: {
            const int picture = EventCellPicture(*entry, column, Look.Filter, Look.AdvancedSubject);
            // Picture calls Images without checking it, so both cases have to be ruled out first.
            if (picture < 0 || !Images)
                return {};
            return Picture(picture);
        }
        // An empty answer means no box at all, which is what every row but a to-do gets.
        case Qt::CheckStateRole:
            if (column == eclCompleted) {
                if (T7650CalendarToDo *toDo = ListedToDo(*entry))
                    return toDo->GetCrossedOut() ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        // The flags add up: an outdated entry on the planner's day gives 1 + 8 = 9. Today is
        // decided by OccursOn, the planner's day by the start date alone.
        case LookRole: {
            int look = 0;
            if (entry->GetOutdated())
                look |= lfOutdated;
            if (T7650CalendarToDo *toDo = ListedToDo(*entry); toDo && toDo->GetCrossedOut())
                look |= lfStruckOut;
            if (Look.HighlightToday && Look.Today.isValid() &&
                entry->OccursOn(true, EncodeDateTime(Look.Today, QTime(0, 0))))
                look |= lfToday;
            if (Look.HighlightSameDate && Look.CurrentDay.isValid() &&
                DatePart(entry->GetStartDate()) == Look.CurrentDay)
                look |= lfSameDay;
            return look;
        }
        case LabelledLinesRole: {
            QStringList lines;
            for (const auto &[label, value] : EventLabelledLines(*entry))
                lines << label << value;
            return lines;
        }
        case NodeObjectRole:
            return QVariant::fromValue(TNodeObject::Of(entry));
        default:
            return {};
        }
    } catch (...) {
        return {};
    }
}

// Stores nothing itself: OnChecked is told, and the refresh then makes the view read the box from
// the entry again, so it shows the entry's real state. A partly checked value counts as unchecked.
bool TCalendarEventsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    T7650CalendarBasicEntry *entry = EntryAt(index.row());
    if (!entry || role != Qt::CheckStateRole || index.column() != eclCompleted || !ListedToDo(*entry))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    if (OnChecked)
        OnChecked(*entry, checked);
    RefreshRow(index.row());
    return true;
}

Qt::ItemFlags TCalendarEventsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    T7650CalendarBasicEntry *entry = EntryAt(index.row());
    if (entry && index.column() == eclCompleted && ListedToDo(*entry))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TCalendarEventsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= eclColumnCount)
        return {};
    const TEventsHeader &header = EventsHeaders[section];
    switch (role) {
    case Qt::DisplayRole:
        return header.Caption ? EventsHeaderTr(header.Caption) : QString();
    case Qt::ToolTipRole:
        return header.Hint ? EventsHeaderTr(header.Hint) : QVariant();
    // A column without a caption is read out by its hint.
    case Qt::AccessibleTextRole:
        if (header.Caption)
            return EventsHeaderTr(header.Caption);
        return header.Hint ? EventsHeaderTr(header.Hint) : QVariant();
    case Qt::DecorationRole:
        if (section == eclAlarm && Images)
            return Picture(eimAlarmHeader);
        return {};
    default:
        return {};
    }
}

// The cache is never emptied, so a number once asked for keeps its icon even if Images is replaced
// later.
QIcon TCalendarEventsModel::Picture(int index) const
{
    auto at = Pictures.find(index);
    if (at == Pictures.end())
        at = Pictures.insert(index, Images(index));
    return *at;
}

// The order used by Insert; it must agree with the keyed comparison in sort, or new entries land
// in the wrong place. The sign is turned for descending, so a result of 5 becomes -5 and puts a
// first, while 0 stays 0 and neither entry is less. Texts are collated only for the two columns
// that need it.
bool TCalendarEventsModel::Less(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) const
{
    const bool descending = Order == Qt::DescendingOrder;
    int subjects = 0;
    if (Column == eclPhoto || Column == eclSubject)
        subjects = Collator.compare(a.GetText().toCaseFolded(), b.GetText().toCaseFolded());
    const int result = CompareEventsBy(a, b, Column, descending, subjects);
    return (descending ? -result : result) < 0;
}

void TCalendarEventsModel::sort(int column, Qt::SortOrder order)
{
    Column = column;
    Order = order;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, since views may create persistent indexes in answer to it. The
    // entries behind them are noted now, because the row numbers mean something else once the rows
    // have moved.
    const QModelIndexList before = persistentIndexList();
    std::vector<T7650CalendarBasicEntry *> persistentEntries;
    persistentEntries.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        persistentEntries.push_back(EntryAt(index.row()));

    const bool descending = order == Qt::DescendingOrder;
    if (column == eclPhoto || column == eclSubject) {
        // One collation key per row: comparing keys is far cheaper than
        // collating the two texts again for every comparison.
        std::vector<std::pair<QCollatorSortKey, TEventRow *>> keyed;
        keyed.reserve(Rows.size());
        for (const auto &row : Rows)
            keyed.emplace_back(Collator.sortKey(row->Entry->GetText().toCaseFolded()), row.get());
        std::stable_sort(keyed.begin(), keyed.end(), [descending, column](const auto &a, const auto &b) {
            const int result = CompareEventsBy(*a.second->Entry, *b.second->Entry, column, descending,
                                               a.first.compare(b.first));
            return (descending ? -result : result) < 0;
        });
        // The handles change owner in two steps. For a moment both vectors own them, so nothing
        // between the two loops may raise or return; the space is reserved beforehand for that
        // reason.
        std::vector<std::unique_ptr<TEventRow>> sorted;
        sorted.reserve(Rows.size());
        for (auto &[key, row] : keyed)
            sorted.emplace_back(row);
        // Lets go without deleting. Otherwise the assignment below would free handles that the new
        // vector holds.
        for (auto &row : Rows)
            (void)row.release();
        Rows = std::move(sorted);
    } else {
        std::stable_sort(Rows.begin(), Rows.end(),
                         [this](const auto &a, const auto &b) { return Less(*a->Entry, *b->Entry); });
    }
    // RowOf reads the numbers in the handles, so this has to come before the persistent indexes
    // are worked out.
    Renumber(0);

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = RowOf(persistentEntries[size_t(i)]);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The old links are cleared before the handles are freed, and an entry present in both lists is
// then linked afresh. The entries must not be null, and each should appear once, as ListNode can
// name only one row.
void TCalendarEventsModel::Fill(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    beginResetModel();
    for (const auto &row : Rows)
        Unlink(*row);
    Rows.clear();
    Rows.reserve(entries.size());
    for (T7650CalendarBasicEntry *entry : entries) {
        auto row = std::make_unique<TEventRow>();
        row->Entry = entry;
        row->Owner = this;
        row->Row = int(Rows.size());
        entry->ListNode = row.get();
        Rows.push_back(std::move(row));
    }
    endResetModel();
}

void TCalendarEventsModel::Clear()
{
    Fill({});
}

int TCalendarEventsModel::Insert(T7650CalendarBasicEntry *entry)
{
    if (!entry)
        return -1;
    // An entry already listed stays where it is, even if its sort value has changed.
    if (const int existing = RowOf(entry); existing >= 0)
        return existing;
    // The upper bound puts a new entry behind its equals: a 2 going into 1, 2, 2, 3 gets row 3.
    // The search is only valid on sorted rows, so after Fill a sort has to come first.
    const auto at = std::upper_bound(Rows.begin(), Rows.end(), entry, [this](T7650CalendarBasicEntry *value,
                                                                             const std::unique_ptr<TEventRow> &row) {
        return Less(*value, *row->Entry);
    });
    const int position = int(at - Rows.begin());
    beginInsertRows({}, position, position);
    auto row = std::make_unique<TEventRow>();
    row->Entry = entry;
    row->Owner = this;
    entry->ListNode = row.get();
    Rows.insert(Rows.begin() + position, std::move(row));
    // Gives the new handle its number as well as moving up those behind it.
    Renumber(size_t(position));
    endInsertRows();
    return position;
}

bool TCalendarEventsModel::Remove(T7650CalendarBasicEntry *entry)
{
    const int row = RowOf(entry);
    if (row < 0)
        return false;
    beginRemoveRows({}, row, row);
    // Before the erase, which frees the handle the entry still points to.
    Unlink(*Rows[size_t(row)]);
    Rows.erase(Rows.begin() + row);
    Renumber(size_t(row));
    endRemoveRows();
    return true;
}

int TCalendarEventsModel::Remove(const QSet<const T7650CalendarBasicEntry *> &entries)
{
    const auto leaves = [&entries](const std::unique_ptr<TEventRow> &row) { return entries.contains(row->Entry); };
    // Counted first so that a call that takes nothing out sends no signals.
    const auto leaving = std::count_if(Rows.begin(), Rows.end(), leaves);
    if (leaving == 0)
        return 0;
    // Rows only go: the rest keep their order, so the indexes the views
    // hold are moved by row as a sort moves them.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Handles and not entries are noted, because a handle's new number, or -1, can be read from it
    // after the renumbering below.
    std::vector<const TEventRow *> held;
    held.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        held.push_back(index.isValid() && size_t(index.row()) < Rows.size() ? Rows[size_t(index.row())].get() : nullptr);

    // Of five rows with 1 and 3 leaving, the handles of 0, 2 and 4 become 0, 1 and 2, and the
    // others are marked -1 for the steps below.
    int next = 0;
    for (const auto &row : Rows) {
        if (leaves(row)) {
            Unlink(*row);
            row->Row = -1;
        } else {
            row->Row = next++;
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const TEventRow *row = held[size_t(i)];
        after.append(row && row->Row >= 0 ? index(row->Row, before[i].column()) : QModelIndex());
    }
    // The rows go only once no index names them.
    std::erase_if(Rows, [](const std::unique_ptr<TEventRow> &row) { return row->Row < 0; });
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return int(leaving);
}

// Takes any ListNode to be a handle of this type, so nothing else may be stored there. An entry
// listed by another model gives -1.
int TCalendarEventsModel::RowOf(const T7650CalendarBasicEntry *entry) const
{
    if (!entry || !entry->ListNode)
        return -1;
    const auto *row = static_cast<const TEventRow *>(entry->ListNode);
    return row->Owner == this ? row->Row : -1;
}

// Accepts any number, so the -1 of an invalid index gives null.
T7650CalendarBasicEntry *TCalendarEventsModel::EntryAt(int row) const
{
    return row >= 0 && size_t(row) < Rows.size() ? Rows[size_t(row)]->Entry : nullptr;
}

std::vector<T7650CalendarBasicEntry *> TCalendarEventsModel::Entries() const
{
    std::vector<T7650CalendarBasicEntry *> entries;
    entries.reserve(Rows.size());
    for (const auto &row : Rows)
        entries.push_back(row->Entry);
    return entries;
}

void TCalendarEventsModel::RefreshRow(int row)
{
    // No roles are named in the signal, which tells the views that all of them may have changed.
    if (row >= 0 && size_t(row) < Rows.size())
        Q_EMIT dataChanged(index(row, 0), index(row, eclColumnCount - 1));
}

// Pass the lowest position that changed; rows before it keep their numbers.
void TCalendarEventsModel::Renumber(size_t from)
{
    for (size_t i = from; i < Rows.size(); ++i)
        Rows[i]->Row = int(i);
}

void TCalendarEventsModel::Unlink(TEventRow &row)
{
    // The link is cleared only if it still names this row, so an entry since linked to another
    // handle keeps that one.
    if (row.Entry && row.Entry->ListNode == &row)
        row.Entry->ListNode = nullptr;
}
