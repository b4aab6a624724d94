/*
 * Records each change as a step made of per-file byte differences, and takes steps back or does
 * them again. DiffFile compares a file's bytes before and after a change and groups the differing
 * bytes into ranges that carry both versions; EncodeUndoStep and DecodeUndoStep turn a step into
 * its CRC-sealed file layout and back. StepMatches checks that the files still hold what a step
 * left or found, and AddStepReversal writes into a FileChange only after that check passes.
 * UndoHistory lists the step files of the history folder and changes them only through FileChange
 * commits.
 */
#include "storage/undo_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "storage/byte_stream.h"
#include "storage/data_folder.h"
#include "storage/journal.h"
#include "storage/os_error.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "MIRUBOU1";
// A step's done or undone state lives only in its file name's suffix, never in its bytes, so
// marking a step means renaming its file while the content stays the same.
constexpr std::string_view kDoneSuffix = ".step";
constexpr std::string_view kUndoneSuffix = ".undone";
// Differences closer than this are kept in one range: fewer, slightly longer ranges.
constexpr uint64_t kJoinGap = 16;

// The bytes of `file` within [begin, end), as far as the file reaches.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& file, uint64_t begin, uint64_t end) {
  // A range that starts at or past this file's end takes no bytes from it; for example, in a file
  // that grew from 3 bytes to 8, the range at 3 holds nothing before.
  if (begin >= file.size()) return {};
  const uint64_t stop = std::min<uint64_t>(end, file.size());
  return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(begin),
                              file.begin() + static_cast<std::ptrdiff_t>(stop));
}

// What a file is to hold for the step to be taken back (kUndo: what it left) or done again.
struct Side {
  bool exists;
  uint64_t size;
};

// Expected is the state a file must show now (after, to take the step back; before, to do it
// again); Wanted is the mirror image, the state that gets written.
Side Expected(const UndoFileDiff& diff, UndoDirection direction) {
  return direction == UndoDirection::kUndo ? Side{diff.existsAfter, diff.sizeAfter}
                                           : Side{diff.existedBefore, diff.sizeBefore};
}

Side Wanted(const UndoFileDiff& diff, UndoDirection direction) {
  return direction == UndoDirection::kUndo ? Side{diff.existedBefore, diff.sizeBefore}
                                           : Side{diff.existsAfter, diff.sizeAfter};
}

bool FileMatches(const UndoFileDiff& diff, UndoDirection direction, const FileChange& view) {
  const Side expected = Expected(diff, direction);
  const std::vector<uint8_t>* bytes = nullptr;
  const Status s = view.View(diff.name, &bytes);
  // A file the step expects to be missing matches only when the view reports NotFound; a present
  // file or any other error does not match.
  if (!expected.exists) return s.code() == Status::Code::kNotFound;
  // The size must match exactly, so a file that grew past the step's bytes is refused even when
  // every range still matches.
  if (!s.ok() || bytes->size() != expected.size) return false;
  // Only the step's own ranges are compared: bytes outside them may have changed since, and the
  // step still applies.
  for (const UndoFileDiff::Range& range : diff.ranges) {
    const std::vector<uint8_t>& held =
        direction == UndoDirection::kUndo ? range.after : range.before;
    // The bounds check comes before std::equal so that a range is never read past the file's end.
    if (range.offset + held.size() > bytes->size()) return false;
    if (!std::equal(held.begin(), held.end(),
                    bytes->begin() + static_cast<std::ptrdiff_t>(range.offset))) {
      return false;
    }
  }
  return true;
}

}  // namespace

