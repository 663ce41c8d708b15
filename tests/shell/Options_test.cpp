// The options window driven offscreen over a real options model: its
// controls against the registry, OK and Cancel, the connection list, the
// category mapping, the shrink preview, the country codes and the Notes
// field mapping.

#include "shell/options/Options.h"

#include "contacts/exchange/ImportOptions.h"
#include "link/core/TraceLog.h"
#include "link/transport/PhoneFinderSwitches.h"
#include "options/OptionsModel.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "shell/MainIntf.h"
#include "shell/WindowMessages.h"
#include "shell/controls/ColorButton.h"
#include "shell/options/EditMCCMNC.h"
#include "shell/options/OptionBindings.h"
#include "shell/options/OptionsCategories.h"
#include "shell/options/OptionsPorts.h"
#include "shell/options/PBNFieldsMapping.h"
#include "support/shell/CellEditors.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QSlider>
#include <QSpinBox>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for the phone finder. It keeps what the tests look at, the active flag and the enabled
// ports, and drops the other switches; the port counts it reports decide how the driver rows look
// and behave.
class OptionsWindowFinder : public IPhoneFinderSwitches
{
public:
    void SetActive(bool on) override { active = on; }
    void SetPortEnabled(int port, bool on) override { ports[port] = on; }
    void SetPortType(int, quint8) override {}
    // A port that was never set reads as disabled. The count is checked first because at() throws
    // for a missing key, and a const map has no operator[].
    bool GetPortEnabled(int port) const override { return ports.count(port) && ports.at(port); }
    quint8 GetPortType(int) const override { return 0; }
    void SetSearchIrDA(bool) override {}
    void SetSearchUSB(bool) override {}
    void SetSearchActiveSync(bool) override {}
    void SetSearchMicrosoft(bool) override {}
    void SetSearchWidcomm(bool) override {}
    void SetSearchAVM(bool) override {}
    void SetSearchXTND(bool) override {}
    void SetSearchIVT(bool) override {}
    void SetSearchMobileAction(bool) override {}
    void SetSearchToshiba(bool) override {}
    // Every stack installed with two ports, unless the test says otherwise.
    int GetStackPortCount(int type) const override
    {
        // A type listed in counts gives its own number, any other type gives 2. Tests change the
        // map before Make, so that the window sees the numbers from its creation on.
        const auto found = counts.find(type);
        return found != counts.end() ? found->second : 2;
    }

    // Microsoft starts with 0, a stack that is there but has no ports. A test sets -1 for a stack
    // that is not there or cannot be used.
    std::map<int, int> counts{{ctMicrosoftBT, 0}};
    bool active = false;
    std::map<int, bool> ports;
};

// The main window's part: the import options and the country list.
class OptionsWindowHost : public IOptionsHost
{
public:
    // Reads from the same key that SaveImportOptions writes. Groups a test adds to Import are
    // therefore also saved to the registry before the window is made, so that a load does not lose
    // them.
    void LoadImportOptions() override { Import.LoadFromRegistry(QString::fromLatin1(OptionsRegistryKey)); }
    void SaveImportOptions() override { Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey)); }
    void ApplyCountryList() override
    {
        // Nothing is passed on while no options window is set.
        if (OptionsForm)
            OptionsForm->ApplyCountryList();
    }

    TImportOptions Import;
};

// One message the window wanted to show, as the hook set in Make records it.
struct OptionsWindowBox
{
    QMessageBox::Icon Icon;
    QString Text;
};

// Gives each test a window over empty settings and an empty data folder. A test first writes the
// registry values and files it needs, then calls Make, then works the controls and checks the
// stored values, the finder and the recorded boxes.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ForgetEverything();
        QDir().mkpath(DataDir());
    }
    void TearDown() override
    {
        // The window goes first: its destruction writes the code lists into the data folder, which
        // would otherwise come back after the cleanup. Its hooks also use ports and Boxes, which
        // are declared after form and so would be destroyed before it.
        form.reset();
        ForgetEverything();
    }

    static void ForgetEverything()
    {
        // The stored settings, the registry's loaded copy, the data files and the option variables
        // are four separate places. One left as it was would carry values from one test into the
        // next.
        ClearProgramSettings();
        Zandrel::Registry::DiscardLoadedState();
        QDir(DataDir()).removeRecursively();
        ResetOptionVariables();
    }
    static QString DataDir() { return Zandrel::ProgramPath(QStringLiteral("Data")); }

    // The window over a fresh model, as the program makes it.
    TOptionsForm &Make(QStringList serialPorts = {QStringLiteral("3=Phone simulator (COM3)"),
                                                  QStringLiteral("1=Communications Port"),
                                                  QStringLiteral("7=USB serial")})
    {
        // Meant for one call per test: the model is replaced before the form, so a form from an
        // earlier call would outlive the model it was made over.
        model = std::make_unique<TOptionsModel>(&finder, &host, &keyring);
        // The window's creation reads the ports; the hook is in place from
        // the first show on, so the list is set before it.
        ports = serialPorts;
        form = std::make_unique<TOptionsForm>(*model, &host.Import, &finder);
        // Reads the member at each call, so the window gets the list as it stands at that moment.
        form->SerialPortList = [this] { return ports; };
        // Takes the place of a real modal box, which would block the test. Answer is read when the
        // question comes, so a test can set it anew between two commands.
        form->MessageBox = [this](QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons) {
            Boxes.push_back({icon, text});
            return int(Answer);
        };
        form->ShowHelp = [this](int context) { HelpShown << context; };
        form->show();
        // Lets the show and layout events run, so that sizes and positions are settled before a
        // test measures them.
        QApplication::processEvents();
        return *form;
    }

    template <class Control>
    Control *Find(const char *name)
    {
        auto *control = form->findChild<Control *>(QString::fromLatin1(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing control is
        // reported by name here and the null still goes back to the caller.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static QString Stored(const char *section, const char *name)
    {
        Zandrel::Registry::DiscardLoadedState();
        const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("<none>"));
    }

    QTreeWidgetItem *PortRow(int code)
    {
        QTreeWidget *tree = Find<QTreeWidget>("PortsTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            // The cast relies on the top-level rows of this tree being TPortItem objects. The
            // result is null when no row has the code, and a pointer got here must not be kept
            // past the row's deletion, so tests look the row up again.
            if (static_cast<TPortItem *>(tree->topLevelItem(i))->Row.Code == code)
                return tree->topLevelItem(i);
        }
        return nullptr;
    }

    // The open port picker of the connection list: it lies over the list,
    // on the list's parent.
    static QComboBox *PortEditor(const QTreeWidget &tree)
    {
        return tree.parentWidget()->findChild<QComboBox *>();
    }

    // Esc in the open port picker.
    static void CancelOpenEdit(QTreeWidget &tree)
    {
        QApplication::processEvents();
        auto *editor = PortEditor(tree);
        // Ends this helper only; the calling test goes on with the failure recorded.
        ASSERT_NE(editor, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Goes straight to the picker, so the test does not depend on which widget has the focus.
        QApplication::sendEvent(editor, &escape);
        QApplication::processEvents();
        // The edit ended, not the window.
        EXPECT_TRUE(tree.window()->isVisible());
        EXPECT_EQ(PortEditor(tree), nullptr);
    }

    // The finder, host and keyring are handed to the model by address. Being declared before model
    // and form, they are destroyed after them.
    OptionsWindowFinder finder;
    OptionsWindowHost host;
    Zandrel::MemorySecretStore keyring;
    std::unique_ptr<TOptionsModel> model;
    std::unique_ptr<TOptionsForm> form;
    QStringList ports;
    std::vector<OptionsWindowBox> Boxes;
    QList<int> HelpShown;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

} // namespace

TEST_F(OptionsWindowTest, EveryBoundControlAndRowExistsAndEveryControlHasAName)
{
    TOptionsForm &window = Make();
    // The comparison with an empty list makes a failure print the names of whatever is missing.
    EXPECT_EQ(MissingOptionBindings(window), QStringList());
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // The kinds of control a user can type into, choose from or press; labels, frames and
        // pages are passed over.
        const bool reachable = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control) ||
                               qobject_cast<QSpinBox *>(control) || qobject_cast<QSlider *>(control) ||
                               qobject_cast<QTreeWidget *>(control) || qobject_cast<QListWidget *>(control) ||
                               qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QAbstractButton *>(control);
        // Names starting with "qt_" belong to parts that Qt creates inside its own widgets; they
        // and nameless children are not the window's own controls.
        if (!reachable || control->objectName().startsWith(QLatin1String("qt_")) || control->objectName().isEmpty())
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(control);
        // A button without an accessible name is read by its caption, so the caption counts as its
        // name. For other controls an empty accessible name stays empty and fails.
        const QString name = control->accessibleName().isEmpty() && button ? button->text() : control->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
    }
}

