#pragma once
// Where the interface (the settings page, the plugin's window, modals, toasts) is drawn, in one of
// two modes (UiThreadMode):
//   lock-step      on the game thread, each frame where the game frame asks for it (frameTurn):
//                  no thread is started, and frames and game steps come in one fixed order;
//   free-running   on a thread of its own, one frame after another at its own rate; an actor,
//                  when set, acts in place of those frames (a player's hands, drawing the frames
//                  they need).
// Work that must see the interface between two frames runs as a job (runJob): on the interface
// thread when it runs freely, where the job may ask the waiting thread for one game step at a
// time (stepGame), so a scripted action's frames take turns with the game's as in lock-step; in
// lock-step, where it is asked.
// The frame lock is held while the interface thread draws a frame or runs a job or the actor:
// hold it (holdFrames) to read or change what that thread uses between its frames.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "host/host_options.h"

namespace host {

class UiThread {
public:
    UiThread(UiThreadMode mode, double framesPerSecond, std::function<void()> drawFrame);
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Whether the caller does the interface's work now: it is the interface thread, or, in
    // lock-step, it is drawing a frame.
    bool isCurrent() const {
        return drawingHere_.load(std::memory_order_relaxed) ||
               std::this_thread::get_id() == thread_.get_id();
    }

    // Lock-step: one frame drawn here. Free-running: nothing (the thread draws on its own).
    void frameTurn();
    // Runs the job on the interface thread and waits; while waiting, runs gameStep each time the
    // job calls stepGame. Called on the interface thread itself, or not running freely, the job
    // just runs.
    void runJob(const std::function<void()>& job, const std::function<void()>& gameStep);
    // Within a job: one game step on the thread that waits for the job.
    void stepGame();
    bool inJob() const { return inJob_; }
    // Free-running: called over and over in place of plain frames while set.
    void setActor(std::function<void()> actor);
    std::unique_lock<std::mutex> holdFrames() { return std::unique_lock(frameLock_); }

private:
    void runFreely();

    const UiThreadMode mode_;
    const double framesPerSecond_;
    const std::function<void()> drawFrame_;
    std::mutex frameLock_;
    // Lock-step: a frame is being drawn (on the game thread). Read from any thread that asks.
    std::atomic<bool> drawingHere_{false};
    // Everything below is under mutex_ (free-running only).
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    const std::function<void()>* job_ = nullptr;
    bool jobDone_ = false;
    std::uint64_t stepsAsked_ = 0;
    std::uint64_t stepsDone_ = 0;
    std::function<void()> actor_;
    bool inJob_ = false;  // read on the interface thread only
    std::thread thread_;  // free-running only, last: started once everything above is ready
};

}  // namespace host
