#pragma once
// The storage's log lines about a stored file that is not as it wrote it, and about writes that
// fail past their retries: what was kept, what went back to its default, what was lost.

namespace ostrel::storage::notices {

// A write that still fails when the plugin is released: what changed since the last write that
// landed is lost. With the file and the system's reason.
inline constexpr const char* lastWriteFailed =
    "PersistentStorage: the last write of {} at release failed too: {}; the changes since the "
    "last write that landed are lost";

// Released before the stored file could ever be read: nothing was written over it, and the changes
// made meanwhile are lost. With the file.
inline constexpr const char* releasedUnread =
    "PersistentStorage: released before {} could be read; it is left as it was, without the "
    "changes made since load";

// Lines of the stored file that neither the loader nor the storage could take, which the next
// write would drop: the file as it was is copied first. With the file and the copy.
inline constexpr const char* unreadLinesKept =
    "PersistentStorage: {} holds lines that could not be read; the file as it was is kept in {}";

// The same when the copy could not be made. With the file, the copy and the system's reason.
inline constexpr const char* unreadLinesNotKept =
    "PersistentStorage: {} holds lines that could not be read, and they could not be kept in {}: "
    "{}";

// Variables a stored file did not name, so they keep their defaults. With the file and the names.
inline constexpr const char* variablesMissing =
    "PersistentStorage: {} holds no value for {}, so they keep their defaults";

// What a change made before the stored file could be read is recorded as, once carried over on
// top of the stored value (the history's detail).
inline constexpr const char* carriedOverDetail = "changes made before the stored file was read";

}  // namespace ostrel::storage::notices
