/*
 * Feeds short C++ texts to the include scanner and compares what it reports with a literal list. A
 * local helper turns each found include into one string holding its line, its path and, for the
 * angled form, the brackets. Line number, form and order are therefore all checked by a single
 * vector comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/layering/IncludeScanner.h"

using layering::IncludeScanner;

namespace {

// "line:path" for quoted includes, "line:<path>" for angled ones.
std::vector<std::string> scan(const std::string& text)
{
    std::vector<std::string> found;
    for (const auto& include : IncludeScanner::scan(text))
        found.push_back(std::to_string(include.line) + ":" +
                        (include.angled ? "<" + include.path + ">" : include.path));
    return found;
}

} // namespace

TEST(IncludeScannerTest, FindsIncludesOutsideComments)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both forms", "#include \"a/b.h\"\n#include <vector>\n", {"1:a/b.h", "2:<vector>"}},
        {"blanks around the hash", "  #  include   \"a.h\"\n\t#include<b.h>\n", {"1:a.h", "2:<b.h>"}},
        {"not an include", "#define include \"a.h\"\n#pragma once\nint include;\n#include_next <x.h>\n", {}},
        {"line comment", "// #include \"a.h\"\n#include \"b.h\" // \"c.h\"\n", {"2:b.h"}},
        {"block comment on one line", "/* #include \"a.h\" */ #include \"b.h\"\n", {"1:b.h"}},
        {"block comment over lines", "/*\n#include \"a.h\"\n*/\n#include \"b.h\"\n", {"4:b.h"}},
        {"comment opener inside a string",
         "const char* glob = \"*/*\"; /* x */\n#include \"a.h\"\n"
         "const char* open = \"/*\";\n#include \"b.h\"\n",
         {"2:a.h", "4:b.h"}},
        {"digit separator is no quote", "int n = 10'000; /* count\n*/\n#include \"a.h\"\n", {"3:a.h"}},
        {"conditional includes still count", "#if 0\n#include \"a.h\"\n#endif\n", {"2:a.h"}},
        {"unterminated include", "#include \"a.h\n#include <b.h\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan(c.text), c.expected) << c.what;
}
