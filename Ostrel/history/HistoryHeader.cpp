// The "History" header of the settings page: today's figures, the week's net points as signed
// bars with their figures, labelled by weekday, and the newest events in a table. Everything shown
// was worked out when the last event arrived; a frame only draws it.

#include <imgui.h>

#include <algorithm>
#include <cmath>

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

void drawToday(const Figures& figures) {
    ImGui::TextUnformatted(figures.earnedToday.c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(figures.spentToday.c_str());
    ImGui::Indent();
    for (const std::string& line : figures.earnedBySource) {
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::Unindent();
}

void drawWeek(const Figures& figures) {
    ImGui::TextUnformatted("Net points, last 7 days");
    const float width = ImGui::GetContentRegionAvail().x;
    const float left = ImGui::GetCursorPosX();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, chartHeight));
    ImDrawList& list = *ImGui::GetWindowDrawList();

    // A line of text above and below the bars keeps the figures of the tallest ones in view.
    const float textHeight = ImGui::GetTextLineHeight();
    const float top = origin.y + textHeight;
    const float span = chartHeight - 2.0f * textHeight;
    const float range = figures.scaleMax - figures.scaleMin;
    const float zeroY = top + span * figures.scaleMax / range;
    const float pixelsPerPoint = span / range;
    list.AddLine(ImVec2(origin.x, zeroY), ImVec2(origin.x + width, zeroY), zeroColour);

    const float column = width / static_cast<float>(chartDays);
    for (int i = 0; i < chartDays; ++i) {
        const auto day = static_cast<std::size_t>(i);
        const float net = figures.net[day];
        const float x = origin.x + column * static_cast<float>(i);
        const float height =
            net == 0.0f ? 0.0f : std::max(smallestBar, std::fabs(net) * pixelsPerPoint);
        const float barTop = net > 0.0f ? zeroY - height : zeroY;
        const ImU32 colour = net > 0.0f ? gainColour : net < 0.0f ? lossColour : zeroColour;
        if (height > 0.0f) {
            list.AddRectFilled(ImVec2(x + column * 0.2f, barTop),
                               ImVec2(x + column * 0.8f, barTop + height), colour);
        }
        const std::string& label = figures.labels[day];
        const float labelWidth = ImGui::CalcTextSize(label.c_str()).x;
        const float labelY = net < 0.0f ? zeroY + height : barTop - textHeight;
        list.AddText(ImVec2(x + (column - labelWidth) / 2.0f, labelY), colour, label.c_str());
    }

    // Each weekday centred under its column.
    for (int i = 0; i < chartDays; ++i) {
        const std::string_view name = figures.weekdays[static_cast<std::size_t>(i)];
        const float textWidth = ImGui::CalcTextSize(name.data(), name.data() + name.size()).x;
        const float x = left + column * static_cast<float>(i) + (column - textWidth) / 2.0f;
        if (i > 0) {
            ImGui::SameLine(x);
        } else {
            ImGui::SetCursorPosX(x);
        }
        ImGui::TextUnformatted(name.data(), name.data() + name.size());
    }
}

void drawEvents(const Figures& figures) {
    constexpr ImGuiTableFlags flags =
        ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit;
    if (!ImGui::BeginTable("##events", 4, flags)) {
        return;
    }
    ImGui::TableSetupColumn("When");
    ImGui::TableSetupColumn("What");
    ImGui::TableSetupColumn("Points");
    ImGui::TableSetupColumn("Balance");
    ImGui::TableHeadersRow();
    for (const Figures::Row& row : figures.rows) {
        ImGui::TableNextRow();
        for (const std::string* cell : {&row.when, &row.what, &row.amount, &row.balance}) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(cell->c_str());
        }
    }
    ImGui::EndTable();
}

}  // namespace

void drawHistoryHeader(const History* history, gui::DrawReplay& replay) {
    if (!ImGui::CollapsingHeader("History") || history == nullptr) {
        return;
    }
    if (replay.replayed(history->figuresVersion())) {
        return;
    }
    const Figures& figures = history->figures();
    drawToday(figures);
    ImGui::Separator();
    drawWeek(figures);
    ImGui::Separator();
    if (figures.rows.empty()) {
        ImGui::TextUnformatted("No events yet");
    } else {
        drawEvents(figures);
    }
    replay.drawnLive();
}

}  // namespace ostrel::history
