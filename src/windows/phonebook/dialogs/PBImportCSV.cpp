/*
 * Lets the user pick a CSV file, see it split into rows and columns, give the columns contact
 * fields and import the ticked rows into the phonebook. LoadFile reads the text and detects the
 * delimiters; BuildPreview splits the text into table_, fills the grid's model and sets
 * columnKinds_; ImportRows turns the ticked records into contacts by those kinds. A changed
 * delimiter or title setting leads back through BuildPreview, so table_ and the grid change
 * together. The long steps let events run, so the window can go away meanwhile, and a QPointer to
 * it tells whether it did.
 */
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "ui_PBImportCSV.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Guarded.h"
#include "platform/DesktopFileReads.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/Wait2.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/dialogs/PBImportCSVModel.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

const QString BoundsSection = QStringLiteral("Phonebook\\CSVImportWindow");
constexpr int ComboWidth = 167;
constexpr int OtherComboWidth = 165;
// Both the header's default width and the width BuildPreview sets again on each column, so a width
// the user dragged lasts only until the next rebuild.
constexpr int ColumnWidth = 110;
// The longest the import holds the event queue: then the progress bar
// moves and timers run (drawing it for each of thousands of rows would cost
// more than the import).
constexpr int EventPassMs = 40;

// The context string must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and the English text is returned.
QString CSVTr(const char *text)
{
    return QCoreApplication::translate("TPBImportCSVForm", text);
}

// %1 takes the file name; LoadFile appends the reason after the colon.
constexpr const char *ErrorLoading = QT_TRANSLATE_NOOP("TPBImportCSVForm", "Error loading %1 :");

// The row check menu, each item named once.
struct TRowCheckItem
{
    // Becomes the action's object name and is not shown.
    const char *Name;
    // Stored untranslated, since the table is built at compile time; BuildMenus translates it.
    const char *Caption;
    bool Checked;
    // True limits the command to the grid's selected rows; false takes the whole list.
    bool SelectedOnly;
};
constexpr TRowCheckItem RowCheckItems[] = {
    {"CheckSelectedItem", QT_TRANSLATE_NOOP("TPBImportCSVForm", "Check selected entries"), true, true},
    {"UncheckSelectedItem", QT_TRANSLATE_NOOP("TPBImportCSVForm", "Uncheck selected entries"), false, true},
    {"CheckAllItem", QT_TRANSLATE_NOOP("TPBImportCSVForm", "Check all entries"), true, false},
    {"UncheckAllItem", QT_TRANSLATE_NOOP("TPBImportCSVForm", "Uncheck all entries"), false, false},
};

// A negative image number means no picture; the null pixmap then leaves the menu entry or header
// without one.
QPixmap HeaderPicture(int image)
{
    return image < 0 ? QPixmap() : PhonebookImage(image);
}

// The shell's busy state and the progress window for the length of an
// import, ended on every way out.
class TImportBusy
{
public:
    TImportBusy(IShellHost &host, int rows) : host_(host)
    {
        host_.BeginBusy(true);
        // An existing progress window is used again and one is made only when there is none. If
        // that fails too, the import still runs, just without a progress bar.
        if (WaitForm2 || CreateWaitForm()) {
            const QString text = CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "Importing contacts from CSV file..."));
            // The range is in rows, so Step can be given a plain count of imported rows.
            WaitForm2->SetFullRange(0, rows);
            WaitForm2->SetFullPosition(0);
            WaitForm2->OperationText = text;
            WaitForm2->SetFullText(text);
            ShowWaitFormEx(false, false);
        }
    }
    ~TImportBusy() { End(); }
    TImportBusy(const TImportBusy &) = delete;
    TImportBusy &operator=(const TImportBusy &) = delete;

    void Step(int position)
    {
        if (WaitForm2)
            WaitForm2->SetFullPosition(position);
    }
    // Called before a message box so that the box does not stand under the progress window, and
    // again by the destructor. The flag lets only the first call through, which keeps EndBusy
    // paired with the one BeginBusy.
    void End()
    {
        if (ended_)
            return;
        ended_ = true;
        HideWaitForm();
        host_.EndBusy();
    }

private:
    IShellHost &host_;
    bool ended_ = false;
};

} // namespace

