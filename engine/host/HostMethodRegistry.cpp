/*
 * Answers bridge calls from a map of C++ functions. The typed define helpers wrap their function
 * into the one stored shape and go through define, which checks it. callStatic records the call,
 * checks signature and argument count, runs the method and then completes the record. The method
 * may change both the map and the record while it runs, so no iterator or reference into them is
 * used after it returns.
 */
#include "engine/host/HostMethodRegistry.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/host/HostSignature.h"

namespace engine {

bool HostMethodRegistry::define(const std::string& name, const std::string& signature, Method method)
{
    if (name.empty() || !method || !HostSignature::parse(signature)) {
        log("host: cannot register \"%s\" with signature %s", name.c_str(), signature.c_str());
        return false;
    }
    // Name and signature form the key together, so overloads of one name live side by side.
    methods_[Key(name, signature)] = std::move(method);
    return true;
}

bool HostMethodRegistry::defineVoid(const std::string& name, std::function<void()> method)
{
    // An empty function has to be caught before it is wrapped: the lambda around it would pass the
    // check in define and only throw once called.
    if (!method)
        return define(name, kVoid, nullptr);
    return define(name, kVoid, [method = std::move(method)](const std::vector<std::string>&) {
        method();
        return std::string();
    });
}

bool HostMethodRegistry::defineString(const std::string& name, std::function<std::string()> method)
{
    if (!method)
        return define(name, kReturnsString, nullptr);
    return define(name, kReturnsString,
                  [method = std::move(method)](const std::vector<std::string>&) { return method(); });
}

bool HostMethodRegistry::defineTakingString(const std::string& name, std::function<void(const std::string&)> method)
{
    if (!method)
        return define(name, kTakesString, nullptr);
    return define(name, kTakesString, [method = std::move(method)](const std::vector<std::string>& arguments) {
        // front() relies on callStatic, which runs a method only when the argument count matches
        // the signature, here exactly one.
        method(arguments.front());
        return std::string();
    });
}

bool HostMethodRegistry::remove(const std::string& name, const std::string& signature)
{
    return methods_.erase(Key(name, signature)) > 0;
}

bool HostMethodRegistry::has(const std::string& name, const std::string& signature) const
{
    return methods_.count(Key(name, signature)) > 0;
}

HostCallResult HostMethodRegistry::callStatic(const std::string& name, const std::string& signature,
                                              const std::vector<std::string>& stringArgs)
{
    // Recorded before the method runs, so calls it makes come after it.
    size_t index = calls_.size();
    // Nested calls can grow the vector and move its records, so the record is found again by
    // index. If the method clears the record and then makes one call, index 0 belongs to that
    // newer call; the changed count keeps its status from being overwritten.
    unsigned cleared = clearedCount_;
    calls_.push_back(HostCall{name, signature, stringArgs, HostCallStatus::NotFound});

    // Starts as NotFound, which a well-formed call keeps when no method matches.
    HostCallResult result;
    std::optional<HostSignature> parsed = HostSignature::parse(signature);
    if (!parsed) {
        log("host: cannot call \"%s\" with signature %s", name.c_str(), signature.c_str());
        result.status = HostCallStatus::Failed;
    } else if (parsed->getStringParameterCount() != stringArgs.size()) {
        log("host: \"%s\" %s takes %zu arguments, not %zu", name.c_str(), signature.c_str(),
            parsed->getStringParameterCount(), stringArgs.size());
        result.status = HostCallStatus::Failed;
    } else if (auto found = methods_.find(Key(name, signature)); found != methods_.end()) {
        // A copy: the method may replace or remove itself while it runs.
        Method method = found->second;
        result.status = HostCallStatus::Called;
        std::string text = method(stringArgs);
        if (parsed->getReturns() == HostSignature::Returns::String)
            result.text = std::move(text);
    }
    if (cleared == clearedCount_)
        calls_[index].status = result.status;
    return result;
}

size_t HostMethodRegistry::callCount(const std::string& name) const
{
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const HostCall& call) { return call.name == name; }));
}

} // namespace engine