TEST_F(OptionsWindowTest, EveryEditableBoxReadsItsNameWhereTheTypingIs)
{
    TOptionsForm &window = Make();
    int editable = 0;
    for (QComboBox *box : window.findChildren<QComboBox *>()) {
        if (!box->lineEdit())
            continue;
        ++editable;
        // The inner line edit of an editable box is an accessible object of its own and takes the
        // typing, so the name given to the box has to be found there as well.
        QAccessibleInterface *line = QAccessible::queryAccessibleInterface(box->lineEdit());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(QAccessible::Name), box->accessibleName()) << box->objectName().toStdString();
    }
    // Without an editable box the loop would check nothing and still pass.
    EXPECT_GT(editable, 0);
    auto *format = Find<QComboBox>("PBDefaultNameFormatCombo");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(format->lineEdit())->text(QAccessible::Name),
              S("Default full name format"));
}

TEST_F(OptionsWindowTest, TreeShowsSevenNodesOverTheirPages)
{
    // A larger font than the design's: the captions must still fit.
    const QFont saved = QApplication::font();
    QFont large = saved;
    large.setPointSize(saved.pointSize() + 5);
    QApplication::setFont(large);
    // The font belongs to the whole application; the guard puts it back even when an assertion
    // leaves the test early, so later tests measure with the usual one.
    const auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
    TOptionsForm &window = Make();
    auto *tree = Find<QTreeWidget>("OptionsTree");
    auto *pages = Find<QStackedWidget>("NB");
    QStringList shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        shown << (*it)->text(0) + QStringLiteral(" -> ") + pages->currentWidget()->objectName();
    }
    EXPECT_EQ(shown, QStringList({S("Connection & Common -> ConnectionPage"), S("Phonebook -> PhonebookPage"),
                                  S("Import & Export -> PBImportExportPage"),
                                  S("Outlook mapping -> PBOutlookMappingPage"), S("Messaging -> SMSManagerPage"),
                                  S("Calendar -> CalendarPage"), S("Gallery -> GalleryPage")}));
    // No caption is cut: the tree is as wide as its widest row.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect row = tree->visualItemRect(*it);
        // The row's left edge already contains the indentation of a child node. The icon's width
        // is added where there is one, and the caption's own width must then still end inside the
        // viewport.
        const int icon = (*it)->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        EXPECT_LE(row.left() + icon + tree->fontMetrics().horizontalAdvance((*it)->text(0)), tree->viewport()->width())
            << (*it)->text(0).toStdString();
    }
    (void)window;
}

TEST_F(OptionsWindowTest, OkWithUnorderedActiveTimeKeepsTheWindowOpenAndSavesTheRest)
{
    Make();
    Find<QCheckBox>("CommonMarkChangedCheck")->setChecked(false);
    Find<QCheckBox>("PBShowDeletedCheck")->setChecked(false);
    Find<QCheckBox>("TotalMessagesCheck")->setChecked(true);
    Find<QCheckBox>("ShowPopupImagesCheck")->setChecked(false);
    Find<QCheckBox>("CheckShowOnlyActiveTime")->setChecked(true);
    Find<TColorButton>("IllegalColorButton")->SetColor(clNavy);
    Find<QLineEdit>("VowelsEdit")->setText(S("ae"));
    // Start 30 lies after end 20, which is the order OK has to refuse. The settings above are
    // valid and must be saved in spite of it.
    Find<QComboBox>("EditActiveTimeStartsOn")->setCurrentIndex(30);
    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(20);

    Find<QPushButton>("OkButton")->click();

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, S("Time of beginning cannot be more time of end!"));
    EXPECT_TRUE(form->KeepOpen());
    EXPECT_TRUE(form->isVisible());
    // The refusal also brings the page with the two time boxes to the front, whichever page was
    // shown before.
    EXPECT_EQ(Find<QStackedWidget>("NB")->currentWidget()->objectName(), S("CalendarPage"));
    EXPECT_EQ(Stored("Common", "MarkChanged"), S("0"));
    EXPECT_EQ(Stored("Common", "clIllegal"), S("clNavy"));
    EXPECT_EQ(Stored("Phonebook", "ShowDeletedContacts"), S("0"));
    EXPECT_EQ(Stored("SMS Manager", "ShowTotalMessages"), S("1"));
    EXPECT_EQ(Stored("SMS Manager", "Vowels"), S("ae"));
    EXPECT_EQ(Stored("Gallery", "ShowPopupImages"), S("0"));
    EXPECT_EQ(Stored("Calendar", "ShowOnlyActiveTime"), S("1"));
    // The unordered pair itself is neither applied nor saved.
    EXPECT_EQ(Stored("Calendar", "ActiveTimeStartsOn"), S("16"));
    // The stored 16 and this 42 are the values of a fresh start: the refused 30 and 20 reached
    // neither the registry nor the variables.
    EXPECT_EQ(CalendarOptions.ActiveTimeEndsOn, 42);
    EXPECT_EQ(IllegalColor, clNavy);

    // Put in order, OK closes.
    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(40);
    Find<QPushButton>("OkButton")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    // With 30 and 40 the pair is in order, so the same start that was refused before is now
    // stored.
    EXPECT_EQ(Stored("Calendar", "ActiveTimeStartsOn"), S("30"));
}

