// Host and model side by side, compared after every line.

#include "play/checker.h"

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/matchmaking.h"
#include "host/ui.h"
#include "play/history_check.h"

namespace play {
namespace {

// 2026-12-15 12:00:00 UTC; every session sets its own zone and date first.
constexpr std::int64_t kStartWallClock = 1797336000;
// The UI driver's frame period when the host draws no frames of its own.
constexpr double kDriverFrameRate = 30.0;

// Rounds each frame's time from its index, so errors do not build up over a long session: at 120
// frames a second frame 1 is at 8333333 ns and frame 3 at 25000000 ns. The rate must be above
// zero.
std::int64_t frameTime(std::int64_t frame, double rate) {
    return std::llround(static_cast<double>(frame) * 1e9 / rate);
}

// The moment of a frame the UI driver drew, counted back from the last one of a line. With a
// frame rate the frames lie on its grid from time 0; without, the driver steps one period at a
// time and draws at the end of each step.
std::int64_t driverFrame(std::int64_t end, int back, double rate) {
    if (rate <= 0.0) {
        return end - back * std::llround(1e9 / kDriverFrameRate);
    }
    // A first estimate that rounding can leave one frame low. At 120 frames a second, an end of
    // 8333333 ns gives 0.99999996, which truncates to 0; the loop below then moves to frame 1,
    // whose rounded time is exactly that end.
    auto frame = static_cast<std::int64_t>(static_cast<double>(end) * rate / 1e9);
    while (frameTime(frame + 1, rate) <= end) {
        ++frame;
    }
    // Covers floating-point error the other way, so the frame counted back from is the last one
    // not after the end, and never below 0.
    while (frame > 0 && frameTime(frame, rate) > end) {
        --frame;
    }
    return frameTime(frame - back, rate);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Gives at least one field, since the rest after the last separator is added even when empty. In
// "a | b" the bar is found at 1 and the next field starts at 4, past the three separator
// characters.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t bar; (bar = text.find(" | ", at)) != std::string::npos; at = bar + 3) {
        fields.push_back(text.substr(at, bar - at));
    }
    fields.push_back(text.substr(at));
    return fields;
}

// "title | text | ... type N ...": the title, the text and the type, whatever else is listed.
model::Toast toastOf(const std::string& text) {
    const auto fields = splitFields(text);
    model::Toast toast;
    toast.title = fields.empty() ? "" : fields[0];
    toast.text = fields.size() > 1 ? fields[1] : "";
    // Starts after the title and text, so the word "type " in either is not taken for the toast's
    // type.
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::size_t at = fields[i].find("type ");
        if (at != std::string::npos) {
            toast.type = std::atoi(fields[i].c_str() + at + 5);
        }
    }
    return toast;
}

// Binary mode keeps the bytes as they are on disk, because the result is compared exactly with the
// model's file. A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

template <typename T>
std::string listed(const std::vector<T>& items, auto show) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : "; ") + show(item);
    }
    return "[" + text + "]";
}

std::string showEffects(const model::Effects& effects) {
    const auto toast = [](const model::Toast& t) {
        return fmt::format("{} | {} | type {}", t.title, t.text, t.type);
    };
    const auto same = [](const std::string& s) { return s; };
    return fmt::format("toasts {} modals {} searches {}", listed(effects.toasts, toast),
                       listed(effects.modals, same), listed(effects.searches, same));
}

// A session writes the storage file thousands of times, each write a rename over the last: in a
// folder in memory where the system has one, so that the disk's flush at each rename does not set
// the pace. The writes are the same calls either way.
std::filesystem::path dataFolderParent() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code error;
    if (std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0) {
        return memory;
    }
    return std::filesystem::temp_directory_path();
}

bool isUiLine(const std::string& name) {
    return name == "sim_click" || name == "sim_check" || name == "sim_header" ||
           name == "sim_slider" || name == "sim_input" || name == "sim_modal_ok";
}

}  // namespace

