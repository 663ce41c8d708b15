#pragma once
// TCalCMDlgForm: picks the phone calendar entries are copied or moved to.
// It lists the known phones under one root, the connected ones in bold;
// the phone the entries come from is never offered, and only a phone can
// be chosen.

#include <QDialog>

#include <memory>

class IPhone;
class IPhoneList;
class QStandardItemModel;

namespace Ui {
class TCalCMDlgForm;
}

class TCalCMDlgForm : public QDialog
{
    Q_OBJECT

public:
    // 0 copies, 1 moves.
    enum TMode { Copy = 0, Move = 1 };

    explicit TCalCMDlgForm(QWidget *parent = nullptr);
    ~TCalCMDlgForm() override;

    void Setup(const IPhoneList &phones, IPhone *current, int mode);
    // The phone of the focused node; null for the root or none.
    IPhone *FocusedPhone() const;
    // The phone stored by OK; null until then.
    IPhone *ChosenPhone() const { return Chosen; }

private:
    friend IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int, const QFont &, QWidget *);

    std::unique_ptr<Ui::TCalCMDlgForm> ui;
    void UpdateOk();

    QStandardItemModel *Model;
    IPhone *Current = nullptr;
    IPhone *Chosen = nullptr;
};

// Shows the dialog; the chosen phone after OK, else null.
IPhone *SelectTargetPhone(const IPhoneList &phones, IPhone *current, int mode, const QFont &font,
                          QWidget *parent = nullptr);
