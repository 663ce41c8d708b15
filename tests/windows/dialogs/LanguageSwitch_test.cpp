// The language switched as a user switches it, with each section window and
// folder page of a phone open in turn (every node of the phone's subtree,
// read whole from the simulated phone): the program lives through it both
// ways, the place in the tree and its window stay, and the windows that
// build their commands from a table show them in the new language. Every
// open window (the main window with its section, the calendar find, the help,
// a report preview and the message editor) is then read as a user and a
// screen reader read it: no text of the language left behind may remain, and
// every tool bar has a name to be read by.

#include "app/ProgramUnits.h"
#include "link/phone/NodeTree.h"
#include "phonesim/SimApplications.h"
#include "shell/HelpViewer.h"
#include "shell/Localizer.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/reports/PreparedPages.h"
#include "shell/reports/ReportPreviewForm.h"
#include "ShownTexts.h"
#include "TreeNodes.h"
#include "support/ProgramServices.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A command of a window whose table is its own, and the window's title.
struct TTableWindow
{
    const char *ClassName;
    const char *Context;
    const char *Title;
    const char *Command;
    const char *Caption;
};

const TTableWindow TableWindows[] = {
    {"TCallsLogForm", "TCallsLogForm", "Log records", "aReadReport", "Read"},
    {"TProfilesForm", "TProfilesForm", "Profiles", "ReadButton", "Read"},
    {"TAppManForm", "TAppManForm", "Application manager", "btnread", "Read"},
};

class LanguageSwitchTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        static const bool registered = [] {
            RegisterProgramUnits();
            return true;
        }();
        (void)registered;
        programServices.Register();
        localizer.SetLanguageFolder(QStringLiteral(ZANDREL_LANGUAGES_DIR));
        services.Localizer = &localizer;
    }

    void TearDown() override
    {
        delete preview.data();
        delete editor.data();
        delete HelpViewer.data();
        PhoneSimRig::TearDown();
        // The window that heard of switches is gone.
        localizer.OnLanguageChanged = nullptr;
        localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
        programServices.Release();
    }

    // The node on show and its window, once the switch has run. The tree
    // refuses a move while the window on show still talks to the phone (a
    // window may read as it opens, slower on a busy machine): a user waits
    // for it too.
    void Show(TTreeNode *node)
    {
        ASSERT_TRUE(WaitFor([&] { return form->PhoneTree->FocusNode(node); }, kArrivalMs));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
    }

    void Switch(const TLanguageRecord &language)
    {
        form->LanguageItemClick(language);
        // The windows hear of it by a posted message; the tree's focus
        // shows its section once the switch's timer runs out.
        QApplication::processEvents();
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
    }

    // The texts of every open window that belong to the other language.
    QStringList Leftovers(bool translated) const
    {
        using namespace Qt::StringLiterals;
        // The phone's own names are data, whatever words they happen to be,
        // where the window shows them: the simulated phone's profile names
        // in the grid and the edit panel's title, an application's name,
        // its picture folder C:\Images in the gallery's tree, and the name
        // the phone was stored under when it first came (the user's to
        // change, kept as it was given).
        struct TPhoneDatum
        {
            QString Text;
            QString Control;
        };
        static const TPhoneDatum phoneData[] = {
            {u"Home"_s, u"ProfilesGrid"_s}, {u"Office"_s, u"ProfilesGrid"_s}, {u"Office"_s, u"TitleNameLabel"_s},
            {u"Notes"_s, u"AppsList"_s},     {u"Images"_s, u"FoldersTree"_s}, {u"New phone"_s, u"PhoneTree"_s}};
        const auto isPhoneData = [](const TShownText &text) {
            const QString key = TTextCatalogue::Key(text.Text);
            return std::any_of(std::begin(phoneData), std::end(phoneData), [&](const TPhoneDatum &datum) {
                return datum.Text == key
                       && QRegularExpression(u"\\b"_s + datum.Control + u"\\b"_s).match(text.Where).hasMatch();
            });
        };
        QList<TShownText> shown;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const TShownText &text : ShownTexts(window)) {
                if (!isPhoneData(text))
                    shown.append(text);
            }
        }
        return catalogue.Leftovers(shown, translated);
    }

    // The tool bars of the open windows that a screen reader has no name for.
    static QStringList NamelessToolBars()
    {
        QStringList nameless;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QToolBar *bar : window->findChildren<QToolBar *>()) {
                if (bar->isVisibleTo(window) && bar->accessibleName().isEmpty() && bar->windowTitle().isEmpty())
                    nameless << QString::fromLatin1(window->metaObject()->className()) + u'/' + bar->objectName();
            }
        }
        return nameless;
    }

    // The message editor's own texts in the language in use: its title,
    // captions and status bar.
    void ExpectEditorSpeaks(bool translated)
    {
        ASSERT_NE(editor, nullptr);
        const auto expect = [&](const QString &shown, const char *source) {
            const QString said = QCoreApplication::translate("TShortMessageEditForm", source);
            EXPECT_EQ(shown, said) << source;
            if (translated) {
                EXPECT_NE(said, QString::fromLatin1(source));
            }
        };
        expect(editor->windowTitle(), "New short message");
        auto *description = editor->findChild<QLabel *>(QStringLiteral("LabelDescription"));
        ASSERT_NE(description, nullptr);
        expect(QString(description->text()).remove(u'&'), "Description");
        auto *status = editor->findChild<THTMLStatusBar *>(QStringLiteral("StatusBar"));
        ASSERT_NE(status, nullptr);
        expect(status->PanelText(2), "Max length unlimited");
        const QString recipients =
            QCoreApplication::translate("TShortMessageEditForm", "Recipients <font color=\"clBlue\">%1</font>")
                .arg(0);
        EXPECT_EQ(status->PanelText(0), recipients);
    }

    // The windows a user keeps open beside the sections.
    void OpenSideWindows(IPhone *phone)
    {
        QAction *find = form->MenuItem("CalendarFindItem");
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(find->isEnabled());
        find->trigger();
        ASSERT_TRUE(ShowHelpTopic(QStringLiteral(ZANDREL_HELP_FILE), 0, form.get()));
        TPreparedPages pages;
        pages.Pages.append({QSizeF(210, 297), QString(), {}});
        preview = new TReportPreviewForm(pages);
        preview->show();
        editor = new TShortMessageEditForm(*form);
        editor->SetPhone(phone);
        editor->SetEditMode(TShortMessageEditForm::NewMode);
        editor->UpdateButtons();
        editor->show();
        QApplication::processEvents();
    }

    TLocalizer localizer;
    TTextCatalogue catalogue;
    QPointer<TReportPreviewForm> preview;
    QPointer<TShortMessageEditForm> editor;
    TProgramServices programServices;
};

