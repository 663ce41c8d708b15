// Moving entries on the simulated phone and the tree after it: a moved
// message is the one the next folder read finds (with its new store path and
// parts, also across the cache), a move cut between the copy and the removal
// of the original leaves each of the two once, a copy whose answer is lost
// on a live line is found rather than made again, and a folder read asks
// every entry for its header and details once.

#include "MessagesReadRig.h"

#include "link/store/UnfinishedLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr qint32 kMoveInboxSms = 0x100100;
constexpr qint32 kMoveOlderMms = 0x100103;
constexpr qint32 kMoveOlderPart = 0x100104;
constexpr qint32 kMoveSentMms = 0x100120;
constexpr qint32 kMoveWork = 0x100110;

QString StoreFolderOf(qint32 id)
{
    return QStringLiteral("C:\\System\\Mail\\%1_F\\").arg(id, 8, 16, QLatin1Char('0'));
}

// The phone of messages.json, its short message kept in a store folder
// named after it.
PhoneDescription MovePhone()
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.Find(kMoveInboxSms)->folder = StoreFolderOf(kMoveInboxSms);
    return phone;
}

class MessagesMove : public MessagesRig
{
protected:
    // The id of the phone's entry below `parent` with that description.
    std::optional<qint32> OnPhoneIn(qint32 parent, const QString &description)
    {
        return sim->WithPhone([&](PhoneDescription &p) -> std::optional<qint32> {
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.parent == quint32(parent) && e.description == description)
                    return qint32(e.id);
            }
            return std::nullopt;
        });
    }

    // How many messages on the phone hold `body`: a move done twice leaves two.
    qsizetype CopiesOnPhone(const QString &body)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            return std::count_if(p.messages.entries.cbegin(), p.messages.entries.cend(),
                                 [&](const SimMessageEntry &e) { return e.body == body; });
        });
    }

    QList<qint32> ChildrenOnPhone(qint32 id)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            QList<qint32> ids;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.parent == quint32(id))
                    ids.append(qint32(e.id));
            }
            return ids;
        });
    }

    // The tree's entries with that description, wherever they are.
    QList<const TMessageData *> Named(const T7650Messages &tree, const QString &description) const
    {
        QList<const TMessageData *> found;
        for (int i = 0; i < tree.GetCount(); ++i) {
            if (tree.GetEntry(i)->Message.Description == description)
                found.append(tree.GetEntry(i));
        }
        return found;
    }

    // The tree's entry with that body.
    static TMessageData *ListedIn(const T7650Messages &tree, const QString &body)
    {
        for (int i = 0; i < tree.GetCount(); ++i) {
            if (tree.GetEntry(i)->Message.Body == body)
                return tree.GetEntry(i);
        }
        return nullptr;
    }

    QList<const TMessageData *> Below(const T7650Messages &tree, qint32 parent) const
    {
        QList<const TMessageData *> found;
        for (int i = 0; i < tree.GetCount(); ++i) {
            if (tree.GetEntry(i)->ParentId == parent)
                found.append(tree.GetEntry(i));
        }
        return found;
    }

    void ReadFolders(const QList<qint32> &folders)
    {
        for (qint32 folder : folders) {
            bool cancelled = false;
            ASSERT_TRUE(messages.ReadFolder(folder, nullptr, cancelled)) << folder;
        }
    }
};

struct MoveCase
{
    const char *name;
    int model;
    qint32 message;
    qint32 source;
    // The part downloaded before the move; 0: none.
    qint32 part;
};

class MessagesMoveKinds : public MessagesMove, public ::testing::WithParamInterface<MoveCase>
{
};

const MoveCase kMoveCases[] = {
    {"ShortMessage", OlderModel, kMoveInboxSms, msgInboxId, 0},
    {"MultimediaWithPartEntries", OlderModel, kMoveOlderMms, msgInboxId, kMoveOlderPart},
    {"MultimediaWithNewerParts", Symbian9Model, kMoveSentMms, msgSentId, MakePartId(kMoveSentMms, 1)},
};

} // namespace