// The window's controls disabled while it waits for an import or a read of
// the file, and `importing` (when given) set; both undone on every way out.
class TPBImportCSVForm::TWaitControls
{
public:
    // `importing` points at a member of the form, so it may be written only while the form exists;
    // Restore checks that first.
    explicit TWaitControls(TPBImportCSVForm &form, bool *importing = nullptr) : form_(&form), importing_(importing)
    {
        if (importing_)
            *importing_ = true;
        // Direct children are enough, as Qt disables what lies inside a disabled widget. Only
        // those enabled now are noted, so a control that was already disabled, such as the import
        // button of an empty grid, stays so after Restore.
        for (QWidget *child : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isEnabled()) {
                child->setEnabled(false);
                disabled_.append(child);
            }
        }
    }
    ~TWaitControls() { Restore(); }
    TWaitControls(const TWaitControls &) = delete;
    TWaitControls &operator=(const TWaitControls &) = delete;

    // May run early and again from the destructor: the list is emptied, so the second call enables
    // nothing. Each child is held by a QPointer because it may be destroyed during the wait.
    void Restore()
    {
        // The window may have gone while it waited.
        if (form_ && importing_)
            *importing_ = false;
        for (const QPointer<QWidget> &child : std::as_const(disabled_)) {
            if (child)
                child->setEnabled(true);
        }
        disabled_.clear();
    }

private:
    QPointer<TPBImportCSVForm> form_;
    bool *importing_;
    QList<QPointer<QWidget>> disabled_;
};

// The model goes into the grid before the signals are connected, since setModel gives the view a
// new selection model and a connection to the former one would hear nothing. The last UpdateStatus
// shows "Entry 0 of 0" and disables the import button until a file brings rows.
TPBImportCSVForm::TPBImportCSVForm(IShellHost &host, QWidget *parent)
    : QDialog(parent), host_(host), ui_(std::make_unique<Ui::TPBImportCSVForm>())
{
    ui_->setupUi(this);
    SetHelpContext(this, PBImportCSVHelpContext);
    // Shown only while the column delimiter combo stands on its "other" entry; see
    // ColDelimiterChosen.
    ui_->ColDelimiterEdit->hide();

    model_ = new TCSVPreviewModel(this);
    ui_->CSVGrid->setModel(model_);
    ui_->CSVGrid->header()->setSectionsClickable(true);
    ui_->CSVGrid->header()->setSectionsMovable(false);
    ui_->CSVGrid->header()->setDefaultSectionSize(ColumnWidth);
    ui_->CSVGrid->header()->setStretchLastSection(false);

    OpenDialog.Kind = TFileDialogSetup::Open;
    // Captions and patterns alternate, separated by a bar; the patterns of one entry are separated
    // by semicolons.
    OpenDialog.Filter = CSVTr(
        QT_TRANSLATE_NOOP("TPBImportCSVForm", "CSV files (*.csv;*.txt;*.tab)|*.csv;*.txt;*.tab|All files (*.*)|*.*"));
    OpenDialog.DefaultExt = QStringLiteral("csv");
    OpenDialog.MustExist = true;

    BuildMenus();
    connect(ui_->FilenameBrowseButton, &QToolButton::clicked, this, &TPBImportCSVForm::BrowseFile);
    ui_->FilenameEdit->installEventFilter(this);
    // activated comes only from the user's choice, not from setCurrentIndex, so DetectDelimiters
    // can move the combos without starting a rebuild for each and calls the handlers itself.
    connect(ui_->ColDelimiterCombo, &QComboBox::activated, this, &TPBImportCSVForm::ColDelimiterChosen);
    connect(ui_->ColDelimiterEdit, &QLineEdit::textEdited, this, &TPBImportCSVForm::ColDelimiterTyped);
    connect(ui_->TextDelimiterCombo, &QComboBox::activated, this, &TPBImportCSVForm::TextDelimiterChosen);
    connect(ui_->TitlesCheck, &QCheckBox::toggled, this, &TPBImportCSVForm::BuildPreview);
    connect(ui_->CSVGrid->header(), &QHeaderView::sectionClicked, this, &TPBImportCSVForm::PopupFieldsMenu);
    connect(ui_->CSVGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { GridPopupMenu->popup(ui_->CSVGrid->viewport()->mapToGlobal(at)); });
    connect(ui_->CSVGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    ui_->CSVGrid->scrollTo(current);
                UpdateStatus();
            });
    connect(model_, &QAbstractItemModel::modelReset, this, &TPBImportCSVForm::UpdateStatus);
    connect(ui_->ImportButton, &QPushButton::clicked, this, &TPBImportCSVForm::ImportButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->HelpButton, &QPushButton::clicked, this, &TPBImportCSVForm::ShowHelp);
    UpdateStatus();
}

