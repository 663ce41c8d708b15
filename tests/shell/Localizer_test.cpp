/*
 * Checks that a loaded language reaches the places that show text: the localizer itself, the main
 * window, Qt's question boxes, file sizes, report texts and the error reasons of the file layers.
 * The tests that need German fill a Languages folder under the program's own path and load de.qm
 * from it; a build without language files skips them. That folder is one shared place on disk, so
 * these tests must not run at the same time against one program directory. Translations act on the
 * whole process, so a test that loaded German goes back to the native language before it ends.
 */
#include "shell/Localizer.h"
#include "exchange/reports/FastExportFunctions.h"
#include "link/core/FileSizeText.h"
#include "link/core/Locales.h"
#include "link/compress/CompressErrors.h"

#include "platform/Exception.h"
#include "platform/ProgramDir.h"
#include "platform/DesktopFileReads.h"
#include "platform/Registry.h"
#include "platform/RegularFiles.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/Wait2.h"
#include "shell/DesktopHandoff.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/ProgramMain.h"
#include "shell/TipDialog.h"
#include "support/widgets/FormControl.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/ShellFakes.h"
#include "support/shell/TreeFakes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The German file built with the program, copied into a fresh language
// folder; empty when the build has no language files.
QString PrepareLanguageFolder()
{
#ifdef ZANDREL_LANGUAGES_DIR
    // The same path for every caller, so whatever one test leaves here is seen by the next.
    const QString folder = Zandrel::ProgramPath(QStringLiteral("Languages"));
    // Clears what an earlier test left; without it a stale file could change the number of
    // languages found.
    QDir(folder).removeRecursively();
    // Copies into the folder just removed, so the helper has to cope with a folder that does not
    // exist yet.
    CopyShippedLanguages(QStringLiteral(ZANDREL_LANGUAGES_DIR), folder);
    // Not a translation: never offered.
    QFile junk(folder + QStringLiteral("/broken.qm"));
    // The name ends in .qm, so a check of names alone would let this file through; only its
    // content rules it out. The localizer tests therefore expect two languages, not three.
    if (junk.open(QIODevice::WriteOnly))
        junk.write("not a translation");
    // Answers for de.qm itself, not just for the folder: a copy that brought no German file also
    // gives an empty string, and the callers skip.
    return QFile::exists(folder + QStringLiteral("/de.qm")) ? folder : QString();
#else
    return QString();
#endif
}

} // namespace

