// The CSV import window driven offscreen: the preview, the status, the
// delimiters it finds and the user's, the header's field menu, the row
// check menu, the import into the contacts, files it refuses, its bounds,
// and the way back of the contacts window's own CSV export.

#include "OnePhoneWindow.h"

#include "contacts/files/CSVContactImport.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/files/PhonebookExportCells.h"
#include "exchange/tables/ExportReaders.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "shell/SharedDialogs.h"
#include "shell/controls/Wait2.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "windows/phonebook/dialogs/PBImportCSVModel.h"
#include "windows/phonebook/PhonebookActions.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

void ClearImportBounds()
{
    Zandrel::Registry registry;
    registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
    registry.Flush();
}

QString ImportHeader(const TPBImportCSVForm &form, int column, int role = Qt::DisplayRole)
{
    return FormControl<QTreeView>(form, "CSVGrid")->model()->headerData(column, Qt::Horizontal, role).toString();
}

bool ImportRowChecked(const TPBImportCSVForm &form, int row)
{
    const QAbstractItemModel *model = FormControl<QTreeView>(form, "CSVGrid")->model();
    return model->data(model->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString ImportCellShown(const TPBImportCSVForm &form, int row, int column)
{
    const QAbstractItemModel *model = FormControl<QTreeView>(form, "CSVGrid")->model();
    return model->data(model->index(row, column)).toString();
}

QStringList ImportedValuesOfKind(const TSymbianPhonebookEntry *entry, TFieldKind kind)
{
    QStringList values;
    GetFieldValuesOfKind(entry, kind, &values);
    return values;
}

} // namespace

class PBImportCSVFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearImportBounds();
        form = std::make_unique<TPBImportCSVForm>(host);
        form->Phonebook = &book;
    }

    QString Fixture(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        WriteFile(path, bytes);
        return path;
    }

    void Load(const QByteArray &bytes) { form->LoadFile(Fixture("book.csv", bytes)); }

    TFakeShellHost host;
    TSymbianPhonebook book;
    QTemporaryDir dir;
    std::unique_ptr<TPBImportCSVForm> form;
};

TEST_F(PBImportCSVFormTest, ExportTitlesGiveTheirFieldsWithoutAction)
{
    Load("First name;LastName;Mobile phones;Caller group name\nAnn;Lee;+1;x\nBob;Ray;+2;y\nCy;Zed;+3;z\n");

    EXPECT_EQ(form->ColumnKinds(), (QList<int>{9, 10, 2, CSVCallerGroupKind}));
    EXPECT_EQ(ImportHeader(*form, 2), S("Mobile phones"));
    EXPECT_EQ(ImportHeader(*form, 3), S("Caller group name"));
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 3);
    EXPECT_EQ(form->StatusText(), S("Entry 1 of 3"));
    EXPECT_TRUE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());
    EXPECT_EQ(FormControl<QLineEdit>(*form, "FilenameEdit")->text(), dir.filePath(QStringLiteral("book.csv")));
}

TEST_F(PBImportCSVFormTest, TitlesOffMakeTheFirstLineARowAndColumnsKeepTheirFields)
{
    Load("First name;;Mobile phones;Caller group name\nAnn;x;+1;Friends\n");
    ASSERT_EQ(form->ColumnKinds(), (QList<int>{9, 0, 2, CSVCallerGroupKind}));
    EXPECT_EQ(ImportHeader(*form, 1), S("Do not import"));

    FormControl<QCheckBox>(*form, "TitlesCheck")->setChecked(false);

    EXPECT_EQ(form->ColumnKinds(), (QList<int>{9, 0, 2, CSVCallerGroupKind}));
    EXPECT_EQ(ImportHeader(*form, 3), S("Caller group"));
    ASSERT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 2);
    EXPECT_TRUE(ImportRowChecked(*form, 0));
    EXPECT_EQ(ImportCellShown(*form, 0, 0), S("First name"));
    EXPECT_EQ(ImportHeader(*form, 0), BuiltInFieldLabel(FieldKind::FirstName, 0));
    EXPECT_EQ(ImportHeader(*form, 1), S("Do not import"));
    EXPECT_EQ(form->StatusText(), S("Entry 1 of 2"));
}

TEST_F(PBImportCSVFormTest, FoundDelimitersAreChosenAndQuotedCellsStayWhole)
{
    Load("\"a\",\"b\"\n\"x,1\",\"y\"\n");
    EXPECT_EQ(FormControl<QComboBox>(*form, "ColDelimiterCombo")->currentIndex(), 2);
    EXPECT_EQ(FormControl<QComboBox>(*form, "TextDelimiterCombo")->currentIndex(), 0);
    EXPECT_EQ(ImportCellShown(*form, 0, 0), S("x,1"));

    // Without any quote the column delimiter is still found, and the text
    // delimiter stays as the user left it.
    Q_EMIT FormControl<QComboBox>(*form, "TextDelimiterCombo")->activated(2);
    FormControl<QComboBox>(*form, "TextDelimiterCombo")->setCurrentIndex(2);
    Load("a\tb\nx\ty\n");
    EXPECT_EQ(FormControl<QComboBox>(*form, "ColDelimiterCombo")->currentIndex(), 1);
    EXPECT_EQ(FormControl<QComboBox>(*form, "TextDelimiterCombo")->currentIndex(), 2);
    EXPECT_EQ(ImportCellShown(*form, 0, 1), S("y"));
}

