#pragma once
// Everything a plugin needs from the SDK in one include.

#include "pluginsdk/cvarmanager.h"
#include "pluginsdk/gamewrapper.h"
#include "pluginsdk/plugin.h"
#include "pluginsdk/pluginwindow.h"
#include "pluginsdk/wrappers.h"
#include "pluginsdk/wrapperstructs.h"
