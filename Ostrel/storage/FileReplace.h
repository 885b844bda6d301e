#pragma once
// Replaces a file's contents in one step: the text goes to a sibling temporary file, which then
// takes the old file's place, so a crash or kill mid-write leaves the previous file whole.

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace ostrel::storage {

// Writes text (in text mode) and puts it in place of path. On failure nothing of the temporary
// file is left and the error names the system's reason. A read-only file at path is left as it
// is (permission denied), as a plain rewrite would leave it. On Windows, where another program
// may hold the file for a moment, the replace is tried once more after a short wait when
// mayWait is true; the caller passes false while its writes keep failing, so a run of failures
// waits once.
// The text goes to a temporary file beside the file first: the path with temporarySuffix added.
// Two threads that may write at once must pass suffixes of their own (temporarySuffixOfThisThread).
std::error_code replaceFileContents(const std::filesystem::path& path, const std::string& text,
                                    bool mayWait = true,
                                    const std::string& temporarySuffix = ".tmp");

// ".tmp" on the thread given as the home thread, ".N.tmp" (N counting from 1, one per thread
// that asks) on any other.
std::string temporarySuffixOfThisThread(std::thread::id homeThread);

}  // namespace ostrel::storage