TPBImportCSVForm::~TPBImportCSVForm() = default;

// Builds the header's field menu and the grid's row menu once. The field menu serves all columns:
// PopupFieldsMenu notes the column in menuColumn_, the ticks are set as the menu opens, and
// FieldChosen applies the choice to that column.
void TPBImportCSVForm::BuildMenus()
{
    FieldsMenu = new QMenu(this);
    FieldsMenu->setObjectName(QStringLiteral("FieldsMenu"));
    auto *fields = new QActionGroup(FieldsMenu);
    for (const TCSVFieldChoice &choice : CSVFieldChoices()) {
        QAction *item = FieldsMenu->addAction(CSVTr(choice.Caption));
        item->setObjectName(QStringLiteral("Field%1Item").arg(choice.Kind));
        item->setCheckable(true);
        item->setData(int(choice.Kind));
        if (const QPixmap image = HeaderPicture(choice.MenuImage); !image.isNull())
            item->setIcon(image);
        fields->addAction(item);
        // Copied for the lambda, which runs long after the loop variable is gone.
        const TFieldKind kind = choice.Kind;
        connect(item, &QAction::triggered, this, [this, kind] { FieldChosen(kind); });
    }
    connect(FieldsMenu, &QMenu::aboutToShow, this, [this] {
        // Bit 7 is masked off before the comparison, so a column holding 0x85 ticks the entry of
        // kind 5. A column outside columnKinds_ gives -1. setChecked does not emit triggered, so
        // setting the ticks does not call FieldChosen.
        const int kind = menuColumn_ >= 0 && menuColumn_ < columnKinds_.size() ? columnKinds_[menuColumn_] & 0x7F : -1;
        for (QAction *item : FieldsMenu->actions())
            item->setChecked(item->data().toInt() == kind);
    });

    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    for (const TRowCheckItem &row : RowCheckItems) {
        QAction *item = GridPopupMenu->addAction(CSVTr(row.Caption));
        item->setObjectName(QString::fromLatin1(row.Name));
        const bool checked = row.Checked;
        const bool selectedOnly = row.SelectedOnly;
        connect(item, &QAction::triggered, this, [this, checked, selectedOnly] { CheckRows(checked, selectedOnly); });
    }
}

// ---- the file ----

void TPBImportCSVForm::BrowseFile()
{
    const QStringList names = ExecOpenDialog(this, OpenDialog, host_.Services().FileDialog);
    if (!names.isEmpty())
        LoadFile(names.first());
}

// Takes over a new file: read it, drop everything that belonged to the old one, detect the
// delimiters and show the preview. The choices made for the old file's columns go too, as they
// would mean nothing for new ones.
void TPBImportCSVForm::LoadFile(const QString &fileName)
{
    // The whole file is read and checked before anything shown changes: a
    // file that cannot be read leaves the window as it was. A big file
    // takes seconds to read, so it is read on a worker.
    const QPointer<TPBImportCSVForm> self(this);
    // The worker fills this local through the lambda's reference, and the form's members stay
    // untouched until the result is known to be good.
    TCSVFileText read;
    {
        // Widget and member values are copied on this thread first, so the worker touches neither
        // the controls nor the form.
        const QChar quote = textDelimiter_;
        const bool titles = ui_->TitlesCheck->isChecked();
        ShowReading();
        TWaitControls reading(*this);
        Zandrel::RunOffTheEventThread([&] { read = ReadCSVFile(fileName, quote, titles); });
    }
    // Must come before any member is used: the window may have been destroyed while the worker
    // read.
    if (!self)
        return;
    if (!read.Error.isEmpty()) {
        // Replaces the "Reading the rows" text with the status of the file still shown.
        UpdateStatus();
        Box(QMessageBox::Critical, CSVTr(ErrorLoading).arg(fileName) + read.Error);
        return;
    }

    ui_->FilenameEdit->setText(fileName);
    // The model works on table_, whose address Fill gave it, so it is cleared before the table is
    // replaced.
    model_->Clear();
    table_ = {};
    text_ = std::move(read.Text);
    firstLines_ = std::move(read.FirstLines);
    ansiLines_ = read.AnsiLines;
    columnKinds_.clear();
    // A change of delimiter has already rebuilt the preview through the chosen handlers; only
    // without one is the rebuild still to be done here, which avoids splitting a big file twice.
    if (!DetectDelimiters())
        BuildPreview();
    UpdateStatus();
}

