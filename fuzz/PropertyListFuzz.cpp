// Property lists come from data files: the reader must refuse any bytes
// cleanly. Every accessor is run over what it accepts, and an accepted
// document must hold nothing nested deeper than the reader allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/PropertyListReader.h"

namespace {

// Touches every value through every accessor; the sum only keeps the work
// from being optimised away.
unsigned walk(const engine::Value& value, int depth)
{
    if (depth > engine::PropertyListReader::kMaxDepth)
        std::abort();
    unsigned sum = static_cast<unsigned>(value.asInt()) + static_cast<unsigned>(value.asString().size());
    sum += (value.asBool() ? 1u : 0u) + (value.asDouble() > 0 ? 1u : 0u) + (value.asFloat() < 0 ? 1u : 0u);
    for (const auto& item : value.asValueVector())
        sum += walk(item, depth + 1);
    for (const auto& [key, item] : value.asValueMap())
        sum += static_cast<unsigned>(key.size()) + walk(item, depth + 1);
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
    volatile unsigned sink = walk(root, 0);
    (void)sink;
    return 0;
}
