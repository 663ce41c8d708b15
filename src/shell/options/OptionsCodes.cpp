// The options window's pages without a node: the country and operator
// codes, and the Lotus Notes field mapping.

#include "shell/options/Options.h"

#include "ui_Options.h"

#include "shell/options/EditMCCMNC.h"

namespace {

// The context of this file's texts in the language files.
struct CodesTexts
{
    Q_DECLARE_TR_FUNCTIONS(TOptionsForm)
};

void AddCodeItem(QListWidget &list, const TMCCMNCListItem &entry)
{
    // Giving the list as parent appends the item and makes the list its owner, so clear() deletes
    // it. The tab separates name and code within the text.
    auto *item = new QListWidgetItem(entry.Name() + QLatin1Char('\t') + entry.Code(), &list);
    // What the row paints, for a screen reader.
    item->setData(Qt::AccessibleTextRole, entry.Name() + QStringLiteral(", ") + entry.Code());
}

// The add and edit buttons' tags.
constexpr int AddCountryTag = 1;
constexpr int AddNetworkTag = 2;
constexpr int EditCountryTag = 11;
constexpr int EditNetworkTag = 22;
// DeleteCountryBtnClick compares with this tag alone and takes a different one as the deletion of
// an operator.
constexpr int DeleteCountryTag = 111;

} // namespace

// Rebuilds both lists in the order of the edited list, so a row number doubles as the index into
// that list. Afterwards the first country and its first operator are selected, and a caller that
// wants another selection has to call SelectCodes itself.
void TOptionsForm::FillCountryList()
{
    // Marks the changes below as made by code, because clearing and filling a list emits the same
    // selection signals as a user's choice.
    filling_ = true;
    ui_->MCCList->clear();
    ui_->MNCList->clear();
    const TCountriesList &countries = *editedCountriesList_;
    for (int i = 0; i < countries.Count(); ++i)
        AddCodeItem(*ui_->MCCList, *countries.GetItem(i));
    filling_ = false;
    if (countries.Count() > 0)
        SelectCodes(0, 0);
    // Needed for an empty list, where SelectCodes, which also updates the buttons, is not called.
    UpdateCodeButtons();
}

// The operators are listed anew on each call, even for the same country. SelectCodes(2, -1), for
// example, shows the third country's operators with none selected and focuses the country list.
void TOptionsForm::SelectCodes(int country, int network)
{
    filling_ = true;
    ui_->MCCList->setCurrentRow(country);
    ui_->MNCList->clear();
    // No entry at this index leaves the operator list empty.
    if (const TMCCMNCListItemWithItems *entry = editedCountriesList_->GetItem(country)) {
        for (int i = 0; i < entry->Count(); ++i)
            AddCodeItem(*ui_->MNCList, *entry->GetItem(i));
    }
    if (ui_->MNCList->count() > 0)
        ui_->MNCList->setCurrentRow(network);
    filling_ = false;
    (network >= 0 ? ui_->MNCList : ui_->MCCList)->setFocus();
    UpdateCodeButtons();
}

void TOptionsForm::MCCListClick()
{
    SelectCodes(ui_->MCCList->currentRow(), 0);
}

void TOptionsForm::UpdateCodeButtons()
{
    // The current row is -1 when nothing is selected. The operator buttons depend on the country
    // as well, since an operator is reached through its country.
    const bool country = ui_->MCCList->count() > 0 && ui_->MCCList->currentRow() >= 0;
    const bool network = country && ui_->MNCList->count() > 0 && ui_->MNCList->currentRow() >= 0;
    ui_->AddCountryBtn->setEnabled(true);
    ui_->EditCountryBtn->setEnabled(country);
    ui_->DeleteCountryBtn->setEnabled(country);
    ui_->AddNetworkBtn->setEnabled(country);
    ui_->EditNetworkBtn->setEnabled(network);
    ui_->DeleteNetworkBtn->setEnabled(network);
}

