// Downloaded icons: whatever bytes arrive, the decoder answers with an icon
// within the caps (1..1024 on each side) or with a reason, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "promotion/AppManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    int width = 0, height = 0;
    const bool known = AppManager::peekImageSize(data, size, width, height);
    std::string error;
    engine::Image* icon = AppManager::decodeIcon(reinterpret_cast<const char*>(data), size, error);
    if ((icon != nullptr) == !error.empty())
        std::abort();
    if (icon) {
        if (!known || icon->getWidth() < 1 || icon->getHeight() < 1 || icon->getWidth() > AppManager::kMaxIconSide ||
            icon->getHeight() > AppManager::kMaxIconSide)
            std::abort();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
