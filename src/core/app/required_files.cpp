#include "app/required_files.h"

#include <string>
#include <system_error>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/data_folder.h"
#include "storage/master_file.h"

namespace mirubo {
namespace {

// A data file start-up must be able to open for reading.
Status OpenDataFile(const std::filesystem::path& dir, const std::string& name, ReadableFile* file) {
  const Status opened = file->Open(dir / name);
  if (opened.ok()) return opened;
  if (opened.code() == Status::Code::kNotFound) {
    return Status::NotFound("データファイル " + name + " がありません (" + dir.string() + ")");
  }
  // Something else stands in its place (a folder, a FIFO, a link), or it cannot be read: the
  // reader's words say which.
  return Status::IoError("データファイルを開けません: " + opened.message());
}

}  // namespace

Status OpenRequiredFiles(const std::filesystem::path& dir, RequiredFiles* files) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  Status s = OpenDataFile(dir, kMasterFileName, &files->master);
  if (!s.ok()) return s;
  if (files->master.size() < kMasterRecordSize) {
    return Status::Corrupt(std::string("データファイル ") + kMasterFileName + " が短すぎます (" +
                           std::to_string(files->master.size()) + " バイト)");
  }
  for (int n = 1; n <= kAccountCount; ++n) {
    if (s = OpenDataFile(dir, AccountFileName(n), &files->accounts[n - 1]); !s.ok()) return s;
  }
  for (int n = 1; n <= kCardCount; ++n) {
    if (s = OpenDataFile(dir, CardFileName(n), &files->cards[n - 1]); !s.ok()) return s;
  }
  return Status::Ok();
}

Status CheckRequiredFiles(const std::filesystem::path& dir) {
  RequiredFiles files;
  return OpenRequiredFiles(dir, &files);
}

}  // namespace mirubo