TEST_F(PBImportCSVFormTest, AnOrdinaryCommaFileShowsItsColumns)
{
    // As a spreadsheet saves it: commas, a quote only where a cell needs one.
    Load("Name,Phone,Note\r\nAnn,+1,\"Met at the fair, 2006\"\r\nBob,+2,\r\n");
    EXPECT_EQ(FormControl<QComboBox>(*form, "ColDelimiterCombo")->currentIndex(), 2);
    EXPECT_EQ(FormControl<QComboBox>(*form, "TextDelimiterCombo")->currentIndex(), 0);
    EXPECT_EQ(ImportHeader(*form, 2), S("Note"));
    EXPECT_EQ(ImportCellShown(*form, 0, 2), S("Met at the fair, 2006"));
    EXPECT_EQ(ImportCellShown(*form, 1, 1), S("+2"));
}

TEST_F(PBImportCSVFormTest, TheTitlesSwitchMovesTheFirstDataLine)
{
    // The quotes are on the first line only: they count when it is data.
    const QByteArray file = "\"a\";\"b\";\"c\"\nx;y;z\n";
    for (const bool titles : {true, false}) {
        SCOPED_TRACE(titles);
        TPBImportCSVForm fresh(host);
        FormControl<QComboBox>(fresh, "TextDelimiterCombo")->setCurrentIndex(2);
        Q_EMIT FormControl<QComboBox>(fresh, "TextDelimiterCombo")->activated(2);
        FormControl<QCheckBox>(fresh, "TitlesCheck")->setChecked(titles);
        fresh.LoadFile(Fixture("first.csv", file));
        EXPECT_EQ(FormControl<QComboBox>(fresh, "TextDelimiterCombo")->currentIndex(), titles ? 2 : 0);
    }
}

TEST_F(PBImportCSVFormTest, FileIsChosenByButtonOrDoubleClickAndHelpHasItsTopic)
{
    QList<TFileDialogSetup> dialogs;
    const QString path = Fixture("chosen.csv", "First name\nAnn\n");
    host.ShellServices.FileDialog = [&](QWidget *, const TFileDialogSetup &dialog) {
        dialogs << dialog;
        return QStringList{path};
    };
    form->findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
    QTest::mouseDClick(FormControl<QLineEdit>(*form, "FilenameEdit"), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].Filter, S("CSV files (*.csv;*.txt;*.tab)|*.csv;*.txt;*.tab|All files (*.*)|*.*"));
    EXPECT_EQ(dialogs[0].DefaultExt, S("csv"));
    EXPECT_TRUE(dialogs[0].MustExist);
    EXPECT_EQ(FormControl<QLineEdit>(*form, "FilenameEdit")->text(), path);
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 1);

    QList<int> contexts;
    const auto hook = TWMessageForm::HelpHook;
    TWMessageForm::HelpHook = [&contexts](QWidget *, int context) { contexts << context; };
    FormControl<QPushButton>(*form, "HelpButton")->click();
    TWMessageForm::HelpHook = hook;
    EXPECT_EQ(contexts, QList<int>{41440});
}

TEST_F(PBImportCSVFormTest, OtherDelimiterIsTheEditsTrimmedText)
{
    Load("a|b|c\n1|2|3\n");
    ASSERT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->columnCount(), 1);

    FormControl<QComboBox>(*form, "ColDelimiterCombo")->setCurrentIndex(3);
    Q_EMIT FormControl<QComboBox>(*form, "ColDelimiterCombo")->activated(3);
    EXPECT_FALSE(FormControl<QLineEdit>(*form, "ColDelimiterEdit")->isHidden());
    // An empty edit: no preview.
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 0);
    EXPECT_FALSE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());

    FormControl<QLineEdit>(*form, "ColDelimiterEdit")->setText(S(" | "));
    Q_EMIT FormControl<QLineEdit>(*form, "ColDelimiterEdit")->textEdited(S(" | "));
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->columnCount(), 3);
    EXPECT_EQ(ImportCellShown(*form, 0, 2), S("3"));
}

TEST_F(PBImportCSVFormTest, ImportNeedsRows)
{
    EXPECT_FALSE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());
    EXPECT_EQ(form->StatusText(), S("Entry 0 of 0"));
    Load("First name\n");
    EXPECT_FALSE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());
}