TEST_P(MessagesMoveKinds, AMovedMessageIsTheOneTheNextReadFindsAlsoAfterTheCache)
{
    const MoveCase &c = GetParam();
    Begin(c.model, MovePhone());
    ReadFolders({c.source, kMoveWork});
    TMessageData *message = messages.FindEntry(c.message);
    ASSERT_NE(message, nullptr);
    const QString description = message->Message.Description;
    QString downloaded;
    if (c.part) {
        TMessageData *part = messages.FindEntry(c.part);
        ASSERT_NE(part, nullptr);
        ASSERT_FALSE(messages.DownloadEntryFiles(messages.IndexOfEntry(part), false, false, nullptr).isEmpty());
        downloaded = part->Message.LocalFile;
    }

    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(c.message, kMoveWork, newId), TEntryMove::Moved);
    EXPECT_FALSE(link->Busy);

    // The phone holds the message once, in the folder.
    const std::optional<qint32> copy = OnPhoneIn(kMoveWork, description);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(newId, *copy);
    EXPECT_FALSE(OnPhoneIn(c.source, description).has_value());

    // The tree's entry is the copy: its store path, and its parts under the
    // copy's ids, a downloaded copy carried over.
    const TMessageData *moved = messages.FindEntry(*copy);
    ASSERT_EQ(moved, message) << "the same entry, not another one";
    EXPECT_EQ(moved->ParentId, kMoveWork);
    EXPECT_EQ(moved->FolderKind, mfkUserFolder);
    EXPECT_EQ(messages.FindEntry(c.message), nullptr);
    EXPECT_FALSE(messages.FindEntry(c.source)->Children.Values().contains(c.message));
    EXPECT_TRUE(messages.FindEntry(kMoveWork)->Children.Values().contains(*copy));
    const QString phoneFolder =
        sim->WithPhone([&](PhoneDescription &p) { return p.messages.StoreFolder(*p.messages.Find(*copy)); });
    EXPECT_EQ(moved->Message.PhoneFolder, phoneFolder);
    if (c.part) {
        EXPECT_EQ(messages.FindEntry(c.part), nullptr) << "the original's part is gone";
        ASSERT_GE(moved->Children.Count(), 1);
        TMessageData *part = messages.FindEntry(moved->Children.Get(0));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->ParentId, *copy);
        EXPECT_EQ(part->Message.LocalFile, downloaded);
        EXPECT_TRUE(QFileInfo::exists(downloaded));
        // The part's own path or id reaches the copy's file on the phone.
        EXPECT_FALSE(messages.DownloadEntryFiles(messages.IndexOfEntry(part), true, false, nullptr).isEmpty());
        if (c.model == OlderModel) {
            EXPECT_EQ(moved->Children.Values(), ChildrenOnPhone(*copy));
            // The original's file went with it; the copy's lies in its own folder.
            EXPECT_FALSE(sim->WithPhone([](PhoneDescription &p) {
                return p.File(StoreFolderOf(kMoveOlderPart) + QStringLiteral("photo.jpg")) != nullptr;
            }));
            EXPECT_EQ(part->Message.PhoneFolder, StoreFolderOf(part->Message.Id));
        } else {
            EXPECT_EQ(part->Message.Id, MakePartId(*copy, 1));
        }
    }

    // The next read finds it: one entry, on the phone; and so does the tree
    // saved to the cache and loaded again.
    ReadFolders({c.source, kMoveWork});
    const QList<const TMessageData *> named = Named(messages, description);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first()->State, 0);
    EXPECT_EQ(named.first()->ParentId, kMoveWork);
    const qsizetype parts = Below(messages, *copy).size();
    EXPECT_EQ(parts, moved->Children.Count());
    const QString file = cache.filePath(QStringLiteral("Messages.dat"));
    ASSERT_TRUE(messages.SaveToDisk(file));
    T7650Messages loaded;
    ASSERT_TRUE(loaded.LoadFromDisk(file));
    EXPECT_EQ(Named(loaded, description).size(), 1);
    EXPECT_EQ(Below(loaded, *copy).size(), parts);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesMoveKinds, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

namespace {

class MessagesMoveCut : public MessagesMove, public ::testing::WithParamInterface<bool>
{
};

} // namespace

