// Console commands of the user interface: the loader's menu commands and the sim_ commands that
// let scripts use the settings page as a player does. Those that operate or read the interface
// run on its thread (Ui::onUiThread).

#include "host/host.h"
#include "host/ui.h"

namespace host {
namespace {

using Words = std::vector<std::string>;

// The words from first to last (exclusive), joined by blanks: a label of several words.
std::string joinWords(const Words& words, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    return text;
}

}  // namespace

void Ui::registerCommands() {
    const auto usage = [this](const std::string& text) { host_.commandError("usage: " + text); };
    // A driver action's outcome: a failed action fails the run, as a failed expectation does.
    const auto report = [this](const DriverResult& result) {
        if (!result.ok()) {
            host_.fail(result.error);
        }
    };

    host_.addCommand("openmenu", "NAME: opens the menu with that id",
                     [this, usage](const Words& w) {
                         if (w.size() != 2) {
                             return usage("openmenu NAME");
                         }
                         openMenu(w[1]);
                     });
    host_.addCommand("togglemenu", "NAME: opens or closes the menu with that id",
                     [this, usage](const Words& w) {
                         if (w.size() != 2) {
                             return usage("togglemenu NAME");
                         }
                         toggleMenu(w[1]);
                     });
    host_.addCommand("sim_page", "open|close: shows or hides the plugin's settings page",
                     [this, usage](const Words& w) {
                         if (w.size() != 2 || (w[1] != "open" && w[1] != "close")) {
                             return usage("sim_page open|close");
                         }
                         setPageOpen(w[1] == "open");
                     });

    // Each acts on its own kind of widget only, but sim_click, which clicks any. The last word of
    // a typing command is the value. A widget that is not drawn, or of another kind, fails the run
    // as a failed expectation does.
    const struct {
        const char* name;
        WidgetKind kind;
        bool typesValue;
        const char* help;
    } widgetCommands[] = {
        {"sim_click", WidgetKind::Any, false,
         "LABEL: clicks the widget with that label on the settings page (a button, or any other)"},
        {"sim_check", WidgetKind::Checkbox, false, "LABEL: toggles the checkbox with that label"},
        {"sim_header", WidgetKind::Header, false,
         "LABEL: opens or closes the collapsing header with that label"},
        {"sim_slider", WidgetKind::Slider, true,
         "LABEL VALUE: types the value into the slider with that label (Ctrl+click, Enter)"},
        {"sim_input", WidgetKind::Input, true,
         "LABEL VALUE: types the value into the input field with that label"},
    };
    for (const auto& command : widgetCommands) {
        host_.addCommand(
            command.name, command.help, [this, usage, report, command](const Words& w) {
                const std::size_t words = command.typesValue ? 3 : 2;
                if (w.size() < words) {
                    return usage(std::string(command.name) +
                                 (command.typesValue ? " LABEL VALUE" : " LABEL"));
                }
                const std::string label = joinWords(w, 1, w.size() - words + 2);
                onUiThread([&] {
                    report(command.typesValue ? driver_->type(label, w.back(), {}, command.kind)
                                              : driver_->click(label, {}, command.kind));
                });
            });
    }

    host_.addCommand("sim_modal_ok", "presses OK on the oldest modal shown",
                     [this, usage, report](const Words& w) {
                         if (w.size() != 1) {
                             return usage("sim_modal_ok");
                         }
                         const std::string window = oldestModalWindow();
                         if (window.empty()) {
                             return host_.fail("no modal is shown");
                         }
                         onUiThread([&] { report(driver_->click("OK", window)); });
                     });
    host_.addCommand("sim_expect_window_text", "TEXT: some text drawn in the next frame has TEXT",
                     [this, usage](const Words& w) {
                         if (w.size() < 2) {
                             return usage("sim_expect_window_text TEXT");
                         }
                         const std::string text = joinWords(w, 1, w.size());
                         std::string drawn;
                         onUiThread([&] { drawn = driver_->drawnText(); });
                         if (drawn.find(text) == std::string::npos) {
                             return host_.fail("no drawn text contains \"" + text + "\"");
                         }
                         host_.addTranscript(LineKind::Expect, "ok: drawn \"" + text + "\"");
                     });
}

}  // namespace host
