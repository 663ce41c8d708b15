/*
 * Checks the file dialog helpers with a hook that answers in place of the user. ExecOpenDialog,
 * ExecSaveDialog and SelectDirectory hand the hook the setup to show, and it returns the chosen
 * names, an empty list meaning cancel. The tests compare what the hook was given, what the helper
 * returns and what it wrote back into the caller's setup. Filter strings go through QtNameFilters
 * and are then read back as Qt reads them, so that the visible text and the patterns are both
 * covered.
 */
#include "shell/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What QFileDialog reads of a name filter: the text before the last
// parentheses (all that shows with HideNameFilterDetails) and the patterns
// inside them, separated by blanks.
struct TReadFilter
{
    QString Shown;
    QStringList Patterns;
};

// The pattern group admits no parentheses, so the greedy first group runs up to the last pair:
// "All files (*.*) (*.*)" is shown as "All files (*.*)" and has the one pattern "*.*". A filter
// that does not end in such a pair gives an empty result, which then fails the comparison with the
// expected text.
TReadFilter ReadAsQtDoes(const QString &nameFilter)
{
    static const QRegularExpression form(QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch match = form.match(nameFilter);
    if (!match.hasMatch())
        return {};
    // Trimming takes off the blank before the last parenthesis, and skipping empty parts keeps
    // doubled blanks from adding an empty pattern.
    return {match.captured(1).trimmed(), match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

} // namespace

TEST(FileDialogs, FiltersReadAsShownAndMatchTheirPatterns)
{
    struct Row
    {
        const char *filter;
        // Position in the converted list, counted from 0: with the two-part phonebook string, 1
        // picks "All files (*.*)".
        int index;
        const char *shown;
        QStringList matching;
        QStringList notMatching;
    } rows[] = {
        {"All Phonebook files (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|All files (*.*)|*.*", 0,
         "All Phonebook files (*.pbc, *.spb, *.pb2)", {"a.pbc", "b.spb", "c.pb2"}, {"d.txt", "e.pbc.bak", "pbc"}},
        {"All Phonebook files (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|All files (*.*)|*.*", 1, "All files (*.*)",
         {"a.pbc", "notes.txt", "README"}, {}},
        {"vCard files (*.vcf)|*.vcf", 0, "vCard files (*.vcf)", {"Ann Lee.vcf"}, {"Ann Lee.vcs"}},
        // Blanks around the patterns are no part of them.
        {"Caller groups| *.scg ; *.cg ", 0, "Caller groups", {"x.scg", "y.cg"}, {"z.txt"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.filter) + " #" + std::to_string(row.index));
        const QStringList filters = QtNameFilters(QString::fromUtf8(row.filter));
        // Stops here if there are too few filters, since the index below must be in range.
        ASSERT_GT(filters.size(), row.index);
        const TReadFilter read = ReadAsQtDoes(filters[row.index]);
        EXPECT_EQ(read.Shown, QString::fromUtf8(row.shown));
        // A name matches when one of the patterns fits the whole of it. So "e.pbc.bak" fails
        // "*.pbc" because of its tail, and "pbc" fails for want of the dot.
        for (const QString &name : row.matching)
            EXPECT_TRUE(QDir::match(read.Patterns, name)) << name.toStdString();
        for (const QString &name : row.notMatching)
            EXPECT_FALSE(QDir::match(read.Patterns, name)) << name.toStdString();
    }
    // Text and patterns alternate between the bars, so six parts make three filters.
    EXPECT_EQ(QtNameFilters(QStringLiteral("A|*.a|B|*.b|C|*.c")).size(), 3);
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
}

// An answer without an extension gets the default one: "book" and "book." both become "book.spb",
// while "book.PBC" keeps its own, capitals included. When opening, the file "plain" exists and
// keeps its bare name, but "other" does not exist and becomes "other.spb".
TEST(FileDialogs, TheAnswerGetsTheDefaultExtensionAndTheDialogKeepsItsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("plain"));
    QFile file(existing);
    // Opening for writing creates the file on disk, which gives the Open rows one name that exists
    // and one that does not.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Row
    {
        TFileDialogSetup::TKind kind;
        QString answer;
        QString expected;
    } rows[] = {
        {TFileDialogSetup::Save, folder.filePath(QStringLiteral("book")), folder.filePath(QStringLiteral("book.spb"))},
        {TFileDialogSetup::Save, folder.filePath(QStringLiteral("book.PBC")), folder.filePath(QStringLiteral("book.PBC"))},
        {TFileDialogSetup::Save, folder.filePath(QStringLiteral("book.")), folder.filePath(QStringLiteral("book.spb"))},
        // A file that is there is opened by its own name.
        {TFileDialogSetup::Open, existing, existing},
        {TFileDialogSetup::Open, folder.filePath(QStringLiteral("other")), folder.filePath(QStringLiteral("other.spb"))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer.toStdString());
        TFileDialogSetup dialog;
        dialog.Title = QStringLiteral("Save phonebook");
        dialog.DefaultExt = QStringLiteral("spb");
        // Differs from the folder of the answers, so the last check can tell that the helper
        // replaced it.
        dialog.InitialDir = QStringLiteral("/nowhere");
        TFileDialogSetup asked;
        const TFileDialogHook hook = [&](QWidget *, const TFileDialogSetup &setup) {
            // A copy taken while the dialog would be open. The helper changes the caller's setup
            // after the answer, so the values it asked with can be seen only here.
            asked = setup;
            return QStringList{row.answer};
        };
        const QStringList names = row.kind == TFileDialogSetup::Save ? ExecSaveDialog(nullptr, dialog, hook)
                                                                    : ExecOpenDialog(nullptr, dialog, hook);
        EXPECT_EQ(asked.Kind, row.kind);
        EXPECT_EQ(asked.Title, QStringLiteral("Save phonebook"));
        EXPECT_EQ(asked.InitialDir, QStringLiteral("/nowhere"));
        EXPECT_EQ(names, QStringList{row.expected});
        EXPECT_EQ(dialog.FileName, row.expected);
        // Compared as QDir and not as text, so that a trailing slash makes no difference.
        EXPECT_EQ(QDir(dialog.InitialDir), QDir(folder.path()));
    }
}

// Both helpers run on the same setup one after the other, so a change made by either of them on
// cancel would show in the checks at the end.
TEST(FileDialogs, CancelChoosesNothingAndKeepsTheLastChoice)
{
    TFileDialogSetup dialog;
    dialog.DefaultExt = QStringLiteral("vcf");
    dialog.FileName = QStringLiteral("/tmp/last.vcf");
    dialog.InitialDir = QStringLiteral("/tmp");
    const TFileDialogHook cancel = [](QWidget *, const TFileDialogSetup &) { return QStringList(); };
    EXPECT_TRUE(ExecOpenDialog(nullptr, dialog, cancel).isEmpty());
    EXPECT_TRUE(ExecSaveDialog(nullptr, dialog, cancel).isEmpty());
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/last.vcf"));
    EXPECT_EQ(dialog.InitialDir, QStringLiteral("/tmp"));
}

TEST(FileDialogs, SeveralNamesComeInTheirOrder)
{
    TFileDialogSetup dialog;
    dialog.MultiSelect = true;
    // Deliberately not in alphabetical order, so that sorting would show. The first name given,
    // b.vcf, is also the one kept in FileName.
    const QStringList chosen{QStringLiteral("/tmp/b.vcf"), QStringLiteral("/tmp/a.vcf")};
    const QStringList names =
        ExecOpenDialog(nullptr, dialog, [&](QWidget *, const TFileDialogSetup &setup) {
            EXPECT_TRUE(setup.MultiSelect);
            return chosen;
        });
    EXPECT_EQ(names, chosen);
    EXPECT_EQ(dialog.FileName, chosen.first());
}

// SelectDirectory takes a caption and a start folder instead of a setup, so the copy made in the
// hook is the way to see what it filled in. A cancelled choice comes back as an empty string.
TEST(FileDialogs, TheFolderPickerAsksWithItsCaptionAndStart)
{
    TFileDialogSetup asked;
    const QString folder = SelectDirectory(nullptr, QStringLiteral("Select directory to save contacts"),
                                           QStringLiteral("/home"), [&](QWidget *, const TFileDialogSetup &setup) {
                                               asked = setup;
                                               return QStringList{QStringLiteral("/home/cards")};
                                           });
    EXPECT_EQ(folder, QStringLiteral("/home/cards"));
    EXPECT_EQ(asked.Kind, TFileDialogSetup::Folder);
    EXPECT_EQ(asked.Title, QStringLiteral("Select directory to save contacts"));
    EXPECT_EQ(asked.InitialDir, QStringLiteral("/home"));
    EXPECT_TRUE(SelectDirectory(nullptr, QString(), QString(), [](QWidget *, const TFileDialogSetup &) {
                    return QStringList();
                }).isEmpty());
}