// Sets both combos to what the file's first lines suggest and returns whether a delimiter changed,
// in which case the preview has been rebuilt. False means nothing was found or the current choice
// already fits, and the caller must build the preview.
bool TPBImportCSVForm::DetectDelimiters()
{
    if (firstLines_.isEmpty())
        return false;
    const int data = ui_->TitlesCheck->isChecked() ? 1 : 0;
    TCSVDetectedDelimiters found =
        DetectCSVDelimiters(firstLines_.first(), data < firstLines_.size() ? &firstLines_[data] : nullptr);
    if (!found.Found())
        return false;
    const int column = ui_->ColDelimiterCombo->currentIndex();
    const int text = ui_->TextDelimiterCombo->currentIndex();
    // No text delimiter found keeps the current one. With column 0 and text 1 chosen, a result of
    // column 2 and text -1 becomes 2 and 1: only the column changes.
    if (found.Text < 0)
        found.Text = text;
    const bool changed = found.Column != column || found.Text != text;
    if (found.Column == column) {
        if (found.Text != text) {
            ui_->TextDelimiterCombo->setCurrentIndex(found.Text);
            TextDelimiterChosen(found.Text);
        }
    } else {
        // The text delimiter is taken without a rebuild: the column's
        // choice rebuilds once with both.
        if (found.Text != text) {
            ui_->TextDelimiterCombo->setCurrentIndex(found.Text);
            textDelimiter_ = CSVTextDelimiter(found.Text);
            // Kept in step with the combo by hand, as TextDelimiterChosen is passed by; otherwise
            // its comparison with the last index would refuse or accept the wrong choice later.
            lastTextIndex_ = found.Text;
        }
        ui_->ColDelimiterCombo->setCurrentIndex(found.Column);
        ColDelimiterChosen(found.Column);
    }
    return changed;
}

// ---- the delimiters ----

QChar TPBImportCSVForm::ColumnDelimiter() const
{
    // Only the first character separates cells: "|x" typed by the user works as "|". The null
    // character means that no delimiter is set, and BuildPreview then clears the grid.
    return colDelimiter_.isEmpty() ? QChar() : colDelimiter_.at(0);
}

void TPBImportCSVForm::ColDelimiterChosen(int index)
{
    // activated also comes when the user picks the entry already chosen; without this check that
    // would split the whole file again.
    if (index == lastColIndex_)
        return;
    lastColIndex_ = index;
    if (index < CSVOtherColumnIndex) {
        colDelimiter_ = QString(CSVColumnDelimiter(index));
        ui_->ColDelimiterCombo->setFixedWidth(ComboWidth);
        ui_->ColDelimiterEdit->hide();
    } else {
        // The combo gives up room for the edit beside it: with an edit at most 25 wide it becomes
        // 165 - 25 = 140.
        ui_->ColDelimiterCombo->setFixedWidth(OtherComboWidth - ui_->ColDelimiterEdit->maximumWidth());
        ui_->ColDelimiterEdit->show();
        // May be empty when nothing was typed yet; the preview is then cleared until
        // ColDelimiterTyped brings a character.
        colDelimiter_ = ui_->ColDelimiterEdit->text().trimmed();
    }
    BuildPreview();
}

void TPBImportCSVForm::ColDelimiterTyped(const QString &text)
{
    const QString delimiter = text.trimmed();
    // Emptying the edit, or typing only blanks, keeps the delimiter in use, so the preview does
    // not vanish while the user replaces one character by another. A tab counts as blank here.
    if (delimiter.isEmpty())
        return;
    colDelimiter_ = delimiter;
    BuildPreview();
}

void TPBImportCSVForm::TextDelimiterChosen(int index)
{
    if (index == lastTextIndex_)
        return;
    lastTextIndex_ = index;
    textDelimiter_ = CSVTextDelimiter(index);
    BuildPreview();
}

// ---- the preview ----

QString TPBImportCSVForm::GetCell(int record, int column) const
{
    if (colDelimiter_.isEmpty())
        return {};
    return table_.Cell(record, column);
}