// Reduces transcript lines to the form the model reports its effects in. Order is kept within
// toasts, modals and searches, but not between the three. The line logged when a modal closes is
// skipped, so each modal counts once, and of its fields only the first two are kept.
model::Effects effectsOf(const std::vector<host::TranscriptLine>& lines) {
    model::Effects effects;
    for (const auto& line : lines) {
        if (line.kind == host::LineKind::Toast) {
            effects.toasts.push_back(toastOf(line.text));
        } else if (line.kind == host::LineKind::Modal &&
                   line.text.find(" | closed with ") == std::string::npos) {
            const auto fields = splitFields(line.text);
            effects.modals.push_back(fields[0] + " | " + (fields.size() > 1 ? fields[1] : ""));
        } else if (line.kind == host::LineKind::Matchmaking) {
            if (startsWith(line.text, "search started: category ")) {
                // The prefix is 25 characters long, so the number starts there; atoi stops at the
                // first non-digit and ignores whatever follows.
                effects.searches.push_back("started category " +
                                           std::to_string(std::atoi(line.text.c_str() + 25)));
            } else if (startsWith(line.text, "search cancelled")) {
                effects.searches.push_back("cancelled");
            }
        }
    }
    return effects;
}

Checker::Checker(double frameRate)
    : frameRate_(frameRate), model_(kStartWallClock, std::nullopt, frameRate) {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the string holds the
    // real folder name only after the call.
    std::string pattern = (dataFolderParent() / "ostrel-play-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a data folder");
    }
    dataDir_ = pattern;
    startHost();
    model_.load();
}

