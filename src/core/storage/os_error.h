#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "storage/status.h"

// The system's refusals in the household's words, and the modes of what the program creates in
// the data folder.
namespace mirubo {

// A Japanese sentence for the system error `error` (an errno value), with the system's own words
// after it in brackets: "ディスクの空きがありません (No space left on device)".
std::string OsErrorText(int error);

// The verbs of the file operations, as a message puts them after the file's name.
enum class FileOperation { kOpen, kRead, kWrite, kSync, kRename, kRemove, kResize, kStat, kCreate };

// "<file> に書き込めません: ディスクの空きがありません (No space left on device)" for errno as it
// stands; a missing file is NotFound, everything else IoError.
Status OsError(FileOperation operation, const std::filesystem::path& path);

// What a directory entry that is not a regular file is, in words: "フォルダ", "FIFO", "デバイス",
// "ソケット", "リンク", "特殊なファイル".
const char* FileKindText(mode_t mode);

// The permission bits of what the program creates where nothing shows otherwise: household data
// is for the household alone.
inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kPrivateFileMode = 0600;

}  // namespace mirubo
