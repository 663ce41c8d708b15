/*
 * Checks the drive grid's model by itself, with neither a page nor a phone. The volume records sit
 * in a map that the model reaches only through a lookup function, so a test can drop or change a
 * record between a refill and a read. Refill settles which rows exist, while texts, colours and
 * edit rights are worked out from the record when a cell is asked. The grid tests therefore bind
 * the lookup, refill, and then read the cells through the usual item roles.
 */
#include "shell/PhoneDrivesModel.h"

#include "link/phone/n7650sys.h"

#include <QColor>

#include <gtest/gtest.h>

#include <map>

namespace {

// Records count bytes and the grid shows kilobytes; the 64-bit type keeps the products below 64
// bits wide.
constexpr quint64 KB = 1024;

TVolumeInfo Drive(char letter, quint16 mediaType, quint64 size, quint64 free, const QString &name = {})
{
    TVolumeInfo info;
    info.DriveLetter = QLatin1Char(letter);
    info.MediaType = mediaType;
    info.Size = size;
    info.FreeSpace = free;
    info.VolumeName = name;
    return info;
}

// The records as a system service owns them: a rescan may drop one.
struct TDrives
{
    // Keyed by letter, so adding a letter again replaces its record, and erasing one leaves
    // pointers to the others valid.
    std::map<char16_t, TVolumeInfo> Volumes;

