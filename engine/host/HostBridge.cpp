/*
 * Keeps the one bridge of the process and adds a check of the return type on top of a bridge's
 * callStatic. The static calls take the current bridge and forward to its typed calls, which
 * compare the signature's return type with the expected one before they reach callStatic.
 */
#include "engine/host/HostBridge.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/host/HostSignature.h"

namespace engine {

namespace {
std::shared_ptr<HostBridge>& currentBridge()
{
    // Built on first use, so code running during static initialisation can already reach it.
    // Handing it out by reference lets setCurrent swap it in place.
    static std::shared_ptr<HostBridge> bridge;
    return bridge;
}

bool returns(const std::string& name, const std::string& signature, HostSignature::Returns expected)
{
    std::optional<HostSignature> parsed = HostSignature::parse(signature);
    // Malformed signatures are the bridge's to report.
    if (!parsed || parsed->getReturns() == expected)
        return true;
    log("host: %s %s does not return %s", name.c_str(), signature.c_str(),
        expected == HostSignature::Returns::Void ? "void" : "a string");
    return false;
}
} // namespace

HostBridge::~HostBridge() = default;

HostCallStatus HostBridge::callStaticVoid(const std::string& name, const std::string& signature,
                                          const std::vector<std::string>& stringArgs)
{
    if (!returns(name, signature, HostSignature::Returns::Void))
        return HostCallStatus::Failed;
    return callStatic(name, signature, stringArgs).status;
}

std::optional<std::string> HostBridge::callStaticString(const std::string& name, const std::string& signature,
                                                        const std::vector<std::string>& stringArgs)
{
    if (!returns(name, signature, HostSignature::Returns::String))
        return std::nullopt;
    HostCallResult result = callStatic(name, signature, stringArgs);
    // NotFound and Failed both become null here; an empty string is still an answer.
    if (!result.called())
        return std::nullopt;
    return std::move(result.text);
}

void HostBridge::setCurrent(std::shared_ptr<HostBridge> bridge)
{
    // The old bridge may be destroyed here; swap first so that its
    // destructor sees the new state.
    std::shared_ptr<HostBridge> old = std::exchange(currentBridge(), std::move(bridge));
    old.reset();
}

HostBridge* HostBridge::current()
{
    // The pointer is borrowed and shares no ownership, so it must not be kept across a setCurrent,
    // which may destroy the bridge.
    return currentBridge().get();
}

HostCallStatus HostBridge::callVoid(const std::string& name, const std::string& signature,
                                    const std::vector<std::string>& stringArgs)
{
    // This copy is what keeps the bridge alive if the called method replaces the current one.
    std::shared_ptr<HostBridge> bridge = currentBridge();
    return bridge ? bridge->callStaticVoid(name, signature, stringArgs) : HostCallStatus::NotFound;
}

std::optional<std::string> HostBridge::callString(const std::string& name, const std::string& signature,
                                                  const std::vector<std::string>& stringArgs)
{
    std::shared_ptr<HostBridge> bridge = currentBridge();
    return bridge ? bridge->callStaticString(name, signature, stringArgs) : std::nullopt;
}

} // namespace engine
