/*
 * Holds one base address for the whole program, checks it on the way in and joins request paths to
 * it on the way out.
 */
#include "host/PromotionAddress.h"

namespace {

std::string& address()
{
    // Built on first use, so a call made during static initialisation still finds a constructed
    // string.
    static std::string base;
    return base;
}

} // namespace

const std::string& PromotionAddress::get()
{
    return address();
}

bool PromotionAddress::isValid(const std::string& baseUrl)
{
    if (baseUrl.empty())
        return true;
    size_t hostStart = 0;
    if (baseUrl.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (baseUrl.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    for (unsigned char c : baseUrl) {
        if (c <= 0x20 || c >= 0x7f || c == '?' || c == '#' || c == '\\')
            return false;
    }
    // With an https scheme followed by "host/prefix", hostStart is 8, hostEnd is 12 and host is
    // "host".
    const size_t hostEnd = baseUrl.find('/', hostStart);
    const std::string host =
        baseUrl.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A host, not a user name in front of one.
    return !host.empty() && host[0] != ':' && host.find('@') == std::string::npos;
}

bool PromotionAddress::set(const std::string& baseUrl)
{
    if (!isValid(baseUrl))
        return false;
    std::string base = baseUrl;
    // Drops every trailing slash, since pathAndQuery brings its own. isValid has required a host,
    // so the loop cannot eat into the scheme.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    address() = base;
    return true;
}

std::string PromotionAddress::url(const std::string& pathAndQuery)
{
    if (address().empty())
        return {};
    return address() + pathAndQuery;
}