    void Add(const TVolumeInfo &info) { Volumes[info.DriveLetter.unicode()] = info; }
    // The lookup keeps a pointer to this object, so the drives must outlive the model; the tests
    // declare them first for that reason.
    void Bind(TPhoneDrivesModel &model)
    {
        model.SetLookup([this](QChar letter) -> const TVolumeInfo * {
            const auto found = Volumes.find(letter.unicode());
            return found == Volumes.end() ? nullptr : &found->second;
        });
    }
};

// An invalid value also turns into an empty string here, so this helper cannot tell a missing
// record from a blank text.
QString Text(const TPhoneDrivesModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

QVariant Color(const TPhoneDrivesModel &model, int row)
{
    return model.index(row, TPhoneDrivesModel::dcDrive).data(Qt::ForegroundRole);
}

} // namespace

TEST(PhoneDrivesModel, SizesAreWholeKilobytesInGroupsOfThree)
{
    // The remainder is dropped, not rounded: 1023 bytes give 0. The last case is 2^42 bytes, thus
    // 2^32 KB, one more than an unsigned 32-bit count can hold.
    const struct
    {
        quint64 Bytes;
        const char *Text;
    } cases[] = {{0, "0 KB"},           {1023, "0 KB"},          {999 * KB, "999 KB"},
                 {1536 * KB, "1 536 KB"}, {30720 * KB, "30 720 KB"}, {1234567 * KB + 1023, "1 234 567 KB"},
                 {4096ULL * 1024 * 1024 * 1024, "4 294 967 296 KB"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatDriveKilobytes(c.Bytes), QString::fromLatin1(c.Text)) << c.Bytes;
}

TEST(PhoneDrivesModel, RowsShowEachDriveWithItsTextsAndLowSpaceColours)
{
    const QColor red(255, 0, 0);
    const QColor orange(255, 104, 0);
    // The percentage is cut to a whole number before the colour is chosen: up to 5 is red, 6 to 10
    // orange, 11 and above plain. ROM stays plain even at 0%, and a size of 0 gives "Unknown"
    // instead of a division. An empty QVariant means no colour.
    const struct
    {
        TVolumeInfo Volume;
        const char *Drive, *Media, *Size, *Free;
        QVariant Colour;
    } cases[] = {
        {Drive('C', 6, 100 * KB, 50 * KB), "C: ", "Hard drive", "100 KB", "50 KB (50%)", {}},
        {Drive('D', 5, 100 * KB, 10 * KB), "D: ", "RAM memory", "100 KB", "10 KB (10%)", orange},
        {Drive('E', 3, 30720 * KB, 1536 * KB, QStringLiteral("Card")), "E: (Card)", "Flash card", "30 720 KB",
         "1 536 KB (5%)", red},
        {Drive('F', 9, 100 * KB, 6 * KB), "F: ", "Hard drive", "100 KB", "6 KB (6%)", orange},
        {Drive('G', 6, 100 * KB, 11 * KB), "G: ", "Hard drive", "100 KB", "11 KB (11%)", {}},
        {Drive('H', 6, 1000 * KB, 59 * KB), "H: ", "Hard drive", "1 000 KB", "59 KB (5%)", red}, // 5.9 % is 5
        {Drive('I', 1, 0, 0), "I: ", "", "Unknown", "Unknown", {}},
        {Drive('Z', 7, 100 * KB, 0), "Z: ", "ROM memory", "100 KB", "0 KB (0%)", {}},
    };
    TDrives drives;
    // Added out of order: the rows follow the letters.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
        drives.Add(it->Volume);
    TPhoneDrivesModel model;
    drives.Bind(model);
    model.Refill();
    // Must stop the test on a mismatch, because the loop uses the row number as an index into the
    // table.
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto &c = cases[row];
        SCOPED_TRACE(c.Drive);
        EXPECT_EQ(Text(model, row, TPhoneDrivesModel::dcDrive), QString::fromLatin1(c.Drive));
        EXPECT_EQ(Text(model, row, TPhoneDrivesModel::dcMediaType), QString::fromLatin1(c.Media));
        EXPECT_EQ(Text(model, row, TPhoneDrivesModel::dcSize), QString::fromLatin1(c.Size));
        EXPECT_EQ(Text(model, row, TPhoneDrivesModel::dcFree), QString::fromLatin1(c.Free));
        EXPECT_EQ(Color(model, row), c.Colour);
        // The whole row takes the colour.
        EXPECT_EQ(model.index(row, TPhoneDrivesModel::dcFree).data(Qt::ForegroundRole), c.Colour);
    }
    EXPECT_EQ(model.headerData(TPhoneDrivesModel::dcFree, Qt::Horizontal).toString(), QStringLiteral("Free"));
    // Masked, so that a vertical alignment flag in the same value does not matter.
    EXPECT_EQ(model.index(0, TPhoneDrivesModel::dcSize).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
}

TEST(PhoneDrivesModel, ARecordDroppedByARescanLeavesNoStaleRow)
{
    TDrives drives;
    drives.Add(Drive('C', 6, 100 * KB, 50 * KB));
    drives.Add(Drive('E', 3, 200 * KB, 100 * KB, QStringLiteral("MMC")));
    TPhoneDrivesModel model;
    drives.Bind(model);
    model.Refill();
    ASSERT_EQ(model.rowCount(), 2);

    // The card goes before the grid is refilled: its cells are empty, not
    // read from a freed record.
    drives.Volumes.erase(u'E');
    EXPECT_EQ(Text(model, 1, TPhoneDrivesModel::dcDrive), QString());
    EXPECT_FALSE(Color(model, 1).isValid());
    EXPECT_EQ(model.flags(model.index(1, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    model.Refill();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Text(model, 0, TPhoneDrivesModel::dcDrive), QStringLiteral("C: "));

    // A renamed card shows its new name from the same record.
    drives.Add(Drive('E', 3, 200 * KB, 100 * KB, QStringLiteral("MMC")));
    model.Refill();
    // No refill follows: the text is put together from the record at each read.
    drives.Volumes[u'E'].VolumeName = QStringLiteral("Photos");
    EXPECT_EQ(Text(model, 1, TPhoneDrivesModel::dcDrive), QStringLiteral("E: (Photos)"));
}

TEST(PhoneDrivesModel, OnlyTheMemoryCardsDriveCellIsEditableAndEditsItsBareName)
{
    TDrives drives;
    drives.Add(Drive('C', 6, 100 * KB, 50 * KB));
    drives.Add(Drive('E', 3, 200 * KB, 100 * KB, QStringLiteral("MMC")));
    TPhoneDrivesModel model;
    drives.Bind(model);
    model.Refill();
    bool allowed = true;
    QStringList committed;
    model.CanRename = [&](QChar) { return allowed; };
    // The model only hands the text on; this handler leaves the record as it was.
    model.OnNewText = [&](QChar letter, const QString &text) { committed << QString(letter) + QLatin1Char('=') + text; };

    const QModelIndex card = model.index(1, TPhoneDrivesModel::dcDrive);
    EXPECT_TRUE(model.flags(card) & Qt::ItemIsEditable);
    // The editor starts from the bare name, not from the "E: (MMC)" that the cell displays.
    EXPECT_EQ(card.data(Qt::EditRole).toString(), QStringLiteral("MMC"));
    EXPECT_FALSE(model.flags(model.index(1, TPhoneDrivesModel::dcMediaType)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, TPhoneDrivesModel::dcDrive)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(card, QStringLiteral("Photos")));
    EXPECT_FALSE(model.setData(model.index(0, TPhoneDrivesModel::dcDrive), QStringLiteral("X")));

    // The conditions are asked again when the text comes.
    allowed = false;
    EXPECT_FALSE(model.flags(card) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(card, QStringLiteral("Late")));
    // One entry shows that neither the refused edit of C nor the late one reached the handler.
    EXPECT_EQ(committed, QStringList{QStringLiteral("E=Photos")});
}