TEST_F(OptionsWindowTest, CancelRestoresTheControlsAndTheCloseBoxDoesNot)
{
    Make();
    auto *check = Find<QCheckBox>("CommonWarnUnsavedChangesCheck");
    auto *edit = Find<QLineEdit>("PBAddressFormatEdit");
    const QString format = edit->text();
    check->setChecked(false);
    edit->setText(S("%City"));
    Find<QPushButton>("CancelButton")->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(edit->text(), format);
    EXPECT_EQ(form->result(), int(QDialog::Rejected));

    form->show();
    // Changed again after the second show, so the next check tells whether closing by the close
    // box puts the control back, as Cancel did.
    check->setChecked(false);
    form->close();
    EXPECT_FALSE(check->isChecked());
    // Neither way out writes anything: the cleared registry still has no such value.
    EXPECT_EQ(Stored("Common", "WarnUnsavedChanges"), S("<none>"));
}

TEST_F(OptionsWindowTest, ProxyEditsFollowTheirBoxAndBadStartsShowOnlyForTheirMode)
{
    Make();
    auto *proxy = Find<QCheckBox>("UpdateUseProxyCheck");
    for (bool on : {true, false}) {
        proxy->setChecked(on);
        for (const char *name : {"ProxyAddrEdit", "ProxyUserEdit", "ProxyPasswordEdit"})
            EXPECT_EQ(Find<QLineEdit>(name)->isEnabled(), on) << name;
    }
    const char *radios[] = {"PBCityCodeKeepRadio", "PBCityCodeRemoveRadio", "PBCityCodeDelete1Radio",
                            "PBCityCodeDelete2Radio", "PBCityCodeBadStartsRadio"};
    for (int i = 0; i < 5; ++i) {
        Find<QRadioButton>(radios[i])->setChecked(true);
        // isHidden looks at the control's own flag. isVisible would also be false whenever the
        // control's page is not the one in front, and the check would then say nothing about the
        // radio button.
        EXPECT_EQ(!Find<QLineEdit>("PBBadStartsEdit")->isHidden(), i == 4) << radios[i];
        EXPECT_EQ(!Find<QLabel>("PBBadStartsLabel")->isHidden(), i == 4) << radios[i];
    }
}

TEST_F(OptionsWindowTest, AntivirusPathIsRedWhileItNamesNoFile)
{
    Make();
    auto *edit = Find<QLineEdit>("AntivirusEdit");
    const QString program = DataDir() + S("/scanner");
    WriteFile(program, "#!/bin/sh\n");
    const QColor normal = form->palette().color(QPalette::Text);
    // An empty or blank path counts as no path and keeps the normal colour. The last case has
    // blanks around an existing file's name, so the path must be trimmed before the file is looked
    // for.
    for (const auto &[text, red] : std::vector<std::pair<QString, bool>>{
             {S(""), false}, {S("  "), false}, {DataDir() + S("/nothing"), true}, {S(" ") + program + S(" "), false}}) {
        edit->setText(text);
        EXPECT_EQ(edit->palette().color(QPalette::Text), red ? QColor(Qt::red) : normal) << text.toStdString();
    }
}

TEST_F(OptionsWindowTest, ShrinkPreviewAtEachPosition)
{
    Make();
    // The two blanks after the hyphen are there on purpose: removing the second one is the whole
    // difference between positions 0 and 1.
    const QString crlfSample = S("These options -  to simplify your efforts to fit a message in one SMS. Now it's \r\n"
                                 "easy as one, two, three ....");
    const QString oneBlank = S("These options - to simplify your efforts to fit a message in one SMS. Now it's \r\n"
                               "easy as one, two, three ....");
    // One text per position. 0 leaves the sample alone, 1 and 2 join the double blank, 3 takes out
    // the blanks and starts each word with a capital, 4 also drops the line break and most of the
    // punctuation, and 5 drops the vowels and the last full stops.
    const QString expected[] = {
        crlfSample,
        oneBlank,
        oneBlank,
        S("TheseOptions-ToSimplifyYourEffortsToFitAMessageInOneSMS.NowIt's\r\nEasyAsOne,Two,Three...."),
        S("TheseOptionsToSimplifyYourEffortsToFitAMessageInOneSMS.NowItsEasyAsOneTwoThree."),
        S("ThsPtnsTSmplfyYrFfrtsTFtMssgNNSMSNwTsSySNTwThr"),
    };
    auto *track = Find<QSlider>("ShrinkTrackBar");
    // A slider that already stands at 0 emits no signal for setValue(0), so the first round then
    // checks the preview as the window filled it by itself.
    for (int level = 0; level <= 5; ++level) {
        track->setValue(level);
        // The text box returns line ends as \n, while the expected texts have \r\n.
        EXPECT_EQ(Find<QPlainTextEdit>("AfterMemo")->toPlainText().replace(S("\n"), S("\r\n")), expected[level])
            << level;
        EXPECT_EQ(Find<QLabel>("SourceTextLengthLabel")->text(), S("(Text length: %1)").arg(crlfSample.size()));
        // The length is that of the \r\n form, so the line break counts as two characters.
        EXPECT_EQ(Find<QLabel>("DestTextLengthLabel")->text(), S("(Text length: %1)").arg(expected[level].size()))
            << level;
    }
}

// --- The connection list ---------------------------------------------------

TEST_F(OptionsWindowTest, PortTextsAndPickList)
{
    // The name is cut at its first bracket together with the blank before it, so "Port (COM1) one"
    // becomes "Port". An entry with an empty name, "7=", is kept.
    const QStringList serial = TrimSerialPortList({S("3=Phone simulator (COM3)"), S("1=Port (COM1) one"), S("7=")});
    EXPECT_EQ(serial, QStringList({S("3=Phone simulator"), S("1=Port"), S("7=")}));
    TPortRow own;
    own.Code = 1;
    own.PortType = ctBluetoothSerial;
    TPortRow other;
    other.Code = 3;
    EXPECT_EQ(PortRowCaption(own, serial), S("COM1 [Port]"));
    EXPECT_EQ(PortRowInfo(own), S("Bluetooth serial port"));
    EXPECT_EQ(PortRowInfo(other), S("Not used"));
    // The row's own port first, then the free ones in the machine's order.
    EXPECT_EQ(PortPickList(own, {own, other}, serial), QStringList({S("COM1 [Port]"), S("COM7 []")}));
    // The machine's order is 3, 1, 7. Rows hold 3 and 1, so 7 is the first one left.
    EXPECT_EQ(FirstFreePort({own, other}, serial), 7);

    // Texts as a user may type them, each applied to a row that stands at port 1. A COM number
    // replaces the code, and a text without one leaves the 1; the word Bluetooth in either case
    // gives the serial type, and without it the type is "not used".
    struct
    {
        const char *text;
        int code;
        int type;
    } rows[] = {{"COM7 [x]", 7, ctNotUsed}, {"COM9 [Bluetooth link]", 9, ctBluetoothSerial},
                {"my bluetooth", 1, ctBluetoothSerial}, {"no number", 1, ctNotUsed}};
    for (const auto &row : rows) {
        TPortRow port;
        port.Code = 1;
        SetPortRowValue(port, QString::fromLatin1(row.text));
        EXPECT_EQ(port.Code, row.code) << row.text;
        EXPECT_EQ(port.PortType, row.type) << row.text;
    }
}