TEST_F(PBImportCSVFormTest, HeaderMenuShowsTheColumnsFieldAndGivesAnother)
{
    Load("First name;LastName\nAnn;Lee\n");
    form->show();
    QHeaderView *header = FormControl<QTreeView>(*form, "CSVGrid")->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_TRUE(form->FieldsMenu->isVisible());
    QStringList checked;
    for (QAction *item : form->FieldsMenu->actions()) {
        if (item->isChecked())
            checked << item->text();
    }
    EXPECT_EQ(checked, QStringList{S("Last name")});

    form->FieldsMenu->findChild<QAction *>(QStringLiteral("Field7Item"))->trigger();
    form->FieldsMenu->hide();
    EXPECT_EQ(form->ColumnKinds(), (QList<int>{9, 7}));
    EXPECT_EQ(ImportHeader(*form, 1), S("Note"));
    EXPECT_FALSE(
        FormControl<QTreeView>(*form, "CSVGrid")->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
}

TEST_F(PBImportCSVFormTest, CheckCommandsAndNoCheckedRowKeepsTheWindowOpen)
{
    Load("First name\nA\nB\nC\n");
    QItemSelectionModel *selection = FormControl<QTreeView>(*form, "CSVGrid")->selectionModel();
    const auto trigger = [this](const char *name) {
        form->GridPopupMenu->findChild<QAction *>(QLatin1String(name))->trigger();
    };
    const auto states = [this] {
        return QList<bool>{ImportRowChecked(*form, 0), ImportRowChecked(*form, 1), ImportRowChecked(*form, 2)};
    };
    selection->select(FormControl<QTreeView>(*form, "CSVGrid")->model()->index(0, 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(FormControl<QTreeView>(*form, "CSVGrid")->model()->index(2, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);

    trigger("UncheckSelectedItem");
    EXPECT_EQ(states(), (QList<bool>{false, true, false}));
    trigger("CheckAllItem");
    EXPECT_EQ(states(), (QList<bool>{true, true, true}));
    trigger("UncheckAllItem");
    EXPECT_EQ(states(), (QList<bool>{false, false, false}));
    trigger("CheckSelectedItem");
    EXPECT_EQ(states(), (QList<bool>{true, false, true}));

    trigger("UncheckAllItem");
    form->open();
    FormControl<QPushButton>(*form, "ImportButton")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(book.Count(), 0);
    EXPECT_TRUE(host.Boxes.isEmpty());
}

TEST_F(PBImportCSVFormTest, CheckedRowsBecomeContactsAndTheWindowCloses)
{
    int refreshed = 0;
    form->RefreshPhonebook = [&refreshed] { ++refreshed; };
    Load("First name;Mobile phones;Address\nAnn;+111 +222;A&&B&&C&&D\n\nBob;;\n");
    QAbstractItemModel *rows = FormControl<QTreeView>(*form, "CSVGrid")->model();
    rows->setData(rows->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    form->open();
    FormControl<QPushButton>(*form, "ImportButton")->click();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ImportedCount, 2);
    ASSERT_EQ(book.Count(), 2);
    const TSymbianPhonebookEntry *ann = book.GetEntry(0);
    EXPECT_EQ(ann->GetFirstName(), S("Ann"));
    EXPECT_EQ(ImportedValuesOfKind(ann, FieldKind::Mobile), (QStringList{S("+111"), S("+222")}));
    EXPECT_EQ(ImportedValuesOfKind(ann, FieldKind::OneLineAddress).size(), 3);
    EXPECT_EQ(ImportedValuesOfKind(ann, FieldKind::Street), QStringList{S("D")});
    // The empty line is a contact without fields.
    EXPECT_EQ(book.GetEntry(1)->GetFirstName(), QString());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(host.Busy, 0);
    EXPECT_EQ(host.Boxes, QStringList{S("2 entries were imported successfully")});
}

// A file made before brings back neither a value deleted here since the
// contacts gave it to a table export nor a contact deleted here that it
// adds nothing to; what is new in it comes in, and the user hears of both.
TEST_F(PBImportCSVFormTest, AFileMadeBeforeUndoesNoDeletionAndTellsWhatItLeftOut)
{
    const auto held = [this](qint32 id, const char *name, const QStringList &mobiles) {
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetID(id);
        entry->Fields().AddNewField(0, QString(), QLatin1String(name), 0, FieldKind::FirstName, 0, false,
                                    TSymbianPhoneNumberList::Append);
        for (const QString &mobile : mobiles)
            entry->Fields().AddNewField(0, QString(), mobile, 0, FieldKind::Mobile, 0, false,
                                        TSymbianPhoneNumberList::Append);
        TSymbianPhonebookEntry *added = book.AddEntry(std::move(entry), true);
        RecordTableExport(*added);
        return added;
    };
    TSymbianPhonebookEntry *ann = held(5, "Ann", {S("+111"), S("+222")});
    TSymbianPhonebookEntry *bob = held(6, "Bob", {S("+444")});
    ann->Fields().DeleteField(ann->Fields().IndexOf(ann->Fields().ListKind(FieldKind::Mobile, 0).last()));
    book.MarkDeleted(bob);

    Load("First name;Mobile phones\nAnn;+111 +222 +333\nBob;+444\n");
    form->open();
    FormControl<QPushButton>(*form, "ImportButton")->click();

    EXPECT_EQ(ImportedValuesOfKind(ann, FieldKind::Mobile), (QStringList{S("+111"), S("+333")}));
    EXPECT_TRUE(bob->Deleted);
    EXPECT_EQ(book.Count(), 2);
    EXPECT_EQ(host.Boxes, QStringList{S("2 entries were imported successfully\n"
                                        "1 values of the file were deleted here or on the phone after they were "
                                        "exported, and were not imported again\n"
                                        "1 entries are contacts you deleted here, and the file brought nothing new "
                                        "to them: they stay deleted")});
}

// An office suite's file: its titles give their fields, and the columns no
// field was chosen for are named in the closing message.
TEST_F(PBImportCSVFormTest, AnOfficeSuitesTitlesGiveTheirFieldsAndTheRestIsNamed)
{
    Load("First Name,Last Name,Mobile Phone,E-mail Address,Categories,Birthday\n"
         "Sabine,Lindqvist,+46 70 555 0199,sabine@nordlicht.example,Business,1979-04-23\n");
    form->open();
    FormControl<QPushButton>(*form, "ImportButton")->click();

    ASSERT_EQ(book.Count(), 1);
    const TSymbianPhonebookEntry *sabine = book.GetEntry(0);
    EXPECT_EQ(sabine->GetFirstName(), S("Sabine"));
    EXPECT_EQ(sabine->GetLastName(), S("Lindqvist"));
    EXPECT_EQ(ImportedValuesOfKind(sabine, FieldKind::Mobile), QStringList{S("+46 70 555 0199")});
    EXPECT_EQ(ImportedValuesOfKind(sabine, FieldKind::Email), QStringList{S("sabine@nordlicht.example")});
    EXPECT_EQ(host.Boxes, QStringList{S("1 entries were imported successfully\n"
                                        "These columns were not imported: Categories")});
}

// Esc, on the import window or on the progress window, stops the import
// after the row it came during; the rows imported so far stay and the
// window closes as after a whole import.
TEST_F(PBImportCSVFormTest, EscStopsBetweenRowsAndKeepsTheRowsImported)
{
    // A phonebook that hears of each contact added.
    struct TWatchedBook : TSymbianPhonebook
    {
        std::function<void()> Added;
        TSymbianPhonebookEntry *AddEntry(std::unique_ptr<TSymbianPhonebookEntry> entry, bool trusted) override
        {
            TSymbianPhonebookEntry *added = TSymbianPhonebook::AddEntry(std::move(entry), trusted);
            if (Added)
                Added();
            return added;
        }
    };
    const struct {
        const char *name;
        std::function<void(TPBImportCSVForm &)> press;
    } cases[] = {
        {"on the import window", [](TPBImportCSVForm &window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"on the progress window", [](TPBImportCSVForm &) { QTest::keyRelease(WaitForm2, Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWatchedBook watched;
        form->Phonebook = &watched;
        host.Boxes.clear();
        watched.Added = [&] {
            if (watched.Count() == 2)
                c.press(*form);
        };
        Load("First name\nAnn\nBob\nCid\nDan\n");
        form->open();
        FormControl<QPushButton>(*form, "ImportButton")->click();

        EXPECT_EQ(form->ImportedCount, 2);
        EXPECT_EQ(watched.Count(), 2);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_TRUE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());
        EXPECT_EQ(host.Busy, 0);
        EXPECT_EQ(host.Boxes, QStringList{S("The import was stopped: 2 of 4 entries were imported")});
        form->Phonebook = &book;
    }
}

TEST_F(PBImportCSVFormTest, UnreadableFilesAreToldAndChangeNothing)
{
    Load("First name\nAnn\n");
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        const char *Reason;
    } cases[] = {
        {"picture.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "the file is not a text file"},
        {"cut.csv", "First name;Note\n\"Ann\";\"half a note", "the file ends inside a quoted cell"},
    };
    for (const auto &c : cases) {
        host.Boxes.clear();
        const QString path = Fixture(c.Name, c.Bytes);
        form->LoadFile(path);
        EXPECT_EQ(host.Boxes, QStringList{S("Error loading %1 :").arg(path) + QLatin1String(c.Reason)});
        EXPECT_EQ(ImportCellShown(*form, 0, 0), S("Ann"));
        EXPECT_EQ(FormControl<QLineEdit>(*form, "FilenameEdit")->text(), dir.filePath(QStringLiteral("book.csv")));
    }
    host.Boxes.clear();
    const QString missing = dir.filePath(QStringLiteral("none.csv"));
    form->LoadFile(missing);
    ASSERT_EQ(host.Boxes.size(), 1);
    EXPECT_TRUE(host.Boxes[0].startsWith(S("Error loading %1 :").arg(missing)));
}

TEST_F(PBImportCSVFormTest, TheFileAndItsRowsAreReadWhileTheWindowServesItsQueue)
{
    // A zero timer runs only when the event queue is served: during the
    // read, with the window's controls waiting, the preview still the old.
    struct TSeenDuringRead
    {
        bool Ran = false;
        bool ControlsEnabled = true;
        QString Status;
        int RowsShown = -1;
    };
    const auto watch = [this](TSeenDuringRead &seen) {
        QTimer::singleShot(0, form.get(), [this, &seen] {
            seen.Ran = true;
            seen.ControlsEnabled = FormControl<QComboBox>(*form, "ColDelimiterCombo")->isEnabled()
                                   || FormControl<QPushButton>(*form, "ImportButton")->isEnabled()
                                   || FormControl<QCheckBox>(*form, "TitlesCheck")->isEnabled();
            seen.Status = form->StatusText();
            seen.RowsShown = FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount();
        });
    };
    TSeenDuringRead load;
    watch(load);
    Load("First name;LastName\nAnn;Lee\nBob;Ray\n");
    EXPECT_TRUE(load.Ran);
    EXPECT_FALSE(load.ControlsEnabled);
    EXPECT_EQ(load.Status, S("Reading the rows of the file..."));
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 2);
    EXPECT_TRUE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());

    TSeenDuringRead split;
    watch(split);
    FormControl<QComboBox>(*form, "ColDelimiterCombo")->setCurrentIndex(2);
    Q_EMIT FormControl<QComboBox>(*form, "ColDelimiterCombo")->activated(2);
    EXPECT_TRUE(split.Ran);
    EXPECT_FALSE(split.ControlsEnabled);
    EXPECT_EQ(split.RowsShown, 2);
    EXPECT_EQ(ImportCellShown(*form, 0, 0), S("Ann;Lee"));
    EXPECT_TRUE(FormControl<QComboBox>(*form, "ColDelimiterCombo")->isEnabled());
}

TEST_F(PBImportCSVFormTest, AWindowClosedWhileItReadsIsLeftAlone)
{
    QTimer::singleShot(0, form.get(), [this] { form.reset(); });
    Load("First name\nAnn\n");
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(host.Boxes.isEmpty());
}

TEST_F(PBImportCSVFormTest, ATextDelimiterThatLeavesACellOpenShowsNoRows)
{
    Load("First name;LastName\nPat;O'Brien\nJo;Ray\n");
    ASSERT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 2);

    FormControl<QComboBox>(*form, "TextDelimiterCombo")->setCurrentIndex(1);
    Q_EMIT FormControl<QComboBox>(*form, "TextDelimiterCombo")->activated(1);
    EXPECT_EQ(FormControl<QTreeView>(*form, "CSVGrid")->model()->rowCount(), 0);
    EXPECT_FALSE(FormControl<QPushButton>(*form, "ImportButton")->isEnabled());
    EXPECT_EQ(form->StatusText(), S("With this text delimiter a quoted cell runs to the end of the file"));

    FormControl<QComboBox>(*form, "TextDelimiterCombo")->setCurrentIndex(2);
    Q_EMIT FormControl<QComboBox>(*form, "TextDelimiterCombo")->activated(2);
    EXPECT_EQ(ImportCellShown(*form, 0, 1), S("O'Brien"));
    EXPECT_EQ(form->StatusText(), S("Entry 1 of 2"));
}

TEST_F(PBImportCSVFormTest, RowsWithMoreCellsThanTheFirstAreTold)
{
    Load("First name;LastName\nAnn;Lee\nBob;Ray;+1;x\nCy\nDi;Ng;+2\n");
    EXPECT_EQ(form->StatusText(), S("Entry 1 of 4 - 2 rows (the first is row 3) have more cells than the first row: "
                                    "their last cells are not imported"));
    // A shorter row is only missing cells.
    Load("First name;LastName\nAnn;Lee\nCy\n");
    EXPECT_EQ(form->StatusText(), S("Entry 1 of 2"));
}

TEST_F(PBImportCSVFormTest, BoundsComeBack)
{
    form->show();
    form->setGeometry(40, 50, 700, 400);
    form->reject();
    TPBImportCSVForm again(host);
    again.show();
    EXPECT_EQ(again.size(), QSize(700, 400));
    again.reject();

    // The form's own arrangement at first, never below its least size.
    ClearImportBounds();
    TPBImportCSVForm first(host);
    first.show();
    EXPECT_EQ(first.size(), QSize(635, 495));
    EXPECT_EQ(first.minimumSize(), QSize(620, 215));
    first.reject();
}

TEST_F(PBImportCSVFormTest, EveryControlHasAnAccessibleName)
{
    for (QWidget *control : form->findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::NoFocus || control->isHidden() || !control->isVisibleTo(form.get()))
            continue;
        if (qobject_cast<QAbstractButton *>(control) || control->inherits("QScrollBar"))
            continue;
        if (!control->parentWidget() || control->parentWidget()->inherits("QAbstractScrollArea"))
            continue;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("FilenameBrowseButton"))->accessibleName(), S("Browse"));
}

class PBImportCSVWindowTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &) { return QStringList{chosen}; };
    }

    void PrepareBook(T7650Phonebook &contacts) override
    {
        contacts.CallerGroupList().NewGroup(FriendsId, QStringLiteral("Friends"), true);
        contacts.CallerGroupList().NewGroup(FamilyId, QStringLiteral("Family"), true);
    }

    static constexpr int FriendsId = 5;
    static constexpr int FamilyId = 6;
    QTemporaryDir dir;
    QString chosen;
};

