#include "ui/font_atlases.h"

#include <imgui.h>

#include <memory>
#include <mutex>
#include <vector>

namespace host {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<ImFontAtlas>> idle;
};

// Never destroyed: a host left alive at exit still holds its atlas.
Pool& pool() {
    static Pool* const shared = new Pool;
    return *shared;
}

}  // namespace

ImFontAtlas* borrowFontAtlas() {
    Pool& atlases = pool();
    {
        const std::lock_guard lock(atlases.mutex);
        if (!atlases.idle.empty()) {
            ImFontAtlas* atlas = atlases.idle.back().release();
            atlases.idle.pop_back();
            return atlas;
        }
    }
    // Building the pixels is all a frame needs of the fonts; nothing is uploaded.
    auto atlas = std::make_unique<ImFontAtlas>();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    return atlas.release();
}

void returnFontAtlas(ImFontAtlas* atlas) {
    // As a fresh one: unlocked, and with no texture of a renderer that is gone.
    atlas->Locked = false;
    atlas->SetTexID(nullptr);
    Pool& atlases = pool();
    const std::lock_guard lock(atlases.mutex);
    atlases.idle.emplace_back(atlas);
}

}  // namespace host
