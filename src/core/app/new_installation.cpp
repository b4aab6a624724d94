/*
 * Builds a new installation. NewInstallationMaster fills a MasterRecord from kShippedCategories
 * and fixed settings. CreateNewInstallation checks IsNewInstallation, makes the folder, creates
 * each account and card file empty, and writes the master file last under a temporary name, then
 * links it in with link(). CreateEmptyFile accepts a file that already exists, and the master
 * appears only whole. A run that stops part-way therefore leaves a folder that IsNewInstallation
 * still accepts, and the next run finishes it. DataFileSizeLimit maps a file name to the largest
 * size its format allows.
 */
#include "app/new_installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/legacy_account_files.h"
#include "cards/card_file.h"
#include "session/clock.h"
#include "session/window_position.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/os_error.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

// One shipped major item: its name, whether it is income, and its middle items in order. A shorter
// list leaves the later middle names as a default MasterRecord has them.
struct ShippedCategory {
  const char* major;
  bool income;
  std::initializer_list<const char*> middles;
};

// The categories a household starts with. Expense items come first: the entry sequence of the
// ledgers starts on the first major item, and most lines are expenses.
const ShippedCategory kShippedCategories[kMajorCount] = {
    {"食費",
     false,
     {"主食", "副食", "外食", "飲料", "酒類", "菓子", "調味料", "弁当・惣菜", "給食費"}},
    {"日用品",
     false,
     {"消耗品", "洗剤", "台所用品", "化粧品", "医薬部外品", "家具", "家電", "寝具", "雑貨"}},
    {"住居費", false, {"家賃", "住宅ローン", "管理費", "修繕積立金", "修繕費", "駐車場代"}},
    {"水道光熱費", false, {"電気代", "ガス代", "水道代", "灯油代"}},
    {"通信費", false, {"固定電話", "携帯電話", "ネット回線", "郵便", "新聞", "受信料"}},
    {"交通費", false, {"電車", "バス", "タクシー", "定期券", "航空券", "高速バス"}},
    {"医療費", false, {"診察代", "薬代", "歯科", "健康診断", "整骨院", "眼鏡"}},
    {"教育費", false, {"授業料", "教材費", "学用品", "塾", "習い事", "参考書", "仕送り"}},
    {"教養娯楽費",
     false,
     {"書籍", "雑誌", "映画", "旅行", "レジャー", "音楽", "ゲーム", "玩具", "受講料"}},
    {"衣服費", false, {"衣類", "下着", "靴", "鞄", "装飾品", "クリーニング"}},
    {"交際費", false, {"贈答品", "お祝い", "冠婚葬祭", "飲み会", "会費", "お土産"}},
    {"保険料", false, {"生命保険", "医療保険", "学資保険", "火災保険", "自動車保険", "年金保険"}},
    {"税金",
     false,
     {"所得税", "住民税", "固定資産税", "自動車税", "国民健康保険", "国民年金", "介護保険"}},
    {"車両費", false, {"ガソリン", "駐車場", "車検", "整備", "高速料金", "自動車ローン"}},
    {"趣味", false, {"スポーツ", "園芸", "手芸", "写真", "釣り", "道具"}},
    {"雑費", false, {"小遣い", "理美容", "ペット", "手数料", "寄付", "使途不明金"}},
    {"給料", true, {"本人", "配偶者", "パート", "アルバイト", "手当"}},
    {"賞与", true, {"夏期", "冬期", "決算"}},
    {"その他収入",
     true,
     {"利息", "配当", "年金", "児童手当", "還付金", "臨時収入", "売却", "お祝い"}},
};

// Reads errno when it is called, so each error path below builds the Status before close() or
// unlink() can change errno.
Status WriteError(const std::filesystem::path& path) {
  return Status::IoError(path.filename().string() + " を作成できません: " + OsErrorText(errno));
}

