// The find window's search: one entry tested against the criteria, the
// walk over the tree, and the hits kept as copies.

#include "services/messages/model/MessageSearch.h"

#include "link/core/DateTimeValue.h"
#include "services/messages/model/SymbianMsgTypes.h"

#include <cmath>
#include <limits>

namespace {

// Entries walked between two passes of the event loop: short enough that
// Stop and Esc answer at once, long enough that a search of tens of
// thousands of entries is not spent serving events.
constexpr int EntriesPerPass = 64;

bool ContainsText(const QString &where, const QString &what)
{
    return what.isEmpty() || where.contains(what, Qt::CaseInsensitive);
}

bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

bool HasAttachments(const T7650Messages &messages, const TMessageData &entry)
{
    for (qint32 id : entry.Children.Values()) {
        const TMessageData *child = messages.FindEntry(id);
        if (!child)
            continue;
        const int kind = child->Message.GetEntryKind();
        if (kind == mekAttachment)
            return true;
        if (kind == mekFolder && HasAttachments(messages, *child))
            return true;
    }
    return false;
}

bool TMessageFindCriteria::AnyGiven() const
{
    return !Blank(From) || !Blank(To) || !Blank(Details) || !Blank(Text) || Category != 0 || Before.isValid()
           || After.isValid() || WithAttachments;
}

bool MatchesFindCriteria(const T7650Messages &messages, const TMessageData &entry,
                         const TMessageFindCriteria &criteria)
{
    const TBasicMessage &m = entry.Message;
    if (!ContainsText(m.From + QLatin1Char(' ') + m.Details, criteria.From)
        || !ContainsText(m.ToList.join(QStringLiteral("\r\n")), criteria.To)
        || !ContainsText(m.Details, criteria.Details) || !ContainsText(m.Body, criteria.Text))
        return false;
    if (criteria.Category != 0 && m.GetCategory() != criteria.Category)
        return false;
    if (criteria.Before.isValid() || criteria.After.isValid()) {
        // Unset bounds lie beyond every date, so one bound alone is a plain
        // "on or before" or "on or after".
        const qint64 day = DatePart(m.Date).toJulianDay();
        const qint64 before = criteria.Before.isValid() ? criteria.Before.toJulianDay()
                                                        : std::numeric_limits<qint64>::max();
        const qint64 after = criteria.After.isValid() ? criteria.After.toJulianDay()
                                                      : std::numeric_limits<qint64>::min();
        // Bounds the wrong way round ask for the two ends outside them.
        const bool passes = before > after ? after <= day && day <= before : day >= after || day <= before;
        if (!passes)
            return false;
    }
    return !criteria.WithAttachments || HasAttachments(messages, entry);
}

bool InFindScope(const T7650Messages &messages, const TMessageData &entry, const TMessageFindCriteria &criteria)
{
    return criteria.Scope == msgLocalServiceId || entry.ParentId == criteria.Scope
           || (criteria.IncludeSubfolders && criteria.Scope == msgMyFoldersId
               && messages.GetFolderKind(entry) == mfkUserFolder);
}

TFindList::~TFindList()
{
    // The copies go before the service they are drawn with.
    copies_.clear();
}

TMessageData *TFindList::Get(int index) const
{
    return index >= 0 && index < Count() ? copies_[size_t(index)].get() : nullptr;
}

int TFindList::AddCopy(const TMessageData &entry)
{
    auto copy = std::make_unique<TMessageData>();
    copy->Message = entry.Message;
    copy->ParentId = entry.ParentId;
    copy->ChildCount = entry.ChildCount;
    copy->FolderKind = entry.FolderKind;
    copy->Children.Assign(entry.Children);
    copy->State = entry.State;
    copy->Modified = entry.Modified;
    copy->MarkedDeleted = entry.MarkedDeleted;
    copy->Saved = entry.Saved;
    copies_.push_back(std::move(copy));
    return Count() - 1;
}

void TFindList::ClearHits()
{
    copies_.clear();
}

int SearchMessages(const T7650Messages &messages, const TMessageFindCriteria &criteria, TFindList &hits,
                   const std::function<bool(int percent)> &serve)
{
    hits.ClearHits();
    const int count = messages.GetCount();
    int index = 0;
    for (; index < count; ++index) {
        const TMessageData *entry = messages.GetEntry(index);
        const int kind = entry ? entry->Message.GetEntryKind() : mekNone;
        if ((kind == mekMessage || kind == mekService) && MatchesFindCriteria(messages, *entry, criteria)
            && InFindScope(messages, *entry, criteria))
            hits.AddCopy(*entry);
        if ((index + 1) % EntriesPerPass == 0 && serve
            && !serve(int(std::lround(double(index) * 100.0 / double(count)))))
            return index + 1;
    }
    return index;
}
