// The message model's code tables, copies and part ids.

#include "services/messages/model/SymbianMsgTypes.h"

#include <gtest/gtest.h>

TEST(SymbianMsgTypes, EntryKindsMapBothWaysAndUnknownUidsAreNone)
{
    // Sets each kind and reads it back, so the two directions of the table cannot drift apart
    // unnoticed.
    for (int kind = 1; kind <= 5; ++kind) {
        TBasicMessage m;
        m.SetEntryKind(kind);
        EXPECT_EQ(m.GetEntryKind(), kind);
    }
    EXPECT_EQ(MessageEntryKindOf(0x10000F67), mekRoot);
    EXPECT_EQ(MessageEntryKindOf(0x10000F6B), mekAttachment);
    EXPECT_EQ(MessageEntryKindOf(0x10000F66), mekNone);
    TBasicMessage none;
    // Starts from a valid UID, so the check shows that kind 0 clears the field instead of leaving
    // it as it was.
    none.EntryTypeUid = 0x10000F69;
    none.SetEntryKind(0);
    EXPECT_EQ(none.EntryTypeUid, 0);
}

TEST(SymbianMsgTypes, MtmKindsAndCategories)
{
    struct Row
    {
        quint32 uid;
        int kind;
        int category;
    };
    // Several UIDs may share a kind: three of them give 2. The way back from a kind to a UID is
    // therefore not unique. An unknown UID gives kind 0 and no category.
    const Row rows[] = {
        {0x1000102C, 1, mcShortMessage}, {0x100058E1, 2, mcMultimedia}, {0x1000B087, 2, mcMultimedia},
        {0x101F4A60, 2, mcMultimedia},   {0x10001029, 3, mcEmail},      {0x1000102A, 4, mcEmail},
        {0x10001028, 5, mcEmail},        {0x1000102B, 6, mcOther},      {0x100053A4, 7, mcBeamed},
        {0x10009ED5, 8, mcBeamed},       {0x10001262, 9, mcBio},        {0x1000B0F5, 10, mcBio},
        {0x101F6322, 11, mcBio},         {0x101F7C5C, 17, mcOther},     {0x12345678, 0, mcNone},
    };
    for (const Row &row : rows) {
        TBasicMessage m;
        m.MtmUid = qint32(row.uid);
        EXPECT_EQ(m.GetMtmKind(), row.kind) << std::hex << row.uid;
        EXPECT_EQ(m.GetCategory(), row.category) << std::hex << row.uid;
    }
    TBasicMessage m;
    m.SetMtmKind(2);
    // Of the three UIDs with kind 2 the setter writes this one. Reading a kind and setting it
    // again can thus change the stored UID.
    EXPECT_EQ(quint32(m.MtmUid), 0x100058E1u);
    m.SetMtmKind(0);
    EXPECT_EQ(m.MtmUid, 0);
}

TEST(SymbianMsgTypes, BioAndMimePartKinds)
{
    EXPECT_EQ(BioKindOf(0x1000552F), 1);
    // 0x1000552F to 0x10005536 spans eight UIDs, matching the kinds 1 and 8 at its ends. The next
    // UID is unknown, and kind 9 lies far outside that run.
    EXPECT_EQ(BioKindOf(0x10005536), 8);
    EXPECT_EQ(BioKindOf(0x10005537), 0);
    EXPECT_EQ(BioKindOf(0x101F4CF4), 9);
    // The comparison ignores case, but the whole type has to match: "image/jpeg2000" begins with a
    // known type and still gives 0.
    EXPECT_EQ(MimePartKindOf(QStringLiteral("IMAGE/JPEG")), 8);
    EXPECT_EQ(MimePartKindOf(QStringLiteral("text/x-vcard")), 19);
    EXPECT_EQ(MimePartKindOf(QStringLiteral("audio/x-wav")), 13);
    EXPECT_EQ(MimePartKindOf(QStringLiteral("x-epoc/x-app")), 25);
    EXPECT_EQ(MimePartKindOf(QStringLiteral("image/jpeg2000")), 0);
}

TEST(SymbianMsgTypes, MimeTypeByLowerCaseExtensionOnly)
{
    // The extension is what follows the last dot, so "a.b.tif" counts as tif. Case matters:
    // "photo.JPG" gives an empty type, as do an unlisted extension and a name without a dot.
    const std::pair<const char *, const char *> rows[] = {
        {"photo.jpg", "image/jpeg"}, {"photo.JPG", ""},       {"a.b.tif", "image/tiff"},
        {"page.htm", "text/html"},   {"tone.rng", "application/vnd.Nokia.ringing-tone"},
        {"clip.3gp", "video/3gpp"},  {"noextension", ""},     {"x.doc", ""},
    };
    for (const auto &[name, type] : rows)
        EXPECT_EQ(GetMimeType(QString::fromLatin1(name)), QString::fromLatin1(type)) << name;
}

