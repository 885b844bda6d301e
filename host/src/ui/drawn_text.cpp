/*
 * Recovers the text of a drawn Dear ImGui frame from its vertices. readDrawnText walks each draw
 * list, GlyphIndex finds the glyph whose texture corner a vertex carries, and RunBuilder joins
 * glyphs into runs by where the pen should stand next. Spaces leave no vertices, so they are
 * counted from the gaps. The index points into the font, whose glyphs must stay in place while it
 * is used.
 */
#include "ui/drawn_text.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// A gap wider than this many spaces starts a new run even on the same row.
constexpr float widestGapInSpaces = 8.0f;

// The glyph drawn by the quad starting at vertex i, when those four vertices are one.
const ImFontGlyph* glyphAt(const ImDrawList& list, int i, const GlyphIndex& glyphs) {
    if (i + 3 >= list.VtxBuffer.Size) {
        return nullptr;
    }
    const ImDrawVert* v = &list.VtxBuffer[i];
    const ImFontGlyph* found = glyphs.at(v[0].uv.x, v[0].uv.y);
    if (found == nullptr) {
        return nullptr;
    }
    const ImFontGlyph& g = *found;
    // ImGui copies a glyph's texture corners into its vertices unchanged, clockwise from the top
    // left, so exact comparison works; a shape that merely starts at the same texture point fails
    // here.
    const bool quad = v[1].uv.x == g.U1 && v[1].uv.y == g.V0 && v[2].uv.x == g.U1 &&
                      v[2].uv.y == g.V1 && v[3].uv.x == g.U0 && v[3].uv.y == g.V1;
    return quad ? &g : nullptr;
}

// Appends one character to a run, starting a new run when it does not continue the last one.
class RunBuilder {
public:
    RunBuilder(std::vector<TextRun>& runs, const std::string& window, float spaceAdvance)
        : runs_(runs), window_(window), spaceAdvance_(spaceAdvance) {}

    void add(const ImFontGlyph& glyph, const ImDrawVert* quad) {
        const float height = glyph.Y1 - glyph.Y0;
        // Undoes the glyph's offset to find the pen. With Y0 3 and Y1 13, a quad from y 6 to 26
        // has scale 2 and its pen at 6 - 3 * 2 = 0.
        const float scale = height > 0 ? (quad[2].pos.y - quad[0].pos.y) / height : 1.0f;
        const float penX = quad[0].pos.x - glyph.X0 * scale;
        const float penY = quad[0].pos.y - glyph.Y0 * scale;
        const auto character = static_cast<char>(glyph.Codepoint < 128 ? glyph.Codepoint : '?');

        TextRun* run = runs_.empty() || !open_ ? nullptr : &runs_.back();
        if (run != nullptr && run->colour == quad[0].col && run->scale == scale && run->y == penY) {
            // Within one text the pen moves by whole advances; another text starts anywhere.
            const float gap = (penX - nextPenX_) / (spaceAdvance_ * scale);
            // With a space of 7 at scale 1 and the pen expected at 100, a glyph at 114 follows two
            // spaces, while one at 110 is 1.43 spaces away and starts a new run. Adjoining letters
            // give 0.
            const float spaces = std::round(gap);
            if (spaces >= 0 && spaces <= widestGapInSpaces && std::fabs(gap - spaces) < 0.01f) {
                run->text.append(static_cast<std::size_t>(spaces), ' ');
                run->text += character;
                nextPenX_ = penX + glyph.AdvanceX * scale;
                return;
            }
        }
        runs_.push_back({window_, std::string(1, character), quad[0].col, scale, penX, penY});
        open_ = true;
        nextPenX_ = penX + glyph.AdvanceX * scale;
    }
    // Something other than a glyph was drawn: the next glyph starts a new run.
    void close() { open_ = false; }

private:
    std::vector<TextRun>& runs_;
    const std::string& window_;
    float spaceAdvance_;
    // Starts false for each draw list, as each has its own builder: the first glyph never joins
    // the last run of the list before, though runs_ is shared.
    bool open_ = false;
    float nextPenX_ = 0;
};

bool before(float u0, float v0, float u1, float v1) {
    return u0 < u1 || (u0 == u1 && v0 < v1);
}

}  // namespace

GlyphIndex::GlyphIndex(const ImFont& font) : font_(font) {
    for (const ImFontGlyph& glyph : font.Glyphs) {
        if (glyph.Visible) {
            corners_.push_back({glyph.U0, glyph.V0, &glyph});
        }
    }
    // Sorted by the same order that search uses, which its binary search depends on. Being stable,
    // it leaves the first glyph in font order when several share a corner.
    std::stable_sort(corners_.begin(), corners_.end(),
                     [](const Corner& a, const Corner& b) { return before(a.u, a.v, b.u, b.v); });
    corners_.erase(
        std::unique(corners_.begin(), corners_.end(),
                    [](const Corner& a, const Corner& b) { return a.u == b.u && a.v == b.v; }),
        corners_.end());
    if (font.ContainerAtlas != nullptr) {
        whiteU_ = font.ContainerAtlas->TexUvWhitePixel.x;
        whiteV_ = font.ContainerAtlas->TexUvWhitePixel.y;
    }
    // Filled shapes carry the white pixel's position in their vertices, so that answer is looked
    // up once, after the sort, and at() skips the search for them.
    atWhite_ = search(whiteU_, whiteV_);
}

const ImFontGlyph* GlyphIndex::at(float u, float v) const {
    return u == whiteU_ && v == whiteV_ ? atWhite_ : search(u, v);
}

const ImFontGlyph* GlyphIndex::search(float u, float v) const {
    const auto found =
        std::lower_bound(corners_.begin(), corners_.end(), u,
                         [v](const Corner& c, float key) { return before(c.u, c.v, key, v); });
    return found != corners_.end() && found->u == u && found->v == v ? found->glyph : nullptr;
}

std::vector<TextRun> readDrawnText(const ImDrawData& frame, const GlyphIndex& glyphs) {
    const ImFont& font = glyphs.font();
    const ImFontGlyph* space = font.FindGlyphNoFallback(' ');
    const float spaceAdvance = space != nullptr ? space->AdvanceX : font.FallbackAdvanceX;
    std::vector<TextRun> runs;
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& list = *frame.CmdLists[n];
        const std::string window = list._OwnerName != nullptr ? list._OwnerName : "";
        RunBuilder builder(runs, window, spaceAdvance);
        for (int i = 0; i < list.VtxBuffer.Size;) {
            if (const ImFontGlyph* glyph = glyphAt(list, i, glyphs)) {
                builder.add(*glyph, &list.VtxBuffer[i]);
                i += 4;
            } else {
                builder.close();
                // Shapes need not have a multiple of four vertices: after one of six, single steps
                // still find the glyph that starts at the seventh.
                ++i;
            }
        }
    }
    return runs;
}

}  // namespace host
