#pragma once
// TConfirmReplaceForm: asks before a saved file replaces one of the same
// name on the computer, showing both files' sizes and dates. Its modal
// result says Yes, Yes to all, No or Cancel.

#include <QDialog>
#include <QImage>

#include <memory>

namespace Ui {
class TConfirmReplaceForm;
}

// The modal results; Yes to all answers every later question too.
enum TReplaceAnswer : int {
    raCancel = 2,
    raYes = 6,
    raNo = 7,
    raYesToAll = 10,
};

struct TReplaceFileFacts
{
    QString Name;
    qint64 Size = 0;
    double Date = 0;
};

// "modified: " and the date: the long date, a comma, two blanks, and the
// time with seconds.
QString ReplaceDateText(double date);

class TConfirmReplaceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmReplaceForm(QWidget *parent = nullptr);
    ~TConfirmReplaceForm() override;

    void SetFiles(const TReplaceFileFacts &existing, const TReplaceFileFacts &replacing);
    // For a single file there is nothing to answer for the rest: only Yes
    // and No are offered.
    void SetSingleFile(bool single);
    // 32 x 32, in the dialog's colour until the caller draws the icons.
    QImage ExistingIcon;
    QImage NewIcon;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TConfirmReplaceForm> ui_;
};
