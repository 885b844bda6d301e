// The history checked against the model: see history_check.h.

#include "play/history_check.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace play {
namespace {

// The first line of the file must equal this text exactly, tabs included. It has seven cells
// because a title comes before the six column names, so each name sits one cell to the right of
// its data: amount is the fifth cell here but cells[3] in a data line.
constexpr std::string_view kHeader =
    "Ostrel points history 1\ttime\tlocal time\tsource\tamount\tbalance\tdetail";

// The whole text has to be one number: "12x", an empty cell or a value too large for long long
// gives nothing. from_chars also refuses a leading plus sign.
std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Empty cells are kept, so n tabs always give n + 1 cells, and an empty line gives one empty cell.
// The views point into the caller's line and hold only while it lives unchanged.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> found;
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
        found.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    found.push_back(line);
    return found;
}

struct Newest {
    std::string local;  // its local time as the file writes it
    long long amount = 0;
    long long balance = 0;
};

// The newest event as "ostrel_history 1" prints it ("LOCAL AMOUNT LABEL, balance N"): a time
// line still open is the newest, before the file has it.
std::optional<Newest> newestEvent(host::Host& host) {
    // Taken before the command runs, so that output of earlier commands is not mistaken for its
    // answer.
    const std::size_t from = host.transcript().size();
    host.execute("ostrel_history 1");
    for (const auto& line : host.transcript().since(from)) {
        const std::string_view text = line.text;
        // Searched from the end, so a label that itself contains this text does not hide the real
        // balance.
        const std::size_t at = text.rfind(", balance ");
        // The local time fills characters 0 to 18 and a blank follows, so the amount starts at 20.
        // Shorter lines are skipped before substr(20) could run past their end.
        if (line.kind != host::LineKind::Log || at == std::string_view::npos || text.size() < 21) {
            continue;
        }
        const std::size_t blank = text.find(' ', 20);
        std::string_view amount = text.substr(20, blank - 20);
        // The plus has to go before number() sees it: "+25" is parsed as "25".
        if (!amount.empty() && amount[0] == '+') {
            amount.remove_prefix(1);
        }
        const auto parsedAmount = number(amount);
        const auto parsedBalance = number(text.substr(at + 10));
        if (parsedAmount && parsedBalance) {
            return Newest{std::string(text.substr(0, 19)), *parsedAmount, *parsedBalance};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string historyDifferences(host::Host& host, const std::filesystem::path& dataDir,
                               const model::Model& model) {
    // Until the writes settle the file may lag behind the model, so nothing is compared, and the
    // caller gets the same empty text as for agreement.
    if (!model.filesSettled()) {
        return {};
    }
    std::ifstream stream(dataDir / "Ostrel-history.tsv", std::ios::binary);
    std::ostringstream read;
    read << stream.rdbuf();
    const std::string text = read.str();
    std::string differences;
    // Checked on the raw text, since getline returns a last line the same way with or without its
    // newline.
    if (!text.empty() && text.back() != '\n') {
        differences += "  the history file ends inside a line\n";
    }
    int byHand = 0;
    int gaps = 0;
    std::optional<long long> balance;
    std::optional<Newest> last;  // the file's last line
    std::istringstream lines(text);
    std::string line;
    for (bool header = true; std::getline(lines, line); header = false) {
        if (header) {
            if (line != kHeader) {
                differences += "  the history file opens with " + line + "\n";
            }
            continue;
        }
        const auto cells = fields(line);
        const auto amount = cells.size() == 6 ? number(cells[3]) : std::nullopt;
        const auto after = cells.size() == 6 ? number(cells[4]) : std::nullopt;
        if (!amount || !after) {
            differences += "  the history file holds a line not of its form: " + line + "\n";
            // A malformed line leaves balance and last alone, so the next good line is measured
            // against the last good one.
            continue;
        }
        // After a balance of 100, an amount of 25 must give 125; 130 counts as a gap. The first
        // data line has nothing before it and cannot be one. The written balance is then taken
        // over, so one break is counted once.
        gaps += balance && *after != *balance + *amount ? 1 : 0;
        balance = after;
        last = Newest{std::string(cells[1]), *amount, *after};
        byHand += cells[2] == "set-by-hand" ? 1 : 0;
    }
    if (byHand != model.changesByHand()) {
        differences += fmt::format("  changes set by hand in the history: model {}, host {}\n",
                                   model.changesByHand(), byHand);
    }
    std::optional<Newest> newest;
    if (model.historyBegun()) {
        newest = newestEvent(host);
        // An event that differs from the file's last line in time, amount or balance is not
        // written yet. The loop above has not seen it, so its gap is counted here, which is why
        // gaps is compared only afterwards.
        const bool open =
            newest && !(last && last->local == newest->local && last->amount == newest->amount &&
                        last->balance == newest->balance);
        if (open) {
            gaps += balance && newest->balance != *balance + newest->amount ? 1 : 0;
        }
        const auto expected = model.newestBalance();
        const auto seen = newest ? std::optional(newest->balance) : std::nullopt;
        if (seen != expected) {
            differences += fmt::format("  the history's newest balance: model {}, host {}\n",
                                       expected ? std::to_string(*expected) : "(none)",
                                       seen ? std::to_string(*seen) : "(none)");
        }
    }
    if (gaps != model.gapsInHistory()) {
        differences += fmt::format(
            "  lines whose balance does not follow from the one before: model {}, host {}\n",
            model.gapsInHistory(), gaps);
    }
    if (!differences.empty()) {
        differences += "host history file:\n" + text;
    }
    return differences;
}

}  // namespace play
