#pragma once
// TRunParameterForm: the small prompt for the parameters an application is
// started with, offering the parameters it was started with before.

#include <QDialog>

#include <memory>

namespace Ui {
class TRunParameterForm;
}

class TRunParameterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRunParameterForm(QWidget *parent = nullptr);
    ~TRunParameterForm() override;

    // The parameters used before, offered in the box's list; the box
    // itself starts empty.
    void OfferHistory(const QStringList &history);
    // The box's text.
    QString Parameters() const;

protected:
    // Enter runs; Esc first clears the box (its text and its list), and
    // only an empty box closes.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::TRunParameterForm> ui_;
};

// Shows the prompt with `history` offered; true for Run. `parameters`
// receives the box's text in every case. An empty caption takes the
// parent's.
bool AskRunParameters(QWidget *parent, const QStringList &history, QString &parameters, const QString &caption);
