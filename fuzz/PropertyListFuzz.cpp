// Property lists come from data files: the reader must refuse any bytes
// cleanly. Every accessor is run over what it accepts, and an accepted
// document must hold nothing nested deeper than the reader allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/PropertyListReader.h"

namespace {

int walk(const engine::Value& value, int depth)
{
    if (depth > engine::PropertyListReader::kMaxDepth)
        std::abort();
    int sum = value.asInt() + static_cast<int>(value.asString().size()) + (value.asBool() ? 1 : 0);
    sum += static_cast<int>(value.asDouble() > 0);
    for (const auto& item : value.asValueVector())
        sum += walk(item, depth + 1);
    for (const auto& [key, item] : value.asValueMap())
        sum += static_cast<int>(key.size()) + walk(item, depth + 1);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::Value root = engine::PropertyListReader::parse(data, size, "fuzz");
    engine::Value copy = root;
    if (!(copy == root))
        std::abort();
    volatile int sink = walk(root, 0);
    (void)sink;
    return 0;
}
