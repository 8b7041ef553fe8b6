// Where a script run of the sim finds the game's data.  The working
// directory is the game's folder when it holds cg.qda, as for the game;
// `--data DIR` names one.  Otherwise the sim plays with the data the game
// would find (beside the program, then installed), in a fresh temporary
// folder that links it, so that the run writes nothing beside the data nor
// where it was started (its tables start as the defaults).
#pragma once

#include <string>

namespace sim {

enum class DataChoice {
    Ready,    // `folder` is where the game runs ("" for the working directory)
    Missing,  // no data anywhere, or none in the folder named; `why` says where it looked
    Failed,   // the temporary folder could not be made; `why` says why
};

// `named` is --data's value ("" when not given).  On Ready with a
// temporary folder, `scratch` names it for RemovePlayFolder.
DataChoice ChooseScriptData(const std::string& named, std::string& folder, std::string& scratch,
                            std::string& why);

}  // namespace sim
