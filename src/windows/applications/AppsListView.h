#pragma once
// The applications window's list (AppsList): a tree view of report rows
// that says so when it has nothing to show.

#include <QTreeView>

class TAppsListView : public QTreeView
{
    Q_OBJECT
public:
    explicit TAppsListView(QWidget *parent = nullptr);

    static QString EmptyText();

protected:
    void paintEvent(QPaintEvent *event) override;
};
