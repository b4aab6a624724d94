#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/records.h"
#include "storage/status.h"

// Start-up's look at the data files as a whole: do they all come from one save? A folder two
// computers share through a synchronisation tool can, while the tool is still copying, hold one
// computer's kouza3.dat beside the other's mirubo.dat. Every commit writes the manifest
// (storage/manifest.h) last; files that match neither it nor are written by a whole journal (a
// change the next start finishes) came from another save.
namespace mirubo {

struct ManifestCheck {
  // The folder has a manifest. Without one (the Windows program wrote the folder last, or a
  // version before the manifest) nothing is compared; the first commit makes one.
  bool manifestFound = false;
  // The manifest cannot be read (cut short or altered): it is named as the one file.
  bool damaged = false;
  // The data files from another save, by name: changed, added or missing since the manifest.
  std::vector<std::string> otherSave;
  // Every such file is there and was written after the manifest: what the Windows program, which
  // writes no manifest, leaves after it used the folder.
  bool allWrittenAfter = false;
};

// Compares every data file of `dir` with its manifest (each file read whole once).
Status CheckManifest(const std::filesystem::path& dir, ManifestCheck* check);

// "普通預金 (kouza3.dat) は別の保存のものです — 同期が終わっていない可能性があります", one line a
// file (account and card names from `master`).
std::string OtherSaveText(const MasterRecord& master, const ManifestCheck& check);

// Takes the data files of `dir` as they are: writes the manifest anew from them (one more
// generation), all or nothing, and nothing else.
Status AcceptFilesAsTheyAre(const std::filesystem::path& dir);

}  // namespace mirubo
