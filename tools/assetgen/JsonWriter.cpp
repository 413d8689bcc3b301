/*
 * Builds JSON text by appending to one string. Keys, values and opening brackets pass through
 * beforeValue, which decides on commas and line breaks from a stack holding one flag per open
 * container. Calls must nest correctly, because nothing checks that an end call has a matching
 * begin.
 */
#include "tools/assetgen/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

std::string JsonWriter::formatNumber(double number)
{
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(number)) {
        return "0";
    }
    const double rounded = std::round(number * 1000.0) / 1000.0;
    char buffer[64];
    // The range test keeps the cast valid, and the integer form turns a negative zero into 0, as
    // with -0.0004. A value such as 512.5 goes on to become 512.500 and is then trimmed.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(rounded));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string JsonWriter::quote(const std::string& text)
{
    std::string out = "\"";
    // Unsigned bytes keep UTF-8 sequences above 0x1F, so they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::newline()
{
    out_ += '\n';
    out_.append(first_.size() * 2, ' ');
}

void JsonWriter::beforeValue()
{
    // A value after its key stays on that line; the key has already placed the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) {
            out_ += ',';
        }
        first_.back() = false;
        newline();
    }
}

void JsonWriter::beginObject()
{
    beforeValue();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::endObject()
{
    const bool empty = first_.back();
    // Popping before the line break indents the closing bracket like its parent; an empty
    // container stays on one line.
    first_.pop_back();
    if (!empty) {
        newline();
    }
    out_ += '}';
    if (first_.empty()) {
        out_ += '\n';
    }
}

void JsonWriter::beginArray()
{
    beforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::endArray()
{
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
        newline();
    }
    out_ += ']';
}

void JsonWriter::key(const std::string& name)
{
    beforeValue();
    out_ += quote(name);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::value(const std::string& text)
{
    beforeValue();
    out_ += quote(text);
}

void JsonWriter::value(double number)
{
    beforeValue();
    out_ += formatNumber(number);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::numbers(std::initializer_list<double> values)
{
    beforeValue();
    out_ += '[';
    bool first = true;
    for (double v : values) {
        if (!first) {
            out_ += ", ";
        }
        first = false;
        out_ += formatNumber(v);
    }
    out_ += ']';
}

} // namespace assetgen