Status CreateEmptyFile(const std::filesystem::path& path) {
  // O_EXCL makes open fail with EEXIST instead of opening an existing file, and O_NOFOLLOW refuses
  // a symbolic link. The descriptor is only closed, which leaves a zero-byte file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
  // EEXIST counts as success, so the empty files left by an interrupted run are kept.
  // IsNewInstallation has already refused any file with content.
  if (fd < 0) return errno == EEXIST ? Status::Ok() : WriteError(path);  // never replaced
  if (::close(fd) != 0) return WriteError(path);
  return Status::Ok();
}

// Writes the master file whole under a temporary name, then links it into place: link() never
// replaces an existing file, and the master file never exists half written.
Status CreateMasterFile(const std::filesystem::path& dir, const MasterRecord& master) {
  const std::filesystem::path path = dir / kMasterFileName;
  // O_TRUNC below lets a temporary file left by a failed run be written over. IsDataFileName
  // rejects mirubo.dat.new, so such a leftover never blocks a new installation.
  const std::filesystem::path temp = dir / (std::string(kMasterFileName) + ".new");
  const std::vector<uint8_t> bytes = EncodeMasterRecord(master);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
  if (fd < 0) return WriteError(temp);
  size_t done = 0;
  // write() may take fewer bytes than offered, so the loop goes on from `done`. EINTR retries; a
  // zero or negative count gives up and removes the temporary file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Status s = WriteError(temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return s;
    }
    done += static_cast<size_t>(n);
  }
  // fsync comes before link so the bytes are on disk before the master name can point at them.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Status s = WriteError(temp);
    ::unlink(temp.c_str());
    return s;
  }
  Status s = Status::Ok();
  // link() adds the master name in one step. If a master file exists it fails with EEXIST, which
  // is reported as Refused rather than IoError. Either way the temporary name is removed.
  if (::link(temp.c_str(), path.c_str()) != 0) {
    s = errno == EEXIST ? Status::Refused(std::string(kMasterFileName) + " は既にあります")
                        : WriteError(path);
  }
  ::unlink(temp.c_str());
  return s;
}

}  // namespace

MasterRecord NewInstallationMaster(const Date& today) {
  MasterRecord m;
  // Major item i takes entry i of the table. Income flags are stored as the text "1" or "0", and
  // every major item starts shown in the range graph.
  for (int i = 0; i < kMajorCount; ++i) {
    const ShippedCategory& category = kShippedCategories[i];
    m.majorNames[i] = category.major;
    m.incomeFlags[i] = category.income ? "1" : "0";
    int j = 0;
    // Middle items fill slots 0 to n-1 in the table's order.
    for (const char* middle : category.middles) m.middleNames[i][j++] = middle;
    m.rangeShareShown[i] = "1";
  }
  m.closingDay = 31;
  m.debitCount = 0;
  m.lastStartYear = 1996;
  m.lastStartMonth = 2;
  m.lastStartDay = 1;
  m.cardCount = 0;
  m.windowTop = 0;
  m.windowLeft = 0;
  m.memoShown = 0;
  // These are the same defaults RepairWindowSettings sets, so a new record never matches the
  // 29570/30850 pair it replaces.
  m.memoTop = kMemoInstallTopTwips;
  m.memoLeft = kMemoInstallLeftTwips;
  m.memoWidth = 9300;
  m.memoHeight = 1275;
  m.calculatorTop = 1305;
  m.calculatorLeft = 3435;
  m.initialScreen = 0;
  m.pieDataStyle = 0;
  m.barDataStyle = 1;
  m.budgetRowCount = 0;
  m.showAnniversaries = 0;
  // This equals kCurrentVersion in master_upgrade.cpp, so NeedsUpgrade is false for a new record
  // and no upgrade step runs on it.
  m.version = 1080;
  m.clipboardTop = kClipboardInstallTopTwips;
  m.clipboardLeft = kClipboardInstallLeftTwips;
  m.cardDebitMonths.fill(1);
  // The range is January to December of today's year; for example, 2024-05-10 gives 2024/1 to
  // 2024/12.
  m.rangeStartYear = static_cast<int16_t>(today.year);
  m.rangeEndYear = static_cast<int16_t>(today.year);
  m.rangeStartMonth = 1;
  m.rangeEndMonth = 12;
  m.graphScale = 3;
  m.startMinimised = 0;
  m.graphSettingsTop = 960;
  m.graphSettingsLeft = 1800;
  m.calculatorEntry = 1;
  // Only the first two account names are set; the others keep a default MasterRecord's value.
  m.accountNames[0] = "普通預金";
  m.accountNames[1] = "定期預金";
  m.consumptionTaxRate = 10.0f;
  return m;
}

