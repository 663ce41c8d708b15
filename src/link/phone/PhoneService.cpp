// The data services' common interface towards their phone.

#include "link/phone/PhoneService.h"

TPhoneService::~TPhoneService() = default;