// Splits text_ anew with the current delimiters, fills the grid and names the columns. Runs for a
// new file, a changed delimiter and a toggled title check. With titles the kinds are derived from
// the first row and replace the user's choices; without them the kinds already held are kept.
void TPBImportCSVForm::BuildPreview()
{
    // No file has been loaded, or it had no lines.
    if (firstLines_.isEmpty())
        return;
    const QChar delimiter = ColumnDelimiter();
    // Without a delimiter there are no cells to show.
    if (delimiter.isNull()) {
        model_->Clear();
        return;
    }
    // Splitting a big file takes seconds: it runs on a worker, and the
    // preview shown stays until the new one is whole.
    const QPointer<TPBImportCSVForm> self(this);
    const bool titles = ui_->TitlesCheck->isChecked();
    TCSVPreviewTable preview;
    {
        const QChar quote = textDelimiter_;
        // A QString copy shares the data, so it costs little for a big file, and the worker's text
        // stays valid even if the form is destroyed meanwhile.
        const QString text = text_;
        ShowReading();
        TWaitControls reading(*this);
        Zandrel::RunOffTheEventThread(
            [&] { preview = SplitCSVPreview(text, delimiter, quote, titles ? 1 : 0); });
    }
    // The form may have gone while the worker split the text; from here on its members are used
    // again.
    if (!self)
        return;
    // Cleared before table_ is replaced, for the same reason as in LoadFile.
    model_->Clear();
    table_ = std::move(preview.Table);
    if (!preview.Split || table_.Count() == 0) {
        UpdateStatus();
        return;
    }
    // Still valid after the move above, which took only the table out of `preview`.
    const QStringList &first = preview.FirstCells;
    const int columns = int(first.size());
    longRows_ = int(preview.Longer.size());
    // Zero-based in the list and one-based in the status: a list of 4 and 9 gives two long rows,
    // the first being row 5. Zero stands for none.
    firstLongRow_ = preview.Longer.isEmpty() ? 0 : preview.Longer.first() + 1;
    model_->Fill(&table_, titles ? 1 : 0, columns);
    // The list only grows here. If another delimiter cuts five columns down to one and the user
    // goes back, columns two to five find their former kinds again, as long as titles are off.
    while (columnKinds_.size() < columns)
        columnKinds_.append(0);
    for (int column = 0; column < columns; ++column) {
        QString caption;
        if (titles) {
            caption = first.at(column);
            // The header shows the title as the file has it, whatever kind it was matched to.
            columnKinds_[column] = CSVKindOfTitle(caption);
        } else if (const TFieldKind kind = TFieldKind(columnKinds_[column] & 0xFF); kind == CSVCallerGroupKind) {
            // No field kind: the menu's caption names it.
            caption = CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "Caller group"));
        } else {
            // The phonebook's own labels are preferred; without a phonebook or its list the
            // built-in ones serve.
            const TFieldLabelList *labels = Phonebook ? Phonebook->FieldLabels() : nullptr;
            caption = labels ? labels->GetFieldLabel(kind, FieldLocation::General)
                             : BuiltInFieldLabel(kind, FieldLocation::General);
        }
        // Reached by a blank title cell as well as by a kind that has no label.
        if (caption.isEmpty())
            caption = CSVTr("Do not import");
        model_->SetHeader(column, caption,
                          HeaderPicture(CSVHeaderImage(TFieldKind(columnKinds_[column] & 0xFF), true)));
        ui_->CSVGrid->header()->resizeSection(column, ColumnWidth);
    }
    // Focuses the first row, so the status starts at "Entry 1 of" the row count instead of 0.
    if (model_->rowCount() > 0)
        ui_->CSVGrid->setCurrentIndex(model_->index(0, 0));
    UpdateStatus();
}

// Names the header after the menu entry of `kind`, so a title taken from the file is replaced by
// the field the user chose. A kind not in the menu leaves the caption empty. columnKinds_ is not
// changed here; FieldChosen does that.
void TPBImportCSVForm::ShowColumnField(int column, TFieldKind kind, bool fromTitle)
{
    QString caption;
    for (const TCSVFieldChoice &choice : CSVFieldChoices()) {
        if (choice.Kind == kind)
            caption = CSVTr(choice.Caption);
    }
    model_->SetHeader(column, caption, HeaderPicture(CSVHeaderImage(kind, fromTitle)));
}

void TPBImportCSVForm::PopupFieldsMenu(int column)
{
    if (column < 0)
        return;
    // popup returns at once, so the column is kept in a member for the menu's later signals, which
    // read it to set the ticks and to apply the choice.
    menuColumn_ = column;
    const QHeaderView *header = ui_->CSVGrid->header();
    // At the column's top left corner, as the header shows it scrolled.
    const QPoint corner(header->sectionViewportPosition(column) - 2, -3);
    FieldsMenu->popup(header->viewport()->mapToGlobal(corner));
}

