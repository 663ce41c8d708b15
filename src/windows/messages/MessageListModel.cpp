/*
 * Turns the phone's message tree into flat list rows. A fill copies ids and sort keys out of the
 * entries, a sort reorders those copies, and data() goes back to the tree by id for what is shown.
 * Sorting and removal also work on ids, and both report to the views in the order Qt's model
 * protocol asks for. The tree is borrowed from the last fill, so it has to outlive the rows; Clear
 * drops the rows but keeps the pointer.
 */
#include "windows/messages/MessageListModel.h"

#include "link/core/DateTimeValue.h"
#include "link/core/Locales.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/model/MessageSearch.h"
#include "windows/messages/MessagesImages.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Details compare as the user's language orders text, case counting.
const QCollator &DetailsCollator()
{
    // Built once per thread, at its first comparison, because making a collator is costly and one
    // object must not be shared between threads. The language is read at that moment, so a later
    // change does not reach a thread that already has its collator.
    thread_local const QCollator collator = [] {
        QCollator made(UserLCID());
        made.setCaseSensitivity(Qt::CaseSensitive);
        return made;
    }();
    return collator;
}

bool IsListedKind(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekService || kind == mekMessage;
}

// Paragraph separators and line breaks read as blanks on one line.
QString OneLine(const QString &text)
{
    // Replaces one for one, so the length stays the same: "a\r\nb" becomes "a", two blanks and
    // "b".
    QString line = text;
    for (QChar &c : line) {
        if (c == QChar(0x2029) || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return line;
}

QString WithoutBlanksAndBreaks(const QString &text)
{
    // Serves comparison, not display: "Hi there" and "Hi\r\nthere" both give "Hithere". Tabs and
    // other white space stay.
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != QChar(0x2029) && c != u'\r' && c != u'\n')
            kept.append(c);
    }
    return kept;
}

} // namespace

QString SendingStateName(int state)
{
    // The index is the state's number: 7 gives "Failed", 9 the last name, and 10 falls outside and
    // gives an empty text. A name put in the middle would shift those after it. The macro marks
    // the words for the translation files; the lookup happens at each call.
    static const char *const names[] = {
        "",         QT_TRANSLATE_NOOP("TMessagesForm", "Upon request"), QT_TRANSLATE_NOOP("TMessagesForm", "Waiting"),
        QT_TRANSLATE_NOOP("TMessagesForm", "Sending"), QT_TRANSLATE_NOOP("TMessagesForm", "Scheduled"),
        QT_TRANSLATE_NOOP("TMessagesForm", "Resend"),  QT_TRANSLATE_NOOP("TMessagesForm", "Deferred"),
        QT_TRANSLATE_NOOP("TMessagesForm", "Failed"),  QT_TRANSLATE_NOOP("TMessagesForm", "Sent"),
        QT_TRANSLATE_NOOP("TMessagesForm", "Not applicable")};
    if (state <= 0 || state >= int(std::size(names)))
        return QString();
    return QCoreApplication::translate("TMessagesForm", names[state]);
}

