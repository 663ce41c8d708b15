/*
 * Presents the hits of a message search as a table that can be sorted. rows_ maps each table row
 * to an index in the hit list, so filtering and sorting rearrange only rows_ and leave the list
 * untouched; cells are worked out from the hit whenever a view asks. The model owns neither the
 * hits nor the messages: both must stay alive, and the list's order unchanged, until the next Fill
 * or Clear.
 */
#include "windows/messages/FindResultModel.h"

#include "link/core/DateTimeValue.h"
#include "services/messages/model/MessageSearch.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessagesImages.h"

#include <QCollator>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>

#include <algorithm>

namespace {

// The context of this file's texts in the language files.
struct FindResultTexts
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesFindForm)
};

constexpr int NoImage = -1;

bool IsOutgoingFolder(qint32 id)
{
    return id == msgOutboxId || id == msgDraftsId || id == msgSentId;
}

} // namespace

TFindResultModel::TFindResultModel(QObject *parent) : QAbstractTableModel(parent)
{
}

// Only entries of message kind become rows: if hits 0 and 2 are messages and hit 1 is not, rows_
// is {0, 2}. A null list gives an empty table.
void TFindResultModel::Fill(const TFindList *hits, const T7650Messages *messages)
{
    beginResetModel();
    hits_ = hits;
    messages_ = messages;
    rows_.clear();
    for (int i = 0; hits && i < hits->Count(); ++i) {
        if (hits->Get(i)->Message.GetEntryKind() == mekMessage)
            rows_.push_back(i);
    }
    endResetModel();
}

void TFindResultModel::Clear()
{
    Fill(nullptr, nullptr);
}

// Null for a row out of range or when no list is set; callers test for it.
TMessageData *TFindResultModel::HitAt(int row) const
{
    return hits_ && row >= 0 && row < int(rows_.size()) ? hits_->Get(rows_[size_t(row)]) : nullptr;
}

// Makes the views read the cells again after a hit's fields changed; it neither filters nor sorts
// anew. An empty table has no valid corner indexes to report.
void TFindResultModel::RefreshRows()
{
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TFindResultModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TFindResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Outgoing folders show no sender. Otherwise Details "Office" with From "123" gives "Office
// <123>"; if the two are equal or one is empty, a single text is shown.
QString TFindResultModel::FromText(const TMessageData &hit) const
{
    if (IsOutgoingFolder(hit.ParentId))
        return QString();
    const TBasicMessage &m = hit.Message;
    switch (m.GetCategory()) {
    case mcShortMessage:
    case mcMultimedia:
    case mcEmail:
        if (m.From.isEmpty())
            return m.Details;
        if (!m.Details.isEmpty() && m.Details != m.From)
            return m.Details + QStringLiteral(" <") + m.From + QLatin1Char('>');
        return m.From;
    case mcBio:
    case mcBeamed:
        return m.Details;
    default:
        return QString();
    }
}

QString TFindResultModel::FolderName(const TMessageData &hit) const
{
    const TMessageData *folder = messages_ ? messages_->FindEntry(hit.ParentId) : nullptr;
    return folder ? FolderDisplayName(*folder) : QString();
}

// A deletion mark wins over the state. data() compares the result with 20 to speak "Deleted", so
// change the two together.
int TFindResultModel::StorageImage(const TMessageData &hit) const
{
    if (hit.MarkedDeleted || hit.FolderKind == mfkDeleted)
        return 20;
    return hit.State == 1 ? 78 : 79;
}

// The unread picture is mostly the read one plus 1, but the mail pair is 361 and 289, so the
// numbers are listed rather than computed.
int TFindResultModel::KindImage(const TMessageData &hit) const
{
    const bool unread = hit.Message.UnreadFlag;
    switch (hit.Message.GetMtmKind()) {
    case mmkSms:
        return unread ? 288 : 287;
    case mmkMms:
        return unread ? 292 : 291;
    case mmkPop3:
    case mmkSmtp:
        return unread ? 361 : 289;
    case mmkInfrared:
        return unread ? 284 : 283;
    case mmkBluetooth:
        return unread ? 286 : 285;
    case mmkBio:
        return unread ? 294 : 293;
    default:
        return NoImage;
    }
}

QVariant TFindResultModel::data(const QModelIndex &index, int role) const
{
    const TMessageData *hit = index.isValid() ? HitAt(index.row()) : nullptr;
    if (!hit)
        return {};
    const TBasicMessage &m = hit->Message;
    // Without the message store no attachment can be looked up, and none is shown.
    const bool attached = messages_ && HasAttachments(*messages_, *hit);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case ColumnFrom:
            return FromText(*hit);
        case ColumnTo:
            return m.ToList.join(QStringLiteral("; "));
        case ColumnText:
            // U+2029 separates paragraphs; the cell gets spaces instead to stay on one line, while
            // the tooltip keeps the paragraphs. The copy is needed because replace() changes the
            // string in place.
            return role == Qt::DisplayRole ? QString(m.Body).replace(QChar(0x2029), QLatin1Char(' ')) : m.Body;
        case ColumnDate:
            return QLocale().toString(DecodeDateTime(m.Date), QLocale::ShortFormat);
        case ColumnFolder:
            return FolderName(*hit);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole) {
        int image = NoImage;
        if (index.column() == ColumnStorage)
            image = StorageImage(*hit);
        else if (index.column() == ColumnKind)
            image = KindImage(*hit);
        else if (index.column() == ColumnAttach && attached)
            image = 329;
        return image == NoImage ? QVariant() : QVariant(MessagesIcon(image));
    }
    if (role == Qt::AccessibleTextRole) {
        // The pictures in words, so a screen reader reads what is drawn.
        switch (index.column()) {
        case ColumnStorage:
            if (StorageImage(*hit) == 20)
                return FindResultTexts::tr("Deleted");
            return hit->State == 1 ? FindResultTexts::tr("Disk") : FindResultTexts::tr("Phone");
        case ColumnKind:
            return m.UnreadFlag ? FindResultTexts::tr("Unread") : FindResultTexts::tr("Read");
        case ColumnAttach:
            return attached ? FindResultTexts::tr("Attachment") : QString();
        default:
            // The text columns are spoken as they are displayed.
            return data(index, Qt::DisplayRole);
        }
    }
    return {};
}

