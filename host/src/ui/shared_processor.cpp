#include "ui/shared_processor.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <pthread.h>
#endif

namespace host {
namespace {

using Processors = SharedProcessor::Processors;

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

// The processors the calling thread may run on.
Processors processorsOfThisThread() {
    Processors processors{};
#ifdef _WIN32
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &processors, &system);
#elif defined(__linux__)
    pthread_getaffinity_np(pthread_self(), sizeof processors, &processors);
#endif
    return processors;
}

// Keeps the calling thread to the processors given (where the system allows it; a refusal
// changes nothing but the speed).
void keepToProcessors(const Processors& processors) {
#ifdef _WIN32
    if (processors != 0) {
        SetThreadAffinityMask(GetCurrentThread(), static_cast<DWORD_PTR>(processors));
    }
#elif defined(__linux__)
    pthread_setaffinity_np(pthread_self(), sizeof processors, &processors);
#else
    (void)processors;
#endif
}

// Keeps the calling thread to one processor.
void keepToProcessor(int processor) {
#ifdef _WIN32
    if (processor < 64) {  // one group of processors
        keepToProcessors(Processors{1} << processor);
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    keepToProcessors(set);
#else
    (void)processor;
#endif
}

// The first of the processors after the one given (around the end), or -1 when there is none.
int nextProcessor(const Processors& processors, int after) {
#ifdef _WIN32
    constexpr int count = 64;
    const auto has = [&](int p) { return ((processors >> p) & 1) != 0; };
#elif defined(__linux__)
    constexpr int count = CPU_SETSIZE;
    const auto has = [&](int p) { return CPU_ISSET(p, &processors) != 0; };
#else
    constexpr int count = 0;
    const auto has = [](int) { return false; };
#endif
    for (int step = 1; step < count; ++step) {
        const int processor = (after + step) % count;
        if (has(processor)) {
            return processor;
        }
    }
    return -1;
}

}  // namespace

SharedProcessor::~SharedProcessor() {
    if (started_ && std::this_thread::get_id() == gameThread_) {
        releaseGameThread();
    }
}

bool SharedProcessor::severalProcessors() {
    const int here = currentProcessor();
    return here >= 0 && nextProcessor(processorsOfThisThread(), here) >= 0;
}

void SharedProcessor::beforeHandOver(bool apart) {
    apart_.store(apart, std::memory_order_relaxed);
    if (!started_) {
        started_ = true;
        gameThread_ = std::this_thread::get_id();
        gameProcessors_ = processorsOfThisThread();
        keepGameThreadHere();
    } else if (released_) {
        keepGameThreadHere();  // where the system woke it
    }
    if (++handOvers_ % handOversBetweenReleases == 0) {
        releaseGameThread();
    }
}

void SharedProcessor::follow() {
    if (!interfaceStarted_) {
        interfaceStarted_ = true;
        interfaceProcessors_ = processorsOfThisThread();
    }
    const int gameProcessor = gameProcessor_.load();
    const bool apart = apart_.load(std::memory_order_relaxed);
    if (gameProcessor == followedGame_ && apart == followedApart_) {
        return;  // nothing moved since the last time
    }
    followedGame_ = gameProcessor;
    followedApart_ = apart;
    if (gameProcessor < 0) {
        return;
    }
    int processor = gameProcessor;
    if (apart) {
        processor = nextProcessor(interfaceProcessors_, gameProcessor);
        if (processor < 0) {
            processor = gameProcessor;
        }
    }
    if (processor != followed_) {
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
    keepToProcessors(gameProcessors_);
}

}  // namespace host
