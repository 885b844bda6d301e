#pragma once
// Keeps the two threads that take turns (the game thread and the interface thread, in
// lock-step) on one processor. They never run at once, so they lose nothing by sharing it, and
// each hand-over becomes a switch on that processor: waking a thread on another processor, idle
// until then, costs a virtual machine several times more (a round trip of about 21 µs against
// 6.5 µs on the machine this was measured on). Every so many hand-overs the game thread waits
// without a processor of its own, so that the system may move the pair elsewhere, as when two
// pairs came to share one processor while another stood idle.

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

    // On the game thread, before it hands a frame over and waits.
    void beforeHandOver();
    // On the interface thread, as it takes the frame: keeps to the game thread's processor.
    void follow();

private:
    void keepGameThreadHere();
    void releaseGameThread();

    static constexpr std::uint32_t handOversBetweenReleases = 64;
    bool started_ = false;  // game thread only, as are the four below
    bool released_ = false;
    std::thread::id gameThread_;
    std::uint32_t handOvers_ = 0;
#ifdef _WIN32
    std::uintptr_t gameProcessors_ = 0;  // the game thread's processors at the start
#elif defined(__linux__)
    cpu_set_t gameProcessors_{};
#endif
    std::atomic<int> gameProcessor_ = -1;  // where the game thread keeps to, -1 when it does not
    int followed_ = -1;                    // interface thread only
};

}  // namespace host