TEST(SymbianMsgTypes, CopyFromTakesServerDataAndNormalisesUids)
{
    TBasicMessage source;
    source.Id = 77;
    source.UnreadFlag = true;
    source.EntryFlag5 = true;
    source.Priority = 2;
    source.Date = 39000.5;
    source.Size = 321;
    source.Description = QStringLiteral("desc");
    source.Details = QStringLiteral("details");
    source.Body = QStringLiteral("body");
    source.Subject = QStringLiteral("subject");
    source.SendingState = 5;
    source.From = QStringLiteral("from");
    source.ToList = {QStringLiteral("a"), QStringLiteral("b")};
    source.CcList = {QStringLiteral("cc")};
    source.PhoneFolder = QStringLiteral("C:\\x\\");
    source.MimeType = QStringLiteral("image/gif");
    source.Bio.BioData = "raw";
    // This UID and 0x100058E1 share kind 2. The copy goes by kind, so the target ends up with the
    // latter, not with the source's own value.
    source.MtmUid = qint32(0x1000B087);
    source.EntryTypeUid = 0x10000F6A;

    TBasicMessage target;
    // These two start with values that differ from the source's, so that a field which is kept can
    // be told from one that is copied. MessageTree's update test relies on the same rule for the
    // priority.
    target.Priority = 1;
    target.PhoneFolder = QStringLiteral("kept");
    target.CopyFrom(source);
    EXPECT_EQ(target.Id, 77);
    EXPECT_TRUE(target.UnreadFlag);
    EXPECT_TRUE(target.EntryFlag5);
    EXPECT_EQ(target.Date, 39000.5);
    EXPECT_EQ(target.Size, 321);
    EXPECT_EQ(target.Body, QStringLiteral("body"));
    EXPECT_EQ(target.SendingState, 5);
    EXPECT_EQ(target.ToList, source.ToList);
    EXPECT_EQ(quint32(target.MtmUid), 0x100058E1u);
    EXPECT_EQ(target.GetEntryKind(), mekMessage);
    // Not copied.
    EXPECT_EQ(target.Priority, 1);
    EXPECT_TRUE(target.CcList.isEmpty());
    EXPECT_EQ(target.PhoneFolder, QStringLiteral("kept"));
    EXPECT_TRUE(target.MimeType.isEmpty());
    EXPECT_TRUE(target.Bio.BioData.isEmpty());

    TBasicMessage other;
    // A UID without a kind. The target still holds a valid one from the first copy, and it must be
    // replaced by 0, not kept.
    other.MtmUid = 0x0BADF00D;
    target.CopyFrom(other);
    EXPECT_EQ(target.MtmUid, 0);
}

TEST(SymbianMsgTypes, AttachmentFileNameNeedsAttachmentAndFolder)
{
    TBasicMessage m;
    m.Details = QStringLiteral("a.jpg");
    m.PhoneFolder = QStringLiteral("C:\\Mail\\00100\\");
    m.SetEntryKind(mekMessage);
    EXPECT_TRUE(m.GetAttachmentFileName().isEmpty());
    m.SetEntryKind(mekAttachment);
    // The folder already ends in a backslash, and the path is the folder followed directly by the
    // name in Details.
    EXPECT_EQ(m.GetAttachmentFileName(), QStringLiteral("C:\\Mail\\00100\\a.jpg"));
    // An attachment without a folder gives an empty name, not the bare file name.
    m.PhoneFolder.clear();
    EXPECT_TRUE(m.GetAttachmentFileName().isEmpty());
}

TEST(SymbianMsgTypes, PartIdsJoinAndSplitHexDigits)
{
    struct Row
    {
        qint32 entry, part, id;
    };
    // The part fills the low two hex digits and the entry the digits above: 0x12 and 5 give 0x12 *
    // 0x100 + 5 = 0x1205, and a part of 0x12 keeps both its digits in 0x0712.
    const Row rows[] = {{0x12, 5, 0x1205}, {0x7, 0x12, 0x0712}, {0x100100, 1, 0x10010001}, {0, 0, 0}};
    for (const Row &row : rows) {
        EXPECT_EQ(MakePartId(row.entry, row.part), row.id);
        // Starting at -1 makes sure that a SplitPartId() which left its outputs alone would fail,
        // even for the row of zeros.
        qint32 entry = -1, part = -1;
        SplitPartId(row.id, entry, part);
        EXPECT_EQ(entry, row.entry) << std::hex << row.id;
        EXPECT_EQ(part, row.part) << std::hex << row.id;
    }
}

// Only a pair that a part id splits back into is named by one: a full entry
// id listed as a part overflows the id (and gives 0), and a part beyond two
// digits would split into another pair.
TEST(SymbianMsgTypes, APartIdNamesOnlyWhatSplitsBack)
{
    struct Row
    {
        qint32 entry, part;
        bool named;
    };
    // 0xFF is the largest part that fits two digits, while 0x123 needs three. 0x1234567 moved up
    // by two digits is 0x123456700, more than 32 bits hold, so that entry cannot be named even
    // with a small part.
    const Row rows[] = {{0x12, 5, true},           {0x100120, 2, true},      {0x100103, 0x100104, false},
                        {0x12, 0x123, false},      {0x1234567, 1, false},    {0x100120, 0xFF, true}};
    for (const Row &row : rows) {
        EXPECT_EQ(NamesPart(row.entry, row.part), row.named) << std::hex << row.entry << " " << row.part;
        if (!row.named)
            continue;
        qint32 entry = -1, part = -1;
        SplitPartId(MakePartId(row.entry, row.part), entry, part);
        EXPECT_EQ(entry, row.entry);
        EXPECT_EQ(part, row.part);
    }
    // The pair 0 and 0 also gives the id 0, so the result alone does not tell a refused pair from
    // that one; NamesPart() does.
    EXPECT_EQ(MakePartId(0x100103, 0x100104), 0);
}
