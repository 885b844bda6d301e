#pragma once
// The thread that draws the interface (the settings page, the plugin's window, modals, toasts)
// beside the game thread, in one of two modes (UiThreadMode):
//   lock-step      it draws a frame only when the game thread asks for one (frameTurn), and the
//                  game thread waits until it is drawn: the two take turns under one mutex;
//   free-running   it draws one frame after another at its own rate; an actor, when set, acts
//                  in place of those frames (a player's hands, drawing the frames they need).
// With UiThreadMode::none no thread is started: frameTurn draws the frame where it is called.
// In every mode, work that must see the interface between two frames runs as a job on this thread
// when it runs freely (runJob), else where it is asked; the job may ask the waiting thread for one
// game step at a time (stepGame), so a scripted action's frames take turns with the game's as in
// lock-step.
// The frame lock is held while a frame, a job or the actor runs: hold it (holdFrames) to read
// or change what the interface thread uses between its frames.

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

    UiThreadMode mode() const { return mode_; }
    // Whether the caller is the interface thread (never, with no thread of its own).
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Lock-step: one frame drawn on the interface thread, returning once it is; with no thread,
    // drawn here. Free-running: nothing (the thread draws on its own).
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
    void run();
    void runLockStep(std::unique_lock<std::mutex>& lock);
    void runFreely(std::unique_lock<std::mutex>& lock);

    const UiThreadMode mode_;
    const double framesPerSecond_;
    const std::function<void()> drawFrame_;
    std::mutex frameLock_;
    // Everything below is under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool frameAsked_ = false;  // lock-step: the game thread waits until the frame is drawn
    const std::function<void()>* job_ = nullptr;
    bool jobDone_ = false;
    std::uint64_t stepsAsked_ = 0;
    std::uint64_t stepsDone_ = 0;
    std::function<void()> actor_;
    bool inJob_ = false;  // read on the interface thread only
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace host