void TOptionsForm::CountryButtonClick(int tag)
{
    TEditMCCMNCForm dialog(*this);
    dialog.CountryIndex = ui_->MCCList->currentRow();
    dialog.NetworkIndex = ui_->MNCList->currentRow();
    // The two flags encode the four add and edit tags: 22, for example, gives IsCountry false and
    // EditMode true, which is editing an operator.
    dialog.IsCountry = tag == AddCountryTag || tag == EditCountryTag;
    dialog.EditMode = tag == EditCountryTag || tag == EditNetworkTag;
    // The macro just marks the texts for the language files; the translation happens in the tr()
    // call below, in the language then in use.
    static const char *const Captions[] = {QT_TRANSLATE_NOOP("TOptionsForm", "Add Country"),
                                           QT_TRANSLATE_NOOP("TOptionsForm", "Add Network"),
                                           QT_TRANSLATE_NOOP("TOptionsForm", "Edit Country"),
                                           QT_TRANSLATE_NOOP("TOptionsForm", "Edit Network")};
    const int caption = tag == AddCountryTag ? 0 : tag == AddNetworkTag ? 1 : tag == EditCountryTag ? 2 : 3;
    dialog.setWindowTitle(CodesTexts::tr(Captions[caption]));
    if (!dialog.IsCountry && ui_->MCCList->currentItem())
        dialog.SetCountryLine(CodesTexts::tr("Country:") + QLatin1Char(' ') + ui_->MCCList->currentItem()->text());
    else
        dialog.SetCountryLine(QString());
    if (dialog.EditMode) {
        const TMCCMNCListItemWithItems *entry = editedCountriesList_->GetItem(dialog.CountryIndex);
        // Steps from the country to its operator, so the same code prefills the dialog for both
        // kinds. With no entry found the fields are not prefilled.
        if (entry && !dialog.IsCountry)
            entry = entry->GetItem(dialog.NetworkIndex);
        if (entry)
            dialog.SetEntry(entry->Name(), entry->Code());
    }
    dialog.exec();
    UpdateCodeButtons();
}

void TOptionsForm::DeleteCountryBtnClick(int tag)
{
    // Read before the refill, which clears the list and moves the selection to the first country.
    const int country = ui_->MCCList->currentRow();
    if (tag == DeleteCountryTag) {
        editedCountriesList_->Delete(country);
        FillCountryList();
        return;
    }
    if (TMCCMNCListItemWithItems *entry = editedCountriesList_->GetItem(country))
        entry->Delete(ui_->MNCList->currentRow());
    FillCountryList();
    // Goes back to the country whose operator was deleted, as the refill has just selected the
    // first one.
    SelectCodes(country, 0);
}

QList<QLineEdit *> TOptionsForm::FieldMappingEdits() const
{
    // The order is the row numbering that FieldMappingButtonClick takes, from 0 to 8, so the
    // buttons must be numbered to match.
    return {ui_->PBNGeneralEdit, ui_->PBNMobileEdit, ui_->PBNHomeEdit, ui_->PBNOfficeEdit, ui_->PBNFaxEdit,
            ui_->PBNAddressEdit, ui_->PBNEmailEdit, ui_->PBNNoteEdit, ui_->PBNWWWEdit};
}

void TOptionsForm::FieldMappingButtonClick(int row)
{
    const QList<QLineEdit *> edits = FieldMappingEdits();
    QString used;
    for (int i = 0; i < edits.size(); ++i) {
        // Gathers what the other fields hold, leaving out this row and empty ones. Each text is
        // followed by a separator, so "A" and "B" give "A, B, " with the last comma kept.
        if (i != row && !edits[i]->text().isEmpty())
            used += edits[i]->text() + QStringLiteral(", ");
    }
    // The caption is found by object name: PBNGeneralEdit leads to PBNGeneralLabel. Renaming one
    // of the pair in the form makes the caption empty without an error.
    const QString label = edits[row]->objectName().replace(QLatin1String("Edit"), QLatin1String("Label"));
    const auto *caption = findChild<QLabel *>(label);
    edits[row]->setText(OpenFieldMappingDialog(caption ? caption->text() : QString(), edits[row]->text(), used));
}