// Exact names are tested first, then numbered and monthly patterns. Ledger bounds come from
// LedgerFileLimit of each format's slot size, and any other name gets kAnyFileSizeLimit.
size_t DataFileSizeLimit(const std::string& name) {
  if (name == kMasterFileName) return kMasterSlotSize;
  if (name == kLastAmountsFileName) return kLastAmountsSize;
  if (name == kClipboardFileName) return kClipboardSlotSize;
  if (IsNumberedFileName(name, "kouza")) return LedgerFileLimit(kAccountSlotSize);
  if (IsNumberedFileName(name, "ginkou")) return LedgerFileLimit(kLegacyWideSlotSize);
  if (IsNumberedFileName(name, "card")) return LedgerFileLimit(kCardSlotSize);
  if (IsMonthlyFileName(name, "mirubo.")) return kMonthFileSize;
  if (IsMonthlyFileName(name, "memo.")) return kMemoFileSize;
  return kAnyFileSizeLimit;
}

bool IsNewInstallation(const std::filesystem::path& dir) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // not_found is tested before ec, so a missing path counts as new rather than as an error.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  // Any other status error, or a path that is a plain file, counts as not new.
  if (ec || !std::filesystem::is_directory(status)) return false;
  // Empty ledger files are what an interrupted installation leaves behind; any file with content,
  // or a master file at all, is data that must not be installed over.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Files that are not data files, such as notes.txt or mirubo.lock, are ignored.
    if (!IsDataFileName(name)) continue;
    if (name == kMasterFileName) return false;
    std::error_code size_ec;
    const auto size = std::filesystem::file_size(it->path(), size_ec);
    // A file whose size cannot be read counts as content, so the folder is not new.
    if (size_ec || size > 0) return false;
  }
  // A listing error ends the loop through increment(ec) and makes the folder count as not new.
  return !ec;
}

Status MakeDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // An existing directory is used as it is, and its permissions are not changed.
  if (std::filesystem::is_directory(dir, ec)) return Status::Ok();
  // Parent folders get create_directories' default mode, and its error is ignored. A missing
  // parent then makes the mkdir below fail.
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  // Only the data folder itself gets kPrivateFolderMode. EEXIST is accepted.
  if (::mkdir(dir.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    return Status::IoError("データフォルダ " + dir.string() + " を作成できません: " +
                           OsErrorText(errno));
  }
  return Status::Ok();
}

Status CreateNewInstallation(const std::filesystem::path& dir, const Date& today) {
  // The refusal comes before any folder or file is made.
  if (!IsNewInstallation(dir)) {
    return Status::Refused(dir.string() + " には既にミルボのデータがあります");
  }
  if (Status s = MakeDataFolder(dir); !s.ok()) return s;
  // Account files come first, then card files. A failure returns at once and leaves the empty
  // files already made, which a retry keeps.
  for (int n = 1; n <= kAccountCount; ++n) {
    Status s = CreateEmptyFile(dir / AccountFileName(n));
    if (!s.ok()) return s;
  }
  for (int n = 1; n <= kCardCount; ++n) {
    Status s = CreateEmptyFile(dir / CardFileName(n));
    if (!s.ok()) return s;
  }
  // The master file comes last, so a folder without it can still be completed.
  return CreateMasterFile(dir, NewInstallationMaster(today));
}

}  // namespace mirubo