UndoFileDiff DiffFile(const std::string& name, const std::vector<uint8_t>* before,
                      const std::vector<uint8_t>* after) {
  // kNone lets a missing side be indexed like an empty file; the existence flags on the next lines
  // keep "missing" apart from "empty".
  static const std::vector<uint8_t> kNone;
  const std::vector<uint8_t>& a = before ? *before : kNone;
  const std::vector<uint8_t>& b = after ? *after : kNone;
  UndoFileDiff diff{name, before != nullptr, a.size(), after != nullptr, b.size(), {}};
  const uint64_t end = std::max(a.size(), b.size());
  const uint64_t common = std::min(a.size(), b.size());
  uint64_t at = 0;
  // Trace for "abcdef" to "abXdef": mismatch stops at 2, and the inner loop scans to the end
  // without finding another difference, so the only range is {2, "c", "X"}. For "abc" to
  // "abcdefgh", the bytes from 3 onward all differ, giving {3, empty, "defgh"}.
  while (at < end) {
    // The next byte that differs: every byte beyond the shorter file does.
    if (at < common) {
      const auto [pa, pb] = std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(at),
                                          a.begin() + static_cast<std::ptrdiff_t>(common),
                                          b.begin() + static_cast<std::ptrdiff_t>(at));
      at = static_cast<uint64_t>(pa - a.begin());
      // When the shared part holds no further difference and both files have the same size,
      // mismatch reaches the end and the scan stops here; otherwise the tail beyond the shorter
      // file is still ahead.
      if (at >= end) break;
    }
    const uint64_t begin = at;
    uint64_t last = at;  // the last differing byte of the range
    // The range keeps growing while another difference turns up within kJoinGap bytes of the last
    // one. With changes at 3 and 10, the range spans 3..10, and the scan gives up at 27.
    while (at < end && at <= last + kJoinGap) {
      // Every byte beyond the shorter file counts as differing, so a size change always ends in a
      // range that runs to the longer file's end.
      if (at >= common || a[at] != b[at]) last = at;
      ++at;
    }
    // Slice clips each side to its own file, so a range's before and after can differ in length.
    diff.ranges.push_back({begin, Slice(a, begin, last + 1), Slice(b, begin, last + 1)});
    // Matching bytes scanned after `last` are skipped again by the next mismatch call, so they
    // never start a range.
    at = last + 1;
  }
  return diff;
}

std::vector<uint8_t> EncodeUndoStep(const UndoStep& step) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.push_back(static_cast<uint8_t>(step.kind));
  PutU64(&out, static_cast<uint64_t>(step.madeAt));
  PutU16(&out, static_cast<uint32_t>(step.name.size()));
  out.insert(out.end(), step.name.begin(), step.name.end());
  PutU16(&out, static_cast<uint32_t>(step.files.size()));
  for (const UndoFileDiff& file : step.files) {
    PutU16(&out, static_cast<uint32_t>(file.name.size()));
    out.insert(out.end(), file.name.begin(), file.name.end());
    out.push_back(file.existedBefore ? 1 : 0);
    PutU64(&out, file.sizeBefore);
    out.push_back(file.existsAfter ? 1 : 0);
    PutU64(&out, file.sizeAfter);
    PutU32(&out, static_cast<uint32_t>(file.ranges.size()));
    for (const UndoFileDiff::Range& range : file.ranges) {
      PutU64(&out, range.offset);
      PutU32(&out, static_cast<uint32_t>(range.before.size()));
      out.insert(out.end(), range.before.begin(), range.before.end());
      PutU32(&out, static_cast<uint32_t>(range.after.size()));
      out.insert(out.end(), range.after.begin(), range.after.end());
    }
  }
  // The CRC covers every byte before it, magic included, and sits last so that the decoder can
  // find it at a fixed distance from the end.
  PutU32(&out, Crc32(out));
  return out;
}

Status DecodeUndoStep(std::span<const uint8_t> bytes, UndoStep* step) {
  const Status corrupt = Status::Corrupt("元に戻すための記録が壊れています");
  // Anything shorter than the magic plus the CRC cannot hold a step and is rejected before any
  // field is read.
  if (bytes.size() < kMagic.size() + 4) return corrupt;
  const size_t crc_at = bytes.size() - 4;
  ByteCursor tail(bytes.subspan(crc_at));
  uint32_t stored = 0;
  // The seal is checked before any field is parsed, so a changed byte anywhere in the body, or a
  // cut tail, is rejected as corrupt.
  if (!tail.U32(&stored) || Crc32(bytes.first(crc_at)) != stored) return corrupt;
  ByteCursor in(bytes.first(crc_at));
  std::span<const uint8_t> field;
  if (!in.Take(kMagic.size(), &field) ||
      std::string_view(reinterpret_cast<const char*>(field.data()), field.size()) != kMagic) {
    return corrupt;
  }
  UndoStep decoded;
  uint32_t kind = 0, length = 0, count = 0;
  uint64_t made = 0;
  // UndoStepKind has only the values 0 and 1; any larger kind byte makes the step corrupt.
  if (!in.U8(&kind) || kind > 1 || !in.U64(&made) || !in.U16(&length) || !in.Take(length, &field)) {
    return corrupt;
  }
  decoded.kind = static_cast<UndoStepKind>(kind);
  decoded.madeAt = static_cast<int64_t>(made);
  decoded.name.assign(field.begin(), field.end());
  if (!in.U16(&count)) return corrupt;
  for (uint32_t f = 0; f < count; ++f) {
    UndoFileDiff file;
    uint32_t before = 0, after = 0, ranges = 0;
    if (!in.U16(&length) || !in.Take(length, &field)) return corrupt;
    file.name.assign(field.begin(), field.end());
    // A name that IsPlainFileName rejects, such as the test's "../mirubo.dat", makes the whole
    // step corrupt, so a reversal never names a file outside the folder.
    if (!IsPlainFileName(file.name)) return corrupt;
    if (!in.U8(&before) || !in.U64(&file.sizeBefore) || !in.U8(&after) ||
        !in.U64(&file.sizeAfter) || !in.U32(&ranges)) {
      return corrupt;
    }
    file.existedBefore = before != 0;
    file.existsAfter = after != 0;
    for (uint32_t r = 0; r < ranges; ++r) {
      UndoFileDiff::Range range;
      if (!in.U64(&range.offset) || !in.U32(&length) || !in.Take(length, &field)) return corrupt;
      range.before.assign(field.begin(), field.end());
      if (!in.U32(&length) || !in.Take(length, &field)) return corrupt;
      range.after.assign(field.begin(), field.end());
      // A range's bytes lie within the file they belong to.
      if (range.offset + range.before.size() > file.sizeBefore ||
          range.offset + range.after.size() > file.sizeAfter) {
        return corrupt;
      }
      file.ranges.push_back(std::move(range));
    }
    decoded.files.push_back(std::move(file));
  }
  // Bytes left over between the last range and the CRC also make the step corrupt.
  if (in.left() != 0) return corrupt;
  // The number and state come from the file name: Load places them in *step before decoding, and
  // they are carried over because the decoded step replaces *step whole. On failure *step is left
  // as it was.
  decoded.number = step->number;
  decoded.undone = step->undone;
  *step = std::move(decoded);
  return Status::Ok();
}