TEST_F(PBImportCSVWindowTest, OwnCSVExportComesBackWithEveryField)
{
    Open({
        {.First = "Ann", .Last = "Lee",
         .Fields = {{FieldKind::Mobile, 0, "+111"}, {FieldKind::Mobile, 0, "+222"}, {FieldKind::Email, 0, "a@b.c"},
                    {FieldKind::WebAddress, 0, "www.x.org"}, {FieldKind::Note, 0, "call; later\nor not"},
                    {FieldKind::Telephone, 0, "555"}, {FieldKind::Fax, 0, "556"}, {FieldKind::Pager, 0, "557"},
                    {FieldKind::Sip, 0, "sip:ann@x.org"}},
         .Company = "ACME \"Best\"", .JobTitle = "Boss", .Groups = {FriendsId, FamilyId}, .Birthday = "1980-03-01"},
        {.First = "Bob", .Last = "Ray", .Fields = {{FieldKind::Mobile, 0, "+333"}}},
    });
    // A note longer than a table column once kept.
    const QString longNote = QString(S("Long note. ")).repeated(60) + S("End.");
    Contact("Bob")->Fields().AddNewField(0, QString(), longNote, 0, FieldKind::Note, 0, false,
                                         TSymbianPhoneNumberList::Append);
    chosen = dir.filePath(QStringLiteral("book.csv"));
    window->Actions().Action("ExportCSVItem")->trigger();
    ASSERT_FALSE(ReadFile(chosen).isEmpty());
    struct TKept
    {
        QString First, Last, Middle, Company, JobTitle;
        QStringList Mobiles, General, Fax, Mails, Webs, Notes, Pagers, Sips;
        TDateTime Birthday;
        QList<qint32> Groups;
        bool operator==(const TKept &) const = default;
    };
    const auto kept = [](const TSymbianPhonebookEntry *entry) {
        QList<qint32> groups = entry->Groups.Values();
        std::sort(groups.begin(), groups.end());
        return TKept{entry->GetFirstName(), entry->GetLastName(), entry->GetMiddleName(), entry->GetCompany(),
                     entry->GetJobTitle(), ImportedValuesOfKind(entry, FieldKind::Mobile),
                     ImportedValuesOfKind(entry, FieldKind::Telephone), ImportedValuesOfKind(entry, FieldKind::Fax),
                     ImportedValuesOfKind(entry, FieldKind::Email), ImportedValuesOfKind(entry, FieldKind::WebAddress),
                     ImportedValuesOfKind(entry, FieldKind::Note), ImportedValuesOfKind(entry, FieldKind::Pager),
                     ImportedValuesOfKind(entry, FieldKind::Sip), entry->GetBirthday(), groups};
    };
    const TKept ann = kept(Contact("Ann"));
    const TKept bob = kept(Contact("Bob"));
    while (book->Count() > 0)
        book->DeleteEntry(0);
    boxes.clear();

    OnModal([](QDialog &dialog) {
        auto &import = static_cast<TPBImportCSVForm &>(dialog);
        import.findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
        EXPECT_EQ(import.ColumnKinds().mid(0, 3), (QList<int>{9, 26, 10}));
        FormControl<QPushButton>(import, "ImportButton")->click();
    });
    window->Actions().Action("ImportCSVItem")->trigger();

    EXPECT_EQ(window->findChild<TPBImportCSVForm *>(), nullptr);
    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    ASSERT_EQ(book->Count(), 2);
    EXPECT_TRUE(kept(Contact("Ann")) == ann);
    // The note's line break as the phone has it, the caller groups by name.
    EXPECT_EQ(kept(Contact("Ann")).Notes, QStringList{S("call; later\nor not")});
    EXPECT_EQ(kept(Contact("Ann")).Groups, (QList<qint32>{FriendsId, FamilyId}));
    EXPECT_EQ(kept(Contact("Ann")).Company, S("ACME \"Best\""));
    EXPECT_EQ(kept(Contact("Ann")).Pagers, QStringList{S("557")});
    EXPECT_EQ(kept(Contact("Ann")).Sips, QStringList{S("sip:ann@x.org")});
    EXPECT_TRUE(kept(Contact("Bob")) == bob);
    EXPECT_EQ(kept(Contact("Bob")).Notes, QStringList{longNote});
    EXPECT_EQ(window->GridModel()->rowCount(), 2);
}

