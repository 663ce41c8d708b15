/*
 * Gives the folder interface its virtual destructor, so an implementation can be destroyed through
 * it.
 */
#include "link/phone/PhoneFolders.h"

IPhoneFolders::~IPhoneFolders() = default;
