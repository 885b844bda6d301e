#pragma once
// The console and the settings variables, as the host offers them to one plugin.

#include <functional>
#include <string>
#include <vector>

#include "pluginsdk/wrappers.h"

class CVarManagerWrapper {
public:
    using NotifierCallback = std::function<void(std::vector<std::string> arguments)>;

    virtual ~CVarManagerWrapper() = default;

    // A handle that tests false when the name is invalid (empty, or with blanks or quotes).
    // Registering a name that exists already returns the existing variable.
    virtual CVarWrapper registerCvar(std::string name, std::string defaultValue,
                                     std::string description = "", bool searchable = true,
                                     bool hasMin = false, float min = 0.0f, bool hasMax = false,
                                     float max = 0.0f, bool saveToCfg = true) = 0;
    // A handle that tests false when no such variable exists. Taken by reference: a plugin that
    // looks its variables up in every frame passes names it keeps, and nothing is allocated.
    virtual CVarWrapper getCvar(const std::string& name) = 0;

    // One console line.
    virtual void log(std::string text) = 0;
    // Runs a console command line (several commands may be separated by ';').
    virtual void executeCommand(std::string command, bool log = true) = 0;
    // Adds a console command; its callback receives the words, the command name first.
    virtual void registerNotifier(std::string name, NotifierCallback callback,
                                  std::string description, unsigned char permissions) = 0;
    // Runs each line of a file as a console command.
    virtual void loadCfg(std::string path) = 0;
};
