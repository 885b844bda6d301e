// The "History" header of the settings page: today's figures, the week's net points as signed
// bars with their figures, labelled by weekday, and the newest events in a table. Everything shown
// was worked out when the last event arrived, and the texts' widths were measured once for it; a
// frame places and draws. The chart and the table are drawn straight into the window's draw list
// and take their room with one item each.

#include "history/HistoryHeader.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "history/History.h"

namespace ostrel::history {
namespace {

constexpr float chartHeight = 90.0f;

// Gains up in green, losses down in red, from a zero line across the chart; each day's figure
// sits at the end of its bar (above the line for a day without change).
constexpr ImU32 gainColour = IM_COL32(90, 200, 110, 255);
constexpr ImU32 lossColour = IM_COL32(230, 90, 80, 255);
constexpr ImU32 zeroColour = IM_COL32(170, 170, 170, 255);
// A day that changed by a point still shows a bar.
constexpr float smallestBar = 2.0f;

float widthOf(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// Measures what the figures of this version show, in the current font, unless already done.
void measure(const History& history, HeaderLayout& layout) {
    const Figures& figures = history.figures();
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    if (layout.history == &history && layout.figuresVersion == history.figuresVersion() &&
        layout.font == font && layout.fontSize == fontSize) {
        return;
    }
    for (std::size_t day = 0; day < chartDays; ++day) {
        layout.labelWidths[day] = widthOf(figures.labels[day]);
        layout.weekdayWidths[day] = widthOf(figures.weekdays[day]);
    }
    // Each column as wide as its widest cell.
    std::array<float, eventColumns>& widths = layout.columnWidths;
    for (std::size_t column = 0; column < eventColumns; ++column) {
        widths[column] = widthOf(eventColumnTitles[column]);
    }
    for (const Figures::Row& row : figures.rows) {
        const std::string* cells[] = {&row.when, &row.what, &row.amount, &row.balance};
        for (std::size_t column = 0; column < eventColumns; ++column) {
            widths[column] = std::max(widths[column], widthOf(*cells[column]));
        }
    }
    layout.history = &history;
    layout.figuresVersion = history.figuresVersion();
    layout.font = font;
    layout.fontSize = fontSize;
}

void drawToday(const Figures& figures) {
    ImGui::TextUnformatted(figures.earnedToday.c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(figures.spentToday.c_str());
    ImGui::Indent();
    for (const std::string& line : figures.earnedBySource) {
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::Unindent();
    for (const std::string& line : figures.otherChanges) {
        ImGui::TextUnformatted(line.c_str());
    }
}

void drawText(ImDrawList& list, ImVec2 at, ImU32 colour, std::string_view text) {
    list.AddText(at, colour, text.data(), text.data() + text.size());
}

void drawWeek(const Figures& figures, const HeaderLayout& layout) {
    ImGui::TextUnformatted("Net points, last 7 days");
    const float textHeight = ImGui::GetTextLineHeight();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The chart, and the weekdays on a line of their own under it.
    const ImVec2 size(width, chartHeight + textHeight);
    ImGui::Dummy(size);
    if (!ImGui::IsRectVisible(origin, ImVec2(origin.x + size.x, origin.y + size.y))) {
        return;
    }
    ImDrawList& list = *ImGui::GetWindowDrawList();

    // A line of text above and below the bars keeps the figures of the tallest ones in view.
    const float top = origin.y + textHeight;
    const float span = chartHeight - 2.0f * textHeight;
    const float range = figures.scaleMax - figures.scaleMin;
    const float zeroY = top + span * figures.scaleMax / range;
    const float pixelsPerPoint = span / range;
    list.AddLine(ImVec2(origin.x, zeroY), ImVec2(origin.x + width, zeroY), zeroColour);

    const float column = width / static_cast<float>(chartDays);
    for (std::size_t day = 0; day < chartDays; ++day) {
        const float net = figures.net[day];
        const float x = origin.x + column * static_cast<float>(day);
        const float height =
            net == 0.0f ? 0.0f : std::max(smallestBar, std::fabs(net) * pixelsPerPoint);
        const float barTop = net > 0.0f ? zeroY - height : zeroY;
        const ImU32 colour = net > 0.0f ? gainColour : net < 0.0f ? lossColour : zeroColour;
        if (height > 0.0f) {
            list.AddRectFilled(ImVec2(x + column * 0.2f, barTop),
                               ImVec2(x + column * 0.8f, barTop + height), colour);
        }
        const float labelY = net < 0.0f ? zeroY + height : barTop - textHeight;
        drawText(list, ImVec2(x + (column - layout.labelWidths[day]) / 2.0f, labelY), colour,
                 figures.labels[day]);
    }
    // Each weekday centred under its column.
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    for (std::size_t day = 0; day < chartDays; ++day) {
        const float x = origin.x + column * static_cast<float>(day) +
                        (column - layout.weekdayWidths[day]) / 2.0f;
        drawText(list, ImVec2(x, origin.y + chartHeight), textColour, figures.weekdays[day]);
    }
}

// The newest events under a row of column titles, each column placed after the measured widths
// of those before it, with a line under the titles.
void drawEvents(const Figures& figures, const HeaderLayout& layout) {
    // A gap of two item spacings between columns, in the style of this frame.
    const float gap = 2.0f * ImGui::GetStyle().ItemSpacing.x;
    std::array<float, eventColumns> starts{};
    float start = 0.0f;
    for (std::size_t column = 0; column < eventColumns; ++column) {
        starts[column] = start;
        start += layout.columnWidths[column] + gap;
    }
    const float tableWidth = start - gap;

    const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size(tableWidth, rowHeight * static_cast<float>(figures.rows.size() + 1));
    ImGui::Dummy(size);
    if (!ImGui::IsRectVisible(origin, ImVec2(origin.x + size.x, origin.y + size.y))) {
        return;
    }
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 lineColour = ImGui::GetColorU32(ImGuiCol_Separator);
    for (std::size_t column = 0; column < eventColumns; ++column) {
        drawText(list, ImVec2(origin.x + starts[column], origin.y), textColour,
                 eventColumnTitles[column]);
    }
    const float titleBottom = origin.y + rowHeight - 0.5f * ImGui::GetStyle().ItemSpacing.y;
    list.AddLine(ImVec2(origin.x, titleBottom), ImVec2(origin.x + size.x, titleBottom), lineColour);
    float y = origin.y + rowHeight;
    for (const Figures::Row& row : figures.rows) {
        const std::string* cells[] = {&row.when, &row.what, &row.amount, &row.balance};
        for (std::size_t column = 0; column < eventColumns; ++column) {
            drawText(list, ImVec2(origin.x + starts[column], y), textColour, *cells[column]);
        }
        y += rowHeight;
    }
}

}  // namespace

void drawHistoryHeader(const History* history, HeaderLayout& layout) {
    if (!ImGui::CollapsingHeader("History") || history == nullptr) {
        return;
    }
    measure(*history, layout);
    const Figures& figures = history->figures();
    drawToday(figures);
    ImGui::Separator();
    drawWeek(figures, layout);
    ImGui::Separator();
    if (figures.rows.empty()) {
        ImGui::TextUnformatted("No events yet");
    } else {
        drawEvents(figures, layout);
    }
}

}  // namespace ostrel::history
