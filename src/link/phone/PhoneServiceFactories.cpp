// The registry of data-service factories every new phone runs.

#include "link/phone/PhoneServiceFactories.h"

#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"

#include <algorithm>
#include <exception>
#include <mutex>

namespace {

struct TFactoryRegistry
{
    std::mutex Lock;
    std::vector<TPhoneServiceFactory> Factories;
};

// Built on first use, so a registration made during static initialisation of another library still
// finds a constructed registry.
TFactoryRegistry &Registry()
{
    static TFactoryRegistry registry;
    return registry;
}

} // namespace

bool RegisterPhoneServiceFactory(TPhoneServiceFactory factory)
{
    // A null entry would be called as a function when the next phone is made.
    if (!factory)
        return false;
    TFactoryRegistry &registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    // Duplicates are recognised by function address; without this check each phone would run the
    // same factory twice.
    if (std::find(registry.Factories.begin(), registry.Factories.end(), factory) != registry.Factories.end())
        return false;
    registry.Factories.push_back(factory);
    return true;
}

bool UnregisterPhoneServiceFactory(TPhoneServiceFactory factory)
{
    TFactoryRegistry &registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    const auto found = std::find(registry.Factories.begin(), registry.Factories.end(), factory);
    if (found == registry.Factories.end())
        return false;
    // Erasing closes the gap and keeps the remaining factories in registration order.
    registry.Factories.erase(found);
    return true;
}

std::vector<TPhoneServiceFactory> PhoneServiceFactories()
{
    TFactoryRegistry &registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.Lock);
    // The copy is made before the guard releases the mutex, so callers walk their own list with no
    // lock held.
    return registry.Factories;
}

void CreateRegisteredServices(TSymbianPhone &phone)
{
    // A copy: a factory may register or unregister another without
    // deadlocking or invalidating the walk.
    for (const TPhoneServiceFactory factory : PhoneServiceFactories()) {
        // The try block sits inside the loop, so a throw from a factory or from AddService costs
        // that one service and the walk continues.
        try {
            // An empty result is skipped; otherwise ownership moves to the phone.
            if (std::unique_ptr<TPhoneService> service = factory(phone))
                phone.AddService(std::move(service));
        } catch (const std::exception &e) {
            CallLogger.Log(QStringLiteral("Creating a phone service failed: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            CallLogger.Log("Creating a phone service failed");
        }
    }
}
