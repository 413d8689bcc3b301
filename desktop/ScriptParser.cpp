/*
 * Turns the text of an automation script into a list of checked commands, or into one error with
 * its line number. ScriptParser::parse() cuts the text into lines, tokenize() cuts a line into
 * words and strings, and a LineParser made for that line picks the command by its first word and
 * fills in the ScriptCommand. Its helpers return false after setting the shared error text, so
 * they are chained with && and the first failure ends the line. The first bad line ends the whole
 * parse.
 */
#include "desktop/ScriptParser.h"

#include <charconv>
#include <limits>
#include <cmath>
#include <cstdint>
#include <set>

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

// Longest single wait or drag; anything longer is a typo that would keep a
// headless run busy for hours.
constexpr double kMaxSeconds = 3600;

// One word or string of a line. The quoted flag outlives the quotes because it changes the meaning
// later: a quoted command name is refused, and a quoted "true" is a text and not a bool.
struct Token {
    std::string text;
    bool quoted = false;
};

// Only blanks and tabs separate words; the line end has been removed before a line gets here.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Splits a line into words and quoted strings. A '#' that begins a word
// starts a comment; inside a word ("item#2") or a string it is text.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // Reached only where a word would begin, which is why the '#' in "item#2" is not taken for
        // a comment.
        if (line[i] == '#')
            break;
        Token token;
        // Quotes allow blanks, '#' and empty arguments: "" yields a token with empty text, which
        // an unquoted word can't.
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character has nothing to escape; closed stays false,
                    // so the line is reported as an unterminated string.
                    if (i == line.size())
                        break;
                    char escaped = line[i++];
                    if (escaped != '"' && escaped != '\\') {
                        error = std::string("unknown escape \\") + escaped + " in a string (only \\\" and \\\\)";
                        return false;
                    }
                    c = escaped;
                }
                token.text += c;
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
            // Without this check, "a"b would silently become two arguments.
            if (i < line.size() && !isSpace(line[i])) {
                error = "a space must follow a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !isSpace(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside a word (quote the whole argument)";
                    return false;
                }
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// [-]digits[.digits], nothing else (no exponent, no sign '+', no spaces).
bool isDecimal(const std::string& text, bool allowNegative, bool allowFraction)
{
    size_t i = 0;
    if (allowNegative && i < text.size() && text[i] == '-')
        ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    // At least one digit must come before the point, so ".5" and "-" are refused.
    if (digits == 0)
        return false;
    if (i < text.size() && text[i] == '.' && allowFraction) {
        ++i;
        size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++fraction;
        }
        // A point needs digits after it, so "3." is refused.
        if (fraction == 0)
            return false;
    }
    // Leftover characters fail here: "12abc", "1e5", or "3.5" when no fraction is allowed, since
    // the scan then stops at the point.
    return i == text.size();
}

// Reads a number isDecimal() accepted; from_chars ignores the C locale.
// A number beyond a double's range reads as an infinity, so the callers'
// limits refuse it (from_chars alone would leave it at 0); one too close to
// zero for a double reads as 0.
double toDouble(const std::string& text)
{
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        bool negative = !text.empty() && text[0] == '-';
        // Tells too large from too small by the first character that is neither '-' nor '0'. In a
        // long "1000..." it is a digit, so the value becomes infinity; in "0.000...1" it is the
        // point, so the value becomes 0.
        size_t digit = text.find_first_not_of("-0");
        bool large = digit != std::string::npos && text[digit] >= '1' && text[digit] <= '9';
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    }
    return value;
}

// Parses the tokens of a single line into the command it was given. It writes through references
// to the caller's command and error, so both must outlive it. There must be at least one token,
// because parse() reads the first without checking. After a failure the command may be half filled
// and must be thrown away.
class LineParser {
public:
    LineParser(std::vector<Token> tokens, ScriptCommand& command, std::string& error)
        : tokens_(std::move(tokens)), command_(command), error_(error)
    {
    }

    bool parse();

private:
    // Fails unless the arguments after the command words number between
    // min and max.
    bool arity(size_t min, size_t max, const char* usage)
    {
        // The subtraction is unsigned, so first_ must not exceed the number of tokens. Touch, host
        // and expect set first_ to 2 and get here only once a second word has been recognised.
        size_t given = tokens_.size() - first_;
        if (given >= min && given <= max)
            return true;
        error_ = command_.words + ": expected " + usage + ", found " + std::to_string(given) +
                 (given == 1 ? " argument" : " arguments");
        return false;
    }
    // Has no bounds check of its own: arity() or has() must have shown that the argument exists.
    const Token& arg(size_t i) const { return tokens_[first_ + i]; }
    bool has(size_t i) const { return first_ + i < tokens_.size(); }

