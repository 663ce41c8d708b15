#pragma once
// The size texts of the file lists, the file properties and the reports:
// "512 bytes", "1.51 Kbytes", "5 Mbytes", and the rounded-up kilobytes of
// the thumbnail captions and the replace dialog.

#include <QChar>
#include <QString>
#include <QtGlobal>

// The size in the largest unit (K, M, G, T, P, E) that keeps the whole
// number below 1024, with up to two decimals. The hundredths are raised by
// one when any digit dropped on the way was not 0, so that a size that is
// not round never reads as round; a raise to 100 carries into the whole
// number ("2047" reads "2 Kbytes"). Below 1024 the exact byte count. A
// negative size is shown by its magnitude with "(+)" appended. Sizes are
// 64-bit: memory cards and files of 2 GB and more read true.
QString FormatFileSize(qint64 size, QChar decimalSeparator);
// The same with the decimal separator of the language in use.
QString FormatFileSize(qint64 size);

// Kilobytes rounded up: size div 1024, plus one when a remainder is left.
qint64 SizeInKB(qint64 size);
