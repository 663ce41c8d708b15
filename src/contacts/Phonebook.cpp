/*
 * Copies the program-wide address format into each new container, which then holds its own.
 */
#include "contacts/Phonebook.h"

#include "options/OptionsModel.h"

TSymbianPhonebook::TSymbianPhonebook()
    : Format(::AddressFormat)
{
}

TSymbianPhonebook::~TSymbianPhonebook() = default;