TEST_F(OptionsWindowTest, InsertedPortWithEveryPortTakenGetsZeroAndCancellingRemovesIt)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        // The value's name carries the port number and its content the connection type. The file
        // is written inside this block, before Make reads the settings.
        ini.WriteInteger(S("Common"), S("COM3"), ctBluetoothSerial);
        ini.UpdateFile();
    }
    Make({S("3=Phone simulator (COM3)")});
    auto *tree = Find<QTreeWidget>("PortsTree");
    const int rows = tree->topLevelItemCount();
    form->InsertPort();
    EXPECT_EQ(form->EditState(), esInserted);
    // The machine's one port, 3, already has a row, so no free number is left and the new row gets
    // 0.
    ASSERT_NE(PortRow(0), nullptr);
    CancelOpenEdit(*tree);
    EXPECT_EQ(PortRow(0), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), rows);
    EXPECT_EQ(form->EditState(), esNone);
}

TEST_F(OptionsWindowTest, TwoRowsWithOneNumberSaveOneValueAndRemoveAllDoesNothing)
{
    Make();
    auto *tree = Find<QTreeWidget>("PortsTree");
    // Each round adds a row and cancels its first edit, which takes the row away again, so the
    // tree is back to its fixed rows afterwards.
    for (int i = 0; i < 2; ++i) {
        form->InsertPort();
        CancelOpenEdit(*tree);
    }
    // The cancelled first edits removed both; add two and give both port 3.
    for (int i = 0; i < 2; ++i) {
        TPortRow row;
        row.Code = 3;
        row.Enabled = true;
        row.PortType = ctBluetoothSerial;
        auto *item = new TPortItem(row);
        item->Refresh(form->SerialPorts());
        // The tree owns the item from here on, so the test never deletes it.
        tree->addTopLevelItem(item);
    }
    const int count = tree->topLevelItemCount();
    form->RemoveAllPorts();
    // The command leaves the rows alone, including the two just added.
    EXPECT_EQ(tree->topLevelItemCount(), count);

    // Start 16 and end 40 are in order, so OK is not held back by the check of the active time.
    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(40);
    Find<QPushButton>("OkButton")->click();
    // Both rows write to the one value named after port 3. The stored 3 is the number of the
    // connection type, not of the port.
    EXPECT_EQ(Stored("Common", "COM3"), S("3"));
    EXPECT_TRUE(finder.GetPortEnabled(3));
    EXPECT_TRUE(finder.active);
}

TEST_F(OptionsWindowTest, CheckingADriverWithoutPortsUnchecksItAndOffersHelp)
{
    Make();
    QTreeWidgetItem *microsoft = PortRow(prMicrosoftBT);
    ASSERT_NE(microsoft, nullptr);
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        Answer = answer;
        // The row's check is set the way a click sets it. The finder reports 0 ports for this
        // driver, so the window takes the check back at once, whichever answer is given.
        microsoft->setCheckState(0, Qt::Checked);
        EXPECT_EQ(microsoft->checkState(0), Qt::Unchecked);
        EXPECT_FALSE(static_cast<TPortItem *>(microsoft)->Row.Enabled);
    }
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, S("No Bluetooth virtual COM ports found for the selected driver: Microsoft Bluetooth.\r"
                               "Do you want to see help topic learning how to add virtual COM ports for Microsoft "
                               "Bluetooth?"));
    // Two questions but one help call: No unchecks the row and opens nothing, Yes unchecks it and
    // opens the topic.
    EXPECT_EQ(HelpShown, QList<int>({15100}));

    // A driver with ports is simply checked.
    QTreeWidgetItem *widcomm = PortRow(prWidcommBT);
    widcomm->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(static_cast<TPortItem *>(widcomm)->Row.Enabled);
    EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(OptionsWindowTest, DeletingACustomPortAsksFirst)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        ini.WriteInteger(S("Common"), S("COM7"), ctBluetoothSerial);
        ini.UpdateFile();
    }
    Make();
    auto *tree = Find<QTreeWidget>("PortsTree");
    // Deleting works on the current row, and the button's state follows it too.
    tree->setCurrentItem(PortRow(7));
    EXPECT_TRUE(Find<QPushButton>("RemovePortButton")->isEnabled());
    Answer = QMessageBox::No;
    form->DeleteFocusedPort();
    // Looked up anew, since the row object would be gone had the No been ignored.
    ASSERT_NE(PortRow(7), nullptr);
    Answer = QMessageBox::Yes;
    form->DeleteFocusedPort();
    EXPECT_EQ(PortRow(7), nullptr);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, S("Delete COM7 [USB serial] from connections list?"));
    // A fixed row is no custom port: nothing is asked.
    tree->setCurrentItem(PortRow(prUSB));
    form->DeleteFocusedPort();
    EXPECT_EQ(Boxes.size(), 2u);
}

// --- The category mapping --------------------------------------------------

TEST_F(OptionsWindowTest, GroupColumnShowsTheLongestGroupNameWhole)
{
    // As long as "Ignored categories" is in German.
    const QString name = S("Ignorierte Kategorien der Firma");
    host.Import.OutlookMapping.AddGroup(name);
    host.Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
    Make();
    // Brought to the front and laid out first, so that the column has its real width when it is
    // measured.
    form->findChild<QStackedWidget *>(S("NB"))->setCurrentWidget(form->findChild<QWidget *>(S("PBOutlookMappingPage")));
    QApplication::processEvents();
    auto *tree = Find<QTreeWidget>("PBOCategoryMappingTree");
    EXPECT_GE(tree->columnWidth(0), tree->fontMetrics().horizontalAdvance(name));
}

// A value longer than its box shows its beginning, where a user starts
// reading: the full-address format's default is wider than its box.
TEST_F(OptionsWindowTest, EveryFilledEditShowsTheBeginningOfItsText)
{
    Make();
    form->findChild<QStackedWidget *>(S("NB"))->setCurrentWidget(form->findChild<QWidget *>(S("PhonebookPage")));
    QApplication::processEvents();
    auto *address = Find<QLineEdit>("PBAddressFormatEdit");
    // Makes sure the case is the one meant: a text that fits its box would show its beginning
    // anyway.
    ASSERT_GT(address->fontMetrics().horizontalAdvance(address->text()), address->width());
    // With the cursor at position 0, its rectangle stands near the left edge only if the text is
    // scrolled to its beginning; a quarter of the width leaves room for frame and margins.
    EXPECT_LT(address->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), address->width() / 4);
    int filled = 0;
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        if (edit->text().isEmpty())
            continue;
        ++filled;
        EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString() << " \"" << edit->text().toStdString()
                                             << '"';
    }
    // Keeps the loop from passing because the boxes happened to be empty.
    EXPECT_GT(filled, 3);
}

