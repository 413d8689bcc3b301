// The promotion server's policy reply: the JSON reader, then the conversion
// of its text into plain lines. Whatever comes in, the result is lines each
// ended by a line feed, with no "<...>" left in any of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "privacy/YinSiZhengCeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The reply as it comes, and the same bytes taken as the policy text
    // itself, so the conversion sees raw input too.
    std::optional<std::string> content = YinSiZhengCeManager::parseReply(body);
    const std::string* inputs[] = {content ? &*content : nullptr, &body};
    for (const std::string* html : inputs) {
        if (!html)
            continue;
        const std::string text = YinSiZhengCeManager::convertNeiRong(*html);
        if (text.empty() || text.back() != '\n')
            std::abort();
        size_t lineStart = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', lineStart)) {
            const std::string line = text.substr(lineStart, end - lineStart);
            const size_t open = line.find('<');
            if (open != std::string::npos && line.find('>', open) != std::string::npos)
                std::abort();
            lineStart = end + 1;
        }
    }
    return 0;
}
