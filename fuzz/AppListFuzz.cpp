// The app lists come from the promotion server: any bytes must be refused
// cleanly with a reason, and what is accepted holds only what the reply said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "promotion/AppManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    std::vector<APP_TYPE> apps;
    std::string error;
    const bool ok = AppManager::parseAppList(reinterpret_cast<const char*>(data), size, apps, error);
    if (ok != error.empty())
        std::abort();
    if (!ok && !apps.empty())
        std::abort();
    for (const APP_TYPE& app : apps) {
        if (app.icon || app.app_name.size() > size || app.app_link.size() > size)
            std::abort();
        const std::string package = AppManager::getPackageName(app.app_link);
        if (package.size() > app.app_link.size())
            std::abort();
    }
    return 0;
}
