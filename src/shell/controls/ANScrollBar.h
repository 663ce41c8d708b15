#pragma once
// TANScrollBar: the scroll bar the picture viewer makes for itself; a
// plain scroll bar that names itself for screen readers.

#include <QScrollBar>

class TANScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit TANScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
};
