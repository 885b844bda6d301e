#include "Ostrel.h"

// Placeholder until the shop rows land.
void Ostrel::purchaseWithPoints(std::string, std::string, std::int32_t, std::function<void()>) {}
void Ostrel::purchaseWithDailyLimit(std::string, std::string, CVarWrapper, std::function<void()>) {}
