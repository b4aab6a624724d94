#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "app/json.h"
#include "storage/status.h"

// A readable picture of a whole data directory as JSON, for `mirubo-data dump`.
namespace mirubo {

// The whole data directory `dir`: "master" (every field under its own name), "lastAmounts"
// ([major][middle]), "clipboard" (entries 1..clipCount), "cash" (month file, then day, days with
// entries only), "accounts" and "cardFiles" (number, file, scanned count, entries in file order),
// "memos" (memo file, then day, non-blank memos only), and last, only when there is any,
// "damage": what the program reads over as it always has (a text that is not Shift-JIS in the
// master record or on the clipboard, a day or clipboard count out of range, a file cut short),
// one text each with its file, record, field and byte. Texts as the program reads them. Reads
// only. NotFound when `dir` or its master file is missing; a missing account or card file shows
// as "exists": false.
Status DumpDataDir(const std::filesystem::path& dir, JsonValue* dump);

// Takes the next piece of a streamed dump; false when it cannot be written.
using JsonSink = std::function<bool(std::string_view)>;

// The same dump written piece by piece to `sink`: exactly the text ToJson(DumpDataDir) gives,
// holding no more than one file's part in memory. On a failure the pieces already written are
// not taken back: the text then ends early and is no complete JSON.
Status WriteDataDirJson(const std::filesystem::path& dir, const JsonSink& sink);

}  // namespace mirubo
