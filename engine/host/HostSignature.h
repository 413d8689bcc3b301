#pragma once
// The JNI method signatures the game uses with the host: any number of
// String parameters, returning void or a String ("()V",
// "()Ljava/lang/String;", "(Ljava/lang/String;)V"). Both bridges check a
// call against its signature the same way, so a call the phone would
// refuse also fails on the desktop.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

class HostSignature {
public:
    enum class Returns { Void, String };

    // Null for a malformed signature or one with other types.
    static std::optional<HostSignature> parse(std::string_view signature);

    size_t getStringParameterCount() const { return stringParameters_; }
    Returns getReturns() const { return returns_; }

private:
    HostSignature(size_t stringParameters, Returns returns) : stringParameters_(stringParameters), returns_(returns) {}

    size_t stringParameters_;
    Returns returns_;
};

} // namespace engine
