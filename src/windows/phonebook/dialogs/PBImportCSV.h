#pragma once
// TPBImportCSVForm, "Import contacts from CSV file": previews a delimited
// text file, finds its column and text delimiters, gives each column a
// contact field (by itself for the titles of the program's own export, else
// through the menu on the column's header) and adds the checked rows as
// contacts of the phone's phonebook. Made by the contacts window for one
// import; it adds the contacts and has the window refresh its grid itself.
// The file's reading and the rules by field kind are CSVContactImport's,
// the fields a column can be given CSVImportColumns'.

#include "contacts/files/CSVContactImport.h"
#include "windows/phonebook/dialogs/CSVImportColumns.h"
#include "shell/FileDialogs.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IShellHost;
class QMenu;
class TCSVPreviewModel;
class TSymbianPhonebook;

namespace Ui {
class TPBImportCSVForm;
}

// The form's own help topic.
constexpr int PBImportCSVHelpContext = 41440;

class TPBImportCSVForm : public QDialog
{
    Q_OBJECT
public:
    TPBImportCSVForm(IShellHost &host, QWidget *parent = nullptr);
    ~TPBImportCSVForm() override;

    // The contacts the rows go to (not owned); set before the window shows.
    TSymbianPhonebook *Phonebook = nullptr;
    // The contacts window draws its grid anew after an import.
    std::function<void()> RefreshPhonebook;
    // Contacts added by the last import.
    int ImportedCount = 0;

    // Reads the file and shows its preview; a file that cannot be read is
    // told in a box and leaves the preview empty.
    void LoadFile(const QString &fileName);
    // Applies the delimiters the file's first lines suggest: true when a
    // choice changed (the preview then was rebuilt by the change).
    bool DetectDelimiters();
    void BuildPreview();
    // The text of one cell of a record (0-based column).
    QString GetCell(int record, int column) const;
    // Adds the records of RowsToImport to the phonebook.
    void ImportRows();

    // The Import button: the checked rows are imported and the window closes;
    // without a checked row it stays open.
    void ImportButtonClick();
    // The header's menu for a column, as a click on its header opens it.
    void PopupFieldsMenu(int column);
    // Closes the window; while rows are imported, asks the import to stop
    // instead (Esc, the close command).
    void reject() override;
    // The status panel's text without its markup.
    QString StatusText() const;
    // The field kind given to each column.
    const QList<int> &ColumnKinds() const { return columnKinds_; }
    // The records of the rows checked at the import (0-based).
    const QList<int> &RowsToImport() const { return rowsToImport_; }

    // The menus the window makes itself.
    QMenu *FieldsMenu = nullptr;
    QMenu *GridPopupMenu = nullptr;
    TFileDialogSetup OpenDialog;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class TWaitControls;

    void BuildMenus();
    void BrowseFile();
    void ColDelimiterChosen(int index);
    void ColDelimiterTyped(const QString &text);
    void TextDelimiterChosen(int index);
    void FieldChosen(TFieldKind kind);
    void CheckRows(bool checked, bool selectedOnly);
    void UpdateStatus();
    // The status while the file or its rows are read.
    void ShowReading();
    void ShowHelp();
    QChar ColumnDelimiter() const;
    // The column `column` takes `kind`: its header caption and picture.
    void ShowColumnField(int column, TFieldKind kind, bool fromTitle);
    void ReadBounds();
    void WriteBounds() const;
    int Box(int icon, const QString &text) const;

    IShellHost &host_;
    std::unique_ptr<Ui::TPBImportCSVForm> ui_;
    TCSVPreviewModel *model_ = nullptr;
    // The file's text as read, its first two lines (what the delimiters
    // are found from), and its records under the delimiters shown. The
    // table holds places in the text, so a big file is in memory once.
    QString text_;
    QStringList firstLines_;
    TCSVTable table_;
    // The lines that were not UTF-8 and were read as Windows-1252.
    TCSVAnsiLines ansiLines_;
    QList<int> columnKinds_;
    QList<int> rowsToImport_;
    QString colDelimiter_ = QStringLiteral(";");
    QChar textDelimiter_ = u'"';
    int lastColIndex_ = -1;
    int lastTextIndex_ = -1;
    int menuColumn_ = -1;
    // The shown records with more cells than the first: how many, and the
    // first one's 1-based number.
    int longRows_ = 0;
    int firstLongRow_ = 0;
    bool boundsRead_ = false;
    bool importing_ = false;
};
