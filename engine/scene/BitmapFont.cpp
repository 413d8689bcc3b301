/*
 * Reads the text form of a bitmap font description into glyph, page and kerning tables, and keeps
 * loaded fonts by full path. getOrLoad finds the file and passes its text to init, which cuts it
 * into lines, splits each into a tag with key=value pairs and reads the values through range
 * checks. The first problem found ends the reading and refuses the whole font with one log line.
 * Checks that depend on the complete file, such as missing pages, wait until the last line has
 * been read.
 */
#include "engine/scene/BitmapFont.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& cache()
{
    // Built on the first call, so it is ready even for code that runs before main.
    static std::unordered_map<std::string, RefPtr<BitmapFont>> fonts;
    return fonts;
}

uint64_t pairKey(char32_t first, char32_t second)
{
    // The first character fills the upper 32 bits, so order counts: (65, 86) gives 279172874326
    // and (86, 65) another key. The cast comes before the shift because char32_t has no room for
    // the result.
    return (uint64_t(first) << 32) | uint64_t(second);
}

// One line: its tag and its key=value pairs (values may be quoted).
struct Line {
    // These views point into the text given to init, so a Line must not outlive it.
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;
};

// False when a quoted value is not closed.
bool splitLine(std::string_view text, Line& line)
{
    // For example, char id=65 face="My Font" gives the tag char, id as 65 and face as My Font. A
    // blank line gives an empty tag and no values, which init passes over.
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipSpaces();
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t')
        ++i;
    line.tag = text.substr(start, i - start);
    while (true) {
        skipSpaces();
        if (i >= text.size())
            return true;
        start = i;
        while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t')
            ++i;
        std::string_view key = text.substr(start, i - start);
        // The word has been consumed, so the loop still moves forward.
        if (i >= text.size() || text[i] != '=')
            continue; // a bare word: not ours to judge
        ++i;
        std::string_view value;
        if (i < text.size() && text[i] == '"') {
            // The next quote closes the value; there is no escape for a quote inside one.
            size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                ++i;
            value = text.substr(start, i - start);
        }
        // A key repeated on the line keeps its last value.
        line.values[key] = value;
    }
}

std::optional<double> number(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12px is refused, as is an empty value. The finite check
    // is needed because from_chars also accepts inf and nan.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads the fields of one line, remembering the first problem.
class Fields {
public:
    Fields(const Line& line, std::string& problem) : line_(line), problem_(problem) {}

    // A whole number within [lo, hi]; fallback when absent and optional.
    int integer(std::string_view key, int lo, int hi, std::optional<int> fallback = std::nullopt)
    {
        auto found = line_.values.find(key);
        if (found == line_.values.end()) {
            // A fallback is returned as it is, without the range check, which lets callers use -1
            // for "not given".
            if (!fallback)
                fail("\"" + std::string(line_.tag) + "\" without " + std::string(key));
            return fallback.value_or(0);
        }
        std::optional<double> value = number(found->second);
        // Read as a double, so 12.0 passes as 12 while 12.5 fails. The range is checked before the
        // cast because converting a double that does not fit an int is undefined.
        if (!value || *value != std::floor(*value) || *value < lo || *value > hi) {
            fail(std::string(key) + "=" + std::string(found->second) + " is not a number from " +
                 std::to_string(lo) + " to " + std::to_string(hi));
            // A value within range lets the caller finish its line, but it is a stopgap: callers
            // check problem before they store glyphs, pages or kernings.
            return lo;
        }
        return int(*value);
    }
    std::string text(std::string_view key)
    {
        auto found = line_.values.find(key);
        if (found == line_.values.end() || found->second.empty()) {
            fail("\"" + std::string(line_.tag) + "\" without " + std::string(key));
            return {};
        }
        return std::string(found->second);
    }

private:
    void fail(const std::string& what)
    {
        // Later failures on the same line are often consequences, so the first message is kept.
        if (problem_.empty())
            problem_ = what;
    }
    const Line& line_;
    std::string& problem_;
};

} // namespace