// The fields of a contact as kind, place and value, in a fixed order: what
// one contact must hold again after its way out and back.
QStringList FieldFacts(const TSymbianPhonebookEntry *entry)
{
    QStringList facts;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (!field->GetValueText().isEmpty())
            facts << QStringLiteral("%1@%2 %3").arg(field->GetKind()).arg(field->GetLocation()).arg(field->GetValueText());
    }
    facts.sort();
    return facts;
}

// The rest of the name, nicknames (one with a blank) and DTMF strings go out
// to the CSV file and come back from it, each value whole.
TEST_F(PBImportCSVWindowTest, OwnCSVExportGivesBackTheWholeNameNicknamesAndDtmf)
{
    Open({
        {.First = "Ann", .Last = "Lee",
         .Fields = {{FieldKind::NamePrefix, 0, "Dr."}, {FieldKind::NameSuffix, 0, "Jr."},
                    {FieldKind::Nickname, 0, "The Boss"}, {FieldKind::Nickname, 0, "Annie"},
                    {FieldKind::Dtmf, 0, "1234p56#"}, {FieldKind::Dtmf, 0, "*99w1"},
                    {FieldKind::Mobile, 0, "+111"}}},
        {.First = "Bob", .Last = "Ray", .Fields = {{FieldKind::Mobile, 0, "+333"}}},
    });
    const QStringList ann = FieldFacts(Contact("Ann"));
    const QStringList bob = FieldFacts(Contact("Bob"));
    chosen = dir.filePath(QStringLiteral("book.csv"));
    window->Actions().Action("ExportCSVItem")->trigger();
    ASSERT_FALSE(ReadFile(chosen).isEmpty());
    while (book->Count() > 0)
        book->DeleteEntry(0);
    boxes.clear();

    OnModal([](QDialog &dialog) {
        auto &import = static_cast<TPBImportCSVForm &>(dialog);
        import.findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
        FormControl<QPushButton>(import, "ImportButton")->click();
    });
    window->Actions().Action("ImportCSVItem")->trigger();

    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    ASSERT_EQ(book->Count(), 2);
    EXPECT_EQ(FieldFacts(Contact("Ann")), ann);
    EXPECT_EQ(FieldFacts(Contact("Bob")), bob);
    EXPECT_EQ(Contact("Ann")->GetPrefix(), S("Dr."));
    EXPECT_EQ(Contact("Ann")->GetSuffix(), S("Jr."));
}