TEST_F(LanguageSwitchTest, EveryWindowAndFolderPageLivesThroughTheSwitchBothWaysAndKeepsItsPlace)
{
    if (!QFileInfo::exists(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")))
        GTEST_SKIP() << "built without language files (lrelease missing)";
    const TLanguageRecord *german = localizer.FindLanguage(QStringLiteral("de.qm"));
    ASSERT_NE(german, nullptr);
    const TLanguageRecord english = localizer.Languages().constFirst();
    ASSERT_TRUE(english.Native);
    ASSERT_TRUE(catalogue.Load(QStringLiteral(ZANDREL_GERMAN_SOURCES)));

    ShowMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    PhoneDescription description = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json"));
    AddTestApplications(description);
    sim = std::make_unique<PhoneSim>(description);
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    ASSERT_TRUE(form->ReadAllPhoneData(phone, false, true));

    QList<TTreeNode *> nodes;
    CollectNodes(phone->Nodes().PhoneNode, nodes);
    QStringList kinds;
    for (TTreeNode *node : std::as_const(nodes))
        kinds << QString::number(node->Data().Kind);
    ASSERT_GE(nodes.size(), 10) << kinds.join(u' ').toStdString();

    QSet<QByteArray> tableWindowsSeen;
    bool galleryFolderSeen = false;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        // A switch builds some nodes anew: the walk takes them as they are now.
        QList<TTreeNode *> now;
        CollectNodes(phone->Nodes().PhoneNode, now);
        if (i >= now.size())
            break;
        TTreeNode *node = now.at(i);
        const int kind = node->Data().Kind;
        const TNodeObject object = node->Data().Data;
        const QString caption = node->Data().Caption;
        SCOPED_TRACE(caption.toStdString());
        Show(node);
        ASSERT_FALSE(HasFatalFailure());
        if (i == 0) {
            OpenSideWindows(phone);
            ASSERT_FALSE(HasFatalFailure());
        }
        QWidget *window = form->ActiveSectionForm();
        const bool noSection = FormControl<QLabel>(*form, "NoSectionPanel")->isVisible();
        const QByteArray className = window ? QByteArray(window->metaObject()->className()) : QByteArray();
        galleryFolderSeen = galleryFolderSeen || (className == "TGalleryForm" && object);
        // The profile the user was looking at stays chosen.
        constexpr int chosenProfile = 2;
        if (className == "TProfilesForm") {
            auto *grid = window->findChild<QTreeView *>(QStringLiteral("ProfilesGrid"));
            ASSERT_NE(grid, nullptr);
            grid->setCurrentIndex(grid->model()->index(chosenProfile, 0));
        }
        for (const TLanguageRecord &language : {*german, english}) {
            SCOPED_TRACE(language.EnglishName.toStdString());
            Switch(language);
            TTreeNode *focused = form->PhoneTree->FocusedNode();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->Data().Kind, kind);
            EXPECT_TRUE(focused->Data().Data == object);
            const QStringList leftovers = Leftovers(!language.Native);
            EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u'\n').toStdString();
            const QStringList nameless = NamelessToolBars();
            EXPECT_TRUE(nameless.isEmpty()) << nameless.join(u'\n').toStdString();
            ExpectEditorSpeaks(!language.Native);
            ASSERT_FALSE(HasFatalFailure());
            QWidget *shown = form->ActiveSectionForm();
            EXPECT_EQ(shown != nullptr, window != nullptr);
            EXPECT_EQ(FormControl<QLabel>(*form, "NoSectionPanel")->isVisible(), noSection);
            if (!shown)
                continue;
            EXPECT_EQ(QByteArray(shown->metaObject()->className()), className);
            for (const TTableWindow &table : TableWindows) {
                if (className != table.ClassName)
                    continue;
                tableWindowsSeen.insert(className);
                const QString title = QCoreApplication::translate(table.Context, table.Title);
                const QString read = QCoreApplication::translate(table.Context, table.Caption);
                if (!language.Native) {
                    EXPECT_NE(title, QString::fromLatin1(table.Title));
                    EXPECT_NE(read, QString::fromLatin1(table.Caption));
                }
                EXPECT_EQ(shown->windowTitle(), title);
                auto *command = shown->findChild<QAction *>(QString::fromLatin1(table.Command));
                ASSERT_NE(command, nullptr) << table.Command;
                EXPECT_EQ(command->text(), read);
            }
            // A folder page's names show whole beside the folder's
            // information, which keeps only the room it needs. In English:
            // German's longer kinds and captions of the other columns need
            // more than this platform's wide font leaves on the screen.
            auto *folders = shown->findChild<QTreeView *>(QStringLiteral("FoldersTree"));
            if (className == "TGalleryForm" && language.Native && folders && folders->isVisible()
                && folders->model()->rowCount() > 0) {
                QApplication::processEvents();
                const int need = static_cast<QAbstractItemView *>(folders)->sizeHintForColumn(fcName);
                EXPECT_GE(folders->header()->sectionSize(fcName), need) << "of " << folders->width() << " px";
            }
            // The profiles' edit panel is a form of its own below the grid.
            if (className == "TProfilesForm") {
                auto *grid = shown->findChild<QTreeView *>(QStringLiteral("ProfilesGrid"));
                ASSERT_NE(grid, nullptr);
                EXPECT_EQ(grid->currentIndex().row(), chosenProfile);
                auto *volume = shown->findChild<QLabel *>(QStringLiteral("VolumeLabel"));
                ASSERT_NE(volume, nullptr);
                EXPECT_EQ(volume->text(), QCoreApplication::translate("TProfileEditPanel", "Volume:"));
                if (!language.Native) {
                    EXPECT_NE(volume->text(), QStringLiteral("Volume:"));
                }
            }
        }
    }
    EXPECT_TRUE(galleryFolderSeen);
    EXPECT_EQ(size_t(tableWindowsSeen.size()), std::size(TableWindows));
}

} // namespace

