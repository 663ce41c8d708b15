#pragma once
// The options window's controls bound to the option rows (options/
// OptionTables.h) by the values the rows keep: a control shows the value of its row and hands
// it back, whatever section the row belongs to. What kind of value a
// control holds follows from its class: a check box or radio button a flag,
// a line edit or an editable combo box a text, a spin box, a slider or a
// fixed combo box (its item index) a number, a colour button a colour.

#include "options/OptionsModel.h"

#include <QStringList>
#include <QWidget>

#include "options/OptionRows.h"

// One control and the row whose value it shows, named by the value it
// keeps.
template <class Values>
struct TOptionBinding
{
    const char *Control;
    TOptionMember<Values> Option;
};

// Fills the window's bound controls from the model's edited values.
void ShowOptionValues(QWidget &window, const TOptionsModel &model);
// Hands the bound controls' values back to the model's edited values.
void TakeOptionValues(const QWidget &window, TOptionsModel &model);

// The bindings whose control or row does not exist ("control -> option"),
// so that a renamed control or a value that no row keeps shows at once.
QStringList MissingOptionBindings(const QWidget &window);