// The removal of the original refused (false) or the link lost before it
// (true).
TEST_P(MessagesMoveCut, AMoveCutBeforeTheOriginalGoesLeavesOriginalAndCopyOnceEach)
{
    const bool linkLost = GetParam();
    const QString description = QStringLiteral("Привет, как дела?");
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    if (linkLost)
        sim->HangUpAt(AgentRequest::MoveMessageEntry);
    else
        sim->RefuseRequest(AgentRequest::MoveMessageEntry, QByteArray::fromHex("0000"));

    qint32 newId = 0;
    // Without the removal's answer the original may be gone: unsure, not
    // told as copied.
    EXPECT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId),
              linkLost ? TEntryMove::InDoubt : TEntryMove::Copied);

    // The phone holds both; the tree keeps the original where it was, and
    // lists the copy when the link let it be read.
    const std::optional<qint32> copy = OnPhoneIn(kMoveWork, description);
    ASSERT_TRUE(copy.has_value());
    if (!linkLost) {
        EXPECT_EQ(newId, *copy);
    }
    EXPECT_EQ(OnPhoneIn(msgInboxId, description), std::optional<qint32>(kMoveInboxSms));
    const TMessageData *original = messages.FindEntry(kMoveInboxSms);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->ParentId, msgInboxId);
    EXPECT_EQ(original->Message.PhoneFolder, StoreFolderOf(kMoveInboxSms));
    EXPECT_TRUE(messages.FindEntry(msgInboxId)->Children.Values().contains(kMoveInboxSms));
    EXPECT_EQ(messages.FindEntry(*copy) != nullptr, !linkLost);

    if (linkLost) {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        messages.SetTransport(link.get());
        messages.SettleStepsInDoubt();
    }
    ReadFolders({msgInboxId, kMoveWork});
    const QList<const TMessageData *> named = Named(messages, description);
    ASSERT_EQ(named.size(), 2);
    for (const TMessageData *entry : named) {
        EXPECT_EQ(entry->State, 0);
        EXPECT_EQ(entry->ParentId, entry->Message.Id == kMoveInboxSms ? msgInboxId : kMoveWork);
    }

    // Moved again to finish it, the original goes and its copy is taken:
    // nothing is copied a second time.
    const qsizetype inWork = ChildrenOnPhone(kMoveWork).size();
    EXPECT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::Moved);
    EXPECT_EQ(newId, *copy);
    EXPECT_EQ(ChildrenOnPhone(kMoveWork).size(), inWork);
    EXPECT_FALSE(OnPhoneIn(msgInboxId, description).has_value());
    ReadFolders({msgInboxId, kMoveWork});
    const QList<const TMessageData *> moved = Named(messages, description);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first()->Message.Id, *copy);
    EXPECT_EQ(moved.first()->ParentId, kMoveWork);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesMoveCut, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "LinkLost" : "RemovalRefused");
                         });

TEST_F(MessagesMove, ACopyWhoseAnswerIsLostOnALiveLineIsFoundAndNotMadeAgain)
{
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    const QString description = messages.FindEntry(kMoveInboxSms)->Message.Description;
    const qsizetype inWork = ChildrenOnPhone(kMoveWork).size();
    sim->LoseReplyAt(AgentRequest::CopyMessageEntry);

    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::Moved);
    EXPECT_FALSE(link->Busy);
    const std::optional<qint32> copy = OnPhoneIn(kMoveWork, description);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(newId, *copy);
    EXPECT_EQ(ChildrenOnPhone(kMoveWork).size(), inWork + 1);
    EXPECT_FALSE(OnPhoneIn(msgInboxId, description).has_value());
    ASSERT_EQ(Named(messages, description).size(), 1);
    EXPECT_EQ(Named(messages, description).first()->ParentId, kMoveWork);
}

TEST_F(MessagesMove, AMovedMessageWhoseCopyCouldNotBeAskedTakesItsPathFromTheNextRead)
{
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    // The line goes once the original is removed.
    sim->HangUpAt(AgentRequest::ReadMessageEntryHeader);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::Moved);
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    messages.SetTransport(link.get());
    ReadFolders({kMoveWork});

    const QList<const TMessageData *> named = Named(messages, QStringLiteral("Привет, как дела?"));
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first()->Message.Id, newId);
    EXPECT_EQ(named.first()->State, 0);
    EXPECT_EQ(named.first()->Message.PhoneFolder, StoreFolderOf(newId));
}

