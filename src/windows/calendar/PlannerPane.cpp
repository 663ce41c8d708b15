/*
 * Builds the planner page's controls from its form and translates their texts again whenever the
 * language changes.
 */
#include "windows/calendar/PlannerPane.h"

#include "ui_PlannerPane.h"

#include <QEvent>

TPlannerPane::TPlannerPane(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TPlannerPane>())
{
    ui_->setupUi(this);
}

TPlannerPane::~TPlannerPane() = default;

void TPlannerPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui_->retranslateUi(this);
}
