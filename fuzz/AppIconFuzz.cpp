// Downloaded icons: whatever bytes arrive, the decoder the HTTP client's
// worker runs for them answers with an icon within the caps (1..1024 on each
// side) or with a reason, never both and never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "promotion/AppManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    int width = 0, height = 0;
    const bool known = engine::Image::peekSize(data, size, width, height);
    std::string error;
    engine::RefPtr<engine::Image> icon = engine::Image::decodeWithin(data, size, AppManager::kMaxIconSide, error);
    if (bool(icon) == !error.empty())
        std::abort();
    if (icon) {
        if (!known || icon->getWidth() < 1 || icon->getHeight() < 1 || icon->getWidth() > AppManager::kMaxIconSide ||
            icon->getHeight() > AppManager::kMaxIconSide)
            std::abort();
    }
    return 0;
}
