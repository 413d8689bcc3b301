#pragma once
// What one call to the host came to, and the record the method registry
// keeps of it. "Not found" is an ordinary answer: the game skips whatever
// the missing method would have done.
#include <string>
#include <vector>

namespace engine {

enum class HostCallStatus {
    // The method exists and ran.
    Called,
    // No such class or method with that signature: nothing happened.
    NotFound,
    // The call could not be made as asked (a signature shape the bridge does
    // not speak, a wrong number of arguments, a method that threw); logged.
    Failed,
};

struct HostCallResult {
    HostCallStatus status = HostCallStatus::NotFound;
    // The answer of a method that returns a string (a Java null reads as "").
    std::string text;

    bool called() const { return status == HostCallStatus::Called; }
};

// One call as the registry saw it, found or not.
struct HostCall {
    std::string name;
    std::string signature;
    std::vector<std::string> arguments;
    HostCallStatus status = HostCallStatus::NotFound;
};

} // namespace engine
