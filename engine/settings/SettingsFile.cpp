// The settings file. One XML document, rewritten whole on every change:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings version="1" count="3">
//     <bool key="yinsi_agree" value="true"/>
//     <int key="language" value="5"/>
//     <string key="nick" value="Tom &amp; Jerry"/>
//   </settings>
//
// - One element per key, named after its type: bool ("true"/"false"), int
//   (decimal, 32 bits) or string (any bytes but NUL, UTF-8 expected).
// - Keys and values are attributes, so spaces at either end survive. The
//   writer escapes & < > " and every byte below 0x20 (as &#xN;), so line
//   breaks and tabs come back as written.
// - The file ends with </settings> (then at most white space), and count
//   is the number of entries: together they tell a complete file from one
//   cut short. A file that is not complete and valid in every entry is
//   refused whole, never half-read.
#include "engine/settings/SettingsFile.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

constexpr const char* kVersion = "1";

void appendEscaped(std::string& out, const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (byte == 0)
                break;
            if (byte < 0x20) {
                out += "&#x";
                if (byte >= 0x10)
                    out += hex[byte >> 4];
                out += hex[byte & 0xF];
                out += ';';
            } else {
                out += c;
            }
        }
    }
}

bool parseInt(const char* text, int& out)
{
    const char* end = text + std::strlen(text);
    auto [ptr, error] = std::from_chars(text, end, out);
    return error == std::errc() && ptr == end && ptr != text;
}

} // namespace

std::string SettingsFile::serialize(const Entries& entries)
{
    std::string body;
    size_t count = 0;
    for (const auto& [key, value] : entries) {
        const char* type = nullptr;
        std::string text;
        switch (value.getType()) {
        case Value::Type::Bool:
            type = "bool";
            text = value.asBool() ? "true" : "false";
            break;
        case Value::Type::Integer:
            type = "int";
            text = std::to_string(value.asInt());
            break;
        case Value::Type::String:
            type = "string";
            text = value.asString();
            break;
        default:
            continue;
        }
        body += "  <";
        body += type;
        body += " key=\"";
        appendEscaped(body, key);
        body += "\" value=\"";
        appendEscaped(body, text);
        body += "\"/>\n";
        ++count;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"";
    out += kVersion;
    out += "\" count=\"" + std::to_string(count) + "\">\n";
    out += body;
    out += "</settings>\n";
    return out;
}

bool SettingsFile::parse(const uint8_t* data, std::size_t size, Entries& out, std::string& error)
{
    if (size == 0 || data == nullptr) {
        error = "empty file";
        return false;
    }
    // A complete file ends with the closing element; anything cut short or
    // with bytes after it is not one of ours.
    static const std::string closing = "</settings>";
    size_t end = size;
    while (end > 0 && (data[end - 1] == '\n' || data[end - 1] == '\r' || data[end - 1] == ' ' || data[end - 1] == '\t'))
        --end;
    if (end < closing.size() || std::memcmp(data + end - closing.size(), closing.data(), closing.size()) != 0) {
        error = "cut short: no closing </settings>";
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = std::string("bad XML at byte ") + std::to_string(result.offset) + ": " + result.description();
        return false;
    }
    pugi::xml_node root;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_declaration)
            continue;
        if (node.type() != pugi::node_element || root) {
            error = "content outside <settings>";
            return false;
        }
        root = node;
    }
    if (!root || std::strcmp(root.name(), "settings") != 0) {
        error = "no <settings> element";
        return false;
    }
    if (std::strcmp(root.attribute("version").value(), kVersion) != 0) {
        error = std::string("unknown version \"") + root.attribute("version").value() + "\"";
        return false;
    }
    int expected = 0;
    if (!parseInt(root.attribute("count").value(), expected) || expected < 0) {
        error = "missing or bad count";
        return false;
    }

    Entries entries;
    int seen = 0;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            error = "text between entries";
            return false;
        }
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        int attributes = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            ++attributes;
        if (!key || !value || attributes != 2 || node.first_child()) {
            error = std::string("malformed <") + node.name() + "> entry";
            return false;
        }
        std::string name = key.value();
        if (name.empty()) {
            error = "entry with an empty key";
            return false;
        }
        Value parsed;
        const char* type = node.name();
        if (std::strcmp(type, "bool") == 0) {
            if (std::strcmp(value.value(), "true") == 0)
                parsed = Value(true);
            else if (std::strcmp(value.value(), "false") == 0)
                parsed = Value(false);
            else {
                error = "bad bool for key \"" + name + "\"";
                return false;
            }
        } else if (std::strcmp(type, "int") == 0) {
            int number = 0;
            if (!parseInt(value.value(), number)) {
                error = "bad int for key \"" + name + "\"";
                return false;
            }
            parsed = Value(number);
        } else if (std::strcmp(type, "string") == 0) {
            parsed = Value(std::string(value.value()));
        } else {
            error = std::string("unknown entry type <") + type + ">";
            return false;
        }
        if (!entries.emplace(std::move(name), std::move(parsed)).second) {
            error = std::string("key \"") + key.value() + "\" appears twice";
            return false;
        }
        ++seen;
    }
    if (seen != expected) {
        error = "count says " + std::to_string(expected) + " entries, file holds " + std::to_string(seen);
        return false;
    }
    out = std::move(entries);
    return true;
}

} // namespace engine
