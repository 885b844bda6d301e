// Wiring of the history into the plugin: the history file beside the storage, the storage's
// change handler that passes every new balance on, the timer that tries unwritten lines again,
// and the console command.

#include <string>

#include "PluginLock.h"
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
    // A failed write may come from either thread; the game's timers are armed on its own, so the
    // second's wait starts from a step handed to it.
    history->setRetry([weak = std::weak_ptr<History>(history), game = plugin.gameWrapper] {
        game->Execute([weak](GameWrapper* onGame) {
            if (weak.expired()) {
                return;  // the history went with its plugin
            }
            onGame->SetTimeout(
                [weak](GameWrapper*) {
                    const ostrel::PluginLockScope lock;
                    if (auto self = weak.lock()) {
                        self->retryWrites();
                    }
                },
                1.0f);
        });
    });
    registerHistoryCommand(*plugin.cvarManager, history);
    return history;
}

}  // namespace ostrel::history
