// Settings variables as text, the storage file, local time and the console's word splitting.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string_view>

#include "model/model.h"

namespace model {
namespace {

struct Variable {
    const char* name;
    const char* defaultValue;
    const char* description;
};

// The thirteen stored variables in the order they are registered.
constexpr Variable kVariables[] = {
    {"ostrel_points", "0", "How many Ostrel points this player has"},
    {"ostrel_now_accumulating", "1", "Whether the player is currently accumulating Ostrel points"},
    {"ostrel_points_per_min", "20",
     "How many points the player will accumulate every minute in training/custom maps"},
    {"ostrel_points_per_min_freeplay", "5",
     "How many points the player will accumulate every minute in freeplay"},
    {"ostrel_points_per_min_replay", "10",
     "How many points the player will accumulate every minute in replays"},
    {"ostrel_num_used_today_casual_duels", "0",
     "How many times the player has used the casual duels queue today"},
    {"ostrel_num_used_today_casual_doubles", "0",
     "How many times the player has used the casual doubles queue today"},
    {"ostrel_num_used_today_casual_standard", "0",
     "How many times the player has used the casual standard queue today"},
    {"ostrel_last_reset_time", "0", "The time at which the daily limits were last reset"},
    {"ostrel_win_streak", "0", "The player's current win streak"},
    {"ostrel_points_goal_weekday", "10",
     "How many points the player will accumulate every time they score a goal on a Wednesday"},
    {"ostrel_quadrant_size", "20", "The size of the quadrants for goal accuracy awards"},
    {"ostrel_doublexpweekends_active", "1", "Whether double XP weekends are active"},
};

// A value read as a number is the decimal number its text starts with after blanks: one sign,
// digits with an optional point (digits on at least one side of it) and an optional exponent that
// counts only with its digits ("1e" is 1). A text that starts with anything else ("abc", "inf",
// "+-5") holds no number.
std::optional<double> leadingNumber(const std::string& text) {
    const auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    const auto digitsFrom = [&](std::size_t at) {
        while (isDigit(at)) {
            ++at;
        }
        return at;
    };
    const auto isOneOf = [&](std::size_t at, const char* chars) {
        return at < text.size() && std::string_view(chars).find(text[at]) != std::string_view::npos;
    };
    std::size_t start = 0;
    while (isOneOf(start, " \t")) {
        ++start;
    }
    std::size_t at = start + (isOneOf(start, "+-") ? 1 : 0);
    const std::size_t wholeDigits = digitsFrom(at) - at;
    at += wholeDigits;
    const std::size_t fractionDigits = isOneOf(at, ".") ? digitsFrom(at + 1) - (at + 1) : 0;
    if (wholeDigits + fractionDigits == 0) {
        return std::nullopt;
    }
    if (isOneOf(at, ".")) {
        at += 1 + fractionDigits;
    }
    if (isOneOf(at, "eE")) {
        const std::size_t exponent = at + 1 + (isOneOf(at + 1, "+-") ? 1 : 0);
        if (isDigit(exponent)) {
            at = digitsFrom(exponent);
        }
    }
    return std::strtod(text.substr(start, at - start).c_str(), nullptr);
}

std::string descriptionOf(const std::string& name) {
    for (const Variable& variable : kVariables) {
        if (name == variable.name) {
            return variable.description;
        }
    }
    return {};
}

}  // namespace

std::string Model::value(const std::string& name) const {
    const auto found = cvars_.find(name);
    return found == cvars_.end() ? std::string() : found->second;
}

// An int reads the number's whole part, held within the 32-bit range; a float reads the number
// held within the float range.
int Model::intValue(const std::string& name) const {
    const auto number = leadingNumber(value(name));
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    if (!number) {
        return 0;
    }
    if (*number >= hi) {
        return hi;
    }
    if (*number <= lo) {
        return lo;
    }
    return static_cast<int>(*number);  // drops the fraction, toward zero
}

float Model::floatValue(const std::string& name) const {
    const auto number = leadingNumber(value(name));
    constexpr float limit = std::numeric_limits<float>::max();
    if (!number) {
        return 0.0f;
    }
    if (std::fabs(*number) > limit) {
        return *number > 0.0 ? limit : -limit;
    }
    return static_cast<float>(*number);
}

bool Model::boolValue(const std::string& name) const {
    const std::string text = value(name);
    const auto number = leadingNumber(text);
    return text == "true" || (number && *number != 0.0);
}

void Model::set(const std::string& name, std::string text) {
    const int pointsBefore = points();
    cvars_[name] = std::move(text);
    pointsChanged(pointsBefore, points());
    // The storage's change handler, the only one the plugin installs.
    if (plugin_ && plugin_->entries.count(name) != 0) {
        plugin_->entries[name] = cvars_[name];
        if (plugin_->fileLoaded) {
            writeFile();
        }
    }
    if (plugin_ && (name == "ostrel_points_per_min" || name == "ostrel_points_per_min_freeplay" ||
                    name == "ostrel_points_per_min_replay")) {
        rateChanged();
    }
}

void Model::setInt(const std::string& name, int number) {
    set(name, std::to_string(number));
}

void Model::setFloat(const std::string& name, float number) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    set(name, error == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void Model::writeFile() {
    std::string text;
    for (const auto& [name, text_] : plugin_->entries) {
        text += name + " \"" + text_ + "\" //" + descriptionOf(name) + "\n";
    }
    storeFile(std::move(text));
}

// Registration through the storage: a variable the host already has keeps its value.
void Model::load() {
    if (plugin_) {
        return;
    }
    plugin_.emplace();
    arm(TimerKind::StorageLoad, 0.1f);
    for (const Variable& variable : kVariables) {
        cvars_.try_emplace(variable.name, variable.defaultValue);
        plugin_->entries[variable.name] = cvars_[variable.name];
    }
    timeBasedPointAward();
    arm(TimerKind::DailyCheck, 2.0f);
    arm(TimerKind::LoadTimer, 0.1f);
}

void Model::unload() {
    if (!plugin_) {
        return;
    }
    // A search bought but not yet started is dropped with the plugin and gives back what it cost.
    const bool searchDropped = searchStepPending();
    // What the page handed over and the game thread has not taken yet goes with the plugin.
    handedOver_.clear();
    if (searchDropped) {
        searchNotStarted();
    }
    // The storage writes its file a last time as it goes, once it has loaded it: a write before
    // would replace the stored values with those read at registration.
    if (plugin_->fileLoaded) {
        writeFile();
    }
    landWrites();
    dropUnwritten();
    plugin_.reset();
    // The plugin's timers go with it; the game's own steps stay.
    std::erase_if(timers_, [](const auto& entry) {
        const TimerKind kind = entry.second.kind;
        return kind != TimerKind::GoalReplayEnd && kind != TimerKind::TrainingEnd &&
               kind != TimerKind::WrapperCancel;
    });
}

void Model::restart() {
    unload();
    const HistoryFacts history = history_;  // the history file stays, as the stored one does
    const bool freeRunning = freeRunningInterface_;
    *this = Model(startWallClock_, file_, frameRate_);
    history_ = history;
    freeRunningInterface_ = freeRunning;
    load();
}

// The host's configuration loader: each line sets its variable to the quoted value.
void Model::loadStoredFile() {
    if (!file_) {
        return;
    }
    std::size_t at = 0;
    while (at < file_->size()) {
        std::size_t end = file_->find('\n', at);
        if (end == std::string::npos) {
            end = file_->size();
        }
        const std::vector<std::string> words = splitWords(file_->substr(at, end - at));
        if (words.size() == 2) {
            set(words[0], words[1]);
        }
        at = end + 1;
    }
}

bool localTime(std::int64_t seconds, std::tm& out) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    return localtime_r(&time, &out) != nullptr;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            break;
        }
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

}  // namespace model