// The CSV export read by Python's csv module has a column for each place a
// value is kept at and for each address part, and imported again gives
// every field back at its place: home and business numbers, numbers
// written with blanks, split home and business addresses, two notes, a
// web call.
TEST_F(PBImportCSVWindowTest, OwnCSVExportKeepsPlacesAndAddressPartsForPythonAndItsWayBack)
{
    const QString python = PythonWithModule(S("csv"));
    Open({
        {.First = "Ann", .Last = "Lee",
         .Fields = {{FieldKind::Mobile, FieldLocation::Home, "+111"}, {FieldKind::Mobile, FieldLocation::Business, "+222"},
                    {FieldKind::Mobile, 0, "+1 555 1234"}, {FieldKind::Mobile, 0, "0049 30 123"},
                    {FieldKind::Fax, 0, "030 1234567"},
                    {FieldKind::Telephone, 0, "555"}, {FieldKind::Telephone, FieldLocation::Business, "556"},
                    {FieldKind::Email, FieldLocation::Business, "ann@work.org"},
                    {FieldKind::WebAddress, FieldLocation::Home, "www.ann.org"},
                    {FieldKind::Note, 0, "Met at the fair.\nCall after 6 pm."}, {FieldKind::Note, 0, "Second note"},
                    {FieldKind::Street, FieldLocation::Home, "Home Rd 2"}, {FieldKind::City, FieldLocation::Home, "Rome"},
                    {FieldKind::PostalCode, FieldLocation::Home, "00100"}, {FieldKind::Country, FieldLocation::Home, "Italy"},
                    {FieldKind::Street, FieldLocation::Business, "Via Roma 1"},
                    {FieldKind::City, FieldLocation::Business, "Milan"},
                    {FieldKind::Region, FieldLocation::Business, "Lombardy"},
                    {FieldKind::PostOfficeBox, FieldLocation::Business, "PO 7"},
                    {FieldKind::AddressExtension, FieldLocation::Business, "Floor 3"},
                    {FieldKind::OneLineAddress, 0, "Somewhere 5, Town"}, {FieldKind::Pager, FieldLocation::Home, "557"},
                    {FieldKind::VideoCall, FieldLocation::Business, "558"}, {FieldKind::WebCall, 0, "559"},
                    {FieldKind::InternetTelephone, FieldLocation::Home, "voip:ann"}},
         .Company = "ACME", .JobTitle = "Boss", .Birthday = "1980-03-01"},
        {.First = "Bob", .Last = "Ray", .Fields = {{FieldKind::Mobile, 0, "+333"}, {FieldKind::City, 0, "Oslo"}}},
    });
    const QStringList ann = FieldFacts(Contact("Ann"));
    const QStringList bob = FieldFacts(Contact("Bob"));
    chosen = dir.filePath(QStringLiteral("book.csv"));
    window->Actions().Action("ExportCSVItem")->trigger();

    if (!python.isEmpty()) {
        QString error;
        const QList<QStringList> rows =
            ExportReaders::Rows(ExportReaders::Read(python, S("csv"), chosen, error, {S(";")}));
        ASSERT_GE(rows.size(), 3) << error.toStdString();
        const QStringList &titles = rows.first();
        const auto cell = [&](int row, const char *title) {
            const qsizetype column = titles.indexOf(QLatin1String(title));
            return column >= 0 && column < rows.at(row).size() ? rows.at(row).at(column) : S("(no column)");
        };
        const struct
        {
            const char *Title;
            const char *Ann;
        } cases[] = {
            // Numbers may hold blanks: the address delimiter parts them,
            // and follows a lone number that holds a blank.
            {"Mobile phones", "+1 555 1234&&0049 30 123"},
            {"Fax phones", "030 1234567&&"},
            {"Mobile phones (home)", "+111"},
            {"Mobile phones (business)", "+222"},
            {"General phones", "555"},
            {"General phones (business)", "556"},
            {"E-mail addresses (business)", "ann@work.org"},
            {"WWW (home)", "www.ann.org"},
            {"Notes", "Met at the fair._#13_Call after 6 pm.&&Second note"},
            {"Street (home)", "Home Rd 2"},
            {"City (home)", "Rome"},
            {"Postal code (home)", "00100"},
            {"Country (home)", "Italy"},
            {"Street (business)", "Via Roma 1"},
            {"Region (business)", "Lombardy"},
            {"PO box (business)", "PO 7"},
            {"Extension (business)", "Floor 3"},
            {"Address", "Somewhere 5, Town"},
            {"Pager (home)", "557"},
            {"Video calls (business)", "558"},
            {"Web calls", "559"},
            {"Internet phones (home)", "voip:ann"},
            {"City", ""},
        };
        const int annRow = rows.at(1).contains(S("Ann")) ? 1 : 2;
        for (const auto &c : cases)
            EXPECT_EQ(cell(annRow, c.Title), S(c.Ann)) << c.Title;
        EXPECT_EQ(cell(3 - annRow, "City"), S("Oslo"));
        // No contact has a value there: no column.
        EXPECT_FALSE(titles.contains(S("Fax phones (home)")));
    }

    while (book->Count() > 0)
        book->DeleteEntry(0);
    boxes.clear();
    OnModal([](QDialog &dialog) {
        auto &import = static_cast<TPBImportCSVForm &>(dialog);
        import.findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
        FormControl<QPushButton>(import, "ImportButton")->click();
    });
    window->Actions().Action("ImportCSVItem")->trigger();
    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    ASSERT_EQ(book->Count(), 2);
    EXPECT_EQ(FieldFacts(Contact("Ann")), ann);
    EXPECT_EQ(FieldFacts(Contact("Bob")), bob);
}

