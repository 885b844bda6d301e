#include "Ostrel.h"

// Placeholder until the settings page lands.
void Ostrel::RenderSettings() {}