namespace {

// The topic the help shows now; empty for its first page.
QString ShownTopic()
{
    return HelpViewer ? HelpViewer->Browser->source().fragment() : QStringLiteral("(no help)");
}

// F1 where the user is: the key goes to the focused control.
void PressF1()
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_F1);
    QApplication::processEvents();
}

// A read of the call log, then a click on its node in the tree, as a user
// goes back to the list: F1 speaks of the call log, in either language, and
// so do a question box it asks and the About window opened from there.
TEST_F(LanguageSwitchTest, F1AfterTheCallLogWasReadSpeaksOfTheCallLog)
{
    if (!QFileInfo::exists(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")))
        GTEST_SKIP() << "built without language files (lrelease missing)";
    const TLanguageRecord *german = localizer.FindLanguage(QStringLiteral("de.qm"));
    ASSERT_NE(german, nullptr);
    const TLanguageRecord english = localizer.Languages().constFirst();

    ShowMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(form->HelpFile().isEmpty());
    sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json")));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    const QString callLog = HelpAnchor(45551);

    for (const TLanguageRecord &language : {*german, english}) {
        SCOPED_TRACE(language.EnglishName.toStdString());
        Switch(language);
        TTreeNode *logNode = phone->Nodes().LogNode;
        ASSERT_NE(logNode, nullptr);
        Show(logNode);
        ASSERT_FALSE(HasFatalFailure());
        QWidget *window = form->ActiveSectionForm();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(QByteArray(window->metaObject()->className()), "TCallsLogForm");
        QApplication::setActiveWindow(form.get());
        auto *read = window->findChild<QAction *>(QStringLiteral("aReadReport"));
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->isEnabled());
        // The read locks the tree while it runs and gives the focus back.
        // On a busy machine a window the switch or the showing opened may
        // still hold the activation for a moment.
        ASSERT_TRUE(WaitFor(
            [&] {
                QApplication::setActiveWindow(form.get());
                form->PhoneTree->setFocus();
                return form->PhoneTree->hasFocus();
            },
            kArrivalMs));
        read->trigger();
        QApplication::processEvents();
        EXPECT_EQ(form->focusWidget(), form->PhoneTree)
            << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : "none");

        // The click on the node the window shows; the window system makes
        // the window clicked the active one.
        QApplication::setActiveWindow(form.get());
        const QModelIndex at = form->PhoneTree->Model()->IndexOf(phone->Nodes().LogNode);
        ASSERT_TRUE(at.isValid());
        const QRect row = form->PhoneTree->visualRect(at);
        QTest::mouseClick(form->PhoneTree->viewport(), Qt::LeftButton, {}, row.center());
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        EXPECT_TRUE(form->PhoneTree->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        PressF1();
        EXPECT_EQ(ShownTopic(), callLog);
        delete HelpViewer.data();

        // Wherever the focus is in the main window, F1 speaks of the page on
        // show: the folder drop-down above the tree has no topic of its own.
        auto *folders = form->findChild<QWidget *>(QStringLiteral("CBBFolders"));
        ASSERT_NE(folders, nullptr);
        QApplication::setActiveWindow(form.get());
        folders->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), folders);
        PressF1();
        EXPECT_EQ(ShownTopic(), callLog);
        delete HelpViewer.data();

        // A question the page asks, and the About window.
        QString inQuestion;
        QTimer::singleShot(0, form.get(), [&inQuestion] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QApplication::setActiveWindow(box);
            PressF1();
            inQuestion = ShownTopic();
            delete HelpViewer.data();
            box->button(QMessageBox::No)->click();
        });
        QApplication::setActiveWindow(form.get());
        folders->setFocus();
        form->ShowMessageBox(QMessageBox::Question, QStringLiteral("Delete the events?"),
                             QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(inQuestion, callLog);
        QString inAbout;
        QTimer::singleShot(0, form.get(), [&inAbout] {
            auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!about)
                return;
            QApplication::setActiveWindow(about);
            PressF1();
            inAbout = ShownTopic();
            delete HelpViewer.data();
            about->reject();
        });
        QAction *aboutItem = form->MenuItem("AboutItem");
        ASSERT_NE(aboutItem, nullptr);
        aboutItem->trigger();
        EXPECT_EQ(inAbout, callLog);
    }
}

} // namespace