// Each control of the calendar page sits beside its label, not at the far
// end of a wide page.
TEST_F(OptionsWindowTest, CalendarControlsStandBesideTheirLabels)
{
    Make();
    form->findChild<QStackedWidget *>(S("NB"))->setCurrentWidget(form->findChild<QWidget *>(S("CalendarPage")));
    QApplication::processEvents();
    const struct
    {
        const char *label;
        const char *control;
    } pairs[] = {{"WeekStartLabel", "ComboWeekStart"}, {"HourTypeLabel", "ComboHourType"}};
    for (const auto &pair : pairs) {
        auto *label = Find<QWidget>(pair.label);
        auto *control = Find<QWidget>(pair.control);
        // The label may be stretched wider than its caption, so its end is taken from the width of
        // the text and not from the widget's right edge.
        const int labelEnd = label->mapTo(form.get(), QPoint(label->fontMetrics().horizontalAdvance(
                                                                 label->property("text").toString()), 0)).x();
        // Label and control can have different parents; both positions are therefore mapped to the
        // window before they are subtracted.
        const int gap = control->mapTo(form.get(), QPoint()).x() - labelEnd;
        EXPECT_LT(gap, form->width() / 3) << pair.control;
    }
}

TEST_F(OptionsWindowTest, IgnoredCategoriesRowStaysLastAndIsNeverDeleted)
{
    host.Import.OutlookMapping.AddGroup(S("Work"));
    // Index 0 is "Work", the one group added so far. Later groups are added after it, and the tree
    // sorts them for itself.
    host.Import.OutlookMapping.SetCategories(0, S("Business"));
    host.Import.OutlookMapping.AddGroup(S("Друзья"));
    host.Import.OutlookMapping.AddGroup(S("Arbeit"));
    host.Import.OutlookMapping.SetUnwanted(S("Junk"));
    host.Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
    Make();
    auto *tree = Find<QTreeWidget>("PBOCategoryMappingTree");
    auto names = [tree] {
        QStringList list;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            list << tree->topLevelItem(i)->text(0);
        return list;
    };
    // Names in any script sort as written, not as "?".
    EXPECT_EQ(names(), QStringList({S("Arbeit"), S("Work"), S("Друзья"), S("Ignored categories")}));
    QTreeWidgetItem *ignored = tree->topLevelItem(3);
    EXPECT_FALSE(ignored->data(0, Qt::CheckStateRole).isValid());

    // The column decides what the command deletes. In column 0 it would be the row itself, which
    // is refused for the ignored categories without a question.
    tree->setCurrentItem(ignored, 0);
    form->DeleteFocusedCategory();
    EXPECT_TRUE(Boxes.empty());
    // In column 1 it is the row's categories: "Junk" is emptied, again without a question, and the
    // row stays.
    tree->setCurrentItem(ignored, 1);
    form->DeleteFocusedCategory();
    EXPECT_EQ(ignored->text(1), S(""));
    EXPECT_TRUE(Boxes.empty());

    // Answer is still Yes from the fixture, so the one question asked lets the groups go.
    form->DeleteAllGroups();
    EXPECT_EQ(names(), QStringList({S("Ignored categories")}));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, S("Delete all groups mapping?"));
}

TEST_F(OptionsWindowTest, GroupRenamedEmptyStaysInTheTreeAndIsSkippedByApply)
{
    host.Import.OutlookMapping.AddGroup(S("Work"));
    host.Import.OutlookMapping.AddGroup(S("Home"));
    host.Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
    Make();
    auto *tree = Find<QTreeWidget>("PBOCategoryMappingTree");
    QTreeWidgetItem *home = tree->topLevelItem(0);
    ASSERT_EQ(home->text(0), S("Home"));
    // Set on the item directly, not through the editor, to have a row without a name when OK is
    // pressed.
    home->setText(0, QString());
    tree->setCurrentItem(tree->topLevelItem(1), 0);
    Answer = QMessageBox::No;
    form->DeleteFocusedCategory();
    // Home without its name, Work and the ignored categories make 3; the No kept the group.
    EXPECT_EQ(tree->topLevelItemCount(), 3);

    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(40);
    Find<QPushButton>("OkButton")->click();
    // The nameless group is left out of the mapping that OK applies, so of two groups only Work is
    // there. The tree itself is not cleaned up and keeps its 3 rows.
    ASSERT_EQ(host.Import.OutlookMapping.Count(), 1);
    EXPECT_EQ(host.Import.OutlookMapping.GetGroupName(0), S("Work"));
    EXPECT_EQ(tree->topLevelItemCount(), 3);
}

TEST_F(OptionsWindowTest, LanguageChangeGivesTheListsTheirHeaders)
{
    Make();
    // The message goes to the window directly, and the result says that the window handled it.
    EXPECT_TRUE(SendWindowMessage(form.get(), WM_LANGUAGE_CHANGED));
    auto header = [this](const char *tree, int column) { return Find<QTreeWidget>(tree)->headerItem()->text(column); };
    EXPECT_EQ(header("PortsTree", 0), S("Connection Port"));
    EXPECT_EQ(header("PortsTree", 1), S("Connection type"));
    EXPECT_EQ(header("PBOCategoryMappingTree", 0), S("Group"));
    EXPECT_EQ(header("PBOCategoryMappingTree", 1), S("Categories"));
}

// --- Country codes ---------------------------------------------------------

