#pragma once
// Reads back the text a frame drew from its draw data: every glyph is a textured quad whose
// texture coordinates name one glyph of the font atlas, so the quads give the characters, their
// colour, their scale and where they sit. Spaces draw nothing and are found from the gaps.

#include <vector>

#include "host/ui_driver.h"

struct ImDrawData;
struct ImFont;
struct ImFontGlyph;

namespace host {

// A font's visible glyphs by the top-left corner of their texture coordinates; built once for a
// font, since its glyphs do not change after the atlas is built.
class GlyphIndex {
public:
    explicit GlyphIndex(const ImFont& font);
    const ImFont& font() const { return font_; }
    // The glyph whose texture starts at (u, v), or none.
    const ImFontGlyph* at(float u, float v) const;

private:
    struct Corner {
        float u, v;
        const ImFontGlyph* glyph;
    };
    const ImFontGlyph* search(float u, float v) const;

    const ImFont& font_;
    std::vector<Corner> corners_;  // by u, then v; the first of a font's glyphs at a corner only
    // Shapes other than text (most of a frame's vertices) are drawn with the atlas's white pixel:
    // its answer is looked up once.
    float whiteU_ = 0, whiteV_ = 0;
    const ImFontGlyph* atWhite_ = nullptr;
};

// The runs of text in every window of the frame, in drawing order.
std::vector<TextRun> readDrawnText(const ImDrawData& frame, const GlyphIndex& glyphs);

}  // namespace host
