/*
 * Parses a signature from left to right by cutting each matched piece off the front of the view,
 * until only the return type is left.
 */
#include "engine/host/HostSignature.h"

namespace engine {

namespace {
constexpr std::string_view kString = "Ljava/lang/String;";
} // namespace

std::optional<HostSignature> HostSignature::parse(std::string_view signature)
{
    if (signature.empty() || signature.front() != '(')
        return std::nullopt;
    signature.remove_prefix(1);
    size_t parameters = 0;
    while (signature.starts_with(kString)) {
        signature.remove_prefix(kString.size());
        ++parameters;
    }
    // "(Ljava/lang/String;I)V" counts one String and then stops here at the I, so it is refused.
    if (signature.empty() || signature.front() != ')')
        return std::nullopt;
    signature.remove_prefix(1);
    if (signature == "V")
        return HostSignature(parameters, Returns::Void);
    if (signature == kString)
        return HostSignature(parameters, Returns::String);
    return std::nullopt;
}

} // namespace engine