bool StepMatches(const UndoStep& step, UndoDirection direction, const FileChange& view,
                 std::string* file) {
  // Stops at the first file that does not match and reports only that file's name.
  for (const UndoFileDiff& diff : step.files) {
    if (FileMatches(diff, direction, view)) continue;
    if (file != nullptr) *file = diff.name;
    return false;
  }
  return true;
}

Status AddStepReversal(const UndoStep& step, UndoDirection direction, FileChange* change) {
  std::string differing;
  // Every file is checked before anything is written, so a refusal leaves `change` exactly as it
  // was.
  if (!StepMatches(step, direction, *change, &differing)) {
    return Status::Refused(
        differing + " はこの操作のあとで変更されているため、" +
        (direction == UndoDirection::kUndo ? "元に戻せません" : "やり直せません") +
        "。何も書き込んでいません。");
  }
  for (const UndoFileDiff& diff : step.files) {
    const Side wanted = Wanted(diff, direction);
    // When the wanted state is "missing", the file is removed and its ranges are not needed.
    if (!wanted.exists) {
      change->Remove(diff.name);
      continue;
    }
    // The size is set first; after that, the ranges rewrite the bytes that differ. For "ab"
    // growing to "ab" plus three zero bytes, taking the step back only shrinks the file to 2
    // bytes, and doing it again writes the three zeros at offset 2.
    change->Resize(diff.name, wanted.size);
    for (const UndoFileDiff::Range& range : diff.ranges) {
      const std::vector<uint8_t>& bytes =
          direction == UndoDirection::kUndo ? range.before : range.after;
      // An empty side means that the range lay beyond that version's end, so the resize has
      // already done all that is needed.
      if (!bytes.empty()) change->WriteAt(diff.name, range.offset, bytes);
    }
  }
  return Status::Ok();
}

// ---- the history folder ----

std::string UndoHistory::FileName(uint64_t number, bool undone) {
  // The number is zero-padded to at least 8 digits, so step 104 becomes "00000104.step"; larger
  // numbers simply take more digits.
  std::string digits = std::to_string(number);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits + std::string(undone ? kUndoneSuffix : kDoneSuffix);
}

