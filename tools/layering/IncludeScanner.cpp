/*
 * Reads a text line by line and turns each #include directive it recognises into an entry with its
 * line number, path and delimiter kind. Each line first loses its comments, with one flag carrying
 * an open block comment to the next, so lines must be processed in order. What remains is matched
 * by hand: blanks, '#', blanks, the keyword, blanks, then a delimited path. Lines that do not
 * match are skipped without an error.
 */
#include "tools/layering/IncludeScanner.h"

#include <cctype>
#include <sstream>

namespace layering {

namespace {

// The line with comments blanked out; inBlock carries an open /* */ from one
// line to the next.
std::string stripComments(const std::string& line, bool& inBlock)
{
    std::string code;
    size_t i = 0;
    while (i < line.size()) {
        if (inBlock) {
            size_t end = line.find("*/", i);
            if (end == std::string::npos)
                return code;
            inBlock = false;
            i = end + 2;
            // The blank keeps the words on both sides of a comment apart, as a compiler does.
            code += ' ';
            continue;
        }
        if (line.compare(i, 2, "//") == 0)
            return code;
        if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            i += 2;
            continue;
        }
        // A quote after a digit is a digit separator (10'000), not a literal.
        const bool separator = line[i] == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(line[i - 1]));
        if (line[i] == '"' || (line[i] == '\'' && !separator)) {
            // A literal is copied whole, so "/*" inside it opens no comment.
            const char quote = line[i];
            code += line[i++];
            while (i < line.size() && line[i] != quote) {
                // An escape is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (line[i] == '\\' && i + 1 < line.size())
                    code += line[i++];
                code += line[i++];
            }
            if (i < line.size())
                code += line[i++];
            continue;
        }
        code += line[i++];
    }
    return code;
}

void skipBlanks(const std::string& text, size_t& i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
}

} // namespace

std::vector<IncludeScanner::Include> IncludeScanner::scan(const std::string& text)
{
    std::vector<Include> includes;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool inBlock = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string code = stripComments(line, inBlock);
        size_t i = 0;
        skipBlanks(code, i);
        if (i >= code.size() || code[i] != '#')
            continue;
        ++i;
        skipBlanks(code, i);
        if (code.compare(i, 7, "include") != 0)
            continue;
        i += 7;
        skipBlanks(code, i);
        // An include spelled through a macro has no delimiter here and is not listed.
        if (i >= code.size() || (code[i] != '"' && code[i] != '<'))
            continue;
        const bool angled = code[i] == '<';
        const size_t end = code.find(angled ? '>' : '"', i + 1);
        if (end == std::string::npos)
            continue;
        includes.push_back({lineNumber, code.substr(i + 1, end - i - 1), angled});
    }
    return includes;
}

} // namespace layering
