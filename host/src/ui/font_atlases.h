#pragma once
// Built font atlases, lent to one interface context at a time. Building an atlas (rasterizing the
// default font) is most of what making a context costs, and hosts are made one after another by
// the hundred in tests and fuzzing; the glyphs never change once built. An atlas is lent to one
// context only, so nothing Dear ImGui writes into it while drawing (its lock flag, a renderer's
// texture name) is ever shared by two contexts alive at once.

struct ImFontAtlas;

namespace host {

// An atlas with the default font built, taken from those given back or built anew.
ImFontAtlas* borrowFontAtlas();
// Gives an atlas back once the context that used it is destroyed.
void returnFontAtlas(ImFontAtlas* atlas);

}  // namespace host
