#include "storage/os_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>


namespace mirubo {

std::string OsErrorText(int error) {
  const char* words = nullptr;
  switch (error) {
    case ENOSPC:
      words = "ディスクの空きがありません";
      break;
    case EDQUOT:
      words = "ディスクの使用量の上限を超えています";
      break;
    case EACCES:
    case EPERM:
      words = "権限がありません";
      break;
    case EROFS:
      words = "読み取り専用のディスクです";
      break;
    case EIO:
      words = "ディスクの読み書きに失敗しました";
      break;
    case ENOENT:
      words = "見つかりません";
      break;
    case ELOOP:
      words = "リンクです (データフォルダの外を指すことがあるため使いません)";
      break;
    case EISDIR:
      words = "フォルダです";
      break;
    case EFBIG:
      words = "ファイルが大きすぎます";
      break;
    case EMFILE:
    case ENFILE:
      words = "開いているファイルが多すぎます";
      break;
    case EBUSY:
    case ETXTBSY:
      words = "ほかのプログラムが使用中です";
      break;
    // Any errno not listed falls here: EINVAL, for example, gives "システムのエラーです (Invalid argument)".
    default:
      words = "システムのエラーです";
  }
  return std::string(words) + " (" + std::strerror(error) + ")";
}

Status OsError(FileOperation operation, const std::filesystem::path& path) {
  // errno is read before any string is built, since the calls that follow may change it.
  const int error = errno;
  const char* verb = "を扱えません";
  switch (operation) {
    case FileOperation::kOpen:
      verb = " を開けません";
      break;
    case FileOperation::kRead:
      verb = " を読めません";
      break;
    case FileOperation::kWrite:
      verb = " に書き込めません";
      break;
    case FileOperation::kSync:
      verb = " をディスクに記録できません";
      break;
    case FileOperation::kRename:
      verb = " を置き換えられません";
      break;
    case FileOperation::kRemove:
      verb = " を削除できません";
      break;
    case FileOperation::kResize:
      verb = " の大きさを変えられません";
      break;
    case FileOperation::kStat:
      verb = " を調べられません";
      break;
    case FileOperation::kCreate:
      verb = " を作成できません";
      break;
  }
  std::string name = path.filename().string();
  // A path ending in a separator has an empty filename ("/data/" gives ""), so the whole path
  // names it instead.
  if (name.empty()) name = path.string();
  const std::string message = name + verb + ": " + OsErrorText(error);
  if (error == ENOENT) return Status::NotFound(message);
  return Status::IoError(message);
}

const char* FileKindText(mode_t mode) {
  if (S_ISDIR(mode)) return "フォルダ";
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "デバイス";
  if (S_ISSOCK(mode)) return "ソケット";
  if (S_ISLNK(mode)) return "リンク";
  // Any mode not matched above lands here, a regular file's mode included.
  return "特殊なファイル";
}

}  // namespace mirubo