TEST_F(OptionsWindowTest, CountryPageEditsTheCopyAndOkWritesIt)
{
    // Each line holds country, network, country code and network code, parted by tabs. The file
    // has to be there before Make, since the window reads it when it is created.
    WriteFile(DataDir() + S("/Codes.txt"), "Russia\tMTS\t250\t01\r\nGermany\tT-Mobile\t262\t01\r\n");
    Make();
    auto *countries = Find<QListWidget>("MCCList");
    auto *networks = Find<QListWidget>("MNCList");
    ASSERT_EQ(countries->count(), 2);
    // Germany stands second in the file and first in the list, as the countries are sorted by
    // name.
    EXPECT_EQ(countries->item(0)->text(), S("Germany\t262"));
    EXPECT_EQ(networks->item(0)->text(), S("T-Mobile\t01"));

    // The buttons by the selections.
    auto enabled = [this] {
        // One digit per button in the order of the names: add, edit and delete for countries, then
        // the same for networks. "111111" means that a country and a network are both selected.
        QString states;
        for (const char *name : {"AddCountryBtn", "EditCountryBtn", "DeleteCountryBtn", "AddNetworkBtn",
                                 "EditNetworkBtn", "DeleteNetworkBtn"})
            states += Find<QPushButton>(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    };
    EXPECT_EQ(enabled(), S("111111"));

    // Add a network to Germany, then "Add one more" keeps the dialog open.
    OnModal([](QDialog &dialog) {
        // Runs inside the click further down, which does not return before the dialog closes; the
        // handler has to be set before that click.
        auto &edit = static_cast<TEditMCCMNCForm &>(dialog);
        EXPECT_EQ(FormControl<QLabel>(edit, "LabelCountry")->text(), S("Country: Germany\t262"));
        FormControl<QLineEdit>(edit, "NameEdit")->setText(S("Vodafone"));
        FormControl<QLineEdit>(edit, "CodeEdit")->setText(S("02"));
        FormControl<QPushButton>(edit, "AddBtn")->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FormControl<QLineEdit>(edit, "NameEdit")->text(), S(""));
        FormControl<QLineEdit>(edit, "NameEdit")->setText(S("E-Plus"));
        FormControl<QLineEdit>(edit, "CodeEdit")->setText(S("03"));
        FormControl<QPushButton>(edit, "OkBtn")->click();
    });
    Find<QPushButton>("AddNetworkBtn")->click();
    // T-Mobile from the file, Vodafone by "Add one more" and E-Plus by OK; the last one added
    // becomes the current row.
    ASSERT_EQ(networks->count(), 3);
    EXPECT_EQ(networks->currentItem()->text(), S("E-Plus\t03"));

    // Edit Russia to a new name: it keeps its place until the next sort.
    countries->setCurrentRow(1);
    OnModal([](QDialog &dialog) {
        auto &edit = static_cast<TEditMCCMNCForm &>(dialog);
        EXPECT_EQ(FormControl<QLineEdit>(edit, "NameEdit")->text(), S("Russia"));
        FormControl<QLineEdit>(edit, "NameEdit")->setText(S("Austria"));
        FormControl<QPushButton>(edit, "OkBtn")->click();
    });
    Find<QPushButton>("EditCountryBtn")->click();
    EXPECT_EQ(countries->item(1)->text(), S("Austria\t250"));

    // Delete without asking.
    countries->setCurrentRow(0);
    // Row 0 of the countries is still Germany with its 3 networks, so deleting one leaves 2.
    networks->setCurrentRow(0);
    Find<QPushButton>("DeleteNetworkBtn")->click();
    EXPECT_TRUE(Boxes.empty());
    countries->setCurrentRow(0);
    EXPECT_EQ(networks->count(), 2);

    // Cancel leaves the file; OK writes it.
    const QByteArray before = ReadFile(DataDir() + S("/Codes.txt"));
    Find<QPushButton>("CancelButton")->click();
    EXPECT_EQ(ReadFile(DataDir() + S("/Codes.txt")), before);
    form->show();
    QApplication::processEvents();
    // Cancel threw away the edited copy: the second country is Russia again and not Austria.
    EXPECT_EQ(countries->item(1)->text(), S("Russia\t250"));
    Find<QPushButton>("DeleteCountryBtn")->click();
    EXPECT_EQ(countries->count(), 1);
    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(40);
    Find<QPushButton>("OkButton")->click();
    const QByteArray written = ReadFile(DataDir() + S("/Codes.txt"));
    EXPECT_TRUE(written.contains("Russia\tMTS\t250\t01"));
    EXPECT_FALSE(written.contains("Germany"));

    // An emptied list changes nothing.
    form->show();
    QApplication::processEvents();
    Find<QPushButton>("DeleteCountryBtn")->click();
    // With no country left there is nothing to edit or delete and nothing to add a network to, so
    // adding a country is the one command still enabled.
    EXPECT_EQ(enabled(), S("100000"));
    Find<QPushButton>("OkButton")->click();
    EXPECT_EQ(ReadFile(DataDir() + S("/Codes.txt")), written);
}

// The data folder gone from under the window (a file in its place, which
// refuses even root): OK tells that the codes were not saved, and the end's
// saves of the codes and the SMS centres leave their reasons in the trace.
TEST_F(OptionsWindowTest, ACountryCodeOrSmsCentreSaveThatFailsIsTold)
{
    WriteFile(DataDir() + S("/Codes.txt"), "Russia\tMTS\t250\t01\r\n");
    Make();
    ASSERT_TRUE(QDir(DataDir()).removeRecursively());
    WriteFile(DataDir(), "no folder");
    // Removes the file that took the folder's name and makes the folder again, so that the cleanup
    // and later tests find a folder there.
    const auto restore = qScopeGuard([this] {
        QFile::remove(DataDir());
        QDir().mkpath(DataDir());
    });
    Find<QComboBox>("EditActiveTimeEndsOn")->setCurrentIndex(40);
    Find<QPushButton>("OkButton")->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front().Icon, QMessageBox::Warning);
    EXPECT_TRUE(Boxes.front().Text.contains(S("Codes.txt"))) << Boxes.front().Text.toStdString();

    // Emptied so that the lines found below come from the window's destruction and not from the
    // failed OK before it.
    CallLogger.Clear();
    form.reset();
    QStringList traced;
    for (const QByteArray &line : CallLogger.Lines())
        traced << QString::fromLatin1(line);
    // Exactly one line for each file: a failed save of the codes must not keep the SMS centres
    // from being tried and reported.
    for (const char *name : {"Codes.txt", "SMSCenter.txt"})
        EXPECT_EQ(traced.filter(S("OptionsForm.FormDestroy")).filter(QString::fromLatin1(name)).size(), 1)
            << name << "\n" << traced.join('\n').toStdString();
}

TEST_F(OptionsWindowTest, CountryCodeTakesDigitsOnly)
{
    Make();
    TEditMCCMNCForm dialog(*form);
    FormControl<QLineEdit>(dialog, "CodeEdit")->setFocus();
    // Sent one character at a time, as typing does. The letter and the hyphen are dropped and the
    // digits around them stay, so "2a5-0" ends as "250".
    for (QChar c : S("2a5-0")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(FormControl<QLineEdit>(dialog, "CodeEdit"), &key);
    }
    EXPECT_EQ(FormControl<QLineEdit>(dialog, "CodeEdit")->text(), S("250"));
}

// --- Notes field mapping ---------------------------------------------------

TEST_F(OptionsWindowTest, FieldMappingPassesTheOtherFieldsAndOkEmptiesTheRow)
{
    Make();
    Find<QLineEdit>("PBNGeneralEdit")->setText(S("A"));
    Find<QLineEdit>("PBNHomeEdit")->setText(S("B"));
    Find<QLineEdit>("PBNFaxEdit")->setText(S("C"));
    QStringList calls;
    // The hook takes the place of the real dialog. It records the field, its own mapping and the
    // mappings used elsewhere, and returns the mapping unchanged.
    form->OpenFieldMappingDialog = [&calls](const QString &field, const QString &current, const QString &used) {
        calls << field << current << used;
        return current;
    };
    Find<QToolButton>("PBNFaxButton")->click();
    // Fax's own "C" is missing from the used ones, and each used entry is followed by a comma and
    // a blank, the last one too.
    EXPECT_EQ(calls, QStringList({S("Fax"), S("C"), S("A, B, ")}));

    // The real dialog: Cancel keeps the mapping, OK empties it.
    for (const auto &[ok, expected] : std::vector<std::pair<bool, QString>>{{false, S("C")}, {true, S("")}}) {
        OnModal([ok](QDialog &dialog) {
            EXPECT_EQ(static_cast<TPBNFieldsMappingForm &>(dialog).Prompt(),
                      S("Select Lotus Notes mapping for the <b>Fax</b> phone field:"));
            dialog.findChild<QPushButton *>(ok ? S("OkButton") : S("CancelButton"))->click();
        });
        // The call returns the new mapping: "C" unchanged after Cancel, an empty text after OK, as
        // nothing was chosen in the dialog.
        EXPECT_EQ(OpenFieldMappingDialog(form.get(), S("Fax"), S("C"), S("A, B, ")), expected);
    }
}

