/*
 * Builds a property list as one string in memory: the constructor writes the header, the tag and
 * value calls each append a line at the current depth, and finish() closes the document. Callers
 * keep the structure valid by pairing begins with ends and putting a key before each dictionary
 * value.
 */
#include "tools/assetgen/PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

PlistWriter::PlistWriter()
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string PlistWriter::escape(const std::string& text)
{
    std::string out;
    // One pass over the input, so the & of an inserted entity is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void PlistWriter::line(const std::string& text)
{
    out_.append(static_cast<std::size_t>(depth_), '\t');
    out_ += text;
    out_ += '\n';
}

void PlistWriter::beginDict()
{
    line("<dict>");
    ++depth_;
}

void PlistWriter::endDict()
{
    --depth_;
    line("</dict>");
}

void PlistWriter::beginArray()
{
    line("<array>");
    ++depth_;
}

void PlistWriter::endArray()
{
    --depth_;
    line("</array>");
}

void PlistWriter::key(const std::string& name)
{
    line("<key>" + escape(name) + "</key>");
}

void PlistWriter::string(const std::string& text)
{
    line("<string>" + escape(text) + "</string>");
}

void PlistWriter::integer(long long value)
{
    line("<integer>" + std::to_string(value) + "</integer>");
}

void PlistWriter::real(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", std::round(value * 10000.0) / 10000.0);
    std::string text = buffer;
    // Stripping stops at the point, so 100.0000 ends as 100 and 1.5000 as 1.5; -0.00001 comes out
    // as -0 and is then written as 0.
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    if (text == "-0") {
        text = "0";
    }
    line("<real>" + text + "</real>");
}

void PlistWriter::boolean(bool value)
{
    line(value ? "<true/>" : "<false/>");
}

std::string PlistWriter::finish()
{
    // Each call appends the closing tag, so call this once, last.
    out_ += "</plist>\n";
    return out_;
}

} // namespace assetgen
