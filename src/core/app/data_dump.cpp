#include "app/data_dump.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "accounts/account_file.h"
#include "app/json_out.h"
#include "app/new_installation.h"
#include "cards/card_file.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

// One field of a record as the dump shows it, built as a value.
JsonValue StoredFieldJson(std::span<const FieldSpec> fields, const FieldSpec& field,
                          std::span<const uint8_t> bytes) {
  ValueOut value;
  WriteStoredField(fields, field, bytes, value);
  return value.Take();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Names of the data files in `dir` that begin with `prefix`, sorted.
Status MonthlyFiles(const std::filesystem::path& dir, std::string_view prefix,
                    std::vector<std::string>* names) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != kMasterFileName && StartsWith(name, prefix) && IsDataFileName(name)) {
      names->push_back(name);
    }
  }
  if (ec) return Status::IoError(dir.string() + ": " + ec.message());
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

// The data directory being dumped, with one buffer for the bytes of the file being read: a
// fresh one for each file costs more to set up than the file takes to read.
struct DataFiles {
  const std::filesystem::path& dir;
  std::vector<uint8_t> bytes;
  std::vector<Damage> damage;  // what the program reads over, with its place
};

// Reads a month or memo file of `slot_size`-byte slots into files->bytes, its last slot made
// whole with NUL bytes where the file ends inside it; *size is the size of the file.
Status ReadSlots(DataFiles* files, const std::string& name, size_t slot_size, size_t* size) {
  if (Status s = ReadWholeFile(files->dir / name, &files->bytes, DataFileSizeLimit(name));
      !s.ok()) {
    return s;
  }
  *size = files->bytes.size();
  files->bytes.resize((*size + slot_size - 1) / slot_size * slot_size, 0);
  return Status::Ok();
}

// The days with entries of one month file; only the entries a day holds are decoded.
Status CashFilePart(DataFiles* files, const std::string& name, JsonOut& out) {
  size_t size = 0;
  if (Status s = ReadSlots(files, name, kDayRecordSize, &size); !s.ok()) return s;
  out.BeginObject();
  for (int d = 1; d <= kMonthFileSlots; ++d) {
    const size_t offset = static_cast<size_t>(d - 1) * kDayRecordSize;
    if (offset >= size) break;
    const uint8_t* day = files->bytes.data() + offset;
    if (DayCountDamaged({day, kDayRecordSize}, RecordPlace{&files->damage, name, d, 0, offset})) {
      continue;
    }
    const int64_t count = StoredNumber(kDayEntryCount, day);
    if (count == 0) continue;
    out.Key(std::to_string(d));
    out.BeginArray();
    for (int64_t i = 0; i < count; ++i) {
      out.Record(kCashEntryFields, day + kDayEntries.At(static_cast<size_t>(i)));
    }
    out.End();
  }
  out.End();
  return Status::Ok();
}