int CompareIntegers(qint64 a, qint64 b)
{
    // Compared, not subtracted: the difference of two 64-bit values can overflow and need not fit
    // an int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsContentRead(const T7650Messages &messages, const TMessageData &entry)
{
    // Outside e-mail the direct children decide: one missing from the tree or not downloaded means
    // unread, and a message without children counts as read.
    if (entry.Message.GetCategory() != mcEmail) {
        for (qint32 id : entry.Children.Values()) {
            const TMessageData *child = messages.FindEntry(id);
            if (!child || !child->Downloaded)
                return false;
        }
        return true;
    }
    // An e-mail without children is the opposite case: nothing of it has arrived yet, so it is not
    // read.
    if (entry.Children.Count() == 0)
        return false;
    const TMessageData *first = messages.FindEntry(entry.Children.Values().first());
    if (!first)
        return false;
    // Walks everything below the first child, level by level. It relies on the tree having no
    // cycles, since visited entries are not remembered.
    QList<const TMessageData *> pending{first};
    while (!pending.isEmpty()) {
        const TMessageData *parent = pending.takeFirst();
        for (qint32 id : parent->Children.Values()) {
            const TMessageData *child = messages.FindEntry(id);
            if (!child)
                return false;
            // Entries of kind mekNone and mekFolder are passed without asking their own flag, but
            // what lies below them is still checked.
            const int kind = child->Message.GetEntryKind();
            if (kind != mekNone && kind != mekFolder && !child->Downloaded)
                return false;
            pending.append(child);
        }
    }
    return true;
}

TMessageListModel::TMessageListModel(QObject *parent) : QAbstractTableModel(parent) {}

TMessageListModel::~TMessageListModel() = default;

void TMessageListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void TMessageListModel::FillMessages(const T7650Messages *messages, int folderFilter, qint32 folderId, bool uiqPhone)
{
    // The tree pointer and the rows change together inside one reset, so a view does not see old
    // rows against the new tree, and it drops the indexes it held.
    beginResetModel();
    rows_.clear();
    messages_ = messages;
    uiqPhone_ = uiqPhone;
    const bool deletedItems = folderFilter == MessageFolderFilter(mfkDeleted);
    for (int i = 0; messages && i < messages->GetCount(); ++i) {
        const TMessageData *entry = messages->GetEntry(i);
        if (!entry || !IsListedKind(*entry) || entry->LinkedTo != 0)
            continue;
        const bool deleted = entry->FolderKind == mfkDeleted;
        if (deletedItems ? !deleted : (deleted || entry->ParentId != folderId))
            continue;
        // Date counts days, so 2.5 gives 216000 seconds. Rounding down makes messages of the same
        // second tie in the storage and kind orders, while the date order uses the unrounded
        // value.
        TListRow row{.EntryId = entry->Message.Id,
                     .Storage = entry->State,
                     .MtmKind = entry->Message.GetMtmKind(),
                     .Category = entry->Message.GetCategory(),
                     .Seconds = qint64(std::floor(entry->Message.Date * 86400.0)),
                     .Date = entry->Message.Date,
                     .Size = entry->Message.Size,
                     .Details = entry->Message.Details,
                     .DetailsKey = std::nullopt};
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

const QCollatorSortKey &TMessageListModel::TListRow::DetailsSortKey() const
{
    // A key, once made, moves along with its row through later sorts and lasts until a fill
    // replaces the row. The field is mutable because the comparisons see const rows.
    if (!DetailsKey)
        DetailsKey.emplace(DetailsCollator().sortKey(Details));
    return *DetailsKey;
}

void TMessageListModel::Sort(int column, Qt::SortOrder order)
{
    // Each comparison answers below, equal or above zero in ascending sense; the direction is
    // applied once, in the sort call.
    std::function<int(const TListRow &, const TListRow &)> compare;
    switch (column) {
    case ColumnStorage:
        compare = [](const TListRow &a, const TListRow &b) {
            const int byStorage = CompareIntegers(a.Storage, b.Storage);
            // Within one storage the time decides, in the same direction as the column itself.
            return byStorage != 0 ? byStorage : CompareIntegers(a.Seconds, b.Seconds);
        };
        break;
    case ColumnKind:
        compare = [](const TListRow &a, const TListRow &b) {
            const int byKind = CompareIntegers(a.MtmKind, b.MtmKind);
            return byKind != 0 ? byKind : CompareIntegers(a.Seconds, b.Seconds);
        };
        break;
    case ColumnDescription:
        compare = [](const TListRow &a, const TListRow &b) {
            return a.DetailsSortKey().compare(b.DetailsSortKey());
        };
        break;
    case ColumnSize:
        compare = [](const TListRow &a, const TListRow &b) { return CompareIntegers(a.Size, b.Size); };
        break;
    case ColumnDate:
        compare = [](const TListRow &a, const TListRow &b) {
            if (a.Date != b.Date)
                return a.Date < b.Date ? -1 : 1;
            return a.DetailsSortKey().compare(b.DetailsSortKey());
        };
        break;
    default:
        // Leaves before the first signal, so a column without an order does not make the views lay
        // out again.
        return;
    }
    // Has to come before the persistent indexes are read: selection models answer this signal by
    // storing the selection as persistent indexes, which would otherwise be missed and end up on
    // the wrong rows.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Row numbers lose their meaning in the sort, so each index is remembered by its message's id.
    std::vector<qint32> idsBefore;
    idsBefore.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        idsBefore.push_back(rows_[size_t(index.row())].EntryId);
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const TListRow &a, const TListRow &b) {
        const int result = compare(a, b);
        // Both directions test strictly, so equal rows give false either way round. That is what
        // the sort requires, and it keeps ties in their old order when descending too; reversing
        // an ascending result would turn them around.
        return descending ? result > 0 : result < 0;
    });
    // With ids 5, 9 sorted to 9, 5, an index on row 0 held id 5 and now points to row 1, in the
    // same column. This must be done before layoutChanged, when the views use their indexes again.
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(RowOfEntry(idsBefore[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TMessageData *TMessageListModel::EntryAt(int row) const
{
    // Null covers a missing tree, a row out of range and an entry that has left the tree, so
    // callers need one test. The pointer belongs to the tree and should not be kept across changes
    // to it.
    if (!messages_ || row < 0 || row >= int(rows_.size()))
        return nullptr;
    return messages_->FindEntry(rows_[size_t(row)].EntryId);
}

int TMessageListModel::RowOfEntry(qint32 id) const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].EntryId == id)
            return int(i);
    }
    return -1;
}

void TMessageListModel::RemoveEntries(const QList<qint32> &ids)
{
    const QSet<qint32> gone(ids.begin(), ids.end());
    // From the bottom up, one run of neighbouring rows at a time, so that the
    // rows above a run keep their numbers and the selection keeps its rows.
    int last = int(rows_.size()) - 1;
    // With ids 1 to 5 and 2, 3, 5 to go: row 4 leaves alone, row 3 stays, rows 1 to 2 leave as one
    // run, row 0 stays.
    while (last >= 0) {
        if (!gone.contains(rows_[size_t(last)].EntryId)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && gone.contains(rows_[size_t(first - 1)].EntryId))
            --first;
        // Qt wants the announcement before the rows change, with both ends included; erase leaves
        // its end out, hence the + 1.
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

int TMessageListModel::CategoryAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].Category : 0;
}

int TMessageListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat. A count given for a valid parent would make a tree view treat rows as
    // having children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TMessageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TMessageListModel::SecondLine(const TMessageData &entry) const
{
    const QString &body = entry.Message.Body;
    // Compared without blanks and breaks because the two texts may be wrapped differently: "Hi
    // there" matches a body "Hi\r\nthere, all", which is then shown on one line. An empty
    // description starts any body, so the body is shown even if it is empty too.
    const QString description = WithoutBlanksAndBreaks(entry.Message.Description);
    // The description is most often the body's start, cut short: the body
    // itself then says more.
    if (WithoutBlanksAndBreaks(body).startsWith(description))
        return OneLine(body);
    return entry.Message.Description;
}

int TMessageListModel::KindImage(const TMessageData &entry) const
{
    const bool unread = entry.Message.UnreadFlag;
    // The read and unread pictures are not a fixed step apart in every kind, so both numbers are
    // spelled out.
    switch (entry.Message.GetMtmKind()) {
    case mmkSms: return unread ? 288 : 287;
    case mmkMms: return unread ? 292 : 291;
    case mmkPop3:
    case mmkImap4:
    case mmkSmtp:
        // Mail with both a sender and a body takes one pair of pictures; if either is empty, the
        // other pair.
        if (!entry.Message.From.isEmpty() && !entry.Message.Body.isEmpty())
            return unread ? 361 : 289;
        return unread ? 362 : 290;
    case mmkInfrared:
        if (uiqPhone_)
            return 371;
        return unread ? 284 : 283;
    case mmkBluetooth: return unread ? 286 : 285;
    case mmkBio: return unread ? 294 : 293;
    case 10:
    case 11: return 370;
    default: return -1;
    }
}

QString MessageDateText(const QDateTime &when)
{
    const QLocale locale;
    // The date follows the user's locale, but the time is fixed to 24 hours with seconds.
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QStringLiteral("hh:mm:ss"));
}

