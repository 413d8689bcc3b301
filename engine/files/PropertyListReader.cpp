/*
 * Turns the bytes of an XML property list into one Value. The parse() overloads end in the one
 * taking a pointer and a size, which loads the XML, steps inside a <plist> wrapper and hands the
 * element there to readValue(). That method calls itself for dictionaries and arrays, while the
 * helpers above it convert the text of leaf elements. Each failure is logged where it is found and
 * travels up as false through every level of the recursion, so parse() drops whatever was built so
 * far and answers null.
 */
#include "engine/files/PropertyListReader.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The pointer is for a %s in a log call. It may point into source, so it must not be kept longer
// than that string lives.
const char* nameOf(const std::string& source)
{
    return source.empty() ? "<bytes>" : source.c_str();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end loop stops at begin, so text of blanks alone gives an empty string instead of running
// past the start. " 12 \n" becomes "12".
std::string trimmed(const char* text)
{
    std::string value(text);
    size_t begin = 0;
    while (begin < value.size() && isBlank(value[begin]))
        ++begin;
    size_t end = value.size();
    while (end > begin && isBlank(value[end - 1]))
        --end;
    return value.substr(begin, end - begin);
}

// Accepts the text only when the whole of it is a number in the int range. "12px" fails because
// ptr stops at the 'p', "3000000000" fails with a range error, and "" and "+" fail for want of
// digits. from_chars does not take a leading '+' itself, hence the step over it.
bool parseInteger(const std::string& text, int& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, error] = std::from_chars(begin, end, out);
    return error == std::errc() && ptr == end && begin != end;
}

// Works to the same rule as parseInteger(): nothing may be left after the number. from_chars
// expects '.' as the decimal point whatever the locale, so a file reads the same on every system.
bool parseReal(const std::string& text, double& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, error] = std::from_chars(begin, end, out);
    return error == std::errc() && ptr == end && begin != end;
}

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes base64, ignoring white space and stopping at '='.
bool decodeBase64(const char* text, std::string& out)
{
    // bits collects six bits per digit and bitCount tells how many of the low ones are not yet
    // written out. Older bits are shifted off the top of the unsigned, which does no harm because
    // only the eight above bitCount are ever taken.
    unsigned bits = 0;
    int bitCount = 0;
    for (const char* p = text; *p; ++p) {
        if (isBlank(*p))
            continue;
        if (*p == '=')
            break;
        int digit = base64Digit(*p);
        if (digit < 0)
            return false;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        bitCount += 6;
        // For "TWFu" the digits 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77,
        // 'M', and 4 bits wait for the next digit.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // Fewer than eight bits can be left here, and they are dropped: "TQ==" gives the single byte
    // 'M'. The padding is not required, so "TQ" decodes alike.
    return true;
}

// The text of a leaf element, its text and CDATA pieces joined; false when
// it holds elements instead.
bool leafText(const pugi::xml_node& node, std::string& out)
{
    // Clearing first lets a caller pass the same string again, as the dictionary loop does with
    // its key. On false the string may hold part of the text.
    out.clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return false;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
    }
    return true;
}

} // namespace

Value PropertyListReader::parse(const std::string& text, const std::string& source)
{
    return parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), source);
}

Value PropertyListReader::parse(const std::vector<uint8_t>& data, const std::string& source)
{
    return parse(data.data(), data.size(), source);
}

Value PropertyListReader::parse(const uint8_t* data, std::size_t size, const std::string& source)
{
    // Checked ahead of the XML parser so that empty input gets its own log line. An empty vector
    // may have a null data().
    if (size == 0 || data == nullptr) {
        log("plist %s: empty input", nameOf(source));
        return {};
    }
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps white space that is the sole content of an element, so <string>
    // </string> reads as one blank, while the indentation between elements is still dropped. The
    // encoding is fixed to UTF-8 instead of being detected.
    pugi::xml_parse_result result =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        log("plist %s: bad XML at byte %lld: %s", nameOf(source), static_cast<long long>(result.offset),
            result.description());
        return {};
    }
    pugi::xml_node root = document.document_element();
    // The wrapper is optional: a document whose root is, say, a bare <dict> is read as that value.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node only;
        int elements = 0;
        // Only elements count as values; other kinds of node beside them are passed over. Both an
        // empty <plist> and one with two values are refused.
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                only = child;
                ++elements;
            }
        if (elements != 1) {
            log("plist %s: <plist> holds %d elements, expected one", nameOf(source), elements);
            return {};
        }
        root = only;
    }
    Value value;
    if (!readValue(root, 0, value, source))
        return {};
    return value;
}

