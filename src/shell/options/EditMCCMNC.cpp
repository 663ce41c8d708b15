// Adding and changing a country or operator code.

#include "shell/options/EditMCCMNC.h"

#include "ui_EditMCCMNC.h"

#include "shell/options/Options.h"

#include <QRegularExpressionValidator>

// Keeps a reference to the options window, which is also its parent, and writes entries straight
// into that window's edited list. The caller sets the public mode fields and indexes after
// construction, as StoreEntry reads them only when a button is pressed.
TEditMCCMNCForm::TEditMCCMNCForm(TOptionsForm &options)
    : QDialog(&options), ui_(std::make_unique<Ui::TEditMCCMNCForm>()), options_(options)
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // FormCreate: the edits take the main window's font, as the options do.
    for (QLineEdit *edit : {ui_->NameEdit, ui_->CodeEdit}) {
        // Only the family of the edit's own font is replaced, so its size and style stay.
        QFont font = edit->font();
        font.setFamily(options.MainFontName());
        edit->setFont(font);
    }
    // A code is digits only.
    ui_->CodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    ui_->OkBtn->setDefault(true);
    ui_->NameEdit->setFocus();
    connect(ui_->OkBtn, &QPushButton::clicked, this, &TEditMCCMNCForm::OkBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->AddBtn, &QPushButton::clicked, this, &TEditMCCMNCForm::AddBtnClick);
}

TEditMCCMNCForm::~TEditMCCMNCForm() = default;

void TEditMCCMNCForm::SetCountryLine(const QString &text)
{
    ui_->LabelCountry->setText(text);
}

void TEditMCCMNCForm::SetEntry(const QString &name, const QString &code)
{
    ui_->NameEdit->setText(name);
    ui_->CodeEdit->setText(code);
}

void TEditMCCMNCForm::OkBtnClick()
{
    // accept() hides the dialog but does not destroy it, so the edits can still be read
    // afterwards.
    accept();
    StoreEntry();
}

void TEditMCCMNCForm::AddBtnClick()
{
    StoreEntry();
    // When the dialog was opened to change an entry, the first press stores that change and later
    // presses add new entries.
    EditMode = false;
    ui_->NameEdit->clear();
    ui_->CodeEdit->clear();
    ui_->NameEdit->setFocus();
}

void TEditMCCMNCForm::StoreEntry()
{
    TCountriesList &countries = options_.EditedCountries();
    const QString name = ui_->NameEdit->text();
    const QString code = ui_->CodeEdit->text();
    // Stays -1 when nothing is stored: an empty edit, or an index for which the list gives no
    // entry.
    int result = -1;
    if (!name.isEmpty() && !code.isEmpty()) {
        if (EditMode) {
            // An operator is reached through its country, so both indexes must be set for it,
            // while a country needs only CountryIndex.
            TMCCMNCListItemWithItems *entry = countries.GetItem(CountryIndex);
            if (entry && !IsCountry)
                entry = entry->GetItem(NetworkIndex);
            if (entry) {
                // Keeps its place until the list is next sorted.
                entry->SetName(name);
                entry->SetCode(code);
                result = IsCountry ? CountryIndex : NetworkIndex;
            }
        } else if (IsCountry) {
            auto country = std::make_unique<TCountryItem>();
            country->SetName(name);
            country->SetCode(code);
            result = countries.AddSorted(std::move(country));
        } else if (TMCCMNCListItemWithItems *country = countries.GetItem(CountryIndex)) {
            auto network = std::make_unique<TOperatorItem>();
            network->SetName(name);
            network->SetCode(code);
            result = country->AddSorted(std::move(network));
        }
    }
    // Refilled before selecting, so that the selection applies to the rows with the new entry. An
    // operator stored at 3 under country 5 selects (5, 3); when nothing was stored it is (5, -1).
    options_.FillCountryList();
    if (IsCountry)
        options_.SelectCodes(result, -1);
    else
        options_.SelectCodes(CountryIndex, result);
}
