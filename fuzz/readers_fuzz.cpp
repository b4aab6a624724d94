// libFuzzer target over every reader of the data directory. The first input byte picks the file
// the rest of the input becomes; the readers, the data check and the dump then read the folder,
// and the journal decoder, the record decoders and the text codec read the bytes directly.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_file.h"
#include "app/data_check.h"
#include "app/data_dump.h"
#include "cards/card_file.h"
#include "storage/journal.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace {

namespace fs = std::filesystem;

// The files an input can become, by its first byte.
const char* const kFileNames[] = {"mirubo.dat", "kouza1.dat", "card1.dat", "mirubo.703",
                                  "memo.703",   "clicp.dat",  "money.dat", "mirubo.jnl",
                                  "ginkou1.dat"};

const fs::path& FuzzDir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "mirubo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> content(data + 1, size - 1);
  const fs::path& dir = FuzzDir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const char* name = kFileNames[data[0] % std::size(kFileNames)];
  {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
  }

  using namespace mirubo;
  std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  static_cast<void>(DecodeCp932(text));
  FileChange change(dir);
  static_cast<void>(DecodeJournal(content, &change));
  // The record decoders take bytes of any length: a record cut short is reported, never read past.
  std::vector<Damage> damage;
  const RecordPlace place{&damage, name};
  static_cast<void>(DecodeMasterRecord(content, place));
  static_cast<void>(DecodeDayRecord(content, place));
  static_cast<void>(DecodeAccountRecord(content, place));
  static_cast<void>(DecodeCardRecord(content, place));
  for (const Damage& found : damage) static_cast<void>(found.Text());

  MasterRecord master;
  static_cast<void>(LoadMasterRecord(dir, &master));
  ClipboardRecord clipboard;
  static_cast<void>(LoadClipboard(dir, &clipboard));
  LastAmounts amounts;
  static_cast<void>(LoadLastAmounts(dir, &amounts));
  SlotScan scan;
  if (ScanAccountCount(dir, 1, &scan).ok()) {
    AccountLedger ledger;
    static_cast<void>(LoadAccountLedger(dir, 1, scan.count, &ledger));
  }
  if (ScanCardCount(dir, 1, &scan).ok()) {
    CardPurchases purchases;
    static_cast<void>(LoadCardPurchases(dir, 1, scan.count, &purchases));
  }
  std::array<DayRecord, kMonthFileSlots> days;
  static_cast<void>(ReadMonthFile(dir, 1997, 3, &days));
  std::string memo;
  static_cast<void>(OpenDayMemo(dir, Date{1997, 3, 5}, &memo));
  std::vector<std::string> findings;
  static_cast<void>(CheckDataDir(dir, &findings));
  JsonValue dump;
  static_cast<void>(DumpDataDir(dir, &dump));
  return 0;
}
