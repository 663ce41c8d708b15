/*
 * Gives the system-view interface its virtual destructor, so an implementation can be destroyed
 * through it.
 */
#include "link/phone/PhoneSystemView.h"

IPhoneSystemView::~IPhoneSystemView() = default;
