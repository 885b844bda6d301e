#include "Ostrel.h"

// Placeholder until the points window lands.
void Ostrel::RenderWindowContents() {}
