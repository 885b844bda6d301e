#include "ui/hand_over.h"

#include <chrono>

namespace host {
namespace {

// How long a thread spins for its turn before it sleeps: longer than the other side's usual part
// of a frame (a plugin's window, the game's timers and a write of its stored file take a few tens
// of microseconds), short against a frame of the game.
constexpr std::chrono::microseconds spinLimit{100};

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void HandOver::giveTurn() {
    if (!started_) {
        started_ = true;
        if (!SharedProcessor::severalProcessors()) {
            oneProcessorLeft_ = 0;  // for good
        } else if (const auto idle = IdleProcessors::ofThisProcess().lately();
                   idle && *idle >= idleForTwo) {
            sideBySide_.store(true, std::memory_order_relaxed);  // as the last host found
            oneProcessorLeft_ = 0;
        }
    }
    const bool sideBySide = sideBySide_.load(std::memory_order_relaxed);
    processor_.beforeHandOver(sideBySide);
    pass(interface);
    const bool slept = waitWhile(interface, sideBySide);
    if (sideBySide) {
        judge(slept);
    } else if (oneProcessorLeft_ > 0 && --oneProcessorLeft_ == 0) {
        if (roomForTwo()) {
            sideBySide_.store(true, std::memory_order_relaxed);
        } else {
            oneProcessorLeft_ = oneProcessorStretch;
        }
    }
}

bool HandOver::roomForTwo() {
    IdleProcessors& machine = IdleProcessors::ofThisProcess();
    machine.look();
    const auto idle = machine.lately();
    return idle && *idle >= idleForTwo;
}

void HandOver::judge(bool slept) {
    sleeps_ += slept ? 1 : 0;
    if (++judged_ < stretch) {
        return;
    }
    sleeps_ += interfaceSleeps_.exchange(0, std::memory_order_relaxed);
    if (sleeps_ > sleepsAllowed || !roomForTwo()) {
        sideBySide_.store(false, std::memory_order_relaxed);
        oneProcessorLeft_ = oneProcessorStretch;
    }
    judged_ = 0;
    sleeps_ = 0;
}

bool HandOver::awaitTurn() {
    processor_.follow();
    const bool sideBySide = sideBySide_.load(std::memory_order_relaxed);
    if (waitWhile(game, sideBySide) && sideBySide) {
        interfaceSleeps_.fetch_add(1, std::memory_order_relaxed);
    }
    if (turn_.load() == stopped) {
        return false;
    }
    processor_.follow();
    return true;
}

void HandOver::giveBack() {
    pass(game);
}

void HandOver::stop() {
    pass(stopped);
}

void HandOver::pass(Turn next) {
    turn_.store(next);
    // Either the sleeper counted itself before this look, and is woken once it sleeps (it holds
    // the lock from its count to its sleep), or it sees the new turn before it would sleep.
    if (sleepers_.load() > 0) {
        { const std::lock_guard lock(mutex_); }
        woken_.notify_all();
    }
}

bool HandOver::waitWhile(Turn current, bool spin) {
    if (spin) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + spinLimit;
        for (std::uint32_t round = 1;; ++round) {
            if (turn_.load(std::memory_order_acquire) != current) {
                return false;
            }
            relax();
            if (round % 64 == 0 && Clock::now() > end) {
                break;
            }
        }
    }
    std::unique_lock lock(mutex_);
    ++sleepers_;
    woken_.wait(lock, [&] { return turn_.load() != current; });
    --sleepers_;
    return true;
}

}  // namespace host
