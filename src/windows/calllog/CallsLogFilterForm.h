#pragma once
// The numbers filter's dialog: every number of the log once, the chosen
// ones ticked.

#include <QDialog>
#include <QStringList>

#include <memory>

// The help topic of both filter dialogs (F1).
inline constexpr int CallsLogFilterHelpContext = 45552;

namespace Ui {
class TFilterByNameForm;
}

class TFilterByNameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFilterByNameForm(QWidget *parent = nullptr);
    ~TFilterByNameForm() override;

    void SetNumbers(const QStringList &all, const QStringList &chosen);
    // The ticked numbers in list order.
    QStringList CheckedNumbers() const;

    std::unique_ptr<Ui::TFilterByNameForm> ui;
};

// True for OK, `chosen` then replaced by the ticked numbers; cancel leaves
// it alone.
bool ExecuteNumbersFilterDialog(QWidget *parent, const QStringList &all, QStringList &chosen);
