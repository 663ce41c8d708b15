#pragma once
// The items of the phonebook window's data-built menus: the caller groups
// of "Assign to caller group" (after its fixed "No caller group" item and
// separator) and the other known phones of "Copy to phone" and "Move to
// phone".

#include <QList>
#include <QLocale>
#include <QString>

class IPhone;
class IPhoneList;
class TSymbianCallerGroupList;

struct TCallerGroupMenuItem
{
    // The group's name as it stands; a menu shows it through MenuItemText.
    QString Name;
    // The group's identifier.
    int Tag = 0;
};

// One item per group, ordered by name as the locale orders text (groups of
// the same name keep the list's order). None without a list.
QList<TCallerGroupMenuItem> CallerGroupMenuItems(const TSymbianCallerGroupList *groups,
                                                 const QLocale &locale = QLocale());

struct TPhoneMenuItem
{
    // "<alias> [<phone model>]".
    QString Caption;
    IPhone *Phone = nullptr;
};

// Every known phone but the one shown, in the list's order. A phone that
// cannot tell its alias or model is left out rather than failing the menu.
QList<TPhoneMenuItem> PhoneMenuItems(const IPhoneList &phones, const IPhone *shown);

// A name as a menu item's text: "&" would otherwise mark a shortcut letter.
QString MenuItemText(const QString &name);
