#include "Ostrel.h"

// Placeholder until the goal overlay lands.
void Ostrel::drawGoalAccuracyOverlay(CanvasWrapper) {}
