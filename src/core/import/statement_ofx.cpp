/*
 * Reads OFX statements by handing their bytes to libofx through a temporary file and collecting
 * what its callbacks report into a Statement. ReadOfxStatement resets the statement, writes the
 * file, silences libofx and registers OnAccount and OnTransaction with one shared Reading.
 * OnAccount marks a credit card account. OnTransaction makes each transaction a row, a note in
 * unreadable, or nothing for a zero amount. After the parse the rows are stable-sorted by date.
 */
#include "import/statement_ofx.h"

#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "import/statement_csv.h"
#include "import/statement_values.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Only this much of the start is searched, so a marker further in is not seen.
constexpr size_t kOfxHeadBytes = 4096;

// libofx reads files only: the bytes go to a private temporary file for the time of the read.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirubo-ofx-XXXXXX").string();
    // mkstemp fills in the Xs in place and creates the file. On failure path_ stays empty and ok_
    // false, so the destructor unlinks nothing.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    path_ = pattern;
    size_t written = 0;
    // write may take fewer bytes than asked, so it loops. An error or zero stops the loop and
    // leaves ok_ false, but path_ is already set, so the partial file is still removed.
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ok_ = written == bytes.size();
    ::close(fd);
  }
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // Copies are deleted so that no two objects unlink the same path.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

struct Reading {
  Statement* statement;
  // Counts every transaction libofx reports, kept or not, so each 件目 number is the transaction's
  // place in the file.
  int transactions = 0;
};

std::string Text(const char* field) {
  return Trim(NfkcText(StatementText(std::string_view(field))));
}

int OnAccount(const struct OfxAccountData data, void* user) {
  auto* reading = static_cast<Reading*>(user);
  if (data.account_type_valid && data.account_type == OfxAccountData::OFX_CREDITCARD) {
    reading->statement->card = true;
  }
  return 0;
}

int OnTransaction(const struct OfxTransactionData data, void* user) {
  auto* reading = static_cast<Reading*>(user);
  Statement& statement = *reading->statement;
  const int number = ++reading->transactions;
  const bool dated = data.date_posted_valid || data.date_initiated_valid;
  const double amount = data.amount_valid ? data.amount : NAN;
  // Whole yen only: a fraction of a yen is no amount this ledger keeps.
  if (!dated || !std::isfinite(amount) || std::abs(amount - std::round(amount)) > 1e-6) {
    statement.unreadable.push_back(std::to_string(number) + "件目: " +
                                   (dated ? "金額が読めません" : "日付が読めません"));
    return 0;
  }
  // The posted date wins over the initiated one and is read in the local time zone.
  const std::time_t when = data.date_posted_valid ? data.date_posted : data.date_initiated;
  std::tm local{};
  localtime_r(&when, &local);
  StatementRow row;
  row.fileRow = number;
  row.date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  row.amount = static_cast<int64_t>(std::llround(amount));
  // A zero amount is dropped without a note, though it has used its number.
  if (row.amount == 0) return 0;
  row.text = data.name_valid ? Text(data.name) : std::string();
  if (data.memo_valid) {
    const std::string memo = Text(data.memo);
    // The memo follows the name after a space, unless it is empty or repeats the name.
    if (!memo.empty() && memo != row.text) row.text += (row.text.empty() ? "" : " ") + memo;
  }
  if (data.fi_id_valid) row.id = Trim(data.fi_id);
  statement.rows.push_back(std::move(row));
  return 0;
}

void QuietLibofx() {
  // These switches are global in libofx, so each read turns off all of its message output again.
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg =
      ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg =
          ofx_ERROR_msg = false;
}

}  // namespace

bool IsOfxBytes(std::string_view bytes) {
  std::string head(bytes.substr(0, kOfxHeadBytes));
  // Uppercased first, so "ofxheader" and "<ofx>" also match.
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

Status ReadOfxStatement(std::string_view bytes, Statement* statement) {
  *statement = Statement{};
  statement->presetName = "OFX";
  const TemporaryFile file(bytes);
  if (!file.ok()) return Status::IoError("OFXのファイルを一時ファイルに書けません");
  QuietLibofx();
  Reading reading{statement};
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_account_cb(context, OnAccount, &reading);
  ofx_set_transaction_cb(context, OnTransaction, &reading);
  // The result code only chooses the failure message. Once any transaction was reported, the read
  // succeeds whatever libofx returned.
  const int result = libofx_proc_file(context, file.path().c_str(), OFX);
  libofx_free_context(context);
  if (reading.transactions == 0) {
    statement->rows.clear();
    return Status::InvalidArgument(result != 0 ? "OFXのファイルですが、読めません"
                                               : "OFXのファイルですが、取り込める行がありません");
  }
  // stable_sort keeps the file's order among rows of the same date.
  std::stable_sort(statement->rows.begin(), statement->rows.end(),
                   [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
  return Status::Ok();
}

}  // namespace mirubo
