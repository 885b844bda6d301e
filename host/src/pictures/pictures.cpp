// What every build's renderer shares, with SDL or without: reading a picture's pixels and the
// screenshot folder's rules.

#include <system_error>

#include "host/renderer.h"

namespace host {

Image::Pixel Image::at(int x, int y) const {
    const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

void Renderer::setScreenshotDir(const std::filesystem::path& dir) {
    screenshotDir_ = dir;
}

const std::filesystem::path& Renderer::screenshotDir() const {
    return screenshotDir_;
}

std::filesystem::path Renderer::screenshotPath(const std::filesystem::path& file) const {
    if (!file.is_relative() || screenshotDir_.empty()) {
        return file;
    }
    // The screenshot folder is made when missing; a folder the name adds must exist already.
    std::error_code ignored;
    std::filesystem::create_directories(screenshotDir_, ignored);
    return screenshotDir_ / file;
}

}  // namespace host
