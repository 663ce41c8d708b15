#pragma once
// The message search behind the find window: the criteria a search takes
// from the window, the test of one entry against them, and TFindList, the
// hits kept as copies so that they outlive changes of the phone's tree
// while the window is open. The search walks the tree on the UI thread and
// lets pending events run as it goes, so Stop and Esc reach it.

#include "services/messages/phone/n7650msg.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What one search looks for; an empty text or an unset bound passes every
// entry. Texts are found without regard to letter case.
struct TMessageFindCriteria
{
    QString From;
    QString To;
    QString Details;
    QString Text;
    // 0 any, else the category (1 SMS, 2 MMS, 3 e-mail, 4 BIO, 5 beamed).
    int Category = 0;
    // Received on or before / on or after that day; null: unset.
    QDate Before;
    QDate After;
    bool WithAttachments = false;
    // The folder searched (msgLocalServiceId: every folder), and whether a
    // search of "My folders" takes the user folders' messages too.
    qint32 Scope = msgLocalServiceId;
    bool IncludeSubfolders = true;

    // Any criterion is given (Find Now's enabling).
    bool AnyGiven() const;
};

// The message has an attachment among its children, or inside a child
// folder.
bool HasAttachments(const T7650Messages &messages, const TMessageData &entry);

// Whether the entry's texts, kind, date and attachments pass the criteria
// (the scope aside).
bool MatchesFindCriteria(const T7650Messages &messages, const TMessageData &entry,
                         const TMessageFindCriteria &criteria);
// Whether the entry lies where the criteria search.
bool InFindScope(const T7650Messages &messages, const TMessageData &entry, const TMessageFindCriteria &criteria);

// The hits of a search: copies of the phone's entries, in tree order. A
// messages service of its own without a phone, so a hit's texts and
// pictures are drawn as the messages window draws its rows.
class TFindList : public T7650Messages
{
public:
    TFindList() = default;
    ~TFindList() override;

    int Count() const { return int(copies_.size()); }
    // Null outside 0..Count()-1.
    TMessageData *Get(int index) const;
    // A copy of the entry with its place in the tree, kind, state and
    // marks; its index.
    int AddCopy(const TMessageData &entry);
    // Lets the hits go (the tree the find list inherits holds none of them).
    void ClearHits();

private:
    std::vector<std::unique_ptr<TMessageData>> copies_;
};

// Walks every entry of `messages` in tree order and copies the messages and
// services that pass into `hits` (cleared first). `serve` runs between
// entries with the share done so far (0..100) and answers false to stop.
// The number of entries walked.
int SearchMessages(const T7650Messages &messages, const TMessageFindCriteria &criteria, TFindList &hits,
                   const std::function<bool(int percent)> &serve);