void TPBImportCSVForm::FieldChosen(TFieldKind kind)
{
    // Guards against a menu without a column, or one whose column is no longer in columnKinds_.
    if (menuColumn_ < 0 || menuColumn_ >= columnKinds_.size())
        return;
    columnKinds_[menuColumn_] = kind;
    ShowColumnField(menuColumn_, kind, false);
}

void TPBImportCSVForm::CheckRows(bool checked, bool selectedOnly)
{
    if (!selectedOnly) {
        model_->SetAllChecked(checked);
        return;
    }
    // Row numbers are gathered first and passed in one call. A row counts as selected only when it
    // is selected across all its columns, as selectedRows defines it.
    QList<int> rows;
    for (const QModelIndex &index : ui_->CSVGrid->selectionModel()->selectedRows())
        rows.append(index.row());
    model_->SetChecked(rows, checked);
}

QString TPBImportCSVForm::StatusText() const
{
    // The label's text is HTML with colours; ShowReading and UpdateStatus keep the same message as
    // plain text in the accessible name, which also serves screen readers.
    return ui_->StatusBar->accessibleName();
}

// Put up before a worker starts and left standing when it ends; LoadFile and BuildPreview replace
// it through UpdateStatus.
void TPBImportCSVForm::ShowReading()
{
    const QString text = CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "Reading the rows of the file..."));
    ui_->StatusBar->setText(text);
    ui_->StatusBar->setAccessibleName(text);
}

// Composes the status twice, as HTML for the label and as plain text for the accessible name, and
// enables the import button only when there are rows. The notes on long rows and on lines read as
// Windows-1252 are appended to the position, so both can show at once.
void TPBImportCSVForm::UpdateStatus()
{
    const int rows = model_->rowCount();
    const QModelIndex current = ui_->CSVGrid->currentIndex();
    // One-based for the user; 0 when no row is focused.
    const int focused = current.isValid() ? current.row() + 1 : 0;
    QString html = CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                           "Entry <font color=\"blue\">%1</font> of <font color=\"blue\">%2</font>"))
                       .arg(focused)
                       .arg(rows);
    QString plain = CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "Entry %1 of %2")).arg(focused).arg(rows);
    if (longRows_ > 0 && rows > 0) {
        const QString longer =
            CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                    "%1 rows (the first is row %2) have more cells than the first row: "
                                    "their last cells are not imported"))
                .arg(longRows_)
                .arg(firstLongRow_);
        html += QStringLiteral(" &mdash; <font color=\"red\">%1</font>").arg(longer.toHtmlEscaped());
        plain += QStringLiteral(" - ") + longer;
    }
    if (ansiLines_.Count > 0 && rows > 0) {
        const QString ansi =
            CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                    "%1 lines (the first is line %2) are not UTF-8 and were read as Windows-1252"))
                .arg(ansiLines_.Count)
                .arg(ansiLines_.First);
        html += QStringLiteral(" &mdash; <font color=\"red\">%1</font>").arg(ansi.toHtmlEscaped());
        plain += QStringLiteral(" - ") + ansi;
    }
    // Replaces the whole text instead of adding to it: when a quoted cell swallows the rest of the
    // file, the row counts above say little. A negative record means every quote was closed.
    if (table_.UnclosedRecord() >= 0 && !firstLines_.isEmpty()) {
        const QString open = CSVTr(QT_TRANSLATE_NOOP(
            "TPBImportCSVForm", "With this text delimiter a quoted cell runs to the end of the file"));
        html = QStringLiteral("<font color=\"red\">%1</font>").arg(open.toHtmlEscaped());
        plain = open;
    }
    ui_->StatusBar->setText(html);
    ui_->StatusBar->setAccessibleName(plain);
    ui_->ImportButton->setEnabled(rows > 0);
}

// ---- the import ----

void TPBImportCSVForm::ImportButtonClick()
{
    // Collects record numbers of table_, not grid rows, because ImportRows reads the records from
    // the table; with a title row the two numberings differ.
    rowsToImport_.clear();
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->IsChecked(row))
            rowsToImport_.append(model_->RecordOf(row));
    }
    if (rowsToImport_.isEmpty())
        return;
    const QPointer<TPBImportCSVForm> self(this);
    ImportRows();
    // The import lets events run, so the window may be gone. If not, it closes however the import
    // ended, whether complete, stopped or failed.
    if (self)
        accept();
}