QVariant TFindResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // Indexed by section, so the order must follow the column numbers. The titles are only marked
    // here and translated at each request, in the language then in use.
    static const char *const titles[ColumnCount] = {
        QT_TRANSLATE_NOOP("TMessagesFindForm", "Disk/Phone"), QT_TRANSLATE_NOOP("TMessagesFindForm", "Type"),
        QT_TRANSLATE_NOOP("TMessagesFindForm", "Attach"),     QT_TRANSLATE_NOOP("TMessagesFindForm", "From"),
        QT_TRANSLATE_NOOP("TMessagesFindForm", "To"),         QT_TRANSLATE_NOOP("TMessagesFindForm", "Text"),
        QT_TRANSLATE_NOOP("TMessagesFindForm", "Date/Time"),  QT_TRANSLATE_NOOP("TMessagesFindForm", "Folder")};
    // The picture columns are narrow: their titles are spoken, not drawn.
    if (section < ColumnFrom && role == Qt::DisplayRole)
        return QString();
    return section >= 0 && section < ColumnCount ? FindResultTexts::tr(titles[section]) : QVariant();
}

void TFindResultModel::sort(int column, Qt::SortOrder order)
{
    // The picture columns come before ColumnFrom and do not sort.
    if (column < ColumnFrom || column >= ColumnCount || !hits_)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // The keys once per row, not once per comparison.
    struct TKeyed
    {
        int Hit;
        QString Text;
        double Date;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(rows_.size());
    for (int hitIndex : rows_) {
        const TMessageData &hit = *hits_->Get(hitIndex);
        const TBasicMessage &m = hit.Message;
        QString text;
        // The keys are the message's own fields, not always the cell's text: the From column sorts
        // by From alone, even where the cell shows Details as well.
        switch (column) {
        case ColumnFrom:
            text = m.From;
            break;
        case ColumnTo:
            text = m.ToList.join(QStringLiteral("\r\n"));
            break;
        case ColumnText:
            text = m.Body;
            break;
        case ColumnDate:
            // For dates the text only breaks ties; the date itself is compared first.
            text = m.Details;
            break;
        default:
            text = FolderName(hit);
            break;
        }
        keyed.push_back({hitIndex, text, m.Date});
    }
    const auto less = [&](const TKeyed &a, const TKeyed &b) {
        if (column == ColumnDate && a.Date != b.Date)
            return a.Date < b.Date;
        return collator.compare(a.Text, b.Text) < 0;
    };
    // This must go out before the persistent indexes are read, since views answer it by saving
    // their selection and current item as such indexes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Remembers which hit each persistent index stood on, while rows_ still has the old order.
    std::vector<int> oldHits;
    for (const QModelIndex &i : before)
        oldHits.push_back(rows_[size_t(i.row())]);
    // Descending order swaps the arguments instead of reversing the result, so rows with equal
    // keys keep their earlier order both ways.
    if (order == Qt::AscendingOrder)
        std::stable_sort(keyed.begin(), keyed.end(), less);
    else
        std::stable_sort(keyed.begin(), keyed.end(), [&](const TKeyed &a, const TKeyed &b) { return less(b, a); });
    for (size_t i = 0; i < keyed.size(); ++i)
        rows_[i] = keyed[i].Hit;
    QModelIndexList after;
    for (size_t i = 0; i < oldHits.size(); ++i) {
        // A hit occurs once in rows_, so it is always found. If {0, 2, 5} became {5, 0, 2}, an
        // index on row 1 (hit 2) moves to row 2.
        const auto at = std::find(rows_.begin(), rows_.end(), oldHits[i]);
        after.append(index(int(at - rows_.begin()), before[int(i)].column()));
    }
    // The lists match entry by entry, and the indexes must be moved before layoutChanged lets the
    // views use them again.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
