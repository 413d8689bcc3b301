#pragma once
// Where the promotion server lives: the base address every promotion
// request (app lists, icons come with their own links, policy text) is
// built on. The host sets it before the game's first request: the desktop
// program points it at its in-process sample server, at --promo-url, or
// clears it for --offline. Empty means there is no server: the requests are
// still made and fail at once, as they would without a network.
#include <string>

class PromotionAddress {
public:
    PromotionAddress() = delete;

    // "http://host:port" or "https://host[/prefix]", without a trailing
    // slash; empty when there is no server.
    static const std::string& get();
    // False, leaving the address as it was, for anything but an empty text
    // or an http or https URL with a host and no query, fragment, spaces or
    // control characters. A trailing slash is dropped.
    static bool set(const std::string& baseUrl);
    // The address of a request: base + pathAndQuery (which starts with
    // "/"); empty when there is no server, which the HTTP client answers
    // with a failure.
    static std::string url(const std::string& pathAndQuery);
    // The check of set() on its own, for the command line.
    static bool isValid(const std::string& baseUrl);
};
