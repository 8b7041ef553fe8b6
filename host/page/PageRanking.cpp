// The page's ranking save.  The game asks for a save in the frame a ranking
// entry is made; the page hands it to the storage, which opens one
// read-write transaction (run one after the other for every tab of the
// page), puts the stored ranking in the folder and calls back
// vantorel_save_ranking_now, so that the game's own save merges this tab's
// entries into it as the desktop's does under its lock.
#include "PageRanking.h"

#include <emscripten/emscripten.h>

#include "WebBackend.h"
#include "template_ranking.h"

namespace vpage {
namespace {

constexpr const char* RankingFile = "ranking.txt";
std::string rankingPath;

bool SaveRankingThroughStorage() {
    RankingEntryUnsaved = false;
    vplat::web::SaveRankingInStorage(rankingPath);
    return true;
}

}  // namespace

void UseStorageForRanking(const std::string& playerFolder) {
    rankingPath = playerFolder + "/" + RankingFile;
    SaveRankingAfterEntry = SaveRankingThroughStorage;
}

}  // namespace vpage

// The game's own save, called by the storage inside its transaction.
extern "C" EMSCRIPTEN_KEEPALIVE int vantorel_save_ranking_now() { return SaveRankingFile() ? 1 : 0; }
