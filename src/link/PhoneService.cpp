// The data services' common interface towards their phone.

#include "PhoneService.h"

TPhoneService::~TPhoneService() = default;
