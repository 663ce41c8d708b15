/*
 * Joins the fixed product name to a translated suffix for the title, and reads the application's
 * declared version afresh on each call.
 */
#include "link/core/ProductInfo.h"

#include <QCoreApplication>
#include <QVersionNumber>

QString GetProductName()
{
    return QStringLiteral("Zandrel");
}

QString ApplicationTitle()
{
    return GetProductName() + QCoreApplication::translate("ProductInfo", " for Symbian OS smartphones");
}

QString GetExeVersion()
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (version.isNull())
        return QString();
    int parts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < version.segmentCount(); ++i) {
        // The version is four 16-bit numbers.
        parts[i] = qBound(0, version.segmentAt(i), 0xFFFF);
    }
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}