QVariant TMessageListModel::data(const QModelIndex &index, int role) const
{
    // One lookup guards all roles: for an entry that is gone each of them answers an invalid
    // value, which the delegate detects through EntryIdRole.
    const TMessageData *entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case ColumnDescription:
            // The second line is otherwise available through SecondLineRole alone, which assistive
            // tools do not know, so the accessible text carries both lines.
            return role == Qt::DisplayRole ? entry->Message.Details
                                           : entry->Message.Details + QLatin1Char('\n') + SecondLine(*entry);
        case ColumnSize: return QString::number(messages_->GetTotalSize(*entry));
        case ColumnDate: {
            return MessageDateText(DecodeDateTime(entry->Message.Date));
        }
        case ColumnState: return SendingStateName(entry->Message.SendingState);
        default: return {};
        }
    case SecondLineRole:
        return column == ColumnDescription ? SecondLine(*entry) : QVariant();
    // "No picture" has to be -1: an invalid value would read as 0 in the delegate, which takes 0
    // and above for a picture.
    case ImageIndexRole:
        switch (column) {
        case ColumnStorage: return entry->State == 0 ? 79 : (entry->State == 1 ? 78 : -1);
        case ColumnKind: return KindImage(*entry);
        // Priorities 0, 1 and 2 give pictures 160, 161 and 162; higher ones have none.
        case ColumnPriority: return entry->Message.Priority <= 2 ? 160 + entry->Message.Priority : -1;
        case ColumnDescription:
            // The link mark takes precedence, so a joined message with attachments shows 340 and
            // not 329.
            if (entry->LinkedIds.Count() > 0)
                return 340;
            return HasAttachments(*messages_, *entry) ? 329 : -1;
        default: return -1;
        }
    case StateImageRole:
        return column == ColumnStorage && entry->MarkedDeleted ? 20 : -1;
    case ContentReadRole:
        // Worked out at each request, so the row's colour follows the reading without a new fill.
        return IsContentRead(*messages_, *entry);
    case EntryIdRole:
        return entry->Message.Id;
    case Qt::TextAlignmentRole:
        return column == ColumnSize ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                                    : QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TMessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The priority column has a picture for a heading; its name appears in the tooltip, and its
    // display text stays empty.
    if (role == Qt::DecorationRole && section == ColumnPriority)
        return MessagesIcon(191);
    if (role == Qt::ToolTipRole && section == ColumnPriority)
        return tr("Priority");
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnDescription: return tr("Description");
    case ColumnSize: return tr("Size");
    case ColumnDate: return tr("Date/Time");
    case ColumnState: return tr("State");
    default: return QString();
    }
}
