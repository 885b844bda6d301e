/*
 * Gives the load and unload hooks bodies that do nothing.
 */
#include "pluginsdk/plugin.h"

void BakkesModPlugin::onLoad() {}
void BakkesModPlugin::onUnload() {}
