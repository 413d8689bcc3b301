#pragma once
// Opens a link outside the game (the desktop's browser). The desktop host
// opens links only through one of these, so tests put a recording opener in
// its place.
//
// isAllowed() is the one rule for what may leave a children's game: plain
// http and https links to a named host, nothing else. Every other scheme
// (javascript:, file:, intent:, data:, mailto:, market:...) and anything
// that is not a whole absolute link is refused. The link must be printable
// ASCII (a link on the wire is; IRIs come percent-encoded) without the
// characters a shell or a helper script could act on: ` $ ; | < > \ " '
// { } and spaces. '&', '?', '#' and '=' stay allowed: store links need
// them, and the link never passes through a shell.
#include <string>
#include <string_view>

namespace desktop {

class LinkOpener {
public:
    // Longer links are refused: no store link comes near it.
    static constexpr size_t kMaxLinkLength = 2048;

    virtual ~LinkOpener();

    // Starts opening the link; false when it could not be started (logged).
    virtual bool open(const std::string& link) = 0;

    // Whether the link may be opened; whyNot says why not.
    static bool isAllowed(std::string_view link, std::string* whyNot = nullptr);
};

} // namespace desktop
