// The interface's frames: drawn on the game thread as it asks for them, or freely at a steady rate
// on a thread of their own, with jobs that take turns with the game thread.

#include "ui/ui_thread.h"

#include <chrono>
#include <utility>

namespace host {

UiThread::UiThread(UiThreadMode mode, double framesPerSecond, std::function<void()> drawFrame)
    : mode_(mode),
      framesPerSecond_(framesPerSecond),
      drawFrame_(std::move(drawFrame)),
      thread_(mode == UiThreadMode::freeRunning ? std::thread([this] { runFreely(); })
                                                : std::thread()) {}

UiThread::~UiThread() {
    if (!thread_.joinable()) {
        return;
    }
    {
        // Set under mutex_, so runFreely cannot test stop_, find it false and fall asleep after
        // the notification has passed.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void UiThread::frameTurn() {
    if (mode_ == UiThreadMode::freeRunning) {
        return;
    }
    // The earlier value is put back, so a frameTurn nested in drawFrame_ leaves isCurrent true for
    // the rest of the outer frame.
    const bool before = drawingHere_.exchange(true, std::memory_order_relaxed);
    drawFrame_();
    drawingHere_.store(before, std::memory_order_relaxed);
}

void UiThread::runJob(const std::function<void()>& job, const std::function<void()>& gameStep) {
    if (mode_ != UiThreadMode::freeRunning || isCurrent()) {
        // Taking turns already: the job runs here, between two frames.
        job();
        return;
    }
    std::unique_lock lock(mutex_);
    // Only a pointer is handed over; the job outlives its use because this method waits for
    // jobDone_ before returning.
    job_ = &job;
    jobDone_ = false;
    changed_.notify_all();
    for (;;) {
        changed_.wait(lock, [this] { return jobDone_ || stepsAsked_ != stepsDone_; });
        if (stepsAsked_ == stepsDone_) {
            break;
        }
        // mutex_ is free during the step, but the job waiting in stepGame still holds frameLock_,
        // so gameStep must not call holdFrames.
        lock.unlock();
        gameStep();
        lock.lock();
        ++stepsDone_;
        changed_.notify_all();
    }
}

// Needs another thread waiting in runJob to raise stepsDone_; without one, this wait would not
// end.
void UiThread::stepGame() {
    std::unique_lock lock(mutex_);
    ++stepsAsked_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return stepsDone_ == stepsAsked_; });
}

void UiThread::setActor(std::function<void()> actor) {
    const std::lock_guard lock(mutex_);
    actor_ = std::move(actor);
}

void UiThread::runFreely() {
    std::unique_lock lock(mutex_);
    using Clock = std::chrono::steady_clock;
    // 60 frames a second gives about 16.7 ms; a rate of zero or less gives a zero period, so no
    // pacing.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(framesPerSecond_ > 0.0 ? 1.0 / framesPerSecond_ : 0.0));
    auto next = Clock::now();
    while (!stop_) {
        // Taking the pointer out makes each job run once. The actor is copied, so setActor can
        // replace it while the copy runs outside mutex_.
        const std::function<void()>* job = std::exchange(job_, nullptr);
        const std::function<void()> actor = job ? nullptr : actor_;
        lock.unlock();
        {
            const std::lock_guard frame(frameLock_);
            if (job) {
                inJob_ = true;
                (*job)();
                inJob_ = false;
            } else if (actor) {
                actor();
            } else {
                drawFrame_();
            }
        }
        lock.lock();
        if (job) {
            jobDone_ = true;
            changed_.notify_all();
            // No pacing after a job: with a 10 ms period and next at 110, a job that arrives at
            // 104 runs at once, a frame follows directly, and next moves to 120.
            continue;
        }
        if (period.count() > 0) {
            // A steady rate; a frame that ran late starts the count again rather than rushing.
            next += period;
            const auto now = Clock::now();
            if (next < now) {
                next = now;
            }
            changed_.wait_until(lock, next, [this] { return stop_ || job_ != nullptr; });
        } else {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
    }
}

}  // namespace host
