// The plugin's one lock (PluginLock.h): one per loaded module.

#include "PluginLock.h"

namespace ostrel {

std::recursive_mutex& pluginLock() {
    static std::recursive_mutex lock;
    return lock;
}

#ifndef OSTREL_WITHOUT_PLUGIN_LOCK
PluginLockScope::PluginLockScope() {
    pluginLock().lock();
}
PluginLockScope::~PluginLockScope() {
    pluginLock().unlock();
}
#else
// A build for the benchmarks only, which measure the lock's cost against it.
PluginLockScope::PluginLockScope() = default;
PluginLockScope::~PluginLockScope() = default;
#endif

}  // namespace ostrel
