/*
 * Checks the CSV log of frame timings: the columns of a line against the header, the quoting of
 * scene names, the file's life from open to close, and the refusal of a path that cannot be
 * written. Lines are read back through a small CSV parser, so the tests compare field values and
 * not raw text.
 */
#include "engine/director/FrameStatsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using engine::Director;
using engine::FrameStatsFile;

// Walks the line once, with a flag for being inside quotes; commas split only outside them. For
// example "make, ""dough""" comes back as the single field make, "dough".
std::vector<std::string> splitCsv(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Must be tested before the plain quote below, or a doubled quote would close and reopen
        // the field and its character would be lost.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. An empty line therefore yields one empty field.
    fields.push_back(field);
    return fields;
}

Director::FrameReport sampleReport()
{
    Director::FrameReport report;
    report.frame = 42;
    // Four decimals, so that the three written ones show rounding: 12.346.
    report.totalMs = 12.3456;
    report.logicMs = 1.5;
    report.walkMs = 0.25;
    report.drawMs = 10.125;
    report.drawCalls = 17;
    report.quads = 230;
    report.screensFilled = 1.875;
    report.sceneBuilt = true;
    return report;
}

TEST(FrameStatsFileTest, EachLineHoldsTheHeadersColumnsInOrder)
{
    const std::vector<std::string> header = splitCsv(FrameStatsFile::kHeader);
    ASSERT_EQ(header, (std::vector<std::string>{"frame", "scene", "total_ms", "input_logic_ms", "walk_ms", "draw_ms",
                                                "draw_calls", "quads", "screens_filled", "scene_built"}));
    Director::FrameReport report = sampleReport();
    struct Case {
        std::string scene;
        bool built;
        std::vector<std::string> fields;
    };
    // The second scene name holds a comma and quotes, and must still fill exactly one column.
    const Case cases[] = {
        {"4", true, {"42", "4", "12.346", "1.500", "0.250", "10.125", "17", "230", "1.875", "1"}},
        {"make, \"dough\"", false, {"42", "make, \"dough\"", "12.346", "1.500", "0.250", "10.125", "17", "230", "1.875", "0"}},
    };
    for (const Case& c : cases) {
        report.sceneBuilt = c.built;
        std::vector<std::string> fields = splitCsv(FrameStatsFile::formatLine(report, c.scene));
        EXPECT_EQ(fields.size(), header.size()) << c.scene;
        EXPECT_EQ(fields, c.fields) << c.scene;
    }
}

TEST(FrameStatsFileTest, WritesTheHeaderThenOneLinePerFrame)
{
    auto path = std::filesystem::temp_directory_path() / ("frame-stats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv");
    {
        FrameStatsFile file;
        ASSERT_TRUE(file.open(path.string()));
        Director::FrameReport report = sampleReport();
        file.write(report, "2");
        report.frame = 43;
        file.write(report, "2");
        EXPECT_TRUE(file.close());
        file.write(report, "2"); // closed: ignored
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Removed before the assertions, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    // The header and two frames; the write after close added nothing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], FrameStatsFile::kHeader);
    EXPECT_EQ(splitCsv(lines[1])[0], "42");
    EXPECT_EQ(splitCsv(lines[2])[0], "43");
}

TEST(FrameStatsFileTest, AFileThatCannotBeMadeIsRefusedWithALogLine)
{
    testsupport::LogCapture logs;
    FrameStatsFile file;
    // The parent folder does not exist, and open must fail instead of creating it.
    EXPECT_FALSE(file.open("/nonexistent-folder/frames.csv"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(logs.contains("frame stats: cannot write"));
}

} // namespace
