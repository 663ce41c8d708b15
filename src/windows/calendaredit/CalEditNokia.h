#pragma once
// TEditNokiaForm: the entry editor of every phone that is not a UIQ phone,
// for meetings, memos and anniversaries. Its subject is one line; which
// panels a kind shows depends on whether the phone is a Series 80 or 90
// model (the "extended" phones); an anniversary always repeats yearly, a
// meeting repeats only within one day, and a memo keeps whole days.

#include "windows/calendaredit/CalendarEditorForm.h"

#include <memory>

namespace Ui {
class TEditNokiaForm;
}

class TEditNokiaForm : public TCalendarEditorForm
{
    Q_OBJECT

public:
    explicit TEditNokiaForm(QWidget *parent = nullptr);
    ~TEditNokiaForm() override;

    void UpdateControls() override;

    QString SubjectText() const override;

protected:
    void SetSubjectText(const QString &text) override;
    QString SubjectOfEntry(const QString &text) const override;
    std::span<const TEntryTypeItem> TypeItems() const override;
    int CouplingLowestYear() const override;
    bool EndBeforeStart() const override;
    void BeforeRecurrenceSaved(T7650CalendarBasicEntry &target) override;

private:
    // A phone is set and it is a Series 80 or 90 model.
    bool IsExtendedPhone() const;

    std::unique_ptr<Ui::TEditNokiaForm> ui_;
};
