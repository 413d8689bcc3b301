#pragma once
// A host bridge that answers from C++ functions registered by name and
// signature: the desktop host registers the methods a phone's host helper
// class would have, and tests register, replace and remove methods to
// stand in for a host that has (or lacks) them.
//
// Every call is recorded in order, found or not, with its arguments, so
// tests and scripts can check what the game asked of the host.
//
// A method may call the registry itself (register, remove, call another
// method) while it runs; it keeps running even if it removed itself.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

class HostMethodRegistry : public HostBridge {
public:
    // Receives the call's string arguments; its answer is the method's
    // string result (ignored for methods that return void).
    using Method = std::function<std::string(const std::vector<std::string>& arguments)>;

    // Adds the method or replaces the one with the same name and signature.
    // False (logged) for a signature a bridge cannot call.
    bool define(const std::string& name, const std::string& signature, Method method);
    // The common shapes, for readability at the call sites.
    bool defineVoid(const std::string& name, std::function<void()> method);
    bool defineString(const std::string& name, std::function<std::string()> method);
    bool defineTakingString(const std::string& name, std::function<void(const std::string&)> method);
    // False when there was no such method.
    bool remove(const std::string& name, const std::string& signature);
    // Removes every method; the calls made so far stay recorded.
    void clear() { methods_.clear(); }
    bool has(const std::string& name, const std::string& signature) const;
    size_t getMethodCount() const { return methods_.size(); }

    HostCallResult callStatic(const std::string& name, const std::string& signature,
                              const std::vector<std::string>& stringArgs) override;

    // --- The record of calls --------------------------------------------------
    const std::vector<HostCall>& getCalls() const { return calls_; }
    // Calls of that name, whatever their signature or outcome.
    size_t callCount(const std::string& name) const;
    void clearCalls()
    {
        calls_.clear();
        ++clearedCount_;
    }

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, Method> methods_;
    std::vector<HostCall> calls_;
    // Tells a running call whether its record is still where it was put.
    unsigned clearedCount_ = 0;
};

} // namespace engine
