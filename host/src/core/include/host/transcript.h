#pragma once
// Every effect a person or a test would observe, one line each, stamped with virtual time.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What kind of effect a line records.
enum class LineKind {
    Log,          // a line the plugin logged to the console
    Console,      // the host console's own output (a variable's value, an error)
    Command,      // a console command the plugin ran
    Toast,        // "title | text | type N | texture T | SECONDS s | WIDTH x HEIGHT"
    Modal,        // "title | body | [button] [button (cancel)]", and when a button closes it
    Matchmaking,  // a playlist selection, a search started or cancelled
    Menu,         // a menu opened or closed
    Storage,      // a write of a plugin's storage file
    Game,         // what the simulated game did (a goal, a match ending)
    Expect,       // the outcome of a script's expectation
};

std::string_view kindName(LineKind kind);

struct TranscriptLine {
    double time = 0.0;  // virtual seconds since the host started
    LineKind kind = LineKind::Log;
    std::string text;

    // "   12.300 toast: Points awarded! | You've been awarded 1 points for time | type 1"
    std::string format() const;
    // Whether the text, or its kind name, ": " and the text, contains the needle: both
    // "Points awarded!" and "toast: Points awarded!" find the line above.
    bool matches(std::string_view needle) const;
};

// Lines come from the game thread and the interface thread; each call is whole on its own. The
// listener hears each line as it is added, one line at a time.
class Transcript {
public:
    using Listener = std::function<void(const TranscriptLine&)>;

    void add(double time, LineKind kind, std::string text);
    // Every line so far. Read it only while no other thread adds lines (the interface taking
    // turns with the game, or held); since() and size() may be called at any time.
    const std::vector<TranscriptLine>& lines() const {
        takeHeldLines();
        return lines_;
    }
    std::size_t size() const;

    // Searches consider only lines added since the last mark, and find text anywhere in a line.
    void mark();
    // Drops the lines before the mark (the mark becomes position 0): long runs keep only what
    // their expectations can still look at.
    void forgetBeforeMark();
    // Any kind but Expect: an expectation's own outcome line never satisfies another.
    bool contains(std::string_view text) const;
    bool contains(LineKind kind, std::string_view text) const;
    std::vector<TranscriptLine> since(std::size_t position) const;
    std::vector<TranscriptLine> sinceMark() const { return since(mark_); }
    std::size_t count(LineKind kind, std::string_view text) const;

    void setListener(Listener listener);

    // Lines another part of the host may hold back for a while (the storage watch's writes, so
    // that the many calls into the plugin in a frame do not each look at the folder): after
    // holdLines(), `take` adds them before the transcript is next used in any way, or at once
    // when takeHeldLines() is called. Either way they come in their place among the others.
    void setHeldLines(std::function<void()> take);
    void holdLines() { held_.store(true); }
    void takeHeldLines() const;

private:
    void takeHeldLocked() const;  // with mutex_ held

    mutable std::recursive_mutex mutex_;  // a listener may look back at the transcript
    mutable std::atomic<bool> held_ = false;
    std::function<void()> takeHeld_;
    std::vector<TranscriptLine> lines_;
    std::size_t mark_ = 0;
    Listener listener_;
};

}  // namespace host