namespace {

class MessagesReadOnce : public MessagesMove, public ::testing::WithParamInterface<bool>
{
};

} // namespace

// The whole listing (false) or the new listing (true) of a folder read
// into an empty tree.
TEST_P(MessagesReadOnce, AFolderReadAsksEveryEntryForItsHeaderAndDetailsOnce)
{
    const bool newListing = GetParam();
    PhoneDescription phone;
    phone.messages.Synthesize(msgInboxId, 40, 20);
    Begin(OlderModel, phone);
    bool cancelled = false;
    ASSERT_TRUE(newListing ? messages.ReadFolderNew(msgInboxId, nullptr, cancelled)
                           : messages.ReadFolder(msgInboxId, nullptr, cancelled));
    const QList<qint32> inbox = ChildrenOnPhone(msgInboxId);
    ASSERT_EQ(inbox.size(), 40);
    for (TAgentRequest request : {AgentRequest::ReadMessageEntryHeader, AgentRequest::ReadMessageEntryInfo}) {
        const QList<quint32> asked = IdsAskedBy(request);
        for (qint32 id : inbox)
            EXPECT_EQ(asked.count(quint32(id)), 1) << request.Command << " " << id;
        EXPECT_EQ(asked.count(quint32(msgInboxId)), 1) << request.Command;
    }
    // Every message read whole all the same.
    for (qint32 id : inbox) {
        const TMessageData *entry = messages.FindEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->State, 0);
        EXPECT_EQ(entry->Message.Body, sim->WithPhone([&](PhoneDescription &p) { return p.messages.Find(id)->body; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesReadOnce, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "NewListing" : "WholeListing");
                         });

namespace {

// What happens in the target between a cut move and the move asked again.
enum class MeanwhileInTarget {
    // The copy never reached the phone; a message of the same sender,
    // summary and second arrives in the target.
    LookAlikeArrives,
    // The phone made the copy; the next connection lists it, and the user
    // deletes it from the target.
    CopyDeletedByUser,
};

struct MoveAgainCase
{
    const char *name;
    MeanwhileInTarget meanwhile;
};

const MoveAgainCase kMoveAgainCases[] = {
    {"LookAlikeArrives", MeanwhileInTarget::LookAlikeArrives},
    {"CopyDeletedByUser", MeanwhileInTarget::CopyDeletedByUser},
};

class MessagesMoveAgain : public MessagesMove, public ::testing::WithParamInterface<MoveAgainCase>
{
protected:
    // The phone's messages of that body the tree does not hold as deleted:
    // where the user still finds the message.
    QList<qint32> KeptOnPhone(const QString &body)
    {
        const QList<qint32> ids = sim->WithPhone([&](PhoneDescription &p) {
            QList<qint32> found;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.body == body)
                    found.append(qint32(e.id));
            }
            return found;
        });
        QList<qint32> kept;
        for (qint32 id : ids) {
            const TMessageData *entry = messages.FindEntry(id);
            if (!entry || !entry->MarkedDeleted)
                kept.append(id);
        }
        return kept;
    }
};

} // namespace