Checker::~Checker() {
    // The host goes first because it works in the data folder. The error_code overload below keeps
    // a failed removal from throwing out of the destructor.
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

namespace {
// Read only when a host starts: a change leaves a running host as it is, but applies to the next
// one, including the one a "// restart" line starts in an existing Checker.
std::atomic<bool> freeRunningInterface = false;
}  // namespace

void useFreeRunningInterface(bool freeRunning) {
    freeRunningInterface = freeRunning;
}

void Checker::startHost() {
    host_.reset();
    host::HostOptions options;
    options.dataDir = dataDir_;
    options.startWallClock = kStartWallClock;
    options.timeZone = "UTC0";
    options.frameRate = frameRate_;
    if (freeRunningInterface) {
        options.uiThread = host::UiThreadMode::freeRunning;
    }
    model_.setFreeRunningInterface(freeRunningInterface);
    host_ = std::make_unique<host::Host>(options);
    if (!host_->load(host::defaultModulePath())) {
        throw std::runtime_error("cannot load " + host::defaultModulePath().string());
    }
}

StepResult Checker::step(const std::string& line) {
    const std::size_t first = host_->transcript().size();
    const std::size_t modalsBefore = host_->ui().modalsShown().size();
    const auto words = model::splitWords(line);
    std::int64_t end = 0;
    std::size_t from = first;
    if (line == "// restart") {
        startHost();
        from = 0;
    } else {
        host_->execute(line);
        if (host_->failed()) {
            const auto lines = host_->transcript().since(first);
            return {StepResult::Refused, lines.empty() ? "" : lines.back().text};
        }
    }
    end = std::llround(host_->now() * 1e9);
    std::int64_t actAt = end;
    if (!words.empty() && isUiLine(words[0])) {
        // A typed value lands in the frame after the release, two frames before the last.
        const bool typed = words[0] == "sim_slider" || words[0] == "sim_input";
        const int back = typed ? 2 : 0;
        // On a free-running interface the driver's frames are one frame period apart, counted
        // back from the end of the line.
        actAt = freeRunningInterface
                    ? end - back * std::llround(1e9 /
                                                (frameRate_ > 0.0 ? frameRate_ : kDriverFrameRate))
                    : driverFrame(end, back, frameRate_);
    }
    const bool windowWasOpening = model_.windowOpening();
    if (!model_.run(line, actAt, end)) {
        return {StepResult::Refused, "the model cannot say what the line does"};
    }
    const auto lines = host_->transcript().since(from);
    if (!words.empty() && isUiLine(words[0])) {
        // A modal in the middle of the screen takes the clicks meant for the page, or for the
        // modal under it.
        bool covered = words[0] != "sim_modal_ok" && modalsBefore > 0;
        for (const auto& seen : lines) {
            covered = covered || (seen.kind == host::LineKind::Modal &&
                                  seen.text.find(" | closed with ") == std::string::npos);
        }
        if (covered) {
            return {StepResult::Refused, "a modal covered what the line clicks"};
        }
        if (windowWasOpening && !model_.windowOpening()) {
            return {StepResult::Refused, "the plugin's window opened during the click"};
        }
    }
    std::string differences = compare(model_.takeEffects(), effectsOf(lines));
    if (model_.now() != end) {
        differences += fmt::format("  virtual time: model {} ns, host {} ns\n", model_.now(), end);
    }
    if (differences.empty()) {
        return {};
    }
    std::string transcript;
    for (const auto& seen : lines) {
        transcript += seen.format() + "\n";
    }
    return {StepResult::Disagree,
            differences + states() + "host transcript of the line:\n" + transcript};
}

std::string Checker::compare(const model::Effects& expected, const model::Effects& seen) {
    std::string differences;
    if (expected != seen) {
        differences += "  effects: model " + showEffects(expected) + "\n           host  " +
                       showEffects(seen) + "\n";
    }
    for (const auto& [name, value] : model_.variables()) {
        const auto hostValue = host_->cvarValue(name);
        if (hostValue != value) {
            differences += fmt::format("  {}: model \"{}\", host \"{}\"\n", name, value,
                                       hostValue.value_or("(none)"));
        }
    }
    const auto file = dataDir_ / "cfg" / "Ostrel.cfg";
    // A file another program holds cannot be read here either: it is compared once it is free.
    const std::optional<std::string> onDisk =
        std::filesystem::exists(file) ? std::optional(readFile(file)) : std::nullopt;
    if (!model_.writesFailing() && !model_.fileMayBe(onDisk)) {
        differences += "  cfg/Ostrel.cfg differs\n";
    }
    differences += historyDifferences(*host_, dataDir_, model_);
    std::set<int> selected;
    for (Playlist playlist : host_->matchmaking().selectedPlaylists()) {
        selected.insert(static_cast<int>(playlist));
    }
    if (selected != model_.selectedPlaylists()) {
        differences += "  selected playlists differ\n";
    }
    const auto searching = host_->matchmaking().searchCategory();
    if (searching.has_value() != model_.searching().has_value()) {
        differences += "  a search runs in one and not the other\n";
    }
    if (host_->ui().modalsShown().size() != model_.modalsShown()) {
        differences += fmt::format("  modals on screen: model {}, host {}\n", model_.modalsShown(),
                                   host_->ui().modalsShown().size());
    }
    return differences;
}

std::string Checker::states() {
    std::string text = "model file:\n" + model_.file().value_or("(none)\n");
    const auto file = dataDir_ / "cfg" / "Ostrel.cfg";
    text += "host file:\n" + (std::filesystem::exists(file) ? readFile(file) : "(none)\n");
    if (const auto& plugin = model_.plugin()) {
        text += fmt::format(
            "model members: queueAllowed {} refundAmount {} didJustWin {} "
            "gamePlayedWasCompetitive {}\n",
            plugin->queueAllowed, plugin->refundAmount, plugin->didJustWin,
            plugin->gamePlayedWasCompetitive);
    }
    return text;
}

// Plays on a fresh Checker and stops at the first line that does not agree, returning its index:
// if the third of five lines is refused, the index is 2. An index equal to the number of lines
// means all agreed.
std::pair<std::size_t, StepResult> playSession(const std::vector<std::string>& lines,
                                               double frameRate) {
    Checker checker(frameRate);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        StepResult result = checker.step(lines[i]);
        if (result.kind != StepResult::Agree) {
            return {i, std::move(result)};
        }
    }
    return {lines.size(), {}};
}

}  // namespace play