// One's own CSV export read back into the same contacts changes nothing:
// the rows merge into their contacts, which keep every field with its
// location, marks, voice dial and speed dial, and no contact is marked to
// be written.
TEST_F(PBImportCSVWindowTest, OwnCSVExportReadBackChangesNothing)
{
    Open({
        {.First = "Ann", .Last = "Lee",
         .Fields = {{FieldKind::Mobile, FieldLocation::Home, "+111"}, {FieldKind::Mobile, FieldLocation::Business, "+222"},
                    {FieldKind::Telephone, FieldLocation::Business, "555"}, {FieldKind::Email, 0, "ann@x.org"},
                    {FieldKind::WebAddress, FieldLocation::Home, "www.x.org"},
                    {FieldKind::Note, 0, "Met at the fair.\nCall after 6 pm."},
                    {FieldKind::Street, FieldLocation::Home, "Home Rd 2"}, {FieldKind::City, FieldLocation::Home, "Rome"}},
         .Company = "ACME", .JobTitle = "Boss", .Birthday = "1980-03-01"},
        {.First = "Bob", .Last = "Ray", .Fields = {{FieldKind::Mobile, 0, "+333"}, {FieldKind::Fax, 0, "556"}}},
    });
    TSymbianPhonebookEntry *ann = Contact("Ann");
    const TSymbianPhoneNumberList &fields = ann->Fields();
    TSymbianPhoneNumber *home = fields.FindExact(S("+111"), FieldKind::Mobile, FieldLocation::Any);
    TSymbianPhoneNumber *office = fields.FindExact(S("555"), FieldKind::Telephone, FieldLocation::Any);
    home->SetDefaultCall(true);
    home->SetVoiceDial(true);
    home->SetSpeedDial(2);
    office->SetSpeedDial(3);
    fields.FindKind(FieldKind::Email, FieldLocation::Any)->SetDefaultEmail(true);
    Contact("Bob")->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->SetSpeedDial(5);
    book->RebuildSpeedDials(true);
    for (int i = 0; i < book->Count(); ++i)
        book->GetEntry(i)->Changed = false;
    const auto records = [this] {
        QList<QByteArray> all;
        for (int i = 0; i < book->Count(); ++i)
            all << book->GetEntry(i)->SaveToString();
        return all;
    };
    const auto bound = [this] {
        QList<const TSymbianPhoneNumber *> positions;
        for (int position = 1; position <= 9; ++position)
            positions << book->GetSpeedDial(position);
        return positions;
    };
    const QList<const TSymbianPhoneNumber *> positions = bound();

    chosen = dir.filePath(QStringLiteral("book.csv"));
    window->Actions().Action("ExportCSVItem")->trigger();
    ASSERT_TRUE(ReadFile(chosen).contains("Met at the fair._#13_Call after 6 pm."));
    // The export keeps what it gave the file (bookkeeping); the import of
    // that file then changes nothing.
    const QList<QByteArray> before = records();
    boxes.clear();
    OnModal([](QDialog &dialog) {
        auto &import = static_cast<TPBImportCSVForm &>(dialog);
        import.findChild<QToolButton *>(QStringLiteral("FilenameBrowseButton"))->click();
        FormControl<QPushButton>(import, "ImportButton")->click();
    });
    window->Actions().Action("ImportCSVItem")->trigger();

    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    ASSERT_EQ(book->Count(), 2);
    const QList<QByteArray> after = records();
    for (int i = 0; i < book->Count(); ++i) {
        SCOPED_TRACE(book->GetEntry(i)->GetFirstName().toStdString());
        EXPECT_EQ(after.at(i), before.at(i));
        EXPECT_FALSE(book->GetEntry(i)->Changed);
        EXPECT_FALSE(book->GetEntry(i)->Deleted);
    }
    EXPECT_EQ(bound(), positions);
    EXPECT_EQ(book->GetSpeedDial(2), home);
    EXPECT_FALSE(book->IsModified());
}
