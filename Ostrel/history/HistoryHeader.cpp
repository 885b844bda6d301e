// The "History" header of the settings page: today's figures, the week's net points as bars
// labelled by weekday, and the newest events in a table. Everything shown was worked out when
// the last event arrived; a frame only draws it.

#include <imgui.h>

#include "history/History.h"

namespace ostrel::history {
namespace {

constexpr float chartHeight = 90.0f;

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
    ImGui::PlotHistogram("##week", figures.net.data(), chartDays, 0, nullptr, figures.scaleMin,
                         figures.scaleMax, ImVec2(width, chartHeight));
    // Each weekday centred under its bar (the plot keeps a frame's padding on both sides).
    const float padding = ImGui::GetStyle().FramePadding.x;
    const float bar = (width - 2.0f * padding) / static_cast<float>(chartDays);
    for (int i = 0; i < chartDays; ++i) {
        const std::string_view name = figures.weekdays[static_cast<std::size_t>(i)];
        const float textWidth = ImGui::CalcTextSize(name.data(), name.data() + name.size()).x;
        const float x = left + padding + bar * static_cast<float>(i) + (bar - textWidth) / 2.0f;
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

void drawHistoryHeader(const History* history) {
    if (!ImGui::CollapsingHeader("History") || history == nullptr) {
        return;
    }
    const Figures& figures = history->figures();
    drawToday(figures);
    ImGui::Separator();
    drawWeek(figures);
    ImGui::Separator();
    if (figures.rows.empty()) {
        ImGui::TextUnformatted("No events yet");
        return;
    }
    drawEvents(figures);
}

}  // namespace ostrel::history