// --- Creation, showing and destruction --------------------------------------

TEST_F(OptionsWindowTest, CreationMergesTheCodeUpdateAndDestructionWritesTheLists)
{
    WriteFile(DataDir() + S("/Codes.txt"), "Russia\tMTS\t250\t01\r\n");
    WriteFile(DataDir() + S("/Codes_Upd.txt"), "Finland\tElisa\t244\t05\r\n");
    Make();
    // One country from the code file and one from the update. The update file is removed once it
    // is merged, so the next start does not merge it again.
    ASSERT_EQ(form->Countries().Count(), 2);
    EXPECT_FALSE(QFile::exists(DataDir() + S("/Codes_Upd.txt")));
    EXPECT_FALSE(QFile::exists(DataDir() + S("/SMSCenter.txt")));

    // The merged codes and the SMS centres reach their files here, though OK was never pressed.
    form.reset();
    EXPECT_EQ(ReadFile(DataDir() + S("/SMSCenter.txt")).size(), 13);
    const QByteArray codes = ReadFile(DataDir() + S("/Codes.txt"));
    EXPECT_TRUE(codes.contains("Finland\tElisa\t244\t05")) << codes.toStdString();
    EXPECT_TRUE(codes.contains("Russia\tMTS\t250\t01")) << codes.toStdString();
}

TEST_F(OptionsWindowTest, EditsTakeTheMainFontNameAndColoursTheirRowsDefault)
{
    QWidget mainWindow;
    QFont font = mainWindow.font();
    font.setFamily(S("Zandrel Test Sans"));
    mainWindow.setFont(font);
    // Built by hand because Make passes no main window, and the font name is taken from there. The
    // hooks set in Make are therefore not in place.
    model = std::make_unique<TOptionsModel>(&finder, &host, &keyring);
    form = std::make_unique<TOptionsForm>(*model, &host.Import, &finder, &mainWindow);
    form->show();
    QApplication::processEvents();
    for (QLineEdit *edit : form->findChildren<QLineEdit *>())
        EXPECT_EQ(edit->font().family(), S("Zandrel Test Sans")) << edit->objectName().toStdString();

    auto *illegal = Find<TColorButton>("IllegalColorButton");
    auto *outdated = Find<TColorButton>("BtnOutdatedColor");
    EXPECT_EQ(illegal->Color(), clRed);
    EXPECT_EQ(outdated->Color(), clBtnShadow);
    for (TColorButton *button : {illegal, outdated}) {
        // Any colour other than the two defaults will do; it shows that the menu item really
        // brings the default back, and each button its own.
        button->SetColor(clTeal);
        button->DropDown()->findChild<QAction *>(S("DefaultColorItem"))->trigger();
    }
    EXPECT_EQ(illegal->Color(), clRed);
    EXPECT_EQ(outdated->Color(), clBtnShadow);
    // mainWindow ends with this function, before TearDown runs, so the window made over it has to
    // go first.
    form.reset();
}

TEST_F(OptionsWindowTest, GroupsAreAddedAndDeletedAfterAsking)
{
    host.Import.OutlookMapping.AddGroup(S("Work"));
    host.Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
    Make();
    auto *tree = Find<QTreeWidget>("PBOCategoryMappingTree");
    form->InsertGroup();
    EXPECT_EQ(form->EditState(), esInserted);
    // Work, the new group and the ignored categories.
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    QApplication::processEvents();
    auto *editor = OpenCellEditor<QLineEdit>(*tree);
    ASSERT_NE(editor, nullptr);
    editor->setText(S("Family"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(form->EditState(), esNone);
    // Once the edit is committed the rows are sorted again, so Family moves ahead of Work.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), S("Family"));

    QTreeWidgetItem *work = tree->topLevelItem(1);
    ASSERT_EQ(work->text(0), S("Work"));
    tree->setCurrentItem(work, 0);
    Answer = QMessageBox::Yes;
    form->DeleteFocusedCategory();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, S("Delete Work group from group list?"));
    EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(OptionsWindowTest, MissingStacksAreHiddenUnusableInfraredIsGreyedAndPortlessDriversDimmed)
{
    // The same -1 shows differently by type: the Toshiba row is hidden, while the infrared row
    // stays visible but disabled.
    finder.counts[ctToshibaBT] = -1;
    finder.counts[ctIrDA] = -1;
    Make();
    EXPECT_TRUE(PortRow(prToshibaBT)->isHidden());
    EXPECT_FALSE(PortRow(prAVMBT)->isHidden());
    EXPECT_TRUE(PortRow(prIrDA)->isDisabled());
    EXPECT_FALSE(PortRow(prUSB)->isDisabled());
    const QColor dimmed(0x80, 0x80, 0x80);
    // Microsoft has 0 ports and is dimmed though still usable; AVM has the default 2 and keeps its
    // colour, and USB is not dimmed either.
    EXPECT_EQ(PortRow(prMicrosoftBT)->foreground(0).color(), dimmed);
    EXPECT_NE(PortRow(prAVMBT)->foreground(0).color(), dimmed);
    EXPECT_NE(PortRow(prUSB)->foreground(0).color(), dimmed);
    // Sorted by code: the fixed rows in their order, ActiveSync before Toshiba.
    QList<int> codes;
    for (const TPortRow &row : PortRowsOf(*Find<QTreeWidget>("PortsTree")))
        codes << row.Code;
    EXPECT_EQ(codes, QList<int>({-10, -9, -8, -7, -6, -5, -4, -3, -2, -1}));
    // The show reads the machine's ports and says so.
    bool traced = false;
    // The 3 is the length of the port list that Make hands out by default.
    for (const QByteArray &line : CallLogger.Lines())
        traced = traced || line.contains("TOptionsForm.FormShow - GetSerialList = 3");
    EXPECT_TRUE(traced);
}

TEST_F(OptionsWindowTest, SpaceEditsACustomPortAndChecksAnyOtherRow)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        ini.WriteInteger(S("Common"), S("COM7"), ctBluetoothSerial);
        ini.UpdateFile();
    }
    Make();
    auto *tree = Find<QTreeWidget>("PortsTree");
    tree->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, S(" "));
    tree->setCurrentItem(PortRow(7), 0);
    QApplication::sendEvent(tree, &space);
    EXPECT_EQ(form->EditState(), esEditing);
    // Cancelling the edit of an existing row keeps the row; only a row that was just inserted is
    // removed again.
    CancelOpenEdit(*tree);
    EXPECT_NE(PortRow(7), nullptr);
    EXPECT_EQ(form->EditState(), esNone);

    tree->setCurrentItem(PortRow(prUSB), 0);
    QApplication::sendEvent(tree, &space);
    // The same key on a fixed row, which has no port number to edit, switches the check instead.
    EXPECT_EQ(PortRow(prUSB)->checkState(0), Qt::Checked);
    EXPECT_TRUE(static_cast<TPortItem *>(PortRow(prUSB))->Row.Enabled);
    EXPECT_EQ(form->EditState(), esNone);
}