// The non-blank memos of one memo file.
Status MemoFilePart(DataFiles* files, const std::string& name, JsonOut& out) {
  size_t size = 0;
  if (Status s = ReadSlots(files, name, kMemoSlotSize, &size); !s.ok()) return s;
  out.BeginObject();
  for (int d = 1; d <= kMonthFileSlots; ++d) {
    const size_t offset = static_cast<size_t>(d - 1) * kMemoSlotSize;
    if (offset >= size) break;
    const uint8_t* memo = files->bytes.data() + offset + kMemoFields[0].offset;
    if (TextFieldLength(memo, kMemoFields[0].size) == 0) continue;
    out.Key(std::to_string(d));
    out.TextField(memo, kMemoFields[0].size);
  }
  out.End();
  return Status::Ok();
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// What every account and card file shows before its entries.
void LedgerFileHead(int n, const std::string& file, bool exists, const SlotScan& scan,
                    JsonOut& out) {
  out.Field("number", n);
  out.Field("file", file);
  out.Key("exists");
  out.Bool(exists);
  out.Field("count", scan.count);
  out.Key("endMarker");
  out.Bool(scan.markerFound);
}

// An account or card file: its head, then entries 1..count straight from their slots. Only the
// first 1000 slots of a ledger file are ever read, and they are read once.
Status LedgerFilePart(DataFiles* files, int n, const std::string& file, size_t slot_size,
                      std::span<const FieldSpec> fields, JsonOut& out) {
  const std::filesystem::path path = files->dir / file;
  std::vector<uint8_t>& bytes = files->bytes;
  const bool exists = FileExists(path);
  size_t got = 0;
  if (exists) {
    if (Status s =
            ReadAt(path, 0, kScanSlotLimit * slot_size, &bytes, &got, LedgerFileLimit(slot_size));
        !s.ok()) {
      return s;
    }
  }
  const SlotScan scan =
      ScanLedgerSlots(bytes.data(), got, slot_size, FindField(fields, "majorItem")->offset);
  out.BeginObject();
  LedgerFileHead(n, file, exists, scan, out);
  out.Key("entries");
  out.BeginArray();
  for (int i = 0; i < scan.count; ++i) {
    out.Record(fields, bytes.data() + static_cast<size_t>(i) * slot_size);
  }
  out.End();
  out.End();
  return Status::Ok();
}

Status AccountPart(DataFiles* files, int n, JsonOut& out) {
  return LedgerFilePart(files, n, AccountFileName(n), kAccountSlotSize, kAccountEntryFields, out);
}

Status CardFilePart(DataFiles* files, int n, JsonOut& out) {
  return LedgerFilePart(files, n, CardFileName(n), kCardSlotSize, kCardEntryFields, out);
}

// One file's part of the dump, written into whichever JsonOut it is given.
using FilePart = std::function<Status(JsonOut&)>;

// The dump's parts in their order, each handed over as soon as it is built: the whole document
// is never held at once, only the part of one file.
class DumpWalk {
 public:
  virtual ~DumpWalk() = default;
  // A part of the top-level object that is one value.
  virtual Status Value(const char* key, JsonValue value) = 0;
  // A part that is an object of one member per file (open, members, close).
  virtual Status OpenObject(const char* key) = 0;
  virtual Status Member(const std::string& key, const FilePart& part) = 0;
  virtual Status CloseObject() = 0;
  // A part that is an array of one object per file.
  virtual Status OpenArray(const char* key) = 0;
  virtual Status Item(const FilePart& part) = 0;
  virtual Status CloseArray() = 0;
};

Status WalkMonthlyFiles(DataFiles* files, const char* key, std::string_view prefix,
                        Status (*file_part)(DataFiles*, const std::string&, JsonOut&),
                        DumpWalk* walk) {
  std::vector<std::string> names;
  if (Status s = MonthlyFiles(files->dir, prefix, &names); !s.ok()) return s;
  if (Status s = walk->OpenObject(key); !s.ok()) return s;
  for (const std::string& name : names) {
    const auto part = [&](JsonOut& out) { return file_part(files, name, out); };
    if (Status s = walk->Member(name, part); !s.ok()) return s;
  }
  return walk->CloseObject();
}

Status WalkNumberedFiles(DataFiles* files, const char* key, int count,
                         Status (*file_part)(DataFiles*, int, JsonOut&), DumpWalk* walk) {
  if (Status s = walk->OpenArray(key); !s.ok()) return s;
  for (int n = 1; n <= count; ++n) {
    const auto part = [&](JsonOut& out) { return file_part(files, n, out); };
    if (Status s = walk->Item(part); !s.ok()) return s;
  }
  return walk->CloseArray();
}

Status WalkDataDir(const std::filesystem::path& dir, DumpWalk* walk) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  DataFiles files{dir, {}, {}};
  MasterRecord master;
  if (Status s = LoadMasterRecord(dir, &master); !s.ok()) return s;
  DecodeMasterRecord(master.rawRecord, RecordPlace{&files.damage, kMasterFileName});
  LastAmounts last_amounts;
  if (Status s = LoadLastAmounts(dir, &last_amounts); !s.ok()) return s;
  ClipboardRecord clipboard;
  if (Status s = LoadClipboard(dir, &clipboard, &files.damage); !s.ok()) return s;

  ValueOut master_json;
  WriteStoredRecord(kMasterFields, master.rawRecord, master_json);
  if (Status s = walk->Value("master", master_json.Take()); !s.ok()) return s;
  // The last amounts and the clipboard as their loaders read them (a short file, a count out of
  // range), shown through their tables.
  if (Status s =
          walk->Value("lastAmounts", StoredFieldJson(kLastAmountsFields, kLastAmountsFields[0],
                                                     EncodeLastAmounts(last_amounts)));
      !s.ok()) {
    return s;
  }
  if (Status s = walk->Value("clipboard", StoredFieldJson(kClipboardFields, kClipEntries,
                                                          EncodeClipboardRecord(clipboard)));
      !s.ok()) {
    return s;
  }
  if (Status s = WalkMonthlyFiles(&files, "cash", "mirubo.", CashFilePart, walk); !s.ok()) {
    return s;
  }
  if (Status s = WalkNumberedFiles(&files, "accounts", kAccountCount, AccountPart, walk); !s.ok()) {
    return s;
  }
  if (Status s = WalkNumberedFiles(&files, "cardFiles", kCardCount, CardFilePart, walk); !s.ok()) {
    return s;
  }
  if (Status s = WalkMonthlyFiles(&files, "memos", "memo.", MemoFilePart, walk); !s.ok()) return s;
  if (files.damage.empty()) return Status::Ok();
  JsonValue damage = JsonValue::Array();
  for (const Damage& found : files.damage) damage.Append(JsonValue::String(found.Text()));
  return walk->Value("damage", std::move(damage));
}

