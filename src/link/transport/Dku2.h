#pragma once
// Phones on a USB cable: the interfaces through which their agent answers,
// as device paths for the serial link to open (at the cable's speed).

#include <QStringList>

// The device nodes of the present USB phone interfaces, in this order:
//  1. CDC-ACM interfaces of devices whose USB vendor id begins with 04 (the
//     phone maker's cable): of each such device its vendor-specific ACM
//     channels (the serial channel the phone side serves), or, when it has
//     none, its AT-command modem channels;
//  2. the CDC-ACM interface numbered 5 of any composite device.
// Only interfaces whose device node exists are listed; an unreadable device
// tree gives an empty list.
QStringList EnumUsbPhoneInterfaces();
