// The interface thread: frames drawn one at a time as the game thread asks, or freely at a steady
// rate, and jobs that take turns with the game thread.

#include "ui/ui_thread.h"

#include <chrono>
#include <utility>

namespace host {

UiThread::UiThread(UiThreadMode mode, double framesPerSecond, std::function<void()> drawFrame)
    : mode_(mode),
      framesPerSecond_(framesPerSecond),
      drawFrame_(std::move(drawFrame)),
      thread_(mode == UiThreadMode::none ? std::thread() : std::thread([this] { run(); })) {}

UiThread::~UiThread() {
    if (!thread_.joinable()) {
        return;
    }
    {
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
    if (isCurrent() || mode_ == UiThreadMode::none) {
        drawFrame_();  // a job's own frame, or any frame with no thread: drawn where it is asked
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        frameAsked_ = true;
    }
    changed_.notify_all();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !frameAsked_; });
}

void UiThread::runJob(const std::function<void()>& job, const std::function<void()>& gameStep) {
    if (mode_ != UiThreadMode::freeRunning || isCurrent()) {
        // Taking turns already: the job runs here, between two frames.
        job();
        return;
    }
    std::unique_lock lock(mutex_);
    job_ = &job;
    jobDone_ = false;
    changed_.notify_all();
    for (;;) {
        changed_.wait(lock, [this] { return jobDone_ || stepsAsked_ != stepsDone_; });
        if (stepsAsked_ == stepsDone_) {
            break;
        }
        lock.unlock();
        gameStep();
        lock.lock();
        ++stepsDone_;
        changed_.notify_all();
    }
}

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

void UiThread::run() {
    std::unique_lock lock(mutex_);
    if (mode_ == UiThreadMode::lockStep) {
        runLockStep(lock);
    } else {
        runFreely(lock);
    }
}

void UiThread::runLockStep(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || frameAsked_; });
        if (stop_) {
            return;
        }
        lock.unlock();
        {
            const std::lock_guard frame(frameLock_);
            drawFrame_();
        }
        lock.lock();
        frameAsked_ = false;
        // Woken after the unlock, the game thread finds the mutex free.
        lock.unlock();
        changed_.notify_all();
        lock.lock();
    }
}

void UiThread::runFreely(std::unique_lock<std::mutex>& lock) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(framesPerSecond_ > 0.0 ? 1.0 / framesPerSecond_ : 0.0));
    auto next = Clock::now();
    while (!stop_) {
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
