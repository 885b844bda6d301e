#pragma once
// Reads back the text a frame drew from its draw data: every glyph is a textured quad whose
// texture coordinates name one glyph of the font atlas, so the quads give the characters, their
// colour, their scale and where they sit. Spaces draw nothing and are found from the gaps.

#include <vector>

#include "host/ui_driver.h"

struct ImDrawData;
struct ImFont;

namespace host {

// The runs of text in every window of the frame, in drawing order.
std::vector<TextRun> readDrawnText(const ImDrawData& frame, const ImFont& font);

}  // namespace host