// Builds the whole document.
class BuildDump : public DumpWalk {
 public:
  JsonValue result = JsonValue::Object();

  Status Value(const char* key, JsonValue value) override {
    result.Set(key, std::move(value));
    return Status::Ok();
  }
  Status OpenObject(const char* key) override {
    open_ = &result.Set(key, JsonValue::Object());
    return Status::Ok();
  }
  Status Member(const std::string& key, const FilePart& part) override {
    ValueOut value;
    if (Status s = part(value); !s.ok()) return s;
    open_->Set(key, value.Take());
    return Status::Ok();
  }
  Status CloseObject() override { return Status::Ok(); }
  Status OpenArray(const char* key) override {
    open_ = &result.Set(key, JsonValue::Array());
    return Status::Ok();
  }
  Status Item(const FilePart& part) override {
    ValueOut value;
    if (Status s = part(value); !s.ok()) return s;
    open_->Append(value.Take());
    return Status::Ok();
  }
  Status CloseArray() override { return Status::Ok(); }

 private:
  JsonValue* open_ = nullptr;
};

// Writes the text ToJson gives for the whole document, part by part.
class StreamDump : public DumpWalk {
 public:
  explicit StreamDump(const JsonSink& sink) : sink_(sink) {}

  Status Value(const char* key, JsonValue value) override {
    JsonBuffer& out = Start();
    Key(key, &out);
    WriteJsonValue(value, 1, &out);
    return Emit(out.view());
  }
  Status OpenObject(const char* key) override {
    members_ = 0;
    JsonBuffer& out = Start();
    Key(key, &out);
    out.Append('{');
    return Emit(out.view());
  }
  Status Member(const std::string& key, const FilePart& part) override {
    JsonBuffer& out = Start();
    out.Append(members_++ > 0 ? ",\n    " : "\n    ");
    WriteJsonString(key, &out);
    out.Append(": ");
    TextOut text(2, &out);
    if (Status s = part(text); !s.ok()) return s;
    return Emit(out.view());
  }
  Status CloseObject() override { return Emit(members_ > 0 ? "\n  }" : "}"); }
  Status OpenArray(const char* key) override {
    members_ = 0;
    JsonBuffer& out = Start();
    Key(key, &out);
    out.Append('[');
    return Emit(out.view());
  }
  Status Item(const FilePart& part) override {
    JsonBuffer& out = Start();
    out.Append(members_++ > 0 ? ",\n    " : "\n    ");
    TextOut text(2, &out);
    if (Status s = part(text); !s.ok()) return s;
    return Emit(out.view());
  }
  Status CloseArray() override { return Emit(members_ > 0 ? "\n  ]" : "]"); }
  Status Finish() { return Emit(parts_ > 0 ? "\n}\n" : "{}\n"); }

 private:
  // The buffer of the next piece, emptied; it keeps its room from piece to piece.
  JsonBuffer& Start() {
    buffer_.Clear();
    return buffer_;
  }
  void Key(const char* key, JsonBuffer* out) {
    out->Append(parts_++ > 0 ? ",\n  " : "{\n  ");
    WriteJsonString(key, out);
    out->Append(": ");
  }
  Status Emit(std::string_view text) {
    if (!sink_(text)) return Status::IoError("ダンプを書き出せません");
    return Status::Ok();
  }

  const JsonSink& sink_;
  JsonBuffer buffer_;
  int parts_ = 0;
  int members_ = 0;
};

}  // namespace

Status DumpDataDir(const std::filesystem::path& dir, JsonValue* dump) {
  BuildDump build;
  if (Status s = WalkDataDir(dir, &build); !s.ok()) return s;
  *dump = std::move(build.result);
  return Status::Ok();
}

Status WriteDataDirJson(const std::filesystem::path& dir, const JsonSink& sink) {
  StreamDump stream(sink);
  if (Status s = WalkDataDir(dir, &stream); !s.ok()) return s;
  return stream.Finish();
}

}  // namespace mirubo
