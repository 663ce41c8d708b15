#pragma once
// The data services a phone owns, made by factories that the libraries of
// those services register at start. The link cannot name the services (they
// live above it), yet every phone must own them however it came to be:
// loaded from its cache folder, met for the first time, or opened from a
// whole-phone archive. So the phone runs every registered factory when it is
// made, and a library registers its factory once, before the first phone.
//
// Registration happens on the UI thread at start (and in tests); the list
// is guarded all the same, since phones are made after it.

#include "link/phone/PhoneService.h"

#include <memory>
#include <vector>

class IPhone;
class TSymbianPhone;

// Makes one service for `owner`, which owns it from then on. A factory may
// return none (a phone kind the service does not serve, such as one without
// the agent's system service).
using TPhoneServiceFactory = std::unique_ptr<TPhoneService> (*)(IPhone &owner);

// Adds the factory; a factory that is registered already is not added again.
// True when it was added now.
bool RegisterPhoneServiceFactory(TPhoneServiceFactory factory);
// Takes the factory out; phones made afterwards do not get its service.
// True when it was registered.
bool UnregisterPhoneServiceFactory(TPhoneServiceFactory factory);
// The registered factories, in the order of registration.
std::vector<TPhoneServiceFactory> PhoneServiceFactories();

// Runs every registered factory for the phone and hands each service made
// to it (TSymbianPhone::AddService, which keeps one service per role). A
// factory that fails is traced and skipped: the phone still gets the others.
void CreateRegisteredServices(TSymbianPhone &phone);
