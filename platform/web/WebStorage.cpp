// The player's files in the browser: the page's player folder (ranking.txt,
// the settings, the replays) is restored from the browser's IndexedDB before
// the game starts and stored back at the moments the desktop writes them.
// The ranking is saved as the desktop saves it, read-merge-write under a
// lock: the lock is an IndexedDB read-write transaction, which the browser
// runs one after the other for every tab of the page, and inside it the
// stored ranking is put in the folder and the page's entry has the game's
// own save merge this tab's entries into it (vantorel_save_ranking_now).  A
// browser that refuses storage gets one notice and a game that plays on
// without saving.
#include <emscripten/emscripten.h>

#include "HostMessages.h"
#include "WebBackend.h"

EM_JS(void, vantorel_storage_load, (const char* root), {
    Module.vantorelPage.storageLoad(UTF8ToString(root));
});
EM_JS(void, vantorel_storage_save_ranking, (const char* path), {
    Module.vantorelPage.storageSaveRanking(UTF8ToString(path));
});
EM_JS(void, vantorel_storage_sync, (int withRanking), { Module.vantorelPage.storageSync(withRanking); });

namespace vplat::web {

void LoadStoredFiles(const char* root) { vantorel_storage_load(root); }

void SaveRankingInStorage(const std::string& rankingPath) { vantorel_storage_save_ranking(rankingPath.c_str()); }

void StoreChangedFiles() { vantorel_storage_sync(0); }
void StoreStartUpFiles() { vantorel_storage_sync(1); }

}  // namespace vplat::web

// Called by the page's script when the browser refuses its storage: the
// line on the game's picture, beside the page's own notice.
extern "C" EMSCRIPTEN_KEEPALIVE void vantorel_storage_refused() {
    vplat::Messages().Post("SCORES CANNOT BE SAVED THIS SESSION");
}
