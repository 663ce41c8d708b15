#pragma once
// The small dialog of the country-code page that adds or changes one
// country (its mobile country code) or one operator of a country (its
// network code) in the options window's edited country list.

#include <QDialog>

#include <memory>

class TOptionsForm;
namespace Ui {
class TEditMCCMNCForm;
}

class TEditMCCMNCForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEditMCCMNCForm(TOptionsForm &options);
    ~TEditMCCMNCForm() override;

    // Change the entry at the indexes (false: add one).
    bool EditMode = false;
    // A country (false: an operator of the country at CountryIndex).
    bool IsCountry = true;
    int CountryIndex = -1;
    int NetworkIndex = -1;

    // The line naming the country an operator belongs to; empty for a
    // country.
    void SetCountryLine(const QString &text);
    // The entry being changed.
    void SetEntry(const QString &name, const QString &code);

    // The edits' entry stored in the edited list (when neither is empty),
    // then the page's lists refilled with the entry selected.
    void StoreEntry();

private:
    void OkBtnClick();
    void AddBtnClick();

    std::unique_ptr<Ui::TEditMCCMNCForm> ui_;
    TOptionsForm &options_;
};
