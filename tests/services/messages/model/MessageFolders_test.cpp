// The message folder nodes below the messaging node and their count suffixes.

#include "MessagesTestSupport.h"

#include "link/phone/NodeTree.h"
#include "services/messages/model/MessageFolders.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Captions of the subtree below `node`, indented by depth.
QStringList Outline(const TNodeTree &tree, const TTreeNode *node, int depth = 0)
{
    // Each child's caption is followed at once by its own subtree, so the list reads in preorder
    // and keeps the nodes' order. The start node's caption is left out. Two spaces stand for one
    // level: a node at depth 2 gives four spaces, as in "    Inner".
    QStringList lines;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TTreeNode *child = node->Child(i);
        lines.append(QString(depth * 2, QLatin1Char(' ')) + child->Data().Caption);
        lines += Outline(tree, child, depth + 1);
    }
    return lines;
}

TMessageData *AddMessage(T7650Messages &messages, qint32 id, qint32 folder, bool unread)
{
    // The unread flag is set before the entry is moved away; afterwards it can be reached only
    // through the returned pointer.
    auto entry = MakeEntry(id, folder, mekMessage, mmkSms);
    entry->Message.UnreadFlag = unread;
    return AddChild(messages, std::move(entry));
}

// Stands in for a language file: names the standard folders, and any
// text a phone sends as a folder's name, in German.
class FolderTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string tells Qt that this translator has no text, and the lookup then ends at the
        // source text. Texts looked up under another context therefore stay English.
        if (QByteArray(context) != "T7650Messages")
            return QString();
        const QByteArray source(sourceText);
        if (source == "Inbox")
            return QStringLiteral("Eingang");
        if (source == "Sent")
            return QStringLiteral("Gesendet");
        if (source == "My folders")
            return QStringLiteral("Eigene Ordner");
        // "Outbox" and "Drafts" end here, which is why they stay English among the German captions
        // expected below.
        return QString();
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator() returns
    // false for an empty one. Without this override the test's ASSERT on the installation would
    // fail.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(MessageFolders, NodesFollowTheTreeWithUserFoldersSortedByName)
{
    T7650Messages messages;
    messages.ModelNumber = 6620;
    messages.CreateStandardFolders();
    // Added in the reverse of the expected order, and with a capital: by character code "Z" comes
    // before "a", so neither insertion order nor a case-sensitive sort would put "alpha" first.
    AddChild(messages, MakeEntry(0x2000, msgMyFoldersId, mekFolder, 0, QStringLiteral("Zeta")));
    AddChild(messages, MakeEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("alpha")));
    // Its parent is "Zeta", so it has to appear two levels below the messaging node and move along
    // with "Zeta" in the sorting.
    AddChild(messages, MakeEntry(0x2002, 0x2000, mekFolder, 0, QStringLiteral("Inner")));
    // No name worth showing, and a message: neither becomes a node.
    AddChild(messages, MakeEntry(0x2003, msgMyFoldersId, mekFolder, 0, QStringLiteral(" \t\x01")));
    AddMessage(messages, 0x2004, msgMyFoldersId, false);
    // A mailbox service of the root, with its own inbox.
    AddChild(messages, MakeEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
    AddChild(messages, MakeEntry(0x100101, 0x100100, mekFolder, mmkPop3, QStringLiteral("Inbox")));
    // Set before the nodes are built, since the build is what carries the mark over to the node.
    // No other entry gets it here, so the Mailbox node serves as the collapsed counterpart.
    messages.FindEntry(msgMyFoldersId)->Expanded = true;

    TNodeTree tree;
    TTreeNode *messaging = tree.AddChild(nullptr);
    AddMessageFolderNodes(messages, tree, messaging);
    EXPECT_EQ(Outline(tree, messaging).join(QLatin1Char('|')),
              QStringLiteral("Inbox|Outbox|Drafts|Sent|My folders|  alpha|  Zeta|    Inner|Mailbox|  Inbox"));
    // Inbox, Outbox, Drafts and Sent take the indexes 0 to 3, My folders 4 and Mailbox 5.
    const TTreeNode *myFolders = messaging->Child(4);
    EXPECT_TRUE(tree.GetExpanded(myFolders));
    EXPECT_FALSE(tree.GetExpanded(messaging->Child(5)));
    EXPECT_EQ(myFolders->Data().Kind, -1);
    // The node refers to the tree's own entry, not to a copy: the pointers themselves are
    // compared.
    EXPECT_EQ(myFolders->Data().Data.As<TMessageData>(), messages.FindEntry(msgMyFoldersId));
}

TEST(MessageFolders, AUiqTreeHasNoOwnFolders)
{
    T7650Messages messages;
    // With this model number CreateStandardFolders() makes no My folders entry, so the outline
    // ends at Sent, where the 6620 above goes on.
    messages.ModelNumber = 910;
    messages.CreateStandardFolders();
    TNodeTree tree;
    TTreeNode *messaging = tree.AddChild(nullptr);
    AddMessageFolderNodes(messages, tree, messaging);
    EXPECT_EQ(Outline(tree, messaging).join(QLatin1Char('|')), QStringLiteral("Inbox|Outbox|Drafts|Sent"));
}

