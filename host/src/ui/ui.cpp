#include "host/ui.h"

namespace host {

Ui::Ui(Host& host) : host_(host) {}
Ui::~Ui() = default;
void Ui::attach(PluginSettingsWindow*, PluginWindow*) {}
void Ui::detach() {}
void Ui::drawFrame() {}
pluginsdk::detail::ModalObject* Ui::createModal(std::string) { return nullptr; }

}  // namespace host
