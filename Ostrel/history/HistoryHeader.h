#pragma once
// The "History" collapsing header of the settings page, drawn with the Dear ImGui interface of the
// loader's 1.7x release. What it shows is worked out when an event arrives (Figures); the widths
// of its texts are measured once per change of the figures or of the font, so that a frame only
// places and draws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Named from beside this header, which Ostrel.h includes (see ChartDays.h).
#include "ChartDays.h"

struct ImFont;

namespace ostrel::history {

class History;

// The titles of the event table's columns, left to right.
inline constexpr const char* eventColumnTitles[] = {"When", "What", "Points", "Balance"};
inline constexpr std::size_t eventColumns = std::size(eventColumnTitles);

// The measured widths of the header's texts, for the figures of one version in one font. The
// gaps between the table's columns follow the style when drawn, so they are not kept here.
struct HeaderLayout {
    const History* history = nullptr;  // none measured yet
    std::uint64_t figuresVersion = 0;
    const ImFont* font = nullptr;
    float fontSize = 0.0f;
    std::array<float, chartDays> labelWidths{};      // each day's net figure
    std::array<float, chartDays> weekdayWidths{};    // each day's name
    std::array<float, eventColumns> columnWidths{};  // each column's widest cell or title
};

// Closed by default; draws nothing more while closed or without a history.
void drawHistoryHeader(const History* history, HeaderLayout& layout);

}  // namespace ostrel::history
