// The interface thread: frames handed over one at a time, or drawn freely at a steady rate, and
// jobs that take turns with the game thread.

#include "ui/ui_thread.h"

#include <chrono>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace host {
namespace {

// The processor the calling thread runs on, or -1 where that cannot be told.
int currentProcessor() {
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessorNumber());
#elif defined(__linux__)
    return sched_getcpu();
#else
    return -1;
#endif
}

// Keeps the calling thread to one processor (where the system allows it; a refusal changes
// nothing but the speed).
void keepToProcessor(int processor) {
#ifdef _WIN32
    if (processor < 64) {  // one group of processors
        SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << processor);
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
#else
    (void)processor;
#endif
}

}  // namespace

UiThread::UiThread(UiThreadMode mode, double framesPerSecond, std::function<void()> drawFrame)
    : mode_(mode),
      framesPerSecond_(framesPerSecond),
      drawFrame_(std::move(drawFrame)),
      thread_([this] { run(); }) {}

UiThread::~UiThread() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void UiThread::frameTurn() {
    if (mode_ != UiThreadMode::lockStep) {
        return;
    }
    if (isCurrent()) {
        drawFrame_();  // a job's own frame, drawn where it runs
        return;
    }
    std::unique_lock lock(mutex_);
    frameWanted_ = true;
    handingProcessor_ = currentProcessor();
    // Woken after the lock is let go, the interface thread does not wake only to wait for it.
    lock.unlock();
    changed_.notify_all();
    lock.lock();
    changed_.wait(lock, [this] { return !frameWanted_; });
}

void UiThread::runJob(const std::function<void()>& job, const std::function<void()>& gameStep) {
    if (mode_ == UiThreadMode::lockStep || isCurrent()) {
        // Taking turns already: the job runs here, between two handed-over frames.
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
        changed_.wait(lock, [this] { return stop_ || frameWanted_; });
        if (stop_) {
            return;
        }
        // Taking turns, the two threads never run at once: on the processor of the thread that
        // handed the frame over, each hand-off is a switch on one processor, where waking a
        // thread on another costs the system (a virtual machine above all) many times that, and
        // on a busy machine a wait for a free processor besides.
        if (handingProcessor_ >= 0 && handingProcessor_ != keptToProcessor_) {
            keepToProcessor(handingProcessor_);
            keptToProcessor_ = handingProcessor_;
        }
        lock.unlock();
        {
            const std::lock_guard frame(frameLock_);
            drawFrame_();
        }
        lock.lock();
        frameWanted_ = false;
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
