#pragma once
// TPropertiesForm: the "Properties" of a phone file or folder. The gallery
// fills its labels and reads back the name; the dialog only says when a
// new name may be applied: while the phone is ready for it.

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
namespace Ui {
class TPropertiesForm;
}

class TPropertiesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPropertiesForm(QWidget *parent = nullptr);
    ~TPropertiesForm() override;

    // The phone is connected and neither it nor the gallery is busy.
    std::function<bool()> ReadyToApply;
    // 32 x 32, in the dialog's colour until the caller draws the item's icon.
    QImage IconBitmap;

    QLineEdit *edItemName() const;
    QLabel *Value(const char *name) const;
    QCheckBox *Attribute(const char *name) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edItemNameChange();

    std::unique_ptr<Ui::TPropertiesForm> ui_;
};