Status UndoHistory::Open(const fs::path& dataDir, UndoHistory* history) {
  UndoHistory opened;
  opened.dataDir_ = dataDir;
  const fs::path folder = opened.folder();
  struct stat st {};
  // lstat does not follow a symbolic link. A missing folder gives an empty history without
  // creating anything; the folder is made at the first commit.
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      *history = std::move(opened);
      return Status::Ok();
    }
    return OsError(FileOperation::kStat, folder);
  }
  if (!S_ISDIR(st.st_mode)) {
    return Status::IoError(folder.string() + " がフォルダではありません (" +
                           FileKindText(st.st_mode) + ")");
  }
  PosixFileWriter disk;
  JournalRecovery recovery = JournalRecovery::kNone;
  // The journal is recovered before the folder is listed, so the listing sees the folder after any
  // change cut short has been settled.
  if (Status s = RecoverJournal(folder, disk, &recovery); !s.ok()) return s;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Each name is tried against both suffixes; names that match neither, or whose part before the
    // suffix is empty or not all digits, are skipped.
    for (const bool undone : {false, true}) {
      const std::string_view suffix = undone ? kUndoneSuffix : kDoneSuffix;
      if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
      const std::string digits = name.substr(0, name.size() - suffix.size());
      // At most 18 digits always fit in the 64-bit result of stoull, so the conversion cannot
      // overflow.
      if (digits.size() > 18 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      opened.entries_.push_back({std::stoull(digits), undone});
    }
  }
  if (ec) return Status::IoError(folder.string() + " を読めません: " + ec.message());
  // Sorting by number puts the oldest first; LastDone, FirstUndone and Record's trimming of the
  // oldest steps rely on this order.
  std::sort(opened.entries_.begin(), opened.entries_.end(),
            [](const Entry& a, const Entry& b) { return a.number < b.number; });
  *history = std::move(opened);
  return Status::Ok();
}

std::optional<uint64_t> UndoHistory::LastDone() const {
  // With 104 and 105 marked undone, this scan from the newest step returns 103, while
  // FirstUndone's scan from the oldest returns 104.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->undone) return it->number;
  }
  return std::nullopt;
}

std::optional<uint64_t> UndoHistory::FirstUndone() const {
  for (const Entry& entry : entries_) {
    if (entry.undone) return entry.number;
  }
  return std::nullopt;
}

Status UndoHistory::Load(uint64_t number, UndoStep* step) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [number](const Entry& e) { return e.number == number; });
  if (it == entries_.end())
    return Status::NotFound("元に戻す記録 " + std::to_string(number) + " がありません");
  std::vector<uint8_t> bytes;
  const fs::path path = folder() / FileName(number, it->undone);
  if (Status s = ReadWholeFile(path, &bytes); !s.ok()) return s;
  // These are set before decoding because DecodeUndoStep copies them from *step into its result.
  step->number = number;
  step->undone = it->undone;
  return DecodeUndoStep(bytes, step).Prefixed(path.filename().string() + ": ");
}

Status UndoHistory::Commit(const FileChange& change) {
  const fs::path dir = folder();
  // The folder is created with the private mode at the first commit; an existing folder is not an
  // error.
  if (::mkdir(dir.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    return OsError(FileOperation::kCreate, dir);
  }
  return CommitFileChange(change);
}

Status UndoHistory::Record(UndoStep* step) {
  FileChange change(folder());
  std::vector<Entry> kept;
  uint64_t newest = 0;
  for (const Entry& entry : entries_) {
    // The newest number is taken over all entries, including the undone ones about to be removed,
    // so a number is never given out twice: with 104 and 105 undone, the next step is 106.
    newest = std::max(newest, entry.number);
    if (entry.undone) {
      // Recording a new step drops every undone step, so there is nothing left to do again.
      change.Remove(FileName(entry.number, true));
    } else {
      kept.push_back(entry);
    }
  }
  step->number = newest + 1;
  step->undone = false;
  change.Replace(FileName(step->number, false), EncodeUndoStep(*step));
  kept.push_back({step->number, false});
  // Since `kept` is oldest first, the surplus is cut from its front: after 105 records with a
  // limit of 100, steps 1..5 go and step 6 becomes the oldest.
  const size_t surplus =
      kept.size() > static_cast<size_t>(kUndoStepLimit) ? kept.size() - kUndoStepLimit : 0;
  for (size_t k = 0; k < surplus; ++k) change.Remove(FileName(kept[k].number, false));
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(surplus));
  if (Status s = Commit(change); !s.ok()) return s;
  // The in-memory list changes only after the commit succeeds, so on failure it still matches the
  // folder.
  entries_ = std::move(kept);
  return Status::Ok();
}

Status UndoHistory::MarkUndone(uint64_t number, bool undone) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [number](const Entry& e) { return e.number == number; });
  // An unknown number, or a step already in the requested state, leaves the folder untouched and
  // counts as success.
  if (it == entries_.end() || it->undone == undone) return Status::Ok();
  std::vector<uint8_t> bytes;
  if (Status s = ReadWholeFile(folder() / FileName(number, it->undone), &bytes); !s.ok()) {
    return s;
  }
  FileChange change(folder());
  // Removing the old name and writing the same bytes under the new name in one commit renames the
  // file all or nothing.
  change.Remove(FileName(number, it->undone));
  change.Replace(FileName(number, undone), std::move(bytes));
  if (Status s = Commit(change); !s.ok()) return s;
  it->undone = undone;
  return Status::Ok();
}

}  // namespace mirubo
