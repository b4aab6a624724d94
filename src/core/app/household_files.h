#pragma once

#include <string>

// The files of a household's data folder.
namespace mirubo {

// The old program's data files, and the files this program keeps beside them: the household's
// own import presets, the IDs of imported rows and the cards' closing days. A day's backup holds
// them, and a synchronisation tool's conflict copy of any of them is looked for at the start.
bool IsHouseholdFileName(const std::string& name);

}  // namespace mirubo
