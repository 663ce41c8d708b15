// The mobile-device query: the machine's (none there) and the one in use.

#include "platform/MobileDevice.h"

#include <QMutex>

namespace Zandrel {

namespace {

QMutex g_queryMutex;
std::shared_ptr<MobileDeviceQuery> g_query;

} // namespace

MobileDeviceQuery::~MobileDeviceQuery() = default;

bool MachineMobileDeviceQuery::Refresh(MobileDeviceFacts &facts)
{
    facts = MobileDeviceFacts();
    return false;
}

std::shared_ptr<MobileDeviceQuery> CurrentMobileDeviceQuery()
{
    QMutexLocker lock(&g_queryMutex);
    if (!g_query)
        g_query = std::make_shared<MachineMobileDeviceQuery>();
    return g_query;
}

void SetMobileDeviceQuery(std::shared_ptr<MobileDeviceQuery> query)
{
    QMutexLocker lock(&g_queryMutex);
    g_query = std::move(query);
}

} // namespace Zandrel