TEST_P(MessagesMoveAgain, AMoveAskedAgainAfterACutTakesOnlyItsOwnCopyLeftAsItWasMade)
{
    const MoveAgainCase &c = GetParam();
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    const TBasicMessage original = messages.FindEntry(kMoveInboxSms)->Message;
    if (c.meanwhile == MeanwhileInTarget::LookAlikeArrives)
        sim->HangUpAt(AgentRequest::CopyMessageEntry);
    else
        sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);

    const QString lookAlikeBody = QStringLiteral("Other words, same sender and second.");
    if (c.meanwhile == MeanwhileInTarget::LookAlikeArrives) {
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry lookAlike = *p.messages.Find(kMoveInboxSms);
            lookAlike.id = p.messages.TakeFreeId();
            lookAlike.parent = kMoveWork;
            lookAlike.folder.clear();
            lookAlike.body = lookAlikeBody;
            p.messages.Add(lookAlike);
            p.messages.Reindex();
        });
    }
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    messages.SetTransport(link.get());
    messages.ReadFoldersInDoubt();
    if (c.meanwhile == MeanwhileInTarget::CopyDeletedByUser) {
        const QList<const TMessageData *> inWork = Below(messages, kMoveWork);
        const auto copy = std::find_if(inWork.cbegin(), inWork.cend(), [&](const TMessageData *e) {
            return e->Message.Body == original.Body;
        });
        ASSERT_NE(copy, inWork.cend()) << "the connection lists the copy";
        messages.MarkDeleted(messages.IndexOfEntry(*copy));
    }

    messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId);

    // Whatever the move came to, the user still finds the message on the
    // phone, and the look-alike stays as it came.
    EXPECT_FALSE(KeptOnPhone(original.Body).isEmpty());
    if (c.meanwhile == MeanwhileInTarget::LookAlikeArrives) {
        EXPECT_EQ(KeptOnPhone(lookAlikeBody).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesMoveAgain, ::testing::ValuesIn(kMoveAgainCases),
                         [](const ::testing::TestParamInfo<MoveAgainCase> &info) {
                             return std::string(info.param.name);
                         });

namespace {

class MessagesMoveAfterRestart : public MessagesMove, public ::testing::WithParamInterface<bool>
{
};

} // namespace

// The copy made and its answer lost with the line; the move asked again in
// the same session (false) or by a program started again on the same cache
// folder before the phone came back (true).
TEST_P(MessagesMoveAfterRestart, AMoveAskedAgainAfterTheCopysAnswerWasLostMovesTheMessageOnce)
{
    const bool restart = GetParam();
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    const QString body = messages.FindEntry(kMoveInboxSms)->Message.Body;
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);

    T7650Messages later;
    T7650Messages &asking = restart ? later : messages;
    if (restart) {
        const QString file = cache.filePath(QStringLiteral("Messages.dat"));
        ASSERT_TRUE(messages.SaveToDisk(file));
        later.ModelNumber = OlderModel;
        later.System = &sys;
        later.DataDir = cache.path();
        ASSERT_TRUE(later.LoadFromDisk(file));
        later.LoadUnfinishedEntries();
        later.LoadStepsInDoubt();
    }
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    asking.SetTransport(link.get());
    asking.SettleStepsInDoubt();
    EXPECT_EQ(asking.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::Moved);
    asking.SetTransport(nullptr);

    // The phone holds the message once, in the target.
    const QList<quint32> parents = sim->WithPhone([&](PhoneDescription &p) {
        QList<quint32> found;
        for (const SimMessageEntry &e : p.messages.entries) {
            if (e.body == body)
                found.append(e.parent);
        }
        return found;
    });
    EXPECT_EQ(parents, QList<quint32>{quint32(kMoveWork)});
    EXPECT_FALSE(asking.IsMoveInDoubt(kMoveInboxSms));
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesMoveAfterRestart, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "AfterRestart" : "SameSession");
                         });

namespace {

class MessagesMoveRemovalLost : public MessagesMove, public ::testing::WithParamInterface<bool>
{
};

} // namespace

// The phone removed the original and its answer was lost, on a line that
// stays up (false) or with the line (true): the move is told as done (or
// unsure until the next connection), and the list holds the message once,
// in the target, with no computer-only copy left behind in the source.
TEST_P(MessagesMoveRemovalLost, ARemovalWhoseAnswerWasLostEndsAsAMove)
{
    const bool lineLost = GetParam();
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    const QString description = messages.FindEntry(kMoveInboxSms)->Message.Description;
    if (lineLost)
        sim->DropReplyAt(AgentRequest::MoveMessageEntry);
    else
        sim->LoseReplyAt(AgentRequest::MoveMessageEntry);
    qint32 newId = 0;
    EXPECT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId),
              lineLost ? TEntryMove::InDoubt : TEntryMove::Moved);
    if (lineLost) {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        messages.SetTransport(link.get());
        messages.SettleStepsInDoubt();
    }
    EXPECT_FALSE(OnPhoneIn(msgInboxId, description).has_value());
    const std::optional<qint32> copy = OnPhoneIn(kMoveWork, description);
    ASSERT_TRUE(copy.has_value());
    ReadFolders({msgInboxId, kMoveWork});
    const QList<const TMessageData *> named = Named(messages, description);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first()->Message.Id, *copy);
    EXPECT_EQ(named.first()->ParentId, kMoveWork);
    EXPECT_EQ(named.first()->State, 0);
    EXPECT_FALSE(messages.IsMoveInDoubt(kMoveInboxSms));
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesMoveRemovalLost, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "WithTheLine" : "OnALiveLine");
                         });

