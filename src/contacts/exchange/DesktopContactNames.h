#pragma once
// Inside the contacts service's desktop exchanges (not for use outside
// them): the names by which a contact and a card are found and told.
//
// Failures: none; a contact without names or company has an empty key.

#include <QString>

class TSymbianPhonebookEntry;

// A contact's key as the cards are found by: its names when it has any,
// else its company; `trimmed` compares them after TrimControls.
QString ContactKey(const TSymbianPhonebookEntry *entry, bool trimmed);
// The contact as the user is told of it: its names, else its company.
QString ShownName(const TSymbianPhonebookEntry *entry);
