/*
 * Compares the data folder's files with the manifest the last commit wrote, and reports which
 * files came from another save. CheckManifest takes the manifest from a whole journal when the
 * journal holds one, else from disk. It then scans the files as they are now and lists every name
 * that differs and is not rewritten by the journal. Write times then tell whether every such file
 * post-dates the manifest. OtherSaveText turns the result into lines for the user, and
 * AcceptFilesAsTheyAre writes one more manifest generation from the current files in one commit.
 */
#include "app/manifest_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "session/data_file_words.h"
#include "storage/journal.h"
#include "storage/manifest.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

// A whole journal in `dir`: the change the next start writes, files and manifest alike, whatever
// a stopped write left in them. *files is empty without one.
void PendingChange(const std::filesystem::path& dir, std::vector<std::string>* files,
                   std::optional<Manifest>* manifest) {
  std::vector<uint8_t> bytes;
  FileChange change(dir);
  // A journal that cannot be read or decoded counts as no pending change, and both outputs are
  // left untouched.
  if (!ReadWholeFile(dir / kJournalFileName, &bytes).ok() || !DecodeJournal(bytes, &change).ok()) {
    return;
  }
  *files = change.FileNames();
  const std::vector<uint8_t>* manifest_bytes = nullptr;
  Manifest written;
  // A journal may change files without rewriting the manifest; *manifest then stays empty and the
  // manifest on disk is used.
  if (change.Exists(kManifestFileName) && change.View(kManifestFileName, &manifest_bytes).ok() &&
      DecodeManifest(*manifest_bytes, &written).ok()) {
    *manifest = std::move(written);
  }
}

// When `path` was last written, in nanoseconds; nothing when it cannot be asked.
std::optional<int64_t> WriteTime(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // For example, 2 seconds and 5 nanoseconds give 2000000005.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Whether `manifest` has the file `name` as `now` has it (both without it counts).
bool Matches(const Manifest& manifest, const Manifest& now, const std::string& name) {
  const auto listed = manifest.files.find(name);
  const auto there = now.files.find(name);
  // A file listed on one side only is a mismatch; a file absent from both sides matches.
  if (listed == manifest.files.end() || there == now.files.end()) {
    return listed == manifest.files.end() && there == now.files.end();
  }
  return listed->second == there->second;
}

}  // namespace

Status CheckManifest(const std::filesystem::path& dir, ManifestCheck* check) {
  *check = ManifestCheck{};
  std::vector<std::string> pending;
  std::optional<Manifest> journal_manifest;
  PendingChange(dir, &pending, &journal_manifest);
  Manifest manifest;
  Status s = ReadManifest(dir, &manifest);
  // The journal's manifest wins over the one on disk, even over a failed read, because the next
  // start writes it.
  if (journal_manifest) {
    manifest = std::move(*journal_manifest);
    s = Status::Ok();
  }
  // With no manifest at all, nothing is compared and manifestFound stays false.
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  check->manifestFound = true;
  // A corrupt manifest is reported as the only other-save file, and no scan is made.
  if (s.code() == Status::Code::kCorrupt) {
    check->damaged = true;
    check->otherSave.push_back(kManifestFileName);
    return Status::Ok();
  }
  if (!s.ok()) return s;
  Manifest now;
  if (s = ScanDataFiles(dir, &now); !s.ok()) return s;
  std::vector<std::string> names;
  for (const auto& [name, entry] : manifest.files) names.push_back(name);
  // Names come from both sides, each once, so files added since the manifest and files now missing
  // are both checked; the sort fixes the order of otherSave.
  for (const auto& [name, entry] : now.files) {
    if (!manifest.files.contains(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  const std::optional<int64_t> manifest_time = WriteTime(dir / kManifestFileName);
  // This starts false when the manifest's own write time is unknown, which keeps allWrittenAfter
  // false.
  bool all_after = manifest_time.has_value();
  for (const std::string& name : names) {
    if (Matches(manifest, now, name) ||
        std::find(pending.begin(), pending.end(), name) != pending.end()) {
      continue;
    }
    check->otherSave.push_back(name);
    const std::optional<int64_t> time = WriteTime(dir / name);
    // A missing file has no write time, so one missing file makes all_after false.
    all_after = all_after && time && *time > *manifest_time;
  }
  // With no differing files, the flag is false even when all_after held.
  check->allWrittenAfter = all_after && !check->otherSave.empty();
  return Status::Ok();
}

std::string OtherSaveText(const MasterRecord& master, const ManifestCheck& check) {
  if (check.damaged) {
    return std::string(kManifestFileName) + " (保存の記録) が壊れています — 同期が終わっていない"
                                            "可能性があります\n";
  }
  std::string text;
  for (const std::string& name : check.otherSave) {
    text += DataFileWords(master, name) +
            " は別の保存のものです — 同期が終わっていない可能性があります\n";
  }
  return text;
}

Status AcceptFilesAsTheyAre(const std::filesystem::path& dir) {
  Manifest manifest;
  Manifest old;
  if (ReadManifest(dir, &old).ok()) manifest.generation = old.generation;
  // The generation is taken before the scan and stored after it, so the new manifest is always the
  // old generation plus one, or the default plus one when the old manifest cannot be read.
  const uint64_t generation = manifest.generation + 1;
  if (Status s = ScanDataFiles(dir, &manifest); !s.ok()) return s;
  manifest.generation = generation;
  // The commit replaces only the manifest, so the data files stay as they are.
  return CommitGathered(dir, [&](FileChange* change) {
    change->Replace(kManifestFileName, EncodeManifest(manifest));
    return Status::Ok();
  });
}

}  // namespace mirubo