// The kept list of steps in doubt: damaged lines are skipped and the rest
// taken; the same list in another cache folder (copied, or put back from
// elsewhere) is not taken at all.
TEST_F(MessagesMove, TheKeptStepsInDoubtCountOnlyInTheirOwnFolder)
{
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);
    const QString list = messages.MessagesDir() + QStringLiteral("InDoubt.dat");
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("M\tx\t1\t2\t3\t\r\nW\t\r\nC\t4098\t\t\r\nnonsense\r\n");
    file.close();

    // A move is in doubt while the tree lists the original.
    const QString tree = messages.MessagesDir() + QStringLiteral("Messages.dat");
    ASSERT_TRUE(messages.SaveToDisk(tree));
    T7650Messages here;
    here.DataDir = cache.path();
    ASSERT_TRUE(here.LoadFromDisk(tree));
    here.LoadStepsInDoubt();
    EXPECT_TRUE(here.IsMoveInDoubt(kMoveInboxSms));
    EXPECT_TRUE(here.IsFolderInDoubt(kMoveWork));

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("Messages"))));
    ASSERT_TRUE(QFile::copy(list, elsewhere.filePath(QStringLiteral("Messages/InDoubt.dat"))));
    T7650Messages there;
    there.DataDir = elsewhere.path();
    ASSERT_TRUE(there.LoadFromDisk(tree));
    there.LoadStepsInDoubt();
    EXPECT_FALSE(there.IsMoveInDoubt(kMoveInboxSms));
    EXPECT_FALSE(there.IsFolderInDoubt(kMoveWork));
}

// The list of steps in doubt of a folder put back or copied from elsewhere
// (another identity on disk) is taken when it was kept for this phone's
// IMEI, and kept again as this folder's own; another phone's is not. A move
// asked again then takes the copy the cut one left rather than copying
// twice.
TEST_F(MessagesMove, TheStepsInDoubtOfThisPhoneKeptInAnotherFolderAreTaken)
{
    const QString imei = QStringLiteral("356789012345678");
    messages.IMEIOf = [imei] { return imei; };
    Begin(OlderModel, MovePhone());
    ReadFolders({msgInboxId, kMoveWork});
    const QString body = messages.FindEntry(kMoveInboxSms)->Message.Body;
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);
    const QString tree = messages.MessagesDir() + QStringLiteral("Messages.dat");
    ASSERT_TRUE(messages.SaveToDisk(tree));

    for (const QString &owner : {imei, QStringLiteral("350000000000001")}) {
        SCOPED_TRACE(owner.toStdString());
        const bool same = owner == imei;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("Messages"))));
        const QString copied = elsewhere.filePath(QStringLiteral("Messages/InDoubt.dat"));
        ASSERT_TRUE(QFile::copy(messages.MessagesDir() + QStringLiteral("InDoubt.dat"), copied));
        T7650Messages there;
        there.DataDir = elsewhere.path();
        there.IMEIOf = [owner] { return owner; };
        ASSERT_TRUE(there.LoadFromDisk(tree));
        there.LoadStepsInDoubt();
        EXPECT_EQ(there.IsMoveInDoubt(kMoveInboxSms), same);
        EXPECT_EQ(there.IsFolderInDoubt(kMoveWork), same);
        if (!same)
            continue;
        // Kept again as this folder's own.
        QFile kept(copied);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readLine().trimmed(), UnfinishedListOwnerLine(UnfinishedListOwner(imei, elsewhere.path())));
        kept.close();

        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        there.ModelNumber = OlderModel;
        there.SetTransport(link.get());
        there.SettleStepsInDoubt();
        TMessageData *original = ListedIn(there, body);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(there.MoveEntryToFolder(original->Message.Id, kMoveWork, newId), TEntryMove::Moved);
        there.SetTransport(nullptr);
        EXPECT_EQ(ChildrenOnPhone(kMoveWork).size(), 2); // the folder's own message and the moved one
        EXPECT_EQ(CopiesOnPhone(body), 1);
    }
}