// Makes a contact of each collected record and adds it to the phonebook, then refreshes and
// reports once. A failing row is skipped inside the loop; an exception outside a row ends in the
// catch below. ImportedCount counts the rows added without an exception and stays readable after
// the window closes.
void TPBImportCSVForm::ImportRows()
{
    ImportedCount = 0;
    if (!Phonebook)
        return;
    const QChar column = ColumnDelimiter();
    const QChar quote = textDelimiter_;
    const QPointer<TPBImportCSVForm> self(this);
    const int rows = int(rowsToImport_.size());
    // Made before the controls guard, so on an early way out the controls come back first and the
    // busy state ends last. It keeps its own reference to the host and can therefore end properly
    // even when the form is gone.
    TImportBusy busy(host_, rows);
    // The window's controls wait for the end; the window itself stays
    // enabled, so that Esc reaches it and asks the import to stop.
    TWaitControls controls(*this, &importing_);
    try {
        // Taken once, so every row of one import follows the same rules.
        const TCSVImportRules rules = TCSVImportRules::Current();
        QElapsedTimer pass;
        pass.start();
        bool stopped = false;
        int cutContacts = 0;
        int valuesDeletedSince = 0;
        int stayedDeleted = 0;
        for (const int record : std::as_const(rowsToImport_)) {
            // A row that fails is passed over; the others still come.
            Guarded("PBImportCSVForm.ImportRows - row", [&] {
                bool cut = false;
                std::unique_ptr<TSymbianPhonebookEntry> row = CSVContactOfRow(
                    CSVCells(table_.Record(record), column, quote), columnKinds_, Phonebook, rules, &cut);
                // Must run before AddEntry: it takes values out of the new contact, and the move
                // then gives that contact away.
                valuesDeletedSince += DropValuesDeletedSinceExport(*Phonebook, *row);
                const TSymbianPhonebookEntry *into = Phonebook->AddEntry(std::move(row), false);
                // AddEntry may return null, hence the check. An entry that comes back marked as
                // deleted is counted for the message below.
                stayedDeleted += into && into->Deleted ? 1 : 0;
                ++ImportedCount;
                cutContacts += cut ? 1 : 0;
            });
            // Measured in time, not rows: at 1 ms a row, events run about every 40 rows, while
            // slow rows let them run after each. This is also where Esc is delivered and reaches
            // reject.
            if (pass.elapsed() >= EventPassMs) {
                busy.Step(ImportedCount);
                QCoreApplication::processEvents();
                // Events may have destroyed the form; rowsToImport_ and the other members must not
                // be touched then, and the two guards clean up by themselves.
                if (!self)
                    return;
                pass.restart();
            }
            // Between rows: the rows imported so far stay.
            if (WaitForm2 && WaitForm2->Cancelled) {
                // A request that arrives after the last row has stopped nothing: with 10 of 10
                // imported the usual success message is shown.
                stopped = ImportedCount < rows;
                break;
            }
        }
        // Clears importing_ and enables the controls before the refresh and the message, so from
        // here on reject closes the window again instead of asking for a stop.
        controls.Restore();
        busy.Step(ImportedCount);
        // One refresh for the whole import, and also for a stopped one, whose rows so far are in
        // the phonebook.
        if (RefreshPhonebook)
            RefreshPhonebook();
        busy.End();
        QString message =
            stopped ? CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "The import was stopped: %1 of %2 entries were "
                                                                  "imported"))
                          .arg(ImportedCount)
                          .arg(rows)
                    : CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "%1 entries were imported successfully"))
                          .arg(ImportedCount);
        if (cutContacts > 0) {
            message += QLatin1Char('\n')
                       + CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                                 "%1 entries had more fields than a contact can hold: each kept its "
                                                 "first %2 fields"))
                             .arg(cutContacts)
                             .arg(CSVMaxFieldsPerContact);
        }
        // What one side deleted is not made again by a file made before.
        if (valuesDeletedSince > 0) {
            message += QLatin1Char('\n')
                       + CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                                 "%1 values of the file were deleted here or on the phone after they "
                                                 "were exported, and were not imported again"))
                             .arg(valuesDeletedSince);
        }
        if (stayedDeleted > 0) {
            message += QLatin1Char('\n')
                       + CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm",
                                                 "%1 entries are contacts you deleted here, and the file brought "
                                                 "nothing new to them: they stay deleted"))
                             .arg(stayedDeleted);
        }
        // A column whose title names no field the user did not choose one
        // for: its cells are not on any contact, and the user hears which.
        if (ui_->TitlesCheck->isChecked() && table_.Count() > 0) {
            // With titles on, record 0 is the title row. columnKinds_ is passed along, so that a
            // column the user gave a field by hand can be told from one left without.
            const QStringList left = CSVTitlesLeftOut(CSVCells(table_.Record(0), column, quote), columnKinds_);
            if (!left.isEmpty())
                message += QLatin1Char('\n')
                           + CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "These columns were not imported: %1"))
                                 .arg(left.join(QLatin1String(", ")));
        }
        Box(QMessageBox::Information, message);
    } catch (...) {
        // Read while the exception is still the current one. Restore and End may have run before
        // the throw; a second call of either does nothing.
        const QString message = Zandrel::CurrentExceptionMessage();
        controls.Restore();
        busy.End();
        Box(QMessageBox::Critical, CSVTr(QT_TRANSLATE_NOOP("TPBImportCSVForm", "Error importing entries: ")) + message);
    }
}

