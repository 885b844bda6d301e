// Console commands of the user interface: the loader's menu commands and the sim_ commands that
// let scripts use the settings page as a player does.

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

    // Each acts on its own kind of widget only, but sim_click, which clicks any. A widget that is
    // not drawn, or of another kind, fails the run as a failed expectation does.
    const struct {
        const char* name;
        WidgetKind kind;
        const char* help;
    } clicks[] = {
        {"sim_click", WidgetKind::Any,
         "LABEL: clicks the widget with that label on the settings page (a button, or any other)"},
        {"sim_check", WidgetKind::Checkbox, "LABEL: toggles the checkbox with that label"},
        {"sim_header", WidgetKind::Header,
         "LABEL: opens or closes the collapsing header with that label"},
    };
    for (const auto& click : clicks) {
        host_.addCommand(click.name, click.help,
                         [this, usage, report, name = click.name, kind = click.kind](const Words& w) {
                             if (w.size() < 2) {
                                 return usage(std::string(name) + " LABEL");
                             }
                             report(driver_->click(joinWords(w, 1, w.size()), {}, kind));
                         });
    }
    const struct {
        const char* name;
        WidgetKind kind;
        const char* help;
    } typed[] = {
        {"sim_slider", WidgetKind::Slider,
         "LABEL VALUE: types the value into the slider with that label (Ctrl+click, Enter)"},
        {"sim_input", WidgetKind::Input,
         "LABEL VALUE: types the value into the input field with that label"},
    };
    for (const auto& entry : typed) {
        host_.addCommand(entry.name, entry.help,
                         [this, usage, report, name = entry.name, kind = entry.kind](const Words& w) {
                             if (w.size() < 3) {
                                 return usage(std::string(name) + " LABEL VALUE");
                             }
                             report(driver_->type(joinWords(w, 1, w.size() - 1), w.back(), {},
                                                  kind));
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
                         report(driver_->click("OK", window));
                     });
    host_.addCommand("sim_expect_window_text", "TEXT: some text drawn in the next frame has TEXT",
                     [this, usage](const Words& w) {
                         if (w.size() < 2) {
                             return usage("sim_expect_window_text TEXT");
                         }
                         const std::string text = joinWords(w, 1, w.size());
                         if (driver_->drawnText().find(text) == std::string::npos) {
                             return host_.fail("no drawn text contains \"" + text + "\"");
                         }
                         host_.addTranscript(LineKind::Expect, "ok: drawn \"" + text + "\"");
                     });
}

}  // namespace host
