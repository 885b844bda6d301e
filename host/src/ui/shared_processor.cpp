#include "ui/shared_processor.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <pthread.h>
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

SharedProcessor::~SharedProcessor() {
    if (started_ && std::this_thread::get_id() == gameThread_) {
        releaseGameThread();
    }
}

void SharedProcessor::beforeHandOver() {
    if (!started_) {
        started_ = true;
        gameThread_ = std::this_thread::get_id();
#ifdef _WIN32
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
        gameProcessors_ = process;
#elif defined(__linux__)
        pthread_getaffinity_np(pthread_self(), sizeof gameProcessors_, &gameProcessors_);
#endif
        keepGameThreadHere();
    } else if (released_) {
        keepGameThreadHere();  // where the system woke it
    }
    if (++handOvers_ % handOversBetweenReleases == 0) {
        releaseGameThread();
    }
}

void SharedProcessor::follow() {
    const int processor = gameProcessor_.load();
    if (processor >= 0 && processor != followed_) {
        keepToProcessor(processor);
        followed_ = processor;
    }
}

void SharedProcessor::keepGameThreadHere() {
    released_ = false;
    const int processor = currentProcessor();
    if (processor >= 0) {
        keepToProcessor(processor);
    }
    gameProcessor_ = processor;
}

void SharedProcessor::releaseGameThread() {
    released_ = true;
#ifdef _WIN32
    if (gameProcessors_ != 0) {
        SetThreadAffinityMask(GetCurrentThread(), static_cast<DWORD_PTR>(gameProcessors_));
    }
#elif defined(__linux__)
    pthread_setaffinity_np(pthread_self(), sizeof gameProcessors_, &gameProcessors_);
#endif
}

}  // namespace host
