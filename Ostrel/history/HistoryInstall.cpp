// Wiring of the history into the plugin: the history file beside the storage, the storage's
// change handler that passes every new balance on, the timer that tries unwritten lines again,
// and the console command.

#include <string>

#include "RetryInASecond.h"
#include "SettingsVariables.h"
#include "history/History.h"
#include "pluginsdk/bakkesmod.h"
#include "storage/PersistentStorage.h"

namespace ostrel::history {

std::shared_ptr<History> installHistory(BakkesModPlugin& plugin, PersistentStorage& storage) {
    // In the data folder itself, not in "cfg": the loader never runs it, and the storage file
    // stays the only file written there.
    auto history =
        std::make_shared<History>(plugin.gameWrapper->GetBakkesModPath() / "Ostrel-history.tsv");
    storage.afterChange = [weak = std::weak_ptr<History>(history)](const std::string& name,
                                                                   CVarWrapper cvar) {
        if (name != ostrel::cvars::points) {
            return;
        }
        if (auto self = weak.lock()) {
            self->balanceChanged(cvar.getIntValue());
        }
    };
    history->setRetry([weak = std::weak_ptr<History>(history), game = plugin.gameWrapper] {
        ostrel::retryInASecond(*game, weak, [](History& self) { self.retryWrites(); });
    });
    registerHistoryCommand(*plugin.cvarManager, history);
    return history;
}

}  // namespace ostrel::history