// Also reached from the cancel button. While importing, the window must stay, as ImportRows still
// works on its members; it is closed by ImportButtonClick afterwards. Without a progress window
// there is no flag to carry the request, and the import runs on.
void TPBImportCSVForm::reject()
{
    // Esc or the close command while rows are imported: a request to stop,
    // which the import answers between two rows.
    if (importing_) {
        if (WaitForm2)
            WaitForm2->SetCancelled(true);
        return;
    }
    QDialog::reject();
}

// ---- the window ----

int TPBImportCSVForm::Box(int icon, const QString &text) const
{
    return host_.ShowMessageBox(icon, text, int(QMessageBox::Ok));
}

void TPBImportCSVForm::ShowHelp()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, PBImportCSVHelpContext);
}

// The help key is taken first; everything else goes to QDialog, whose handling of Esc leads to
// reject.
void TPBImportCSVForm::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::HelpContents)) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPBImportCSVForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->FilenameEdit && event->type() == QEvent::MouseButtonDblClick) {
        BrowseFile();
        // The event ends here, so the edit does not also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPBImportCSVForm::showEvent(QShowEvent *event)
{
    // Only the first show reads the stored bounds; showing the window again leaves it where the
    // user put it.
    if (!boundsRead_) {
        boundsRead_ = true;
        ReadBounds();
    }
    QDialog::showEvent(event);
}

// QDialog leads accept and reject both through here, so the bounds are stored once for either way
// of closing, while the window still has its place on the screen.
void TPBImportCSVForm::done(int result)
{
    WriteBounds();
    QDialog::done(result);
}

// Restores size and position from the registry. A value that is not stored falls back to the
// design size or the centred position, each on its own.
void TPBImportCSVForm::ReadBounds()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    const QSize design(635, 495);
    // A stored size below the window's minimum is raised to it. The size is fixed first, because
    // centring needs the final numbers.
    const int width = qMax(minimumWidth(), ini.ReadInteger(BoundsSection, QStringLiteral("Width"), design.width()));
    const int height = qMax(minimumHeight(), ini.ReadInteger(BoundsSection, QStringLiteral("Height"), design.height()));
    resize(width, height);
    QPoint centred;
    // On an available area of 1920 by 1040 at the origin the centre is 959, 519; less half of 635
    // by 495 that gives left 642 and top 272. Without a screen both defaults stay 0.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        centred = screen->availableGeometry().center() - QPoint(width / 2, height / 2);
    move(ini.ReadInteger(BoundsSection, QStringLiteral("Left"), centred.x()),
         ini.ReadInteger(BoundsSection, QStringLiteral("Top"), centred.y()));
}

void TPBImportCSVForm::WriteBounds() const
{
    // x and y include the window frame while width and height do not, which matches what move and
    // resize take in ReadBounds, so the window does not creep from one opening to the next. The
    // guard keeps a failed registry write from stopping the close.
    Guarded("PBImportCSVForm.WriteBounds", [this] {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.WriteInteger(BoundsSection, QStringLiteral("Top"), y());
        ini.WriteInteger(BoundsSection, QStringLiteral("Left"), x());
        ini.WriteInteger(BoundsSection, QStringLiteral("Width"), width());
        ini.WriteInteger(BoundsSection, QStringLiteral("Height"), height());
    });
}