// A move whose copy's answer went with the line, in a run whose tree was
// kept before it listed the message (the program ended before it kept its
// read): started again, the tree kept once more before the phone is back
// still leaves the move to the connection, which lists the original, and
// the move asked again takes the copy rather than making a second.
TEST_F(MessagesMove, AMoveInDoubtOfAMessageTheKeptTreeNeverListedWaitsForTheConnection)
{
    Begin(OlderModel, MovePhone());
    const QString tree = messages.MessagesDir() + QStringLiteral("Messages.dat");
    ASSERT_TRUE(messages.SaveToDisk(tree));
    ReadFolders({msgInboxId, kMoveWork});
    const QString body = messages.FindEntry(kMoveInboxSms)->Message.Body;
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);

    T7650Messages here;
    here.DataDir = cache.path();
    ASSERT_TRUE(here.LoadFromDisk(tree));
    here.LoadStepsInDoubt();
    ASSERT_EQ(here.FindEntry(kMoveInboxSms), nullptr);
    ASSERT_TRUE(here.SaveToDisk(tree));
    here.ForgetMovesTheTreeTook();

    T7650Messages later;
    later.DataDir = cache.path();
    ASSERT_TRUE(later.LoadFromDisk(tree));
    later.LoadStepsInDoubt();
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    later.ModelNumber = OlderModel;
    later.SetTransport(link.get());
    later.SettleStepsInDoubt();
    for (qint32 folder : {qint32(msgInboxId), kMoveWork}) {
        bool cancelled = false;
        ASSERT_TRUE(later.ReadFolder(folder, nullptr, cancelled)) << folder;
    }
    TMessageData *original = ListedIn(later, body);
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->ParentId, msgInboxId);
    EXPECT_EQ(later.MoveEntryToFolder(original->Message.Id, kMoveWork, newId), TEntryMove::Moved);
    later.SetTransport(nullptr);
    EXPECT_EQ(CopiesOnPhone(body), 1);
    EXPECT_EQ(Named(later, messages.FindEntry(kMoveInboxSms)->Message.Description).size(), 1);
}

