#include "exchange/reports/FastExporter.h"

#include "link/core/TraceLog.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <algorithm>

TSectionDataKind GetSectionDataClass(int section)
{
    if (section < 1 || section > 13)
        return TSectionDataKind::None;
    // The report section numbers follow the kinds' order.
    return TSectionDataKind(section);
}

int CompareFastExportValues(const QVariant &value1, const QVariant &value2)
{
    const bool empty1 = !value1.isValid();
    const bool empty2 = !value2.isValid();
    if (empty1 || empty2)
        return empty1 == empty2 ? 0 : (empty1 ? -1 : 1);
    if (value1.typeId() == QMetaType::QString && value2.typeId() == QMetaType::QString) {
        // Code units, not the collation: the order must not change with the
        // user's locale, and no text may collapse to another.
        // Read in place: a sort of thousands of rows compares them often.
        const int order = QString::compare(*static_cast<const QString *>(value1.constData()),
                                           *static_cast<const QString *>(value2.constData()), Qt::CaseSensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(value1, value2);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Values of kinds that do not compare (a text against a number) keep a
    // fixed order by kind, so the sort still sees a strict order.
    return value1.typeId() < value2.typeId() ? -1 : (value1.typeId() > value2.typeId() ? 1 : 0);
}

// ---- TFastExportIdentities ------------------------------------------------------------

qint32 TFastExportIdentities::Take(const void *object)
{
    const auto found = numbers_.constFind(object);
    if (found != numbers_.cend())
        return *found;
    const qint32 number = qint32(numbers_.size()) + 1;
    numbers_.insert(object, number);
    return number;
}

void TFastExportIdentities::Clear()
{
    numbers_.clear();
}

// ---- TCustomFastExport ----------------------------------------------------------------

namespace {

// Two items' values of one sort key: an empty value goes first, whatever
// the direction; 0 when the key does not tell them apart.
int CompareCursorKeyValue(int key, const QVariant &value1, const QVariant &value2)
{
    const bool empty1 = !value1.isValid();
    const bool empty2 = !value2.isValid();
    if (empty1 != empty2)
        return empty1 ? -1 : 1;
    if (empty1)
        return 0;
    const int order = CompareFastExportValues(value1, value2);
    return key < 0 ? -order : order;
}

// A short list (a contact's numbers, sorted again at each move of its
// master) is sorted reading the values at each comparison; a long one
// reads them once an item first.
constexpr qsizetype CursorShortList = 32;

int CursorKeyField(int key)
{
    return key < 0 ? -key - 1 : key;
}

// Equal as the links compare identities: integers directly, anything else
// as the variants say.
bool SameLinkValue(const QVariant &value1, const QVariant &value2)
{
    if (value1.typeId() == QMetaType::Int && value2.typeId() == QMetaType::Int)
        return *static_cast<const int *>(value1.constData()) == *static_cast<const int *>(value2.constData());
    return value1 == value2;
}

} // namespace

TCustomFastExport::~TCustomFastExport()
{
    ResetMasterDetail();
    for (TCustomFastExport *detail : std::as_const(details_)) {
        detail->masters_.removeIf([this](const TMasterDataRec &link) { return link.Master == this; });
    }
}

bool TCustomFastExport::Accept(const void *, const void *) const
{
    return true;
}

void TCustomFastExport::Rebuild(TCustomFastExport *, const void *)
{
    const QScopedValueRollback<bool> rebuilding(rebuilding_, true);
    BuildList(sortKeys_);
}

void TCustomFastExport::BuildLinkIndex(const QList<TMasterValue> &masterValues)
{
    // A detail is rebuilt at every move of its master: the accepted items and
    // their linked values are read once, and each move only compares.
    if (linkIndexValid_)
        return;
    linkItems_.clear();
    linkValues_.clear();
    linkBuckets_.clear();
    linkWidth_ = masterValues.size();
    linkBucketsUsable_ = linkWidth_ > 0;
    const int count = GetCount();
    linkItems_.reserve(size_t(count));
    linkValues_.reserve(size_t(count) * size_t(linkWidth_));
    for (int i = 0; i < count; ++i) {
        const void *item = GetItem(dataObject_, i);
        if (!Accept(dataObject_, item))
            continue;
        const size_t first = linkValues_.size();
        for (const TMasterValue &value : masterValues)
            GetFieldValue(item, value.DetailField, linkValues_.emplace_back());
        if (linkBucketsUsable_ && linkValues_[first].typeId() == QMetaType::Int)
            linkBuckets_[linkValues_[first].toInt()].push_back(linkItems_.size());
        else
            linkBucketsUsable_ = false;
        linkItems_.push_back(item);
    }
    linkIndexValid_ = true;
}

bool TCustomFastExport::IndexLinks()
{
    if (masters_.isEmpty() || !dataObject_ || linkIndexValid_)
        return false;
    // The detail fields in the order the masters' current values come.
    QList<TMasterValue> fields;
    for (const TMasterDataRec &link : std::as_const(masters_)) {
        for (const auto &[masterField, detailField] : link.Maps)
            fields.append({detailField, QVariant()});
    }
    BuildLinkIndex(fields);
    return true;
}

void TCustomFastExport::ListFromLinkIndex(const QList<TMasterValue> &masterValues)
{
    if (masterValues.size() != linkWidth_)
        linkIndexValid_ = false;
    BuildLinkIndex(masterValues);
    const auto matches = [this, &masterValues](size_t at) {
        const QVariant *own = &linkValues_[at * size_t(linkWidth_)];
        for (qsizetype v = 0; v < masterValues.size(); ++v) {
            if (!SameLinkValue(own[v], masterValues.at(v).Value))
                return false;
        }
        return true;
    };
    const bool byBucket = linkBucketsUsable_ && !masterValues.isEmpty()
                          && masterValues.constFirst().Value.typeId() == QMetaType::Int;
    if (byBucket) {
        const auto bucket = linkBuckets_.constFind(masterValues.constFirst().Value.toInt());
        if (bucket == linkBuckets_.cend())
            return;
        for (const size_t at : *bucket) {
            if (matches(at))
                items_.append(linkItems_[at]);
        }
        return;
    }
    for (size_t at = 0; at < linkItems_.size(); ++at) {
        if (matches(at))
            items_.append(linkItems_[at]);
    }
}

void TCustomFastExport::Prepare() {}

TFastExportIdentities &TCustomFastExport::Identities() const
{
    if (registry_)
        return registry_->Identities();
    if (!ownIdentities_)
        ownIdentities_ = std::make_unique<TFastExportIdentities>();
    return *ownIdentities_;
}

bool TCustomFastExport::IsSupported(IPhone *) const
{
    return true;
}

void TCustomFastExport::BuildList(const QList<int> &keys, const TFastExportFilter &filter, bool)
{
    // Only a rebuild for a master's move reuses what the last one read; any
    // other call reads the data afresh.
    const bool fromLinkIndex = rebuilding_ && !filter;
    if (!fromLinkIndex)
        linkIndexValid_ = false;
    sortKeys_ = keys;
    items_.clear();
    const void *data = dataObject_;
    // The masters stay where they are while the list is built: their values
    // are read once, not once an item.
    bool masterAtEnd = false;
    const QList<TMasterValue> masterValues = CurrentMasterValues(masterAtEnd);
    if (data && !masterAtEnd && fromLinkIndex) {
        ListFromLinkIndex(masterValues);
    } else if (data && !masterAtEnd) {
        bool filterFailed = false;
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            const void *item = GetItem(data, i);
            if (!Accept(data, item) || !MatchesMasterValues(item, masterValues))
                continue;
            if (filter) {
                bool take = true;
                try {
                    take = filter(data, item);
                } catch (...) {
                    // The window's test is at fault, not the item: keep it,
                    // and say so once for the whole list.
                    if (!filterFailed)
                        CallLogger.Log(QStringLiteral("Section cursor: the item filter failed (%1); items kept")
                                           .arg(Zandrel::CurrentExceptionMessage()));
                    filterFailed = true;
                }
                if (!take)
                    continue;
            }
            items_.append(item);
        }
    }
    if (!sortKeys_.isEmpty())
        SortByKeys();
}

void TCustomFastExport::SortByKeys()
{
    if (items_.size() <= CursorShortList) {
        std::sort(items_.begin(), items_.end(),
                  [this](const void *item1, const void *item2) { return CompareByKeys(item1, item2) < 0; });
        return;
    }
    // Each item's key values are read once, not at each of the sort's
    // comparisons (thousands of contacts by group and name).
    const qsizetype width = sortKeys_.size();
    std::vector<QVariant> values(size_t(items_.size() * width));
    std::vector<qsizetype> order(size_t(items_.size()));
    for (qsizetype i = 0; i < items_.size(); ++i) {
        order[size_t(i)] = i;
        for (qsizetype k = 0; k < width; ++k)
            GetValue(items_.at(i), CursorKeyField(sortKeys_.at(k)), values[size_t(i * width + k)]);
    }
    std::sort(order.begin(), order.end(), [&](qsizetype item1, qsizetype item2) {
        const QVariant *values1 = &values[size_t(item1 * width)];
        const QVariant *values2 = &values[size_t(item2 * width)];
        for (qsizetype k = 0; k < width; ++k) {
            if (const int decided = CompareCursorKeyValue(sortKeys_.at(k), values1[k], values2[k]))
                return decided < 0;
        }
        return false;
    });
    QList<const void *> sorted;
    sorted.reserve(items_.size());
    for (const qsizetype index : order)
        sorted.append(items_.at(index));
    items_ = std::move(sorted);
}

void TCustomFastExport::AddMasterDetail(TSectionDataKind master, int masterField, int detailField)
{
    TCustomFastExport *cursor = registry_ ? registry_->FindByClass(master) : nullptr;
    if (!cursor || cursor == this)
        throw EFastExportError(QStringLiteral("Can't assign master data to self"));
    auto link = std::find_if(masters_.begin(), masters_.end(),
                             [cursor](const TMasterDataRec &rec) { return rec.Master == cursor; });
    if (link == masters_.end()) {
        masters_.append(TMasterDataRec{cursor, {}});
        link = masters_.end() - 1;
        cursor->details_.append(this);
    }
    for (std::pair<int, int> &map : link->Maps) {
        if (map.first == masterField || map.second == detailField) {
            map = {masterField, detailField};
            linkIndexValid_ = false;
            return;
        }
    }
    link->Maps.append({masterField, detailField});
    linkIndexValid_ = false;
}

void TCustomFastExport::ResetMasterDetail()
{
    for (const TMasterDataRec &link : std::as_const(masters_))
        link.Master->details_.removeAll(this);
    masters_.clear();
    linkIndexValid_ = false;
}


QList<TCustomFastExport::TMasterValue> TCustomFastExport::CurrentMasterValues(bool &atEnd) const
{
    atEnd = false;
    QList<TMasterValue> values;
    for (const TMasterDataRec &link : masters_) {
        if (link.Master->IsEof()) {
            atEnd = true;
            return {};
        }
        for (const auto &[masterField, detailField] : link.Maps) {
            QVariant value;
            link.Master->GetCurrentValue(masterField, value);
            values.append({detailField, value});
        }
    }
    return values;
}

bool TCustomFastExport::MatchesMasterValues(const void *item, const QList<TMasterValue> &values) const
{
    QVariant own;
    for (const TMasterValue &value : values) {
        own.clear();
        // The detail's own value, not its hook: the link is between the
        // data, whatever a report shows in its place.
        GetFieldValue(item, value.DetailField, own);
        if (!SameLinkValue(own, value.Value))
            return false;
    }
    return true;
}

bool TCustomFastExport::MatchesMasters(const void *, const void *item) const
{
    bool atEnd = false;
    const QList<TMasterValue> values = CurrentMasterValues(atEnd);
    return !atEnd && MatchesMasterValues(item, values);
}

void TCustomFastExport::SetMobile(IPhone *phone, int reserved)
{
    linkIndexValid_ = false;
    AttachPhone(phone, reserved);
    Prepare();
}

void TCustomFastExport::First()
{
    currentIndex_ = 0;
    NotifyDetails();
}

void TCustomFastExport::Next()
{
    ++currentIndex_;
    NotifyDetails();
}

void TCustomFastExport::Prev()
{
    --currentIndex_;
    NotifyDetails();
}

bool TCustomFastExport::IsEof() const
{
    return !dataObject_ || currentIndex_ < 0 || currentIndex_ >= items_.size();
}

void TCustomFastExport::SetFieldNames(const QStringList &names)
{
    fieldNames_ = names;
    fieldsByName_.clear();
}

void TCustomFastExport::GetFieldNames(QStringList &names) const
{
    names = fieldNames_;
}

void TCustomFastExport::GetValue(const void *item, int field, QVariant &value) const
{
    if (OnGetValue)
        OnGetValue(item, field, value);
    if (!value.isValid())
        GetFieldValue(item, field, value);
}

void TCustomFastExport::GetCurrentValue(int field, QVariant &value) const
{
    value.clear();
    if (!IsEof())
        GetValue(items_.at(currentIndex_), field, value);
}

void TCustomFastExport::GetValueByName(const QString &name, QVariant &value) const
{
    value.clear();
    // A report asks by name for every cell of every row: each spelling is
    // looked up among the field names once.
    auto known = fieldsByName_.constFind(name);
    if (known == fieldsByName_.cend()) {
        const auto found = std::find_if(fieldNames_.cbegin(), fieldNames_.cend(), [&name](const QString &field) {
            return QString::compare(field, name, Qt::CaseInsensitive) == 0;
        });
        known = fieldsByName_.insert(name, found == fieldNames_.cend() ? -1 : int(found - fieldNames_.cbegin()));
    }
    const int field = *known;
    if (field < 0)
        return;
    // Callers test IsEof first; at the end there is no item to read.
    if (currentIndex_ < 0 || currentIndex_ >= items_.size())
        throw EFastExportError(QStringLiteral("List index out of bounds (%1)").arg(currentIndex_));
    GetValue(items_.at(currentIndex_), field, value);
}

int TCustomFastExport::CompareByKeys(const void *item1, const void *item2) const
{
    for (const int key : sortKeys_) {
        QVariant value1;
        QVariant value2;
        GetValue(item1, CursorKeyField(key), value1);
        GetValue(item2, CursorKeyField(key), value2);
        if (const int order = CompareCursorKeyValue(key, value1, value2))
            return order;
    }
    return 0;
}

void TCustomFastExport::NotifyDetails()
{
    const void *item = IsEof() ? nullptr : items_.at(currentIndex_);
    // A detail may be freed or re-linked by no one while this runs; a copy
    // keeps the walk safe should a rebuild touch the list.
    const QList<TCustomFastExport *> details = details_;
    for (TCustomFastExport *detail : details)
        detail->Rebuild(this, item);
}

// ---- TFastExportersList ---------------------------------------------------------------

TFastExportersList::~TFastExportersList()
{
    Clear();
}

TCustomFastExport &TFastExportersList::RegisterFastExporter(TSectionDataKind kind, const TFactory &make)
{
    std::unique_ptr<TCustomFastExport> made = make();
    made->registry_ = this;
    auto entry = std::find_if(cursors_.begin(), cursors_.end(), [kind](const TEntry &e) { return e.Kind == kind; });
    if (entry == cursors_.end()) {
        cursors_.push_back(TEntry{kind, std::move(made)});
        return *cursors_.back().Cursor;
    }
    if (current_ == entry->Cursor.get())
        current_ = nullptr;
    entry->Cursor = std::move(made);
    return *entry->Cursor;
}

TCustomFastExport *TFastExportersList::FindByClass(TSectionDataKind kind)
{
    if (kind == TSectionDataKind::None)
        return nullptr;
    const auto entry =
        std::find_if(cursors_.begin(), cursors_.end(), [kind](const TEntry &e) { return e.Kind == kind; });
    current_ = entry == cursors_.end() ? nullptr : entry->Cursor.get();
    return current_;
}

TCustomFastExport *TFastExportersList::CursorOf(TSectionDataKind kind) const
{
    const auto entry =
        std::find_if(cursors_.cbegin(), cursors_.cend(), [kind](const TEntry &e) { return e.Kind == kind; });
    return entry == cursors_.cend() ? nullptr : entry->Cursor.get();
}

void TFastExportersList::SetMobileAll(IPhone *phone, int reserved)
{
    identities_.Clear();
    for (const TEntry &entry : cursors_)
        entry.Cursor->SetMobile(phone, reserved);
}

void TFastExportersList::SetMobileAll(IPhone *phone, const std::function<void()> &between)
{
    identities_.Clear();
    for (const TEntry &entry : cursors_) {
        entry.Cursor->SetMobile(phone);
        if (between && entry.Cursor->DataObject())
            between();
    }
}

void TFastExportersList::IndexLinksAll(const std::function<void()> &between)
{
    for (const TEntry &entry : cursors_) {
        if (entry.Cursor->IndexLinks() && between)
            between();
    }
}

void TFastExportersList::Clear()
{
    current_ = nullptr;
    // The last registered first: details go before their masters.
    while (!cursors_.empty())
        cursors_.pop_back();
}

TFastExportersList &FastExportersList()
{
    static TFastExportersList list;
    return list;
}
