// The two kinds of shop row: an item bought with points, and an item limited to a few a day.
// Each row is a button labelled with the price or the purchases left, then its description.

#include <fmt/compile.h>
#include <fmt/format.h>
#include <imgui.h>

#include <iterator>
#include <utility>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Saturating.h"
#include "gui/Toasts.h"
#include "history/History.h"
#include "logging/logging.h"
#include "shop/StoredFileNotReadTexts.h"

namespace {

constexpr int maxDailyPurchases = 5;

// Purchases left today; widened so that a counter set far out of range still shows its figure.
std::int64_t purchasesLeft(int counter) {
    return maxDailyPurchases - std::int64_t{counter};
}

// A button's label, formatted in place: a row drawn in every frame allocates nothing for it, and
// its format, compiled with FMT_COMPILE, is not parsed again in every frame.
class Label {
public:
    template <typename Format, typename... Args>
    explicit Label(const Format& format, Args&&... args) {
        fmt::format_to(std::back_inserter(buffer_), format, std::forward<Args>(args)...);
        buffer_.push_back('\0');
    }
    const char* text() const { return buffer_.data(); }

private:
    fmt::memory_buffer buffer_;
};

// While the stored file could not be read, the balance and the day's counts are the defaults: a
// purchase decided against them would be wrong either way, so it is refused with a toast of its
// own. Before the first read, and once the file has been read, nothing is refused here.
bool refusedUntilStoredFileRead(const PersistentStorage* storage, GameWrapper& game,
                                const std::string& name) {
    if (storage == nullptr || !storage->unreadable()) {
        return false;
    }
    ostrel::showToast(game, ostrel::shop::storedFileNotReadTitle,
                      ostrel::shop::storedFileNotReadText(name), ostrel::ToastKind::refused);
    return true;
}

}  // namespace

void Ostrel::purchaseWithPoints(std::string name, std::string description, std::int32_t price,
                                std::function<void()> onPurchased) {
    CVarWrapper points = ostrel::findCvar(*cvarManager, ostrel::cvars::points);
    if (!points) {
        return;
    }
    const std::int32_t balance = points.getIntValue();
    const Label label(FMT_COMPILE("{} ({} points)"), name, price);
    if (ImGui::Button(label.text())) {
        if (refusedUntilStoredFileRead(persistentStorage.get(), *gameWrapper, name)) {
            return;
        }
        if (balance < price) {
            ostrel::showToast(*gameWrapper, "Not enough points!",
                              "You don't have enough points to purchase " + name,
                              ostrel::ToastKind::refused);
            return;
        }
        const ostrel::history::Attribution attributed(history, ostrel::history::Source::Purchase,
                                                      name,
                                                      ostrel::history::Attribution::Kept::always);
        points.setValue(ostrel::saturatingSubtract(balance, price));
        ostrel::showToast(*gameWrapper, "Purchased!",
                          "You've purchased " + name + " for " + std::to_string(price) + " points");
        onPurchased();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(description.c_str());
}

void Ostrel::purchaseWithDailyLimit(std::string name, std::string description, CVarWrapper counter,
                                    std::function<void()> onPurchased) {
    const Label label(FMT_COMPILE("{} ({} left)"), name, purchasesLeft(counter.getIntValue()));
    if (ImGui::Button(label.text())) {
        if (refusedUntilStoredFileRead(persistentStorage.get(), *gameWrapper, name)) {
            return;
        }
        if (counter.getIntValue() >= maxDailyPurchases) {
            ostrel::showToast(
                *gameWrapper, "Out of stock!",
                "You've already purchased " + name + " the maximum number of times today",
                ostrel::ToastKind::refused);
            return;
        }
        const ostrel::history::Attribution attributed(history, ostrel::history::Source::Purchase,
                                                      name,
                                                      ostrel::history::Attribution::Kept::always);
        counter.setValue(ostrel::saturatingAdd(counter.getIntValue(), 1));
        ostrel::showToast(*gameWrapper, "Purchased!",
                          "You've purchased " + name + "! You have " +
                              std::to_string(purchasesLeft(counter.getIntValue())) +
                              " left today.");
        onPurchased();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(description.c_str());
}
