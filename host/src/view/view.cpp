#include "host/view.h"

namespace host {

View::View(Host& host) : host_(host) {}
View::~View() = default;
pluginsdk::detail::CameraObject* View::camera() { return nullptr; }
CanvasWrapper View::beginFrame() { return CanvasWrapper(); }

}  // namespace host
