#pragma once
// The phonebook window's texts, translated in the context of its form.

#include <QCoreApplication>
#include <QString>

inline QString Tr(const char *text)
{
    return QCoreApplication::translate("TPhonebookForm", text);
}
