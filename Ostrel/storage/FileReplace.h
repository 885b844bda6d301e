#pragma once
// Replaces a file's contents in one step: the text goes to a sibling temporary file, which then
// takes the old file's place, so a crash or kill mid-write leaves the previous file whole.

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace ostrel::storage {

// What a replace came to: no error, or the system's reason and the file it concerns (the
// temporary file when that could not be made or written, else the file itself).
struct ReplaceResult {
    std::error_code error;
    std::filesystem::path failedFile;
    explicit operator bool() const { return static_cast<bool>(error); }
};

// Writes text (with the platform's text line ends) and puts it in place of path. On failure
// nothing of the temporary file is left. A read-only file at path is left as it is (permission
// denied), as a plain rewrite would leave it. On Windows, where another program may hold the file
// for a moment, the replace is tried once more after a short wait when mayWait is true; the
// caller passes false while its writes keep failing, so a run of failures waits once.
// The text goes to a temporary file beside the file first: the path with temporarySuffix added.
// It is made afresh and only by this call: whatever has that name (a file a kill left behind, a
// link planted there) is removed first without being followed, and the new file is created
// exclusively, never through a link. Two threads that may write at once must pass suffixes of
// their own (temporarySuffixOfThisThread).
ReplaceResult replaceFileContents(const std::filesystem::path& path, const std::string& text,
                                  bool mayWait = true, const std::string& temporarySuffix = ".tmp");

// Creates path afresh, exclusively and never through a link, holding exactly these bytes; fails
// when anything has that name already. Nothing of it is left on failure.
std::error_code createNewFile(const std::filesystem::path& path, const std::string& bytes);

// Creates path afresh holding these bytes (with the platform's text line ends when asked):
// whatever file or link has that name (a file a kill left behind, a link planted there) is removed
// first without being followed, and the file is created exclusively, never through a link. A
// folder by that name stays, and the call fails. Nothing of the file is left on failure.
std::error_code writeAfresh(const std::filesystem::path& path, const std::string& bytes,
                            bool textLineEnds);

// ".tmp" on the thread given as the home thread, ".N.tmp" (N counting from 1, one per thread
// that asks) on any other.
std::string temporarySuffixOfThisThread(std::thread::id homeThread);

}  // namespace ostrel::storage
