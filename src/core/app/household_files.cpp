/*
 * Tells whether a name is a household file: either a data file as IsDataFileName judges, or one of
 * the three files for user import presets, imported IDs and card closing days.
 */
#include "app/household_files.h"

#include "cards/card_closing_days.h"
#include "import/import_presets.h"
#include "import/statement_import.h"
#include "storage/data_folder.h"

namespace mirubo {

bool IsHouseholdFileName(const std::string& name) {
  return IsDataFileName(name) || name == kUserImportPresetsFileName ||
         name == kImportedIdsFileName || name == kCardClosingDaysFileName;
}

}  // namespace mirubo
