/*
 * Checks a link rule by rule and stops at the first one it breaks, giving the reason if the caller
 * asked for it. Checks of the whole text come first, then the scheme, then the part before the
 * path, query or fragment, which must hold a host.
 */
#include "desktop/LinkOpener.h"

#include <cctype>

namespace desktop {

namespace {
bool refuse(std::string* whyNot, const char* reason)
{
    if (whyNot)
        *whyNot = reason;
    return false;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

LinkOpener::~LinkOpener() = default;

bool LinkOpener::isAllowed(std::string_view link, std::string* whyNot)
{
    if (link.empty())
        return refuse(whyNot, "empty link");
    if (link.size() > kMaxLinkLength)
        return refuse(whyNot, "link too long");
    for (char c : link) {
        // char may be signed; as an unsigned byte, anything non-ASCII is 0x80 or above and is
        // caught by the upper bound.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return refuse(whyNot, "spaces, control or non-ASCII characters");
        if (std::string_view("`$;|<>\\\"'{}").find(c) != std::string_view::npos)
            return refuse(whyNot, "shell metacharacters");
    }
    size_t schemeLength;
    if (startsWithNoCase(link, "https://"))
        schemeLength = 8;
    else if (startsWithNoCase(link, "http://"))
        schemeLength = 7;
    else
        return refuse(whyNot, "only http and https links open");
    std::string_view rest = link.substr(schemeLength);
    // With no path, query or fragment the search gives npos, and substr then takes the whole rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials in a link ("https://user@host") only serve to disguise
    // where it goes.
    if (authority.find('@') != std::string_view::npos)
        return refuse(whyNot, "user names in links");
    // The host is what stands before the port; an IPv6 address keeps its
    // brackets and colons.
    std::string_view host = authority;
    if (!host.empty() && host.front() != '[') {
        // example.com:8080 leaves example.com, and :80 leaves nothing, which is refused below.
        size_t colon = host.rfind(':');
        if (colon != std::string_view::npos)
            host = host.substr(0, colon);
    }
    if (host.empty() || host == "[]")
        return refuse(whyNot, "no host");
    return true;
}

} // namespace desktop
