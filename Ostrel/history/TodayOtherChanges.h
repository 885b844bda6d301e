#pragma once
// The History header's lines for today's changes of the balance that were neither earned nor
// spent: refunds of cancelled searches, and changes by hand (the page's award and removal
// buttons, a value typed at the console or a stored file edited while the game was closed). Each
// line shows only on a day that had such a change.

#include <string_view>

namespace ostrel::history {

inline constexpr std::string_view refundedTodayFormat = "Refunded today: {}";
inline constexpr std::string_view changedByHandTodayFormat = "Changed by hand today: {}";

}  // namespace ostrel::history
