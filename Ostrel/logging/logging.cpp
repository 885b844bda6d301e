#include "logging/logging.h"

#include <utility>

// Set by the first step of onLoad; kept until the module is unloaded so late callbacks still log.
std::shared_ptr<CVarManagerWrapper> globalCvarManager;

namespace ostrel::logging {

void writeLine(std::string line) {
    if (globalCvarManager) {
        globalCvarManager->log(std::move(line));
    }
}

std::string formatPattern(std::string_view pattern, fmt::format_args args) {
    // Logging runs inside host callbacks, where nothing may throw. Every pattern here was checked
    // against its arguments at compile time, so {fmt} should refuse none; one it refuses all the
    // same is logged as it stands rather than let the error out.
    try {
        return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), args);
    } catch (const fmt::format_error&) {
        return std::string(pattern);
    }
}

std::string locate(std::string body, const SourceLocation& where) {
    // The column is carried by the location but never shown.
    return fmt::format("{} [{} ({}:{})]", body, where.function_name(), where.file_name(),
                       where.line());
}

}  // namespace ostrel::logging
