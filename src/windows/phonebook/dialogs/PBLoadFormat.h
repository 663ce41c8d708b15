#pragma once
// Asked when a ".pb2" contact file is loaded: how the file's names are
// written and where its SIM contacts go. The caller captions the format
// box with the file's name and reads both indices back.

#include <QDialog>

#include <memory>

class QButtonGroup;
namespace Ui {
class TPBLoadFormatForm;
}

class TPBLoadFormatForm : public QDialog
{
    Q_OBJECT
public:
    // The names formats, in FormatGroup's order.
    enum TNamesFormat : int { FirstLast = 0, LastFirst = 1, LastCommaFirst = 2, FirstOnly = 3 };
    // Where SIM contacts go, in StorageGroup's order.
    enum TSimStorage : int { PhoneMemory = 0, Disk = 1 };

    explicit TPBLoadFormatForm(QWidget *parent = nullptr);
    ~TPBLoadFormatForm() override;

    // The file asked about, as the format box's title.
    void SetFileName(const QString &fileName);

    int FormatIndex() const;
    void SetFormatIndex(int index);
    int StorageIndex() const;
    void SetStorageIndex(int index);

private:
    std::unique_ptr<Ui::TPBLoadFormatForm> ui_;
    QButtonGroup *formats_ = nullptr;
    QButtonGroup *storages_ = nullptr;
};
