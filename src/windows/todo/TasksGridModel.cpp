/*
 * Holds a flat list of pointers to the calendar's to-do entries and shows them as rows. Fill
 * chooses them, Sort and the add and remove methods rearrange the list, and data() works out
 * texts, pictures and colours at each call. The entries are not owned: removing a row frees
 * nothing, and a pointer has to leave the list before its entry is destroyed. An entry changed
 * from outside repaints only after RefreshRow or RefreshRows, and keeps its row until the next
 * Sort. SonyEricsson decides whether priorities are numbers or pictures, and whether alarms and
 * overdue dates show.
 */
#include "windows/todo/TasksGridModel.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"

#include <QCollatorSortKey>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int ToDoEntryType = 2;
// The paragraph separator, which CellText replaces with a space to keep a subject on one line.
constexpr char16_t StoredLineBreak = u'\u2029';

// The context of this file's texts in the language files.
struct TasksGridTexts
{
    Q_DECLARE_TR_FUNCTIONS(TToDoListForm)
};

// Takes a double because date differences can be fractions: 0.25 gives 1 here, where a conversion
// to int would make it 0 and the two times equal.
int Sign(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int ComparePriority(const T7650CalendarToDo &a, const T7650CalendarToDo &b)
{
    return a.GetPriority() < b.GetPriority() ? -1 : a.GetPriority() > b.GetPriority() ? 1 : 0;
}

// An alarm that does not ring counts as none at all, whatever time it keeps.
TDateTime AlarmOf(T7650CalendarToDo &entry)
{
    // The 0 places entries without an alarm before those with one in ascending order.
    return entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
}

// Colours are kept as 0x00BBGGRR; a system colour has no fixed value here
// and paints red, the option's default.
QColor QColorOf(TColor color)
{
    if (color & clSystemColor)
        return QColor(Qt::red);
    // The lowest byte is red: 0x00FF0000 becomes red 0, green 0, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

TPriorityFilter AllPriorities()
{
    // Bit 0 stays clear, so an entry with priority 0 is not listed by this filter.
    TPriorityFilter filter;
    for (int priority = 1; priority <= 9; ++priority)
        filter.set(size_t(priority));
    return filter;
}

// Today starts as midnight of the day the model is made. TextColor compares due dates with this
// value, not with the clock.
TTasksGridModel::TTasksGridModel(QObject *parent) : QAbstractTableModel(parent), Today(EncodeDateTime(QDate::currentDate(), QTime(0, 0)))
{
    // Sort's keys and Compare share this collator, so both follow the same rules. Subjects
    // differing only in case are not equal here, although FindIncremental treats them as equal.
    Collator.setCaseSensitivity(Qt::CaseSensitive);
}

void TTasksGridModel::Fill(TSymbianCalendar *calendar, const TPriorityFilter &filter, bool deletedView)
{
    beginResetModel();
    Rows.clear();
    if (calendar) {
        Rows.reserve(calendar->GetCount());
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            // The static_cast below checks nothing itself, so both the type number and the class
            // must say to-do first.
            if (!entry || entry->GetEntryType() != ToDoEntryType ||
                entry->EntryClass() != TCalendarEntryClass::ToDo)
                continue;
            auto *toDo = static_cast<T7650CalendarToDo *>(entry);
            const int priority = toDo->GetPriority();
            // The range is tested first because test() on a std::bitset throws for a position
            // beyond its size.
            const bool listed = priority >= 0 && priority < int(filter.size()) && filter.test(size_t(priority));
            // The deleted view only adds rows: it lets in deleted entries of whatever priority,
            // while a deleted entry whose priority is listed appears in either view.
            if (listed || (deletedView && toDo->Deleted))
                Rows.append(toDo);
        }
    }
    endResetModel();
}

void TTasksGridModel::Clear()
{
    beginResetModel();
    Rows.clear();
    endResetModel();
}

T7650CalendarToDo *TTasksGridModel::EntryAt(int row) const
{
    return row >= 0 && row < Rows.size() ? Rows.at(row) : nullptr;
}

int TTasksGridModel::RowOf(const T7650CalendarToDo *entry) const
{
    // The cast only matches the list's element type for the comparison; the entry is not changed.
    // An entry that is not listed gives -1.
    return int(Rows.indexOf(const_cast<T7650CalendarToDo *>(entry)));
}

void TTasksGridModel::RemoveRow(int row)
{
    // A row outside the list must not reach beginRemoveRows, which would announce a removal that
    // does not happen.
    if (row < 0 || row >= Rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    Rows.removeAt(row);
    endRemoveRows();
}

int TTasksGridModel::RemoveEntries(const QSet<const T7650CalendarToDo *> &entries)
{
    const auto leaves = [&entries](const T7650CalendarToDo *entry) { return entries.contains(entry); };
    // When no row leaves, no signal is sent and the views are not disturbed.
    if (std::none_of(Rows.cbegin(), Rows.cend(), leaves))
        return 0;
    // Rows only go: the rest keep their order, so the indexes the views
    // hold are moved by row as a sort moves them.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Asked for only after the signal above, since views and selection models may create
    // persistent indexes while handling it.
    const QModelIndexList before = persistentIndexList();
    // The entries are noted before the removal, as row numbers mean other entries afterwards. With
    // rows A, B, C, D and B removed, an index on C moves from row 2 to row 1, and an index on B
    // becomes invalid.
    QList<const T7650CalendarToDo *> held;
    held.reserve(before.size());
    for (const QModelIndex &index : before)
        held.append(EntryAt(index.row()));
    const qsizetype taken = Rows.removeIf(leaves);
    // A table of the new rows saves a search through the list for each held index.
    QHash<const T7650CalendarToDo *, int> rows;
    rows.reserve(Rows.size());
    for (int row = 0; row < Rows.size(); ++row)
        rows.insert(Rows[row], row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rows.value(held[i], -1);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return int(taken);
}

int TTasksGridModel::AppendEntry(T7650CalendarToDo *entry)
{
    // The new entry goes to the end whatever the sort order; the returned row lets the caller
    // reach it.
    const int row = int(Rows.size());
    beginInsertRows(QModelIndex(), row, row);
    Rows.append(entry);
    endInsertRows();
    return row;
}

void TTasksGridModel::RefreshRow(int row)
{
    if (row >= 0 && row < Rows.size())
        Q_EMIT dataChanged(index(row, 0), index(row, TasksColumnCount - 1));
}

void TTasksGridModel::RefreshRows()
{
    // An empty list has no last row to build the signal's index from.
    if (!Rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(Rows.size()) - 1, TasksColumnCount - 1));
}

int TTasksGridModel::Compare(T7650CalendarToDo &a, T7650CalendarToDo &b, int column) const
{
    // The subject settles ties of priority and of the done mark; alarm and due date fall back on
    // the priority instead.
    const auto bySubject = [&] { return Sign(Collator.compare(a.GetText(), b.GetText())); };
    switch (column) {
    case tcPriority:
        if (const int order = ComparePriority(a, b))
            return order;
        return bySubject();
    case tcDone:
        // In ascending order open tasks come before done ones.
        if (a.GetCrossedOut() != b.GetCrossedOut())
            return a.GetCrossedOut() ? 1 : -1;
        return bySubject();
    case tcSubject:
        return bySubject();
    case tcAlarm:
        if (const int order = Sign(AlarmOf(a) - AlarmOf(b)))
            return order;
        return ComparePriority(a, b);
    case tcDueDate:
        if (const int order = Sign(a.GetDueDate() - b.GetDueDate()))
            return order;
        return ComparePriority(a, b);
    default:
        return 0;
    }
}

void TTasksGridModel::Sort(int column, Qt::SortOrder order)
{
    // Only the columns from priority to due date have an order, and fewer than two rows need none.
    if (column < tcPriority || column > tcDueDate || Rows.size() < 2)
        return;
    // The subjects' collation keys are made once, not once per comparison:
    // a sort of thousands of rows compares each subject many times.
    const bool keyed = column == tcPriority || column == tcDone || column == tcSubject;
    std::vector<QCollatorSortKey> keys;
    if (keyed) {
        keys.reserve(size_t(Rows.size()));
        for (T7650CalendarToDo *entry : std::as_const(Rows))
            keys.push_back(Collator.sortKey(entry->GetText()));
    }
    // Row numbers are sorted, not the entries: Rows stays as it is meanwhile, so keys[x] still
    // belongs to row x, and the result also tells where each old row went.
    std::vector<int> order_(size_t(Rows.size()));
    std::iota(order_.begin(), order_.end(), 0);
    const auto compare = [&](int x, int y) {
        T7650CalendarToDo &a = *Rows.at(x);
        T7650CalendarToDo &b = *Rows.at(y);
        int result = 0;
        // Repeats Compare's rules for these three columns with the prepared keys, so a change to
        // one has to be made in the other.
        if (keyed) {
            if (column == tcPriority)
                result = ComparePriority(a, b);
            else if (column == tcDone && a.GetCrossedOut() != b.GetCrossedOut())
                result = a.GetCrossedOut() ? 1 : -1;
            if (result == 0)
                result = Sign(keys[size_t(x)].compare(keys[size_t(y)]));
        } else {
            result = Compare(a, b, column);
        }
        // Equal rows must give false in both directions, as std::stable_sort requires. They
        // therefore keep their present order in a descending sort too, which reversing an
        // ascending result would not give.
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    };
    std::stable_sort(order_.begin(), order_.end(), compare);

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order_. Rows C, A, B sorted ascending give order_ 1, 2, 0 and newRowOf 2, 0,
    // 1, so an index on C moves from row 0 to row 2.
    std::vector<int> newRowOf(order_.size());
    QList<T7650CalendarToDo *> sorted;
    sorted.reserve(Rows.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.append(Rows.at(order_[i]));
        newRowOf[size_t(order_[i])] = int(i);
    }
    Rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TTasksGridModel::FindIncremental(const QString &typed, int start) const
{
    const int count = int(Rows.size());
    if (typed.isEmpty() || count == 0)
        return -1;
    // A start outside the list, such as a row since removed, is brought to the nearest row.
    start = std::clamp(start, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        // Wraps around the end: with 5 rows and start 3 the order is 3, 4, 0, 1, 2.
        const int row = (start + step) % count;
        const QString &subject = Rows.at(row)->GetText();
        // Only the shorter length is compared, so "bu" finds "Buy milk", and "buy milk" also finds
        // a subject that is just "Buy".
        const qsizetype length = std::min(typed.size(), subject.size());
        // An empty subject begins like nothing typed.
        if (length > 0 && QStringView(typed).left(length).compare(QStringView(subject).left(length),
                                                                   Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

bool TTasksGridModel::IsEditable(const T7650CalendarToDo &entry)
{
    return !entry.Deleted && !entry.GetCrossedOut();
}

QString TTasksGridModel::CellText(int row, int column) const
{
    T7650CalendarToDo *entry = EntryAt(row);
    if (!entry)
        return QString();
    switch (column) {
    case tcPriority:
        return SonyEricsson ? QString::number(entry->GetPriority()) : QString();
    case tcSubject: {
        // Works on a copy, so the entry keeps its line breaks.
        QString text = entry->GetText();
        text.replace(QChar(StoredLineBreak), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    case tcAlarm: {
        if (!SonyEricsson || !entry->GetHasAlarm())
            return QString();
        const TDateTime alarm = entry->GetAlarmDateTime();
        // An alarm can be switched on without a usable time; the cell is then empty.
        if (alarm <= 0)
            return QString();
        const QLocale locale;
        // The time has a fixed pattern, while the date follows the user's locale.
        return locale.toString(TimePart(alarm), QStringLiteral("hh:mm")) + QStringLiteral("  ") +
               locale.toString(DatePart(alarm), QLocale::LongFormat);
    }
    case tcDueDate:
        return entry->GetIsDated() ? QLocale().toString(DatePart(entry->GetDueDate()), QLocale::LongFormat)
                                   : QString();
    default:
        return QString();
    }
}

QIcon TTasksGridModel::Image(int index) const
{
    return Images ? Images(index) : QIcon();
}

QColor TTasksGridModel::TextColor(T7650CalendarToDo &entry) const
{
    // Tested first, so a deleted entry is grey even when it is overdue.
    if (entry.Deleted)
        return QColor(Qt::gray);
    const TDateTime due = entry.GetDueDate();
    // Whole days are compared, so a task due today is not yet overdue at any hour. A due date of 0
    // or less is not taken as overdue, nor is a done task.
    if (SonyEricsson && due > 0 && DatePart(due) < DatePart(Today) && !entry.GetCrossedOut())
        return QColorOf(IllegalColour);
    // An invalid colour makes data() return no value, and the view uses its normal text colour.
    return QColor();
}

QString TTasksGridModel::AccessibleText(int row, int column) const
{
    T7650CalendarToDo *entry = EntryAt(row);
    if (!entry)
        return QString();
    if (column == tcState) {
        // Puts the two pictures of the state cell into words; as in StateImageRole, deleted hides
        // changed.
        QString text = entry->GetStorage() == 0 ? TasksGridTexts::tr("Phone memory") : TasksGridTexts::tr("Disk");
        if (entry->Deleted)
            text += QStringLiteral(", ") + TasksGridTexts::tr("Deleted");
        else if (entry->GetChanged())
            text += QStringLiteral(", ") + TasksGridTexts::tr("Changed");
        return text;
    }
    // The priority is a picture here and CellText gives nothing for it, so the words are supplied
    // separately.
    if (column == tcPriority && !SonyEricsson) {
        switch (entry->GetPriority()) {
        case 1:
            return TasksGridTexts::tr("High");
        case 2:
            return TasksGridTexts::tr("Normal");
        default:
            return TasksGridTexts::tr("Low");
        }
    }
    return CellText(row, column);
}

int TTasksGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Rows.size());
}

int TTasksGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TasksColumnCount;
}

QVariant TTasksGridModel::data(const QModelIndex &index, int role) const
{
    T7650CalendarToDo *entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), column);
    case Qt::DecorationRole:
        if (column == tcState)
            return Image(entry->GetStorage() == 1 ? tiDisk : tiPhoneMemory);
        if (column == tcPriority && !SonyEricsson) {
            const int priority = entry->GetPriority();
            // 1 is high, 2 normal and 3 to 9 low; other values have no picture.
            if (priority == 1)
                return Image(tiPriorityHigh);
            if (priority == 2)
                return Image(tiPriorityNormal);
            if (priority >= 3 && priority <= 9)
                return Image(tiPriorityLow);
        }
        return QVariant();
    case StateImageRole:
        if (column != tcState)
            return QVariant();
        // -1 tells the delegate to draw no state picture. Deleted wins when an entry is also
        // changed.
        return entry->Deleted ? int(tiDeleted) : entry->GetChanged() ? int(tiChanged) : -1;
    case Qt::CheckStateRole:
        // An open task returns Unchecked, not an empty value, as a view draws no box without a
        // value.
        if (column == tcDone)
            return entry->GetCrossedOut() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::FontRole:
        // The comparison relies on the text columns standing after the picture columns in the
        // column order.
        if (column >= tcSubject && entry->GetCrossedOut()) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (column >= tcSubject) {
            const QColor color = TextColor(*entry);
            if (color.isValid())
                return color;
        }
        return QVariant();
    case Qt::AccessibleTextRole:
        return AccessibleText(index.row(), column);
    default:
        return QVariant();
    }
}

bool TTasksGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    T7650CalendarToDo *entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    // Only the done box is stored through this method; an editor's text arrives under another role
    // and is refused.
    if (!entry || role != Qt::CheckStateRole || index.column() != tcDone)
        return false;
    entry->SetCrossedOut(Qt::CheckState(value.toInt()) == Qt::Checked);
    // The whole row is repainted, because the done mark also changes the strike-out and colour of
    // the other columns. Checked comes last, so its receivers find the entry already updated.
    RefreshRow(index.row());
    Q_EMIT Checked(index.row());
    return true;
}

Qt::ItemFlags TTasksGridModel::flags(const QModelIndex &index) const
{
    T7650CalendarToDo *entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Independent of IsEditable, which refuses done entries; otherwise a done task could not be
    // reopened by its box.
    if (index.column() == tcDone)
        flags |= Qt::ItemIsUserCheckable;
    // The alarm column has no in-place editor.
    if ((index.column() == tcSubject || index.column() == tcDueDate) && IsEditable(*entry))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TTasksGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case tcSubject:
            return TasksGridTexts::tr("Subject");
        case tcAlarm:
            return TasksGridTexts::tr("Alarm");
        case tcDueDate:
            return TasksGridTexts::tr("Due Date");
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole) {
        if (section == tcPriority)
            return Image(191);
        // Priority and done have a picture for a caption; their names are given only as tooltip
        // and accessible text below.
        if (section == tcDone)
            return Image(189);
    }
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        switch (section) {
        case tcState:
            return TasksGridTexts::tr("Storage");
        case tcPriority:
            return TasksGridTexts::tr("Priority");
        case tcDone:
            return TasksGridTexts::tr("Done");
        default:
            // The text columns reuse their visible caption. The call goes no deeper, since
            // DisplayRole returns near the top.
            return headerData(section, orientation, Qt::DisplayRole);
        }
    }
    return QVariant();
}

void TTasksGridModel::Retranslate()
{
    // Only these three columns have a visible text caption.
    Q_EMIT headerDataChanged(Qt::Horizontal, tcSubject, tcDueDate);
}