TEST(MessageFolders, FactsAndCountSuffixes)
{
    T7650Messages messages;
    messages.ModelNumber = 6620;
    messages.CreateStandardFolders();
    // The ids run from 0x3000 to 0x3004, and i < 2 leaves the first two unread: five messages, two
    // unread. The five in Sent are all read, and Drafts stays empty.
    for (int i = 0; i < 5; ++i)
        AddMessage(messages, 0x3000 + i, msgInboxId, i < 2);
    for (int i = 0; i < 5; ++i)
        AddMessage(messages, 0x3100 + i, msgSentId, false);
    TMessageData *inbox = messages.FindEntry(msgInboxId);

    struct Row
    {
        qint32 folder;
        bool showTotal;
        const char *text;
    };
    // Without the total the suffix shows the unread count alone, with it the total comes first:
    // "(2)" against "(5, 2)". A zero is not written: Sent gives "(5)" or nothing, and the empty
    // Drafts gives nothing even when the total is asked for.
    const Row rows[] = {{msgInboxId, false, "(2)"}, {msgInboxId, true, "(5, 2)"}, {msgSentId, false, ""},
                        {msgSentId, true, "(5)"},   {msgDraftsId, true, ""}};
    for (const Row &row : rows) {
        const auto facts =
            MessageFolderFacts(messages, TNodeObject::Of(messages.FindEntry(row.folder)), row.showTotal);
        // The facts are an optional; the ASSERT leaves the test before an empty one is
        // dereferenced.
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->CountText, QString::fromLatin1(row.text)) << row.folder << row.showTotal;
    }
    const auto facts = MessageFolderFacts(messages, TNodeObject::Of(inbox), true);
    EXPECT_EQ(facts->EntryId, quint32(msgInboxId));
    EXPECT_EQ(facts->EntryKind, mekFolder);
    EXPECT_EQ(facts->Name, QStringLiteral("Inbox"));
    EXPECT_EQ(facts->MessageCount, 5);
    EXPECT_EQ(facts->UnreadCount, 2);

    // A message, an entry of another tree, another type: no folder.
    EXPECT_FALSE(MessageFolderFacts(messages, TNodeObject::Of(messages.FindEntry(0x3000)), true));
    T7650Messages other;
    other.CreateStandardFolders();
    // This entry has the same id as the Inbox of `messages`, so a check by id alone would accept
    // it. The entry itself has to belong to the tree that is asked.
    EXPECT_FALSE(MessageFolderFacts(messages, TNodeObject::Of(other.FindEntry(msgInboxId)), true));
    EXPECT_FALSE(MessageFolderFacts(messages, TNodeObject::Of(&messages), true));
}

// The phone names its standard folders in English whatever its language;
// they show under the program's own names in the language chosen now. A
// folder the user or a mailbox named keeps the phone's name.
TEST(MessageFolders, StandardFoldersShowTheProgramsNamesInTheCurrentLanguage)
{
    T7650Messages messages;
    messages.ModelNumber = 6620;
    messages.CreateStandardFolders();
    // As a read from the phone leaves them.
    messages.FindEntry(msgInboxId)->Message.Details = QStringLiteral("Inbox");
    messages.FindEntry(msgSentId)->Message.Details = QStringLiteral("Sent");
    // The translator would turn this text into "Gesendet" if it were looked up. The outline must
    // still show "Sent", so the choice has to depend on which folder it is, not on what it is
    // called.
    AddChild(messages, MakeEntry(0x2000, msgMyFoldersId, mekFolder, 0, QStringLiteral("Sent")));
    AddChild(messages, MakeEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
    AddChild(messages, MakeEntry(0x100101, 0x100100, mekFolder, mmkPop3, QStringLiteral("Inbox")));
    messages.FindEntry(msgMyFoldersId)->Expanded = true;

    FolderTranslator german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    TNodeTree tree;
    TTreeNode *messaging = tree.AddChild(nullptr);
    AddMessageFolderNodes(messages, tree, messaging);
    // The captions and names are taken as strings while the translator is installed. It is removed
    // before the checks, so that a failing ASSERT cannot leave it in place and the last check sees
    // English again.
    const QString outline = Outline(tree, messaging).join(QLatin1Char('|'));
    const auto inbox = MessageFolderFacts(messages, TNodeObject::Of(messages.FindEntry(msgInboxId)), false);
    const QString mailboxInbox = FolderDisplayName(*messages.FindEntry(0x100101));
    QCoreApplication::removeTranslator(&german);

    EXPECT_EQ(outline, QStringLiteral("Eingang|Outbox|Drafts|Gesendet|Eigene Ordner|  Sent|Mailbox|  Inbox"));
    ASSERT_TRUE(inbox.has_value());
    EXPECT_EQ(inbox->Name, QStringLiteral("Eingang"));
    EXPECT_EQ(mailboxInbox, QStringLiteral("Inbox"));
    // Back in English once the language file is gone.
    EXPECT_EQ(FolderDisplayName(*messages.FindEntry(msgInboxId)), QStringLiteral("Inbox"));
}
