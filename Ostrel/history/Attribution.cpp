// Attribution: names the source of the balance changes made while it lives, so the history
// records each change under the rule, purchase or button that made it.

#include <utility>

#include "history/History.h"

namespace ostrel::history {

Attribution::Attribution(std::shared_ptr<History> history, Source source, std::string detail,
                         Kept kept)
    : history_(std::move(history)) {
    if (history_) {
        history_->announce(source, std::move(detail), kept == Kept::always);
    }
}

Attribution::~Attribution() {
    if (history_) {
        history_->endAnnouncement();
    }
}

}  // namespace ostrel::history
