// The contact editor's field labels: the default label of each label
// control and list row, and the label menu.

#include "windows/phonebook/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "shell/controls/HoverLabel.h"

QString TVCardEditForm::GetDefaultLabel(QWidget *control, int location) const
{
    Q_UNUSED(control);
    Q_UNUSED(location);
    return QString();
}

QString TVCardEditForm::GetLabelCaption(const THoverLabel *label) const
{
    QString caption = label->text().remove(QLatin1Char('&')).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

void TVCardEditForm::ResetAllLabels()
{
}