TEST(Localizer, NativeNamesAreRecognisedInAnyCase)
{
    // The accepted names all have a dot before "ntv", in whatever case. "ntv.lng" lacks that dot
    // and is refused, as are a real translation and an empty name.
    const struct
    {
        const char *name;
        bool native;
    } cases[] = {{"English.ntv.lng", true}, {"ENGLISH.NTV.LNG", true}, {"x.Ntv.Lng", true},
                 {"de.qm", false},          {"ntv.lng", false},        {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(TLocalizer::IsNativeName(QString::fromLatin1(c.name)), c.native) << c.name;
}

TEST(Localizer, LanguageFilesAreTheFilesEndingInQmInAnyCase)
{
    const QTemporaryDir folder;
    // The refused entries each fail for one reason: "it.qm.part" and ".es.qm.part" only contain
    // .qm and end in .part, "qm" has no dot, and "sub.qm" has the right ending but is a folder.
    const struct
    {
        const char *name;
        bool folder;
    } entries[] = {{"de.qm", false},        {"FR.QM", false}, {"readme.txt", false}, {"it.qm.part", false},
                   {".es.qm.part", false}, {"qm", false},    {"sub.qm", true}};
    for (const auto &entry : entries) {
        const QString path = folder.filePath(QString::fromLatin1(entry.name));
        QFile file(path);
        // Creates a folder or an empty file. Since the files hold nothing, the listing below can
        // go only by name and kind, not by content.
        ASSERT_TRUE(entry.folder ? QDir().mkpath(path) : file.open(QIODevice::WriteOnly)) << entry.name;
    }
    // Names keep the case they have on disk. The order is not plain character order, in which the
    // capital F of "FR.QM" would come before the small d of "de.qm".
    EXPECT_EQ(LanguageFileNames(folder.path()), (QStringList{QStringLiteral("de.qm"), QStringLiteral("FR.QM")}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(LanguageFileNames(folder.filePath(QStringLiteral("none"))).isEmpty());
}

TEST(Localizer, ListsTheFolderAndKeepsTheLanguageWhenAFileFails)
{
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    // The native language and German; broken.qm is in the folder but not in the list. The
    // assertion stops the test before at(1) could run past the end.
    ASSERT_EQ(localizer.Languages().size(), 2);
    // The native language has no file in this folder, yet it is listed, and listed first.
    EXPECT_TRUE(localizer.Languages().at(0).Native);
    const TLanguageRecord &german = localizer.Languages().at(1);
    EXPECT_EQ(german.FileName, QStringLiteral("de.qm"));
    EXPECT_EQ(german.EnglishName, QStringLiteral("German"));
    EXPECT_EQ(german.LocalizedName, QStringLiteral("Deutsch"));
    // What a crash report names the language by.
    EXPECT_EQ(german.Version, QStringLiteral("2.6.0"));
    EXPECT_EQ(german.Build, QStringLiteral("1"));
    // The file is called "de.qm", so the lookup by name ignores case.
    ASSERT_NE(localizer.FindLanguage(QStringLiteral("DE.QM")), nullptr);

    // Counts completed switches only. German makes it 1, the two failing loads leave it there, and
    // going back to the native language makes it 2.
    int changes = 0;
    localizer.OnLanguageChanged = [&](TLocalizer *, const TLanguageRecord &) { ++changes; };
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    EXPECT_EQ(localizer.CurrentLanguage(), QStringLiteral("de.qm"));
    EXPECT_EQ(QCoreApplication::translate("TMainForm", "Phone&book"), QStringLiteral("Telefon&buch"));
    // A file that is missing and a file that is no translation both fail by exception, so a caller
    // has to be ready to catch it.
    EXPECT_THROW(localizer.LoadLanguage(folder + QStringLiteral("/missing.qm")), Zandrel::Exception);
    EXPECT_THROW(localizer.LoadLanguage(folder + QStringLiteral("/broken.qm")), Zandrel::Exception);
    EXPECT_EQ(localizer.CurrentLanguage(), QStringLiteral("de.qm"));
    // Looks up a text again as well as the name: a load that dropped the old translation before it
    // knew the new one was good would keep "de.qm" as the name but answer in English here.
    EXPECT_EQ(QCoreApplication::translate("TMainForm", "Phone&book"), QStringLiteral("Telefon&buch"));
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    // With no German translation in place, translate gives back the source text unchanged.
    EXPECT_EQ(QCoreApplication::translate("TMainForm", "Phone&book"), QStringLiteral("Phone&book"));
    EXPECT_EQ(changes, 2);
}

TEST(Localizer, FillsTheFolderOnceWhenItIsFirstRead)
{
#ifdef ZANDREL_LANGUAGES_DIR
    // PrepareLanguageFolder is not used here, since it would fill the folder beforehand and leave
    // nothing for the callback to do.
    const QString folder = Zandrel::ProgramPath(QStringLiteral("Languages"));
    // Each way in reads the folder whole, filled, and fills it only once.
    const std::function<void(TLocalizer &)> firstReads[] = {
        [](TLocalizer &localizer) { EXPECT_EQ(localizer.Languages().size(), 2); },
        [](TLocalizer &localizer) { EXPECT_NE(localizer.FindLanguage(QStringLiteral("de.qm")), nullptr); },
        [&folder](TLocalizer &localizer) { localizer.LoadLanguage(folder + QStringLiteral("/de.qm")); },
    };
    // Each pass starts with no folder and a new localizer, so each way of reading is truly the
    // first one.
    for (const auto &firstRead : firstReads) {
        QDir(folder).removeRecursively();
        TLocalizer localizer;
        int fills = 0;
        // The callback holds references to the counter and the folder name, so both have to
        // outlive the localizer's use of it.
        localizer.SetLanguageFolder(folder, [&] {
            ++fills;
            CopyShippedLanguages(QStringLiteral(ZANDREL_LANGUAGES_DIR), folder);
        });
        // Setting the folder only remembers the callback; nothing is copied until somebody reads.
        EXPECT_EQ(fills, 0);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/de.qm")));
        firstRead(localizer);
        EXPECT_EQ(fills, 1);
        EXPECT_EQ(localizer.Languages().size(), 2);
        EXPECT_EQ(localizer.Languages().at(1).FileName, QStringLiteral("de.qm"));
        // The two reads just above found the folder already filled: the count is still 1.
        EXPECT_EQ(fills, 1);
        // The third way in leaves German loaded. Going back while this localizer still exists
        // keeps the next test from starting in German.
        localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    }
#else
    GTEST_SKIP() << "built without language files (lrelease missing)";
#endif
}

TEST(Localizer, TheMainWindowSwitchesItsLanguage)
{
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    // A language or window state stored by an earlier test would otherwise be picked up by the new
    // window.
    ClearProgramSettings();
    TFakeShell shell;
    // The one phone behind the count of 1 in the status bar and the UpdatePhoneTree entry checked
    // below.
    shell.Phones.Add(QStringLiteral("350000000000001"));
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    shell.Services.Localizer = &localizer;
    QList<int> posted;
    // Records the message instead of posting it, so the test can check that a switch announces
    // itself exactly once.
    shell.Services.PostWindowMessage = [&](QWidget *, int message) { posted.append(message); };
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    // Showing gives the tree its first current node, which arms the section
    // switch: let that switch run before a stand-in section window is put in
    // place, or it would replace the stand-in halfway through the test.
    ASSERT_TRUE(WaitFor([&] { return !form.ChangeNodeTimer->isActive(); }));
    form.SetActiveSectionForm(new QWidget);

    // One action for each language, in the order of Languages(), with the language's own name
    // first and its English name second.
    const QList<QAction *> items = form.LanguageItems->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("English - English"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Deutsch - German"));
    EXPECT_TRUE(items.at(0)->isChecked());
    // The download entry stands at the top of the same menu but is not part of the LanguageItems
    // group, which is why the group counts two.
    EXPECT_EQ(form.Menu("LanguagesMenu")->actions().at(0), form.MenuItem("DownloadLanguagesItem"));

    form.LanguageItemClick(localizer.Languages().at(1));
    // Lets events queued by the switch run before the window is read.
    QApplication::processEvents();
    EXPECT_EQ(form.CurrentLanguage(), QStringLiteral("de.qm"));
    EXPECT_TRUE(items.at(1)->isChecked());
    EXPECT_EQ(form.Menu("ToolsMenu")->title(), QStringLiteral("E&xtras"));
    // The tree's root takes its text from the model, so this shows that the switch refreshed the
    // tree and not just the menus.
    EXPECT_EQ(form.PhoneTree->Model()->GetText(form.PhoneTree->Nodes().RootNode()), QStringLiteral("Meine Smartphones"));
    EXPECT_EQ(FormControl<THTMLStatusBar>(form, "MainStatusBar")->PanelText(10),
              QStringLiteral("<p align=\"center\">Telefone: <font color=\"clBlue\">1</font></p>"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zandrel II for Symbian OS phones"));
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("UpdatePhoneTree 350000000000001")));
    EXPECT_EQ(posted, QList<int>{WM_LANGUAGE_CHANGED});
    // The switch has made the shared wait window; the test stops here if not, as the pointer is
    // used below.
    ASSERT_TRUE(WaitForm2);
    // isHidden tells whether the label itself was hidden, so the check holds even while the window
    // around it is not shown.
    EXPECT_FALSE(FormControl<QLabel>(*WaitForm2, "LabelStop")->isHidden());
    // Null means that no override cursor is left on Qt's stack; one set and not taken back would
    // stay over the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The phones' branch is still open after the tree was given its new texts.
    EXPECT_TRUE(form.PhoneTree->isExpanded(form.PhoneTree->Model()->index(0, 0)));
    // The help and the tips of the day follow the language.
    EXPECT_EQ(TLocalizer::InstalledLocale(), QStringLiteral("de_DE"));
    // German help lies in a subfolder named by the language, help/de/; the native help further
    // down lies directly in help/.
    EXPECT_EQ(form.HelpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/help/de/zandrel.html"));
    EXPECT_TRUE(FormControl<QLabel>(*form.TipDialog(), "TipLabel")->text().startsWith(QStringLiteral("Ein Doppelklick")))
        << FormControl<QLabel>(*form.TipDialog(), "TipLabel")->text().toStdString();

    // A file that fails: the error is shown, everything else is restored.
    TLanguageRecord gone = localizer.Languages().at(1);
    // A copy of the German record with a name that is not on disk, so the load fails while the
    // localizer's own list stays as it was.
    gone.FileName = QStringLiteral("gone.qm");
    form.LanguageItemClick(gone);
    // The click handles the exception itself and reports it once; nothing is thrown into the test.
    EXPECT_EQ(shell.Errors.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The label and the cursor have to be put back on the failing path too, not only after a
    // switch that worked.
    EXPECT_FALSE(FormControl<QLabel>(*WaitForm2, "LabelStop")->isHidden());
    EXPECT_EQ(form.CurrentLanguage(), QStringLiteral("de.qm"));

    // The choice is kept at exit and English comes back by its own item.
    form.SaveWindowSettings();
    // English is chosen after the settings were saved. That the stored value checked at the end is
    // still "de.qm" shows that choosing a language does not write it; saving the window settings
    // does.
    form.LanguageItemClick(localizer.Languages().at(0));
    QApplication::processEvents();
    EXPECT_EQ(form.Menu("ToolsMenu")->title(), QStringLiteral("&Tools"));
    EXPECT_EQ(form.CurrentLanguage(), QString::fromLatin1(TLocalizer::NativeLanguageFile));
    EXPECT_EQ(TLocalizer::InstalledLocale(), QStringLiteral("en"));
    EXPECT_EQ(form.HelpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/help/zandrel.html"));
    EXPECT_TRUE(FormControl<QLabel>(*form.TipDialog(), "TipLabel")->text().startsWith(QStringLiteral("A double click")));
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW"), QString()),
              QStringLiteral("de.qm"));
    // The wait window is reached through a global pointer and would otherwise live on into the
    // next test.
    FreeWaitForm();
}

TEST(Localizer, AStoredLanguageThatDidNotLoadIsNotShownAsInUse)
{
    ClearProgramSettings();
    {
        // The block ends this object before the window is built, so the value is written by the
        // time the window reads its settings.
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.WriteString(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW"), QStringLiteral("xx.qm"));
    }
    TFakeShell shell;
    TLocalizer localizer; // the start-up could not load "xx.qm"
    shell.Services.Localizer = &localizer;
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    // The window answers by what the localizer has loaded, not by the "xx.qm" in the settings.
    // Otherwise it would claim a language that none of its texts are in.
    EXPECT_EQ(form.CurrentLanguage(), QString());
    // Stops before at(0) if the menu has no language at all.
    ASSERT_FALSE(form.LanguageItems->actions().isEmpty());
    EXPECT_TRUE(form.LanguageItems->actions().at(0)->isChecked()); // English
}

TEST(Localizer, QuestionBoxesGiveTheirStandardButtonsInTheLanguage)
{
    // A German question over "Yes", "No" and "Cancel" reads as half a
    // translation: the buttons take Qt's own translation of the language.
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    {
        // Built after the load, since it is this language the buttons are to show. The block ends
        // the German box before the language changes again.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

// A size with decimals reads as the language in use writes numbers, not
// with the decimal point of another; back in English, as the user's own
// settings write them.
TEST(Localizer, SizesWriteTheirDecimalsAsTheLanguageInUse)
{
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    // German differs in two ways: the decimal comma and the short unit "KB", where the native text
    // below has "Kbytes".
    EXPECT_EQ(FormatFileSize(1536), QStringLiteral("1,51 KB"));
    // 5242880 is 5 * 1024 * 1024, exactly five megabytes, so neither a separator nor decimals are
    // written.
    EXPECT_EQ(FormatFileSize(5242880), QStringLiteral("5 MB"));
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    // The separator is asked of the user's locale rather than written as a dot, so the test passes
    // whatever settings the machine has.
    EXPECT_EQ(FormatFileSize(1536), QStringLiteral("1") + UserLCID().decimalPoint() + QStringLiteral("51 Kbytes"));
}

// A printed report reads in the language of the window that made it: its
// title, its column headings and the words its rows put for codes.
TEST(Localizer, ReportTextsReadInTheLanguageInUse)
{
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    // The texts are fetched while the table is being built, so it has to stand after LoadLanguage.
    // Some rows also fix how codes are read: false stands for "Aktiv", and months count from 1, so
    // 12 is "Dezember".
    const struct
    {
        QString shown;
        const char *german;
    } texts[] = {
        {GetReportTitle(7), "M I T T E I L U N G E N"},
        {GetMSColumnTitle(0), "Von"},
        {GetCLColumnTitle(3), "Gegenstelle"},
        {GetCaColumnTitle(2), "Ort"},
        {GetCL_Direction(1), "Ausgehend"},
        {GetTD_Activity(false), "Aktiv"},
        {GetPR_Bool(true), "Festgelegt"},
        {GetMonthName(12), "Dezember"},
    };
    for (const auto &text : texts)
        EXPECT_EQ(text.shown, QString::fromUtf8(text.german));
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    // Asked for again, because the strings in the table are finished copies and stay German.
    EXPECT_EQ(GetMSColumnTitle(0), QStringLiteral("From"));
}

// The reasons the lower layers give, which boxes and reports show as their
// details, read in the language in use, not in the program's own.
TEST(Localizer, ReasonsOfTheFileLayersReadInTheLanguageInUse)
{
    const QString folder = PrepareLanguageFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "built without language files (lrelease missing)";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A folder with a file's name: the path exists, but it cannot be read as a regular file, which
    // brings out the reason wanted here.
    const QString notAFile = work.filePath(QStringLiteral("folder.ics"));
    ASSERT_TRUE(QDir().mkpath(notAFile));
    const auto openedAsFile = [&] {
        QFile file(notAFile);
        QString error;
        // The result is not looked at; only the reason matters, and an empty one would fail the
        // comparison below.
        OpenRegularFileForReading(file, &error);
        return error;
    };
    const auto readForAnExchange = [&] {
        QStringList problems;
        // This reader adds its reasons to a list, so they are joined into one text to fit the same
        // table.
        Zandrel::ReadDesktopFile(notAFile, problems);
        return problems.join(QLatin1Char('\n'));
    };
    const auto openedAsExport = [] {
        QString refusal;
        // A bare name without a folder is refused for not being an absolute path, so no report
        // file has to be made.
        OpenWrittenExport(QStringLiteral("report.pdf"), &refusal);
        return refusal;
    };
    const struct
    {
        // Functions, not finished strings: the table is built before German is loaded, so each
        // reason has to be made when the loop calls it.
        std::function<QString()> shown;
        const char *german;
    } reasons[] = {
        {openedAsFile, "Es ist keine reguläre Datei."},
        {readForAnExchange, "wurde übersprungen: Es ist keine reguläre Datei"},
        {openedAsExport, "keine vorhandene, mit absolutem Pfad angegebene Datei"},
        {[] { return EBadChecksum().Message(); }, "Falsche Prüfsumme beim Entpacken"},
    };
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    // Looks for the expected words anywhere in the text, since a reason may carry more around
    // them, such as what was skipped.
    for (const auto &reason : reasons)
        EXPECT_TRUE(reason.shown().contains(QString::fromUtf8(reason.german))) << reason.shown().toStdString();
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
    // The same call on the same folder now answers in English, so the reason is translated each
    // time and not kept.
    EXPECT_TRUE(openedAsFile().contains(QStringLiteral("It is not a regular file."))) << openedAsFile().toStdString();
}