// Another phone's list of steps in doubt found in this phone's folder (a
// folder's files put in the wrong place): this phone sets it aside for that
// phone and tells the user, its own steps take the file's place, and the
// other phone takes the list at its next load, so that its move asked again
// takes the copy the cut one left rather than copying twice.
TEST_F(MessagesMove, AnotherPhonesStepsInDoubtFoundHereAreKeptForThatPhone)
{
    const QString imei = QStringLiteral("356789012345678");
    const QString other = QStringLiteral("350000000000001");
    QTemporaryDir phones;
    const QString ownFolder = phones.filePath(imei);
    const QString otherFolder = phones.filePath(other);
    ASSERT_TRUE(QDir().mkpath(ownFolder));
    ASSERT_TRUE(QDir().mkpath(otherFolder + QStringLiteral("/Messages")));
    messages.IMEIOf = [imei] { return imei; };
    Begin(OlderModel, MovePhone());
    messages.DataDir = ownFolder;
    ReadFolders({msgInboxId, kMoveWork});
    const QString body = messages.FindEntry(kMoveInboxSms)->Message.Body;
    sim->DropReplyAt(AgentRequest::CopyMessageEntry);
    qint32 newId = 0;
    ASSERT_EQ(messages.MoveEntryToFolder(kMoveInboxSms, kMoveWork, newId), TEntryMove::InDoubt);
    const QString tree = messages.MessagesDir() + QStringLiteral("Messages.dat");
    ASSERT_TRUE(messages.SaveToDisk(tree));
    const QString misplaced = otherFolder + QStringLiteral("/Messages/InDoubt.dat");
    ASSERT_TRUE(QFile::rename(messages.MessagesDir() + QStringLiteral("InDoubt.dat"), misplaced));

    T7650Messages there;
    there.DataDir = otherFolder;
    there.IMEIOf = [other] { return other; };
    there.LoadStepsInDoubt();
    EXPECT_FALSE(there.IsFolderInDoubt(kMoveWork));
    EXPECT_TRUE(there.TakeStepsNotice().contains(imei));
    // That phone's own step in doubt is noted in the file's place.
    there.ReadAgainAtConnection(msgSentId);
    T7650Messages thereAgain;
    thereAgain.DataDir = otherFolder;
    thereAgain.IMEIOf = [other] { return other; };
    thereAgain.LoadStepsInDoubt();
    EXPECT_TRUE(thereAgain.IsFolderInDoubt(msgSentId));
    EXPECT_FALSE(thereAgain.IsFolderInDoubt(kMoveWork));

    // The phone whose steps they are, started again, takes them.
    T7650Messages here;
    here.DataDir = ownFolder;
    here.IMEIOf = [imei] { return imei; };
    ASSERT_TRUE(here.LoadFromDisk(tree));
    here.LoadStepsInDoubt();
    EXPECT_TRUE(here.IsMoveInDoubt(kMoveInboxSms));
    EXPECT_TRUE(here.IsFolderInDoubt(kMoveWork));
    EXPECT_TRUE(QDir(otherFolder + QStringLiteral("/Messages"))
                    .entryList({QStringLiteral("InDoubt-*")}, QDir::Files)
                    .isEmpty());
    T7650Messages hereAgain;
    hereAgain.DataDir = ownFolder;
    hereAgain.IMEIOf = [imei] { return imei; };
    ASSERT_TRUE(hereAgain.LoadFromDisk(tree));
    hereAgain.LoadStepsInDoubt();
    EXPECT_TRUE(hereAgain.IsMoveInDoubt(kMoveInboxSms));

    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    here.ModelNumber = OlderModel;
    here.SetTransport(link.get());
    here.SettleStepsInDoubt();
    TMessageData *original = ListedIn(here, body);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(here.MoveEntryToFolder(original->Message.Id, kMoveWork, newId), TEntryMove::Moved);
    here.SetTransport(nullptr);
    EXPECT_EQ(CopiesOnPhone(body), 1);
}

// A delete for good whose answer went with the line after the phone carried
// it out, settled at the next connection in the same run or by a program
// started again on the cache saved before: the tree lets the message go, and
// keeps no copy of it as if it were the computer's own.
TEST_F(MessagesMove, ADeleteForGoodWhoseAnswerWentWithTheLineLeavesTheTree)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same run");
        if (!sim) {
            ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, MovePhone()));
        }
        ReadFolders({msgInboxId});
        const QString tree = messages.MessagesDir() + QStringLiteral("Messages.dat");
        ASSERT_TRUE(messages.SaveToDisk(tree));
        sim->DropReplyAt(AgentRequest::MoveMessageEntry);
        EXPECT_EQ(messages.DeleteEntryForGood(kMoveInboxSms, msgInboxId), msgNoReply);
        ASSERT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.messages.Find(kMoveInboxSms); }), nullptr);

        T7650Messages later;
        T7650Messages &settling = restart ? later : messages;
        if (restart) {
            later.ModelNumber = OlderModel;
            later.System = &sys;
            later.DataDir = cache.path();
            ASSERT_TRUE(later.LoadFromDisk(tree));
            later.LoadStepsInDoubt();
        }
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        settling.SetTransport(link.get());
        settling.SettleStepsInDoubt();
        EXPECT_EQ(settling.FindEntry(kMoveInboxSms), nullptr);
        bool cancelled = false;
        EXPECT_TRUE(settling.ReadFolder(msgInboxId, nullptr, cancelled));
        EXPECT_EQ(settling.FindEntry(kMoveInboxSms), nullptr);
        EXPECT_FALSE(settling.IsMoveInDoubt(kMoveInboxSms));
        settling.SetTransport(nullptr);

        // The message back on the phone for the next round.
        sim->SetPhone(MovePhone());
        messages.Clear();
        messages.CreateStandardFolders();
        messages.SetTransport(link.get());
    }
}
