// Console commands of the user interface: the loader's menu commands and the sim_ commands that
// let scripts use the settings page as a player does. Those that operate or read the interface
// run on its thread (Ui::onUiThread).

#include "host/command_table.h"
#include "host/command_words.h"
#include "host/ui.h"

namespace host {
namespace {

// What the commands act on: the interface, and the console for their outcomes.
struct Operate {
    Ui& ui;
    Console& console;
};

// A driver action's outcome: a failed action fails the run, as a failed expectation does.
void report(const Operate& operate, const DriverResult& result) {
    if (!result.ok()) {
        operate.console.fail(result.error);
    }
}

// A command whose one word is a menu's id.
template <auto change>
bool withMenu(const Operate& operate, const Words& w) {
    if (w.size() != 2) {
        return false;
    }
    (operate.ui.*change)(w[1]);
    return true;
}

bool page(const Operate& operate, const Words& w) {
    if (w.size() != 2 || (w[1] != "open" && w[1] != "close")) {
        return false;
    }
    operate.ui.setPageOpen(w[1] == "open");
    return true;
}

// Each acts on its own kind of widget only, but sim_click, which clicks any. The last word of a
// typing command is the value. A widget that is not drawn, or of another kind, fails the run as a
// failed expectation does.
template <WidgetKind kind, bool typesValue>
bool widget(const Operate& operate, const Words& w) {
    const std::size_t words = typesValue ? 3 : 2;
    if (w.size() < words) {
        return false;
    }
    const std::string label = joinWords(w, 1, w.size() - words + 2);
    operate.ui.onUiThread([&] {
        UiDriver& driver = operate.ui.driver();
        report(operate,
               typesValue ? driver.type(label, w.back(), {}, kind) : driver.click(label, {}, kind));
    });
    return true;
}

bool modalOk(const Operate& operate, const Words&) {
    const std::string window = operate.ui.oldestModalWindow();
    if (window.empty()) {
        operate.console.fail("no modal is shown");
        return true;
    }
    operate.ui.onUiThread([&] { report(operate, operate.ui.driver().click("OK", window)); });
    return true;
}

bool expectWindowText(const Operate& operate, const Words& w) {
    if (w.size() < 2) {
        return false;
    }
    const std::string text = joinWords(w, 1, w.size());
    std::string drawn;
    operate.ui.onUiThread([&] { drawn = operate.ui.driver().drawnText(); });
    if (drawn.find(text) == std::string::npos) {
        operate.console.fail("no drawn text contains \"" + text + "\"");
    } else {
        operate.console.addLine(LineKind::Expect, "ok: drawn \"" + text + "\"");
    }
    return true;
}

const CommandRow<Operate> uiCommands[] = {
    {"openmenu", "NAME: opens the menu with that id", withMenu<&Ui::openMenu>},
    {"togglemenu", "NAME: opens or closes the menu with that id", withMenu<&Ui::toggleMenu>},
    {"sim_page", "open|close: shows or hides the plugin's settings page", page},
    {"sim_click",
     "LABEL: clicks the widget with that label on the settings page (a button, or any other)",
     widget<WidgetKind::Any, false>},
    {"sim_check", "LABEL: toggles the checkbox with that label",
     widget<WidgetKind::Checkbox, false>},
    {"sim_header", "LABEL: opens or closes the collapsing header with that label",
     widget<WidgetKind::Header, false>},
    {"sim_slider",
     "LABEL VALUE: types the value into the slider with that label (Ctrl+click, Enter)",
     widget<WidgetKind::Slider, true>},
    {"sim_input", "LABEL VALUE: types the value into the input field with that label",
     widget<WidgetKind::Input, true>},
    {"sim_modal_ok", "presses OK on the oldest modal shown", modalOk},
    {"sim_expect_window_text", "TEXT: some text drawn in the next frame has TEXT",
     expectWindowText},
};

}  // namespace

void Ui::registerCommands() {
    addCommandTable(uiCommands, Operate{*this, console_}, console_);
}

}  // namespace host