BitmapFont* BitmapFont::getOrLoad(const std::string& fntFile)
{
    std::string path = FileUtils::getInstance().fullPathForFilename(fntFile);
    if (path.empty()) {
        log("bitmap font: %s not found", fntFile.c_str());
        return nullptr;
    }
    // Keyed by full path, so different names that lead to the same file share one font.
    if (auto found = cache().find(path); found != cache().end())
        return found->second.get();
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    size_t slash = path.find_last_of('/');
    // Page files are looked for beside the description: fonts/ui.fnt gives the folder fonts, and a
    // path without a slash gives an empty one.
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    BitmapFont* font = createWithText(text, folder, fntFile);
    // The cache takes its own reference, since the new font is merely autoreleased. A failed load
    // is not remembered, so the next call reads the file again.
    if (font)
        cache()[path] = font;
    return font;
}

BitmapFont* BitmapFont::createWithText(std::string_view text, const std::string& folder, const std::string& name)
{
    return createAutoreleased<BitmapFont>(text, folder, name);
}

void BitmapFont::purgeCache()
{
    // Fonts still referenced elsewhere live on, but the next getOrLoad makes a separate object.
    cache().clear();
}

bool BitmapFont::init(std::string_view text, const std::string& folder, const std::string& name)
{
    // Fields writes into this string through a reference, and the loop below ends once it is no
    // longer empty.
    std::string problem;
    auto refuse = [&](const std::string& why) {
        log("bitmap font: %s is malformed: %s", name.c_str(), why.c_str());
        return false;
    };
    if (text.substr(0, 3) == "BMF")
        return refuse("binary fonts are not read, only the text form");

    bool sawCommon = false;
    // -1 stands for "not announced" and switches off the matching check at the end.
    int announcedPages = -1, announcedChars = -1, charLines = 0, kerningLines = 0;
    size_t lineNumber = 0;
    size_t at = 0;
    while (at < text.size() && problem.empty()) {
        size_t end = text.find('\n', at);
        // The last line may lack a line break; at then ends up beyond the text, which stops the
        // loop.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Files with Windows line ends would otherwise carry the carriage return into the last
        // value, and number() would refuse it.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line line;
        if (!splitLine(raw, line)) {
            problem = "unclosed quote on line " + std::to_string(lineNumber);
            break;
        }
        Fields f(line, problem);
        if (line.tag == "common") {
            // A second one could shrink the page under glyphs already read.
            if (sawCommon) {
                problem = "common given twice";
                break;
            }
            lineHeight_ = float(f.integer("lineHeight", 1, kMaxSize));
            // Reads lineHeight_ as its fallback, so it has to come after the line that sets it.
            base_ = float(f.integer("base", 0, kMaxSize, int(lineHeight_)));
            scaleW_ = f.integer("scaleW", 1, kMaxSize);
            scaleH_ = f.integer("scaleH", 1, kMaxSize);
            announcedPages = f.integer("pages", 1, kMaxPages, -1);
            sawCommon = true;
        } else if (line.tag == "page") {
            int id = f.integer("id", 0, kMaxPages - 1);
            std::string file = f.text("file");
            if (!problem.empty())
                break;
            // Pages may come in any order: id 2 first makes three slots, with 0 and 1 empty until
            // their lines arrive.
            if (size_t(id) >= pages_.size())
                pages_.resize(size_t(id) + 1);
            if (!pages_[size_t(id)].empty()) {
                problem = "page " + std::to_string(id) + " given twice";
                break;
            }
            // The name comes from the font file, so it is checked before being joined to the
            // folder; otherwise it could point at files elsewhere.
            if (file.empty() || FileUtils::leavesContentFolders(file)) {
                problem = "page " + std::to_string(id) + " file \"" + file + "\" leads out of the font's folder";
                break;
            }
            pages_[size_t(id)] = folder.empty() ? file : folder + "/" + file;
        } else if (line.tag == "chars") {
            announcedChars = f.integer("count", 0, kMaxGlyphs);
        } else if (line.tag == "char") {
            // The page size from the common line bounds the glyph rectangles below.
            if (!sawCommon) {
                problem = "a char before the common line";
                break;
            }
            // Counts lines, not stored glyphs, so repeats of one id use up the limit too.
            if (++charLines > kMaxGlyphs) {
                problem = "more than " + std::to_string(kMaxGlyphs) + " chars";
                break;
            }
            int id = f.integer("id", 0, 0x10FFFF);
            Glyph g;
            int x = f.integer("x", 0, scaleW_), y = f.integer("y", 0, scaleH_);
            int w = f.integer("width", 0, scaleW_), h = f.integer("height", 0, scaleH_);
            g.xOffset = float(f.integer("xoffset", -kMaxSize, kMaxSize, 0));
            g.yOffset = float(f.integer("yoffset", -kMaxSize, kMaxSize, 0));
            g.xAdvance = float(f.integer("xadvance", -kMaxSize, kMaxSize));
            // Checked here only against the general limit, because the page's own line may still
            // follow; the loop at the end compares it with the pages given.
            g.page = f.integer("page", 0, kMaxPages - 1, 0);
            if (!problem.empty())
                break;
            // Each value may fit while their sum does not: x = 250 and width = 10 on a page 256
            // wide reach 260. A glyph of width 0 may sit right at the edge.
            if (x + w > scaleW_ || y + h > scaleH_) {
                problem = "char " + std::to_string(id) + " reaches outside the " + std::to_string(scaleW_) + "x" +
                          std::to_string(scaleH_) + " page";
                break;
            }
            g.rect = Rect(float(x), float(y), float(w), float(h));
            // A repeated id replaces the earlier glyph.
            glyphs_[char32_t(id)] = g;
        } else if (line.tag == "kerning") {
            if (++kerningLines > kMaxKernings) {
                problem = "too many kernings";
                break;
            }
            int first = f.integer("first", 0, 0x10FFFF), second = f.integer("second", 0, 0x10FFFF);
            int amount = f.integer("amount", -kMaxSize, kMaxSize);
            if (problem.empty())
                kernings_[pairKey(char32_t(first), char32_t(second))] = float(amount);
        }
        // info, kernings and anything else carry nothing we need.
    }
    if (!problem.empty())
        return refuse(problem + " (line " + std::to_string(lineNumber) + ")");
    if (!sawCommon)
        return refuse("no common line");
    if (pages_.empty())
        return refuse("no page");
    // Finds gaps in the numbering, such as pages 0 and 2 without 1.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].empty())
            return refuse("page " + std::to_string(i) + " is missing");
    if (announcedPages >= 0 && size_t(announcedPages) != pages_.size())
        return refuse("common says " + std::to_string(announcedPages) + " pages, " +
                      std::to_string(pages_.size()) + " given");
    // Only too few is refused: 94 lines where 95 were announced suggests a cut-off file, while
    // extra ones are accepted.
    if (announcedChars >= 0 && charLines < announcedChars)
        return refuse("only " + std::to_string(charLines) + " of " + std::to_string(announcedChars) +
                      " chars (truncated?)");
    for (const auto& [id, glyph] : glyphs_)
        if (size_t(glyph.page) >= pages_.size())
            return refuse("char " + std::to_string(id) + " is on page " + std::to_string(glyph.page) +
                          ", which does not exist");
    return true;
}

const BitmapFont::Glyph* BitmapFont::getGlyph(char32_t character) const
{
    auto found = glyphs_.find(character);
    // The pointer leads into the font's own table, so it is good only while the font lives.
    return found == glyphs_.end() ? nullptr : &found->second;
}

float BitmapFont::getKerning(char32_t first, char32_t second) const
{
    // Spares fonts without kerning a hash lookup for each pair of characters.
    if (kernings_.empty())
        return 0;
    auto found = kernings_.find(pairKey(first, second));
    return found == kernings_.end() ? 0 : found->second;
}

} // namespace engine
