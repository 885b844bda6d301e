// The plugin's one lock (PluginLock.h): one per loaded module.

#include "PluginLock.h"

namespace ostrel {

std::recursive_mutex& pluginLock() {
    static std::recursive_mutex lock;
    return lock;
}

PluginLockScope::PluginLockScope() {
    pluginLock().lock();
}
PluginLockScope::~PluginLockScope() {
    pluginLock().unlock();
}

}  // namespace ostrel
