#pragma once
// TEditSEForm: the entry editor of UIQ phones, for appointments, reminders,
// all-day events and, on UIQ 3 phones, anniversaries. Its subject may span
// lines; its end date shows on UIQ 3 phones only; an all-day event repeats
// only on UIQ 3 phones.

#include "windows/calendaredit/CalendarEditorForm.h"

#include <memory>

namespace Ui {
class TEditSEForm;
}

class TEditSEForm : public TCalendarEditorForm
{
    Q_OBJECT

public:
    explicit TEditSEForm(QWidget *parent = nullptr);
    ~TEditSEForm() override;

    void UpdateControls() override;

    QString SubjectText() const override;

protected:
    void SetSubjectText(const QString &text) override;
    QString SubjectOfEntry(const QString &text) const override;
    std::span<const TEntryTypeItem> TypeItems() const override;
    // The anniversary, last, only on UIQ 3 phones.
    int OfferedTypeItems(IPhone *phone) const override;
    int CouplingLowestYear() const override;
    bool EndBeforeStart() const override;
    void BeforeRecurrenceSaved(T7650CalendarBasicEntry &target) override;
    void SaveRecurrenceType(T7650CalendarBasicEntry &target) override;

private:
    std::unique_ptr<Ui::TEditSEForm> ui_;
};
