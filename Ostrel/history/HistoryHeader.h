#pragma once
// The "History" collapsing header of the settings page, drawn with the Dear ImGui interface of the
// loader's 1.7x release. What it shows is worked out when an event arrives (Figures); the widths
// of its texts are measured once per change of the figures or of the font, so that a frame only
// places and draws.

#include <array>
#include <cstdint>

struct ImFont;

namespace ostrel::history {

class History;

// The measured widths of the header's texts, for the figures of one version in one font.
struct HeaderLayout {
    const History* history = nullptr;
    std::uint64_t figuresVersion = 0;
    const ImFont* font = nullptr;
    float fontSize = 0.0f;
    std::array<float, 7> labelWidths{};    // each day's net figure
    std::array<float, 7> weekdayWidths{};  // each day's name
    std::array<float, 4> columnStarts{};   // the table's columns, from its left edge
    float tableWidth = 0.0f;
    bool measured = false;
};

// Closed by default; draws nothing more while closed or without a history.
void drawHistoryHeader(const History* history, HeaderLayout& layout);

}  // namespace ostrel::history