    // Appends to the command's paths, so the order of the calls decides the order there: drag's
    // start is paths[0] and its end is paths[1].
    bool path(size_t i)
    {
        std::string problem;
        auto parsed = NodePath::parse(arg(i).text, problem);
        if (!parsed) {
            error_ = command_.words + ": " + problem;
            return false;
        }
        command_.paths.push_back(std::move(*parsed));
        return true;
    }
    // isDecimal() admits no minus sign here, so together with the limit below the accepted range
    // is 0 to 3600.
    bool seconds(size_t i, double& out)
    {
        const std::string& text = arg(i).text;
        if (!isDecimal(text, false, true)) {
            error_ = command_.words + ": \"" + text + "\" is not a number of seconds";
            return false;
        }
        out = toDouble(text);
        if (out > kMaxSeconds) {
            error_ = command_.words + ": " + text + " seconds is longer than the limit of 3600";
            return false;
        }
        return true;
    }
    bool coordinate(size_t i, float& out)
    {
        const std::string& text = arg(i).text;
        if (!isDecimal(text, true, true)) {
            error_ = command_.words + ": \"" + text + "\" is not a coordinate";
            return false;
        }
        double value = toDouble(text);
        if (std::fabs(value) > 1e6) {
            error_ = command_.words + ": " + text + " is far outside any window";
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
    // Accepts a whole number between min and max, both included. On failure out may already hold
    // the refused value.
    bool integer(size_t i, long long min, long long max, long long& out)
    {
        const std::string& text = arg(i).text;
        const char* end = text.data() + text.size();
        bool parsed = isDecimal(text, true, false);
        if (parsed) {
            auto [ptr, ec] = std::from_chars(text.data(), end, out);
            // A number too big for long long, such as 9223372036854775808, sets ec and is reported
            // as not a whole number, not as out of range.
            parsed = ec == std::errc() && ptr == end;
        }
        if (!parsed) {
            error_ = command_.words + ": \"" + text + "\" is not a whole number";
            return false;
        }
        if (out < min || out > max) {
            error_ = command_.words + ": " + text + " is outside " + std::to_string(min) + ".." + std::to_string(max);
            return false;
        }
        return true;
    }
    // A missing count leaves command_.count unset, which differs from 0: unset asks for at least
    // one, while 0 asks for none.
    bool optionalCount(size_t i)
    {
        if (!has(i))
            return true;
        long long count = 0;
        if (!integer(i, 0, 1000000000, count))
            return false;
        command_.count = count;
        return true;
    }

    bool parseTouch();
    bool parseHost();
    bool parseExpect();
    bool parseSetting();

    std::vector<Token> tokens_;
    ScriptCommand& command_;
    std::string& error_;
    // Index of the first argument after the command words.
    size_t first_ = 1;
};

// Dispatches on the first word. The kind and words are set before the arguments are checked,
// because the helpers start their messages with words. Commands with a second keyword go to their
// own method, which extends words and moves first_.
bool LineParser::parse()
{
    const std::string& verb = tokens_[0].text;
    command_.words = verb;
    if (verb == "wait") {
        command_.kind = Kind::Wait;
        return arity(1, 1, "SECONDS") && seconds(0, command_.seconds);
    }
    if (verb == "tap" || verb == "press") {
        command_.kind = verb == "tap" ? Kind::Tap : Kind::Press;
        return arity(1, 1, "PATH") && path(0);
    }
    if (verb == "release") {
        command_.kind = Kind::Release;
        return arity(0, 0, "no arguments");
    }
    if (verb == "drag") {
        command_.kind = Kind::Drag;
        // The default goes in first, and a third argument, if given, overwrites it.
        command_.seconds = ScriptParser::kDefaultDragSeconds;
        return arity(2, 3, "PATH PATH [SECONDS]") && path(0) && path(1) && (!has(2) || seconds(2, command_.seconds));
    }
    if (verb == "move") {
        // PATH [DX DY] [SECONDS]: an offset comes in pairs.
        command_.kind = Kind::Move;
        if (!arity(1, 4, "PATH [DX DY] [SECONDS]") || !path(0))
            return false;
        const size_t given = tokens_.size() - first_;
        // Three or four arguments mean that an offset is present. With fewer, the point stays as
        // the command was created.
        if (given >= 3 && !(coordinate(1, command_.point.x) && coordinate(2, command_.point.y)))
            return false;
        // Two arguments can only be PATH SECONDS, so "move a 0.5" reads its seconds at 1, while
        // "move a 10 -4 0.5" reads them at 3. With one or three arguments, index 3 is past the end
        // and seconds keeps its 0.
        const size_t secondsAt = given == 2 ? 1 : 3;
        return secondsAt >= given || seconds(secondsAt, command_.seconds);
    }
    if (verb == "touch")
        return parseTouch();
    if (verb == "key") {
        command_.kind = Kind::KeyBack;
        // Counts the tokens directly, so a missing key, another key and extra words all get the
        // same message.
        if (tokens_.size() != 2 || tokens_[1].text != "back") {
            error_ = "key: expected \"key back\" (the only key)";
            return false;
        }
        return true;
    }
    if (verb == "host")
        return parseHost();
    if (verb == "expect")
        return parseExpect();
    if (verb == "shot" || verb == "dump") {
        command_.kind = verb == "shot" ? Kind::Shot : Kind::Dump;
        if (!arity(1, 1, "FILE"))
            return false;
        command_.name = arg(0).text;
        if (command_.name.empty()) {
            error_ = verb + ": the file name is empty";
            return false;
        }
        return true;
    }
    if (verb == "snap") {
        command_.kind = Kind::Snap;
        if (!arity(1, 1, "WHAT"))
            return false;
        command_.name = arg(0).text;
        // A separator of either kind would turn the name into a path, so both are refused along
        // with an empty name.
        if (command_.name.find_first_of("/\\") != std::string::npos || command_.name.empty()) {
            error_ = "snap: \"" + command_.name + "\" is not a plain name";
            return false;
        }
        return true;
    }
    error_ = "unknown command \"" + verb + "\"";
    return false;
}

// Reads "touch down|move|up X Y". A missing phase becomes an empty string, which matches none of
// the three and so ends in the error branch before first_ is moved.
bool LineParser::parseTouch()
{
    const std::string phase = tokens_.size() > 1 ? tokens_[1].text : "";
    if (phase == "down")
        command_.kind = Kind::TouchDown;
    else if (phase == "move")
        command_.kind = Kind::TouchMove;
    else if (phase == "up")
        command_.kind = Kind::TouchUp;
    else {
        error_ = "touch: expected down, move or up, found " + (phase.empty() ? "nothing" : "\"" + phase + "\"");
        return false;
    }
    command_.words = "touch " + phase;
    first_ = 2;
    return arity(2, 2, "X Y") && coordinate(0, command_.point.x) && coordinate(1, command_.point.y);
}

// Reads "host CALLBACK [TEXT]". The callback's name is checked against the known ones here, so a
// misspelt one fails while the script is read and not in the middle of a run.
bool LineParser::parseHost()
{
    command_.kind = Kind::Host;
    static const std::set<std::string> withoutArgument = {"bannerSuccess", "bannerClose", "interstitialSuccess",
                                                          "interstitialClose"};
    if (tokens_.size() < 2) {
        error_ = "host: expected a callback name";
        return false;
    }
    command_.name = tokens_[1].text;
    command_.words = "host " + command_.name;
    first_ = 2;
    if (withoutArgument.contains(command_.name))
        return arity(0, 0, "no arguments");
    if (command_.name == "appList") {
        if (!arity(1, 1, "\"TEXT\""))
            return false;
        // The text may be empty, but it must be present: appList "" is accepted and a bare appList
        // is not.
        command_.text = arg(0).text;
        return true;
    }
    error_ = "host: unknown callback \"" + command_.name +
             "\" (bannerSuccess, bannerClose, interstitialSuccess, interstitialClose, appList)";
    return false;
}

// Reads "expect WHAT ..." and sets the kind that belongs to WHAT. With no second word, what is
// empty, no branch matches and the last error is used.
bool LineParser::parseExpect()
{
    const std::string what = tokens_.size() > 1 ? tokens_[1].text : "";
    command_.words = "expect " + what;
    first_ = 2;
    if (what == "scene") {
        command_.kind = Kind::ExpectScene;
        return arity(1, 1, "N") && integer(0, -1000000, 1000000, command_.number);
    }
    if (what == "visible" || what == "hidden" || what == "exists" || what == "missing") {
        command_.kind = what == "visible"  ? Kind::ExpectVisible
                        : what == "hidden" ? Kind::ExpectHidden
                        : what == "exists" ? Kind::ExpectExists
                                           : Kind::ExpectMissing;
        return arity(1, 1, "PATH") && path(0);
    }
    if (what == "opacity") {
        command_.kind = Kind::ExpectOpacity;
        // The path is argument 0 and the number is argument 1; the bounds are inclusive, so 0 and
        // 255 both pass.
        return arity(2, 2, "PATH N") && path(0) && integer(1, 0, 255, command_.number);
    }
    if (what == "tag") {
        command_.kind = Kind::ExpectTag;
        return arity(2, 2, "PATH N") && path(0) && integer(1, INT32_MIN, INT32_MAX, command_.number);
    }
    if (what == "text") {
        command_.kind = Kind::ExpectText;
        if (!arity(2, 2, "PATH \"TEXT\"") || !path(0))
            return false;
        // An empty text is a valid expectation here, unlike the empty names refused for hostcall
        // and sound.
        command_.text = arg(1).text;
        return true;
    }
    if (what == "setting")
        return parseSetting();
    if (what == "hostcall" || what == "sound") {
        command_.kind = what == "hostcall" ? Kind::ExpectHostCall : Kind::ExpectSound;
        if (!arity(1, 2, what == "hostcall" ? "NAME [COUNT]" : "FILE [COUNT]"))
            return false;
        command_.name = arg(0).text;
        if (command_.name.empty()) {
            error_ = command_.words + ": the name is empty";
            return false;
        }
        return optionalCount(1);
    }
    error_ = what.empty() ? std::string("expect: expected what to check")
                          : "expect: unknown check \"" + what + "\"";
    return false;
}

// Reads "expect setting KEY VALUE" and takes the type from how the value is written: true is a
// bool, 5 is an integer and "5" in quotes is a text. The quotes have to be tested first, or a
// quoted "true" would end up as a bool.
bool LineParser::parseSetting()
{
    command_.kind = Kind::ExpectSetting;
    if (!arity(2, 2, "KEY VALUE"))
        return false;
    command_.name = arg(0).text;
    if (command_.name.empty()) {
        error_ = "expect setting: the key is empty";
        return false;
    }
    const Token& value = arg(1);
    if (value.quoted) {
        command_.valueType = ScriptCommand::ValueType::Text;
        command_.text = value.text;
        return true;
    }
    if (value.text == "true" || value.text == "false") {
        command_.valueType = ScriptCommand::ValueType::Bool;
        command_.flag = value.text == "true";
        return true;
    }
    // Checked ahead of integer() to give a message that lists all the accepted forms. A value like
    // 1.5 or an unquoted word stops here, while 3000000000 passes and is then refused by the range
    // below.
    if (!isDecimal(value.text, true, false)) {
        error_ = "expect setting: \"" + value.text + "\" is not true, false, a whole number or a quoted text";
        return false;
    }
    command_.valueType = ScriptCommand::ValueType::Integer;
    return integer(1, INT32_MIN, INT32_MAX, command_.number);
}

} // namespace

// Reads the script line by line and returns either all its commands or an error with no commands.
// Blank and comment lines yield no command but are counted, so line numbers match those in an
// editor.
ScriptParser::Result ScriptParser::parse(const std::string& text)
{
    Result result;
    size_t start = 0;
    // A byte-order mark some editors write.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        start = 3;
    // The comparison includes text.size(), so an empty text or one ending in a newline gives a
    // last empty line, which is skipped. For "a\nb" start goes 0, 2, 4 and the loop ends, as 4 is
    // beyond the size of 3.
    for (int lineNumber = 1; start <= text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Files with Windows line ends leave a carriage return here, which would otherwise stick
        // to the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;

        std::vector<Token> tokens;
        std::string error;
        ScriptCommand command;
        command.line = lineNumber;
        bool ok = tokenize(line, tokens, error);
        // A failed tokenize() may also leave the list empty, so ok is tested first; otherwise a
        // broken string at the start of a line would pass for a blank line.
        if (ok && tokens.empty())
            continue;
        if (ok && tokens[0].quoted) {
            error = "a command name cannot be quoted";
            ok = false;
        }
        if (ok)
            ok = LineParser(std::move(tokens), command, error).parse();
        if (!ok) {
            // The commands already read are dropped, so a caller can't run the first part of a
            // broken script.
            result.commands.clear();
            result.errorLine = lineNumber;
            result.error = error;
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

} // namespace desktop