// Writes out only on success, at the end of each branch. Containers are built in a local first, so
// a failure deep inside leaves the caller's value as it was.
bool PropertyListReader::readValue(const pugi::xml_node& node, int depth, Value& out, const std::string& source)
{
    const char* name = node.name();
    // The limit bounds the recursion, and with it the stack a file can use. The outermost
    // container has depth 0, so 64 containers inside one another pass and the 65th is refused.
    // Plain values are not checked, since they do not recurse.
    if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
        if (depth >= kMaxDepth) {
            log("plist %s: nested deeper than %d", nameOf(source), kMaxDepth);
            return false;
        }
    }

    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        std::string key;
        // A separate flag is needed because an empty <key> is a legal key, so key.empty() could
        // not tell whether one is waiting. The loop demands strict alternation: a key sets the
        // flag, the value after it clears it.
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) {
                    log("plist %s: key \"%s\" has no value", nameOf(source), key.c_str());
                    return false;
                }
                if (!leafText(child, key)) {
                    log("plist %s: <key> holds elements", nameOf(source));
                    return false;
                }
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                log("plist %s: <%s> in a dict without a key", nameOf(source), child.name());
                return false;
            }
            Value item;
            if (!readValue(child, depth + 1, item, source))
                return false;
            // A key that appears twice keeps its last value. Keys are used as written, without
            // trimming.
            map[key] = std::move(item);
            haveKey = false;
        }
        // Catches a dictionary that ends on a key; the check inside the loop sees only a key
        // followed by another key.
        if (haveKey) {
            log("plist %s: key \"%s\" has no value", nameOf(source), key.c_str());
            return false;
        }
        out = Value(std::move(map));
        return true;
    }

    if (std::strcmp(name, "array") == 0) {
        ValueVector vector;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            Value item;
            if (!readValue(child, depth + 1, item, source))
                return false;
            vector.push_back(std::move(item));
        }
        out = Value(std::move(vector));
        return true;
    }

    // Handled before the text is read, as the element's name alone carries the value. Only two
    // names get here, so the first letter decides.
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = Value(name[0] == 't');
        return true;
    }

    // From here on just leaf elements are valid. The name is looked at after the text, so an
    // unknown element with child elements is logged as holding elements, not as unknown.
    std::string text;
    if (!leafText(node, text)) {
        log("plist %s: <%s> holds elements", nameOf(source), name);
        return false;
    }
    // The text is kept with its blanks; only numbers are trimmed.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        out = Value(std::move(text));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        int number = 0;
        if (!parseInteger(trimmed(text.c_str()), number)) {
            log("plist %s: bad integer \"%s\"", nameOf(source), text.c_str());
            return false;
        }
        out = Value(number);
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        double number = 0;
        if (!parseReal(trimmed(text.c_str()), number)) {
            log("plist %s: bad real \"%s\"", nameOf(source), text.c_str());
            return false;
        }
        out = Value(number);
        return true;
    }
    if (std::strcmp(name, "data") == 0) {
        std::string bytes;
        if (!decodeBase64(text.c_str(), bytes)) {
            log("plist %s: bad base64 in <data>", nameOf(source));
            return false;
        }
        out = Value(std::move(bytes));
        return true;
    }
    // Also reached by a <key> inside an array, since keys have a meaning only to the dictionary
    // loop.
    log("plist %s: unknown element <%s>", nameOf(source), name);
    return false;
}

} // namespace engine
