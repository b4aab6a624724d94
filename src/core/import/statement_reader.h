#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_presets.h"
#include "import/statement.h"
#include "storage/date.h"
#include "storage/status.h"

// A statement file read through a preset into dated rows.
namespace mirubo {

// The bytes of the statement file `file`. A file that is not there or not a regular file, or one
// too large to be a statement, is refused with one line for the user.
Status ReadStatementFile(const std::filesystem::path& file, std::string* bytes);

// Whether the file `bytes` is read without asking for its columns: a QIF or OFX file, or one
// whose header (or first row) one of `presets` knows.
bool StatementPresetFits(std::string_view bytes, const std::vector<ImportPreset>& presets);

// Reads the statement file `bytes`: a QIF or OFX file as such (statement_qif.h, statement_ofx.h),
// any other with the preset named `presetName`, or, when it is empty, with the first of
// `presets` whose header (or first row) the file shows. InvalidArgument with one line
// for the user when no preset fits, the named preset is not there, or the file holds no row.
Status ReadStatement(std::string_view bytes, const std::vector<ImportPreset>& presets,
                     std::string_view presetName, Statement* statement);

}  // namespace mirubo
