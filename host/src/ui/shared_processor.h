#pragma once
// Places the two threads that take turns (the game thread and the interface thread, in
// lock-step) on processors of their own choosing, in one of two ways:
//   together  both on the game thread's processor. They never run at once, so they lose nothing
//             by sharing it, and each hand-over becomes a switch on that processor: waking a
//             thread on another processor, idle until then, costs a virtual machine several times
//             more (a round trip of about 21 µs against 6.5 µs on the machine this was measured
//             on);
//   apart     the interface thread on another processor than the game thread's, so that each
//             may spin while the other has the turn (see HandOver); left to itself, the system
//             wakes a thread on its waker's processor, where the two spin against each other.
// Every so many hand-overs the game thread waits without a processor of its own, so that the
// system may move it elsewhere, as when two pairs came to share one processor while another stood
// idle.

#include <atomic>
#include <cstdint>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace host {

class SharedProcessor {
public:
    SharedProcessor() = default;
    // Gives the game thread back every processor it could use, when called on that thread.
    ~SharedProcessor();
    SharedProcessor(const SharedProcessor&) = delete;
    SharedProcessor& operator=(const SharedProcessor&) = delete;

    // On the game thread, before it hands a frame over and waits: keeps it to its processor and
    // asks the interface thread to keep to it too, or to another one.
    void beforeHandOver(bool apart);
    // On the interface thread, as it takes the frame or waits for it: keeps to the place asked.
    void follow();
    // Whether the calling thread may use more than one processor (apart is possible at all).
    static bool severalProcessors();

#ifdef _WIN32
    using Processors = std::uintptr_t;
#elif defined(__linux__)
    using Processors = cpu_set_t;
#else
    using Processors = int;
#endif

private:
    void keepGameThreadHere();
    void releaseGameThread();

    static constexpr std::uint32_t handOversBetweenReleases = 64;
    bool started_ = false;  // game thread only, as are the four below
    bool released_ = false;
    std::thread::id gameThread_;
    std::uint32_t handOvers_ = 0;
    Processors gameProcessors_{};          // the game thread's processors at the start
    std::atomic<int> gameProcessor_ = -1;  // where the game thread keeps to, -1 when it does not
    std::atomic<bool> apart_ = false;
    // Interface thread only: where it keeps to, the place asked when it last looked, and its
    // processors at the start.
    int followed_ = -1;
    int followedGame_ = -1;
    bool followedApart_ = false;
    bool interfaceStarted_ = false;
    Processors interfaceProcessors_{};
};

}  // namespace host