// The accessible object of `widget` reached from `root` down its children,
// as a screen reader walks a window; null when no path leads to it.
QAccessibleInterface *ReachedFrom(QAccessibleInterface *root, const QWidget *widget)
{
    // child() may return null for an index, so the recursion has to accept it.
    if (!root)
        return nullptr;
    if (root->object() == widget)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        // Goes down one branch to its end before the next and stops at the first match, so a found
        // object passes up unchanged through the levels.
        if (QAccessibleInterface *found = ReachedFrom(root->child(i), widget))
            return found;
    }
    return nullptr;
}

TEST_F(OptionsWindowTest, PortPickerOpensFromTheKeysAndIsANamedBoxInTheAccessibilityTree)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        ini.WriteInteger(S("Common"), S("COM7"), ctBluetoothSerial);
        ini.UpdateFile();
    }
    Make();
    // Closing the list gives the focus back within the active window only.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *tree = Find<QTreeWidget>("PortsTree");
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int state;
    } opens[] = {
        {"F2", Qt::Key_F2, Qt::NoModifier, esEditing},
        {"Enter", Qt::Key_Return, Qt::NoModifier, esEditing},
        {"Space", Qt::Key_Space, Qt::NoModifier, esEditing},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, esEditing},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, esInserted},
    };
    for (const auto &open : opens) {
        SCOPED_TRACE(open.name);
        // Set again in each round, because the round before may have moved the current row or the
        // focus.
        tree->setCurrentItem(PortRow(7), 0);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(open.key), open.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(form->EditState(), open.state);
        QComboBox *picker = PortEditor(*tree);
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(picker->view()->isVisible());
        // Over the row's port cell.
        const QRect cell = tree->visualItemRect(tree->currentItem());
        // Both tops are compared in the viewport's coordinates. The current row is asked, not the
        // row of port 7, because Insert opens the picker over the row it adds.
        EXPECT_EQ(tree->viewport()->mapFromGlobal(picker->mapToGlobal(QPoint())).y(), cell.top());

        // A screen reader walking the window meets it as a box named after
        // its column (on Linux Qt reads a box's value as its name and the
        // given name beside it).
        QAccessibleInterface *reached = ReachedFrom(QAccessible::queryAccessibleInterface(form.get()), picker);
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(reached->role(), QAccessible::ComboBox);
        EXPECT_TRUE(reached->state().focusable);
        EXPECT_FALSE(picker->accessibleName().isEmpty());
        EXPECT_EQ(picker->accessibleName(), tree->headerItem()->text(0));

        // Its list opens from the keys a box's list opens from.
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}}) {
            // The list is open from the start, so it is closed first; otherwise the key would have
            // nothing to show.
            picker->hidePopup();
            ASSERT_FALSE(picker->view()->isVisible());
            QTest::keyClick(picker, key, modifiers);
            EXPECT_TRUE(picker->view()->isVisible()) << key;
        }
        CancelOpenEdit(*tree);
        EXPECT_EQ(form->EditState(), esNone);
        // In the Insert round too, the cancelled edit takes away the new row and not the one that
        // was current before.
        EXPECT_NE(PortRow(7), nullptr);
    }
    // A row without a port number has no picker.
    tree->setCurrentItem(PortRow(prUSB), 0);
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(form->EditState(), esNone);
    EXPECT_EQ(PortEditor(*tree), nullptr);
}

TEST_F(OptionsWindowTest, CodeListsDrawAlternatingEighteenPixelRowsWithTheCodeInBlue)
{
    WriteFile(DataDir() + S("/Codes.txt"),
              "Austria\tA1\t232\t01\r\nBelgium\tProximus\t206\t01\r\nCyprus\tCyta\t280\t01\r\n");
    Make();
    // The list must be on the page in front to be laid out before it is drawn into an image.
    form->findChild<QStackedWidget *>(S("NB"))->setCurrentWidget(form->findChild<QWidget *>(S("SMSMCCMNCPage")));
    QApplication::processEvents();
    auto *list = Find<QListWidget>("MCCList");
    ASSERT_EQ(list->count(), 3);
    // The row's text parts name and code by a tab; a screen reader gets them with a comma instead.
    EXPECT_EQ(list->item(2)->data(Qt::AccessibleTextRole).toString(), S("Cyprus, 280"));
    const QImage image = list->viewport()->grab().toImage();
    const QRect odd = list->visualItemRect(list->item(1));
    const QRect even = list->visualItemRect(list->item(2));
    EXPECT_EQ(odd.height(), 18);
    // One pixel inside the corner lies clear of the text, so it shows the row's background.
    EXPECT_EQ(image.pixelColor(odd.left() + 1, odd.top() + 1), list->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(image.pixelColor(even.left() + 1, even.top() + 1), list->palette().color(QPalette::Base));
    // The code is painted in blue at the row's right end.
    bool blue = false;
    for (int x = even.right() - 40; x < even.right(); ++x) {
        for (int y = even.top(); y <= even.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // The edges of drawn text are blended with the background, so a range is tested and
            // not one exact colour. A white pixel has blue at 255 but fails because its red is 255
            // as well.
            blue = blue || (pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 100);
        }
    }
    EXPECT_TRUE(blue);
}

TEST_F(OptionsWindowTest, KeysOfTheTwoListsRunTheirCommands)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        ini.WriteInteger(S("Common"), S("COM7"), ctBluetoothSerial);
        ini.UpdateFile();
    }
    host.Import.OutlookMapping.AddGroup(S("Work"));
    host.Import.SaveToRegistry(QString::fromLatin1(OptionsRegistryKey));
    Make();
    // Sends the key to the widget itself and then lets the editor it may open or close settle, so
    // no focus is needed.
    auto press = [](QWidget *target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    };
    auto *ports = Find<QTreeWidget>("PortsTree");
    const int rows = ports->topLevelItemCount();
    press(ports, Qt::Key_Insert);
    EXPECT_EQ(form->EditState(), esInserted);
    EXPECT_EQ(ports->topLevelItemCount(), rows + 1);
    CancelOpenEdit(*ports);
    ports->setCurrentItem(PortRow(7), 0);
    Answer = QMessageBox::Yes;
    press(ports, Qt::Key_Delete);
    EXPECT_EQ(PortRow(7), nullptr);

    auto *groups = Find<QTreeWidget>("PBOCategoryMappingTree");
    // Column 1 is current, so Return opens the editor for the categories and not for the group's
    // name.
    groups->setCurrentItem(groups->topLevelItem(0), 1);
    press(groups, Qt::Key_Return);
    auto *editor = OpenCellEditor<QLineEdit>(*groups);
    ASSERT_NE(editor, nullptr);
    editor->setText(S("Business"));
    press(editor, Qt::Key_Return);
    EXPECT_EQ(groups->topLevelItem(0)->text(1), S("Business"));
    press(groups, Qt::Key_Insert);
    // Work, the ignored categories and the new group.
    EXPECT_EQ(groups->topLevelItemCount(), 3);
    EXPECT_EQ(form->EditState(), esInserted);
    // Of the keys pressed, Delete alone asked a question.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, S("Delete COM7 [USB serial] from connections list?"));
}
