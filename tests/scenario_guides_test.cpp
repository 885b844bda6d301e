// The guides' examples kept honest: every script a guide shows in a block marked "cfg" plays
// through the Host with each expectation met, on a weekday and at a weekend, and every file the
// guides link to or name under scripts/ and scenarios/ exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::readFile;
using ostrel::testing::TemporaryFolder;
using ostrel::testing::writeFile;

std::filesystem::path sourceDir() {
    return std::filesystem::path(OSTREL_SCENARIO_DIR).parent_path();
}

const std::vector<std::string> guides = {"README.md", "docs/simulator.md", "docs/contributing.md"};

// A fenced block of a guide: its language (the word after the fence), where it starts and its
// text with the fence's indentation removed.
struct Block {
    std::string guide;
    int line = 0;
    std::string language;
    std::string text;
};

std::vector<Block> blocksOf(const std::string& guide) {
    std::vector<Block> blocks;
    const std::string text = readFile(sourceDir() / guide);
    std::size_t start = 0;
    int number = 0;
    Block* open = nullptr;
    std::size_t indent = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::size_t first = line.find_first_not_of(' ');
        const bool fence = first != std::string::npos && line.compare(first, 3, "```") == 0;
        if (open == nullptr && fence) {
            blocks.push_back({guide, number, line.substr(first + 3), ""});
            open = &blocks.back();
            indent = first;
        } else if (open != nullptr && fence) {
            open = nullptr;
        } else if (open != nullptr) {
            open->text += line.substr(std::min(indent, line.size())) + "\n";
        }
    }
    return blocks;
}

std::vector<Block> allBlocks() {
    std::vector<Block> blocks;
    for (const auto& guide : guides) {
        const auto found = blocksOf(guide);
        blocks.insert(blocks.end(), found.begin(), found.end());
    }
    return blocks;
}

// A language on every block is what lets the scripts below be found: an unmarked example would
// escape them.
TEST(Guides, MarkEveryBlockWithItsLanguageAndShowScripts) {
    int scripts = 0;
    for (const auto& block : allBlocks()) {
        EXPECT_FALSE(block.language.empty())
            << block.guide << " line " << block.line
            << ": a block without a language (cfg for a script, sh, text, ...)";
        scripts += block.language == "cfg" ? 1 : 0;
    }
    EXPECT_GE(scripts, 1) << "no script in the guides";
}

TEST(Guides, NameOnlyFilesThatExist) {
    // Links and pictures, relative to the guide; scripts and scenarios named in the text.
    const std::regex link(R"(\]\(([^)#:]+)(#[^)]*)?\))");
    const std::regex named(R"((scripts/[A-Za-z0-9_.-]+\.(sh|cfg)|scenarios/[A-Za-z0-9_.-]+\.cfg))");
    for (const auto& guide : guides) {
        const std::string text = readFile(sourceDir() / guide);
        ASSERT_FALSE(text.empty()) << guide;
        const auto folder = (sourceDir() / guide).parent_path();
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            EXPECT_TRUE(std::filesystem::exists(folder / (*it)[1].str()))
                << guide << " links to " << (*it)[1].str();
        }
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            EXPECT_TRUE(std::filesystem::exists(sourceDir() / (*it)[1].str()))
                << guide << " names " << (*it)[1].str();
        }
    }
}

struct Example {
    Block block;
    std::string day;
    std::int64_t wallClock = 0;
};

// Each script twice: a script whose outcome hangs on the day must set its own date.
std::vector<Example> examples() {
    constexpr std::int64_t saturday = ostrel::testing::defaultStartWallClock + 4 * 86400;
    std::vector<Example> found;
    for (const auto& block : allBlocks()) {
        if (block.language == "cfg") {
            found.push_back({block, "Tuesday", ostrel::testing::defaultStartWallClock});
            found.push_back({block, "Saturday", saturday});
        }
    }
    return found;
}

// Failures name the guide and the block, not the bytes of the parameter.
void PrintTo(const Example& example, std::ostream* out) {
    *out << example.block.guide << " line " << example.block.line << " on a " << example.day;
}

class GuideExample : public ::testing::TestWithParam<Example> {};

TEST_P(GuideExample, PlaysWithEveryExpectationMet) {
    const Example& example = GetParam();
    TemporaryFolder folder;
    host::Host host(ostrel::testing::testHostOptions(folder.path() / "data", example.wallClock));
    host.renderer().setScreenshotDir(folder.path() / "screenshots");
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    const auto script = folder.path() / "example.cfg";
    writeFile(script, example.block.text);
    // A line that cannot run stops the script; the host's last console line names it.
    EXPECT_TRUE(host.runScript(script))
        << example.block.guide << " line " << example.block.line << ": "
        << (host.transcript().lines().empty() ? "" : host.transcript().lines().back().format());
    std::string failures;
    for (const auto& line : host.transcript().lines()) {
        if (line.kind == host::LineKind::Expect && line.text.rfind("FAILED", 0) == 0) {
            failures += line.format() + "\n";
        }
    }
    EXPECT_FALSE(host.failed()) << example.block.guide << " line " << example.block.line << ":\n"
                                << failures;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GuideExample, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<Example>& param) {
                             std::string name = param.param.block.guide + "_line_" +
                                                std::to_string(param.param.block.line) + "_" +
                                                param.param.day;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

}  // namespace
