#pragma once
// TColumnSettingsForm: which of the message list's text columns show, as a
// list of ticked captions. ApplyColumnSettings runs it over a list's
// columns from the first text column on.

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QListWidget;
class QTreeView;
namespace Ui {
class TColumnSettingsForm;
}

class TColumnSettingsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TColumnSettingsForm(QWidget *parent = nullptr);
    ~TColumnSettingsForm() override;

    QListWidget *ColumnsCheckListBox() const;
    void AddColumn(const QString &caption, bool visible);
    bool ColumnTicked(int index) const;

private:
    std::unique_ptr<Ui::TColumnSettingsForm> ui;
};

// The dialog over `view`'s columns from `firstColumn` on; on OK they show as
// ticked, and the last one shown takes the rest of the width. False on
// Cancel.
bool ExecuteColumnSettings(QTreeView *view, int firstColumn);
