#pragma once
// The lock-step hand-over between the game thread and the interface thread: the game thread gives
// the interface thread its turn and waits until it is given back. A thread waits for its turn in
// one of two ways, chosen as they go:
//   side by side    each thread runs on any processor and, while the other has the turn, spins
//                   for a short while before it sleeps: with a processor idle for each, a turn
//                   passes with no system call and no switch of threads;
//   one processor   both keep to one processor (SharedProcessor) and sleep at once: on a busy
//                   machine a spinning thread only takes time from the thread it waits for, and
//                   waking a thread on another processor costs a virtual machine dearly.
// They go side by side only while other programs left about two processors idle lately (two
// spinning threads would take time from them: tests run side by side, say), as the process last
// saw it; at first, a short stretch on one processor until that is known. When more than a few of
// a stretch of turns side by side still ended asleep, or the room is gone, they keep to one
// processor for a long stretch, then look again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "ui/idle_processors.h"
#include "ui/shared_processor.h"

namespace host {

class HandOver {
public:
    // Game thread: gives the interface thread its turn and returns once it is given back.
    void giveTurn();
    // Interface thread: waits for its turn; false once stopped instead.
    bool awaitTurn();
    // Interface thread: gives the turn back to the game thread.
    void giveBack();
    // The game thread, with the turn: awaitTurn returns false from then on.
    void stop();
    // Whether the threads wait side by side at the next turn.
    bool sideBySide() const { return sideBySide_.load(std::memory_order_relaxed); }

private:
    enum Turn : std::uint32_t { game, interface, stopped };

    // Gives the turn to `next`, waking the other thread if it sleeps.
    void pass(Turn next);
    // Waits while turn_ is `current`; true when the wait had to sleep.
    bool waitWhile(Turn current, bool spin);
    // Game thread, after a turn side by side: judges a stretch of turns at its end.
    void judge(bool slept);
    // Game thread: whether other programs left room for two spinning threads lately.
    bool roomForTwo();

    // How many turns are judged together, how many of them may end asleep, and how many turns
    // the threads then keep to one processor before trying side by side again.
    static constexpr std::uint32_t stretch = 64;
    static constexpr std::uint32_t sleepsAllowed = stretch / 8;
    static constexpr std::uint32_t oneProcessorStretch = 4096;
    static constexpr std::uint32_t firstStretch = 64;
    static constexpr double idleForTwo = 1.5;  // processors left idle by other programs

    std::atomic<std::uint32_t> turn_ = game;
    // Sleeping: a thread counts itself in sleepers_ under mutex_ before it looks at the turn
    // and sleeps on woken_. (Not std::atomic's own wait: GCC 12's, where the system has no
    // futex, may miss a notify.)
    std::mutex mutex_;
    std::condition_variable woken_;
    std::atomic<int> sleepers_ = 0;
    std::atomic<bool> sideBySide_ = false;
    std::atomic<std::uint32_t> interfaceSleeps_ = 0;  // side by side, since the last judgement
    SharedProcessor processor_;
    // Game thread only.
    bool started_ = false;
    std::uint32_t judged_ = 0;
    std::uint32_t sleeps_ = 0;
    std::uint32_t oneProcessorLeft_ = firstStretch;  // 0 while side by side, or for good
};

}  // namespace host
