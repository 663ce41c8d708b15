#pragma once
// The phonebook window's texts, translated in the context of its form.

#include <QCoreApplication>
#include <QString>

struct PhonebookTexts
{
    Q_DECLARE_TR_FUNCTIONS(TPhonebookForm)
};
