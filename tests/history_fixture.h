#pragma once
// The plugin with its history file at hand: the file's events as fields, seeding it before a
// load, and a check that every line's balance follows from the one before.

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "economy_fixture.h"

namespace ostrel_test {

struct HistoryLine {
    std::int64_t time = 0;
    std::string local;
    std::string source;
    std::int64_t amount = 0;
    std::int64_t balance = 0;
    std::string detail;
};

inline constexpr char kHistoryHeader[] =
    "Ostrel points history 1\ttime\tlocal time\tsource\tamount\tbalance\tdetail\n";

// One event line of the file, as the plugin writes it.
inline std::string historyLine(std::int64_t time, const std::string& local,
                               const std::string& source, std::int64_t amount, std::int64_t balance,
                               const std::string& detail = "") {
    std::ostringstream line;
    line << time << '\t' << local << '\t' << source << '\t' << amount << '\t' << balance << '\t'
         << detail << '\n';
    return line.str();
}

// The storage file of a player who has had the day's reset (the fixture's Wednesday), with a
// balance.
inline std::string storedPoints(int points) {
    return "ostrel_last_reset_time \"" + std::to_string(kWednesdayNoon) +
           "\" //reset\nostrel_points \"" + std::to_string(points) + "\" //points\n";
}

class HistoryTest : public PluginTest {
protected:
    std::filesystem::path historyFile() const { return dataDir_ / "Ostrel-history.tsv"; }
    std::string readHistory() const { return ostrel::testing::readFile(historyFile()); }
    void seedHistory(const std::string& text) const {
        ostrel::testing::writeFile(historyFile(), text);
    }

    // The event lines of the file; fails the test on a line that is not one.
    std::vector<HistoryLine> historyLines() const {
        std::vector<HistoryLine> lines;
        std::istringstream text(readHistory());
        std::string row;
        bool header = true;
        while (std::getline(text, row)) {
            if (std::exchange(header, false)) {
                EXPECT_EQ(row + "\n", kHistoryHeader);
                continue;
            }
            std::vector<std::string> fields;
            std::istringstream cells(row);
            for (std::string cell; std::getline(cells, cell, '\t');) {
                fields.push_back(cell);
            }
            if (!row.empty() && row.back() == '\t') {
                fields.emplace_back();
            }
            EXPECT_EQ(fields.size(), 6u) << row;
            if (fields.size() == 6) {
                lines.push_back({std::stoll(fields[0]), fields[1], fields[2], std::stoll(fields[3]),
                                 std::stoll(fields[4]), fields[5]});
            }
        }
        return lines;
    }

    // Every balance is the one before plus the amount, the first starting from `from`.
    static void expectBalancesChain(const std::vector<HistoryLine>& lines, std::int64_t from) {
        std::int64_t balance = from;
        for (const HistoryLine& line : lines) {
            EXPECT_EQ(line.balance, balance + line.amount) << line.source << " " << line.local;
            balance = line.balance;
        }
    }

    void run(const std::string& commands) { host().execute(commands); }
};

}  // namespace ostrel_test
