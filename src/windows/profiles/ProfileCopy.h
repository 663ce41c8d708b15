#pragma once
// Copying profiles onto another known phone: TProfileCopyForm asks which of
// the source's profiles go, CopyProfileTo carries one over. The copies stay
// changed on the target until that phone's profiles are written; the
// target's first profile keeps its name, which is the phone's own. The
// dialog's arrangement is the Designer form ProfileCopy.ui.

#include <QDialog>
#include <QList>

#include <memory>

class IPhone;
class QButtonGroup;
class TNokiaProfiles;
namespace Ui {
class TProfileCopyForm;
}

// Copies source profile `index` onto the target's profile `index` through
// the setters; false when either has no such profile.
bool CopyProfileTo(const TNokiaProfiles &source, int index, TNokiaProfiles &target);
// "One profile was copied" or "%d profiles were copied".
QString ProfilesCopiedText(int count);

class TProfileCopyForm : public QDialog
{
    Q_OBJECT
public:
    enum TChoice { ccCurrent, ccSelected, ccAll };

    explicit TProfileCopyForm(QWidget *parent = nullptr);
    ~TProfileCopyForm() override;

    // Lists the source's profiles that the target has too; `currentId` is
    // the focused profile's id (1-based), 255 for none. Throws "MobilePhone
    // is nil" without both phones' profiles.
    void SetProfiles(const TNokiaProfiles *source, const TNokiaProfiles *target, int currentId);
    void Choose(TChoice choice);
    // The 0-based indexes of the profiles ticked.
    QList<int> Selection() const;

private:
    std::unique_ptr<Ui::TProfileCopyForm> ui_;
    QButtonGroup *choices_ = nullptr;
    int currentId_ = 255;
};
