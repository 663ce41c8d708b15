/*
 * Turns a service role into the short word that a test's tree outline prints for it.
 */
#pragma once
// The short names the phone's tests give the service roles.

#include "link/phone/PhoneService.h"

inline const char *RoleName(TPhoneServiceRole role)
{
    // Without a default label, compilers that warn about unhandled enumerators can point out a new
    // role.
    switch (role) {
    case TPhoneServiceRole::Contacts: return "contacts";
    case TPhoneServiceRole::ToDo: return "todo";
    case TPhoneServiceRole::Calendar: return "calendar";
    case TPhoneServiceRole::Messages: return "messages";
    case TPhoneServiceRole::Profiles: return "profiles";
    case TPhoneServiceRole::Files: return "files";
    case TPhoneServiceRole::Log: return "log";
    case TPhoneServiceRole::Applications: return "apps";
    }
    return "?";
}
