// mirubo-data: the data directory without a window. Parses the command line and hands over to
// core; every failure is one line on stderr and a non-zero exit.
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/ledger_csv.h"
#include "app/backup.h"
#include "app/data_check.h"
#include "app/data_csv.h"
#include "app/data_dir_lock.h"
#include "app/data_dump.h"
#include "app/data_import.h"
#include "app/data_search.h"
#include "app/startup.h"
#include "app/undo_actions.h"
#include "debits/debit_posting.h"
#include "session/clock.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"

namespace {

// Returned by Check when it lists at least one finding; a failure of the check itself exits with
// kExitFailure instead.
constexpr int kExitFindings = 1;
// Returned through Fail by every failing path, and directly by CatchUp when the list of refused
// postings cannot be written to standard error.
constexpr int kExitFailure = 2;
// catch-up finished and saved, but a full account or a full run of cash days refused postings.
constexpr int kExitSomeRefused = 3;
// catch-up wrote its postings and the new last start, but the save at its end failed.
constexpr int kExitPostedNotSaved = 4;

// main prints this whole text and exits 0 when its argument loop reaches -h or --help; an earlier
// argument that fails to parse stops the program first.
constexpr const char* kUsage =
    "usage: mirubo-data [--data-dir DIR] COMMAND [DIR] [OPTIONS]\n"
    "       mirubo-data [--data-dir DIR] restore [DIR] [NAME [--yes]]\n"
    "       mirubo-data [--data-dir DIR] undo [DIR] [--list] | redo [DIR]\n"
    "       mirubo-data --version | --help\n"
    "\n"
    "commands:\n"
    "  dump       write the whole data directory as JSON to standard output\n"
    "  check      list every inconsistency, one per line; exit 0 only when there is none\n"
    "  catch-up   start up and shut down without a window: post the automatic and card\n"
    "             debits due up to today (--today, else the system date); an empty or\n"
    "             missing directory first becomes a new installation. A today before the\n"
    "             last start posts nothing and fails; a last start before 1980 is refused\n"
    "             unless --from-today starts from today without posting. It prints how\n"
    "             many postings it made; when a full account (999 entries) refused some,\n"
    "             it lists them on standard error and exits 3 (the rest is posted and saved);\n"
    "             exit 4: the postings were written but the save at the end failed\n"
    "  export-csv [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--encoding utf-8|cp932]\n"
    "             [--output FILE]\n"
    "             every line of the cash ledger and of the 15 account ledgers between the\n"
    "             two dates (both included; without them, everything) as one CSV table,\n"
    "             sorted by date; UTF-8 with a byte-order mark unless --encoding cp932;\n"
    "             to standard output, or written whole to FILE\n"
    "  search [DIR] TEXT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--min YEN] [--max YEN]\n"
    "             [--major MAJOR[/MIDDLE]] [--ledger NAME] [--csv]\n"
    "             the lines of every ledger (the cash book's ten years, the 15 accounts and\n"
    "             the card purchases) whose items hold TEXT, compared without regard to\n"
    "             width, case or hiragana/katakana (\"\" finds every line), within the\n"
    "             dates and amounts given, of the major item (and middle item) and of the\n"
    "             ledger named (現金, an account's or a card's name); by date, as text with\n"
    "             tabs and the totals last, or as CSV (the columns of export-csv)\n"
    "  import [DIR] FILE --into cash|kouzaN|cardN [--preset NAME] [--dry-run]\n"
    "             [--statement-debit-dates]\n"
    "             a bank or card statement (CSV, CP932 or UTF-8; the format is found from\n"
    "             its header, or named by --preset; or QIF, or OFX 1.x/2.x) into the cash\n"
    "             book, account N or card N:\n"
    "             prints the preview (items proposed from the ledgers' own history, rows\n"
    "             already there marked 重複 and left out), then writes the other rows as one\n"
    "             change; --dry-run writes nothing. Rows beyond 30 cash lines a day or 999\n"
    "             entries a file are listed and left out (exit 3). Card purchases are\n"
    "             debited by the card's rule; --statement-debit-dates takes the statement's\n"
    "             payment month where it differs. Formats of your own go in\n"
    "             DIR/import_presets.txt\n"
    "\n"
    "  restore    without a name, list the backups with the day whose data each holds;\n"
    "             with one, put DIR/backup/NAME back whole, after asking (--yes does not\n"
    "             ask), as one change written all or nothing. A change left half written\n"
    "             is finished (or, when incomplete, dropped) first. The data it replaces is\n"
    "             kept as backup/YYYY-MM-DD-before-restore, which restore can put back in\n"
    "             turn. Every day's first start makes a backup named for that day holding\n"
    "             the data from before it (the previous start's); the last 10 are kept\n"
    "  undo       take back the last change made in the program (or by restore), as one\n"
    "             change written all or nothing; refused, naming the file, when a file no\n"
    "             longer holds what that change wrote. --list lists the kept changes, oldest\n"
    "             first (the last 100, in DIR/undo); taken-back ones are marked\n"
    "  redo       make the last change taken back again\n"
    "\n"
    "DIR defaults to --data-dir, then $MIRUBO_DATA_DIR, then $XDG_DATA_HOME/mirubo or\n"
    "~/.local/share/mirubo. dump, check and export-csv never write into DIR. The cash\n"
    "files keep ten years, so export-csv reads cash for at most the 120 months ending\n"
    "with --to (without it, with this month).\n";

// Every failure message goes out with the program's prefix on one line of standard error. Callers
// return this value, so they exit 2. CatchUp's posted-but-not-saved path calls it only for the
// message and returns its own code.
int Fail(const std::string& message) {
  std::cerr << "mirubo-data: " << message << '\n';
  return kExitFailure;
}

// Each optional stays empty unless its option appears; a repeated option keeps the last value,
// because TakeOption overwrites. command and dir are filled after the loop from the first and
// second positional words.
struct Arguments {
  std::string command;
  std::optional<std::string> dir;
  std::optional<std::string> dataDirOption;
  std::optional<std::string> today;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<std::string> encoding;
  std::optional<std::string> output;
  std::optional<std::string> min;
  std::optional<std::string> max;
  std::optional<std::string> major;
  std::optional<std::string> ledger;
  std::optional<std::string> into;
  std::optional<std::string> preset;
  bool csv = false;
  bool dryRun = false;
  bool statementDebitDates = false;
  bool fromToday = false;
  bool yes = false;
  bool list = false;
};

// Takes "--name VALUE" or "--name=VALUE" at args[*i]; false when args[*i] is not that option.
bool TakeOption(const std::vector<std::string>& args, size_t* i, std::string_view name,
                std::optional<std::string>* value, std::string* error) {
  // args[*i] is always in range here, because main calls this only inside its index loop.
  const std::string& arg = args[*i];
  // The exact form consumes the following word as the value and advances *i, so main's loop skips
  // it. That word may itself start with '-': "--to --csv" sets to to "--csv".
  if (arg == name) {
    // A missing value still returns true, so main sees the error instead of treating the bare
    // option as a positional word.
    if (*i + 1 >= args.size()) {
      *error = std::string(name) + " needs a value";
      return true;
    }
    *value = args[++*i];
    return true;
  }
  // The '=' must follow the name directly, so "--fromage" is not taken as --from; the size test
  // keeps arg[name.size()] in range. "--from=" yields an empty value.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  // false lets main's chain of calls try the next option name on the same word.
  return false;
}

// Streams the JSON dump to standard output piece by piece; the callback reports whether each piece
// was written whole.
int Dump(const std::filesystem::path& dir) {
  bool written = true;
  const mirubo::Status s = mirubo::WriteDataDirJson(dir, [&written](std::string_view piece) {
    written = std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    return written;
  });
  // Output failure is tested before the dump's status, so a closed or full standard output is
  // reported as such even when the dump also failed. fflush catches errors still held in stdio's
  // buffer.
  if (!written || std::fflush(stdout) != 0) return Fail("cannot write the dump to standard output");
  if (!s.ok()) return Fail(s.message());
  return 0;
}

// Exit 0 with one confirming line when clean, 1 with one finding per line, 2 when the check could
// not run.
int Check(const std::filesystem::path& dir) {
  std::vector<std::string> findings;
  if (mirubo::Status s = mirubo::CheckDataDir(dir, &findings); !s.ok()) return Fail(s.message());
  for (const std::string& finding : findings) std::cout << finding << '\n';
  if (findings.empty()) std::cout << dir.string() << ": no inconsistencies found\n";
  std::cout.flush();
  return findings.empty() ? 0 : kExitFindings;
}

int CatchUp(const std::filesystem::path& dir, const std::optional<std::string>& today_text,
            bool from_today) {
  // The system date is used unless --today replaces it below.
  mirubo::Date today = mirubo::SystemClock().Today();
  if (today_text) {
    const std::optional<mirubo::Date> parsed = mirubo::ParseIsoDate(*today_text);
    // A date that does not parse, or parses to a year before kFirstLedgerYear, is refused with the
    // range the message names.
    if (!parsed || parsed->year < mirubo::kFirstLedgerYear) {
      return Fail("--today takes a date from 1980-01-01 to 9999-12-31 as YYYY-MM-DD, not \"" +
                  *today_text + "\"");
    }
    today = *parsed;
  }
  // A fixed clock makes the whole catch-up see the one chosen day, even if the run crosses
  // midnight.
  const mirubo::FixedClock clock(today);
  mirubo::StartUpOptions options;
  options.early = from_today ? mirubo::EarlyLastStartChoice::kStartFromToday
                             : mirubo::EarlyLastStartChoice::kRefuse;
  mirubo::CatchUpReport report;
  options.report = &report;
  const mirubo::Status s = mirubo::CatchUpDataDir(dir, clock, options);
  // Refused with a non-empty list means the rest was posted and saved, so it continues as success
  // and ends in exit 3. Refused with an empty list is an ordinary failure.
  const bool some_refused = s.code() == mirubo::Status::Code::kRefused && !report.refused.empty();
  if (!s.ok() && !some_refused) {
    // When postings already reached the files, a failure exits 4, not 2, so a script can tell that
    // data changed. Fail is called only to print the message.
    if (report.written) {
      Fail(s.message());
      return kExitPostedNotSaved;
    }
    // An invalid-argument failure without --from-today gets the hint about that option appended.
    if (s.code() == mirubo::Status::Code::kInvalidArgument && !from_today) {
      return Fail(s.message() + " (--from-today starts from today without posting)");
    }
    return Fail(s.message());
  }
  // 16 bytes hold "YYYY-MM-DD" plus its terminator with room to spare; the year was checked to
  // have four digits at most when --today was given.
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
  std::cout << dir.string() << ": caught up to " << date << ", " << report.posted
            << " postings made\n";
  // Standard output is flushed before the list goes to standard error, so on a shared terminal the
  // summary line comes first.
  if (!some_refused) return 0;
  std::cout.flush();
  // The list is made whole and written at once: standard error writes each piece it is given
  // straight away, which for thousands of lines costs thousands of system calls.
  std::string listed =
      "mirubo-data: " + std::to_string(report.refused.size()) + " postings refused:\n";
  // Each refused line adds two spaces and a newline, hence 3. For example, two lines of 10 bytes
  // reserve the header plus 26, so the appends below never reallocate.
  size_t size = listed.size();
  for (const std::string& line : report.refused) size += line.size() + 3;
  listed.reserve(size);
  for (const std::string& line : report.refused) {
    listed += "  ";
    listed += line;
    listed += '\n';
  }
  // One fwrite for the whole list. If standard error itself fails, nothing can report it, so the
  // code just exits 2.
  if (std::fwrite(listed.data(), 1, listed.size(), stderr) != listed.size()) {
    return kExitFailure;
  }
  return kExitSomeRefused;
}

// Today is passed down because, without --to, the cash range read ends with the current month.
int ExportCsv(const std::filesystem::path& dir, const mirubo::CsvExportOptions& options,
              const std::optional<std::string>& output) {
  const mirubo::Date today = mirubo::SystemClock().Today();
  // With --output the writer receives a put function from WriteExportFileInPieces and writes
  // through it; any failed status fails the command with its message.
  if (output) {
    // The table goes into the file as it is made; the file takes its name only once whole.
    if (mirubo::Status s = mirubo::WriteExportFileInPieces(
            *output,
            [&](const mirubo::PieceWriter& put) {
              return mirubo::WriteDataDirCsv(dir, options, today, put);
            });
        !s.ok()) {
      return Fail(s.message());
    }
    return 0;
  }
  // For standard output the callback turns a short write into an IoError status, which it returns
  // to WriteDataDirCsv. written is tested first so the message is the same whichever side noticed.
  bool written = true;
  const mirubo::Status s =
      mirubo::WriteDataDirCsv(dir, options, today, [&written](std::string_view piece) {
        written = std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        return written ? mirubo::Status::Ok()
                       : mirubo::Status::IoError("cannot write the table to standard output");
      });
  if (!written || std::fflush(stdout) != 0) return Fail("cannot write the table to standard output");
  if (!s.ok()) return Fail(s.message());
  return 0;
}

// "前回の起動 2026-12-10 の後のデータ" for a backup whose master record holds that last start.
std::string BackupContents(const std::filesystem::path& dir, const std::string& name) {
  // A backup whose last start cannot be read still gets a line, saying its contents' date is
  // unknown.
  const std::optional<mirubo::Date> last = mirubo::BackupLastStart(dir, name);
  if (!last) return "中身の日付は分かりません";
  return "前回の起動 " + mirubo::BackupName(*last) + " の後のデータ";
}

// Lists the backups restore can put back, each with the day whose data it holds.
int ListRestorable(const std::filesystem::path& dir) {
  // An empty list of backups is a failure, exit 2, not an empty listing.
  const std::vector<std::string> names = mirubo::ListBackups(dir);
  if (names.empty()) return Fail(dir.string() + " にはバックアップがありません");
  std::cout << dir.string() << " のバックアップ (mirubo-data restore [DIR] 名前 で戻します):\n";
  for (const std::string& name : names) {
    std::cout << "  " << name << "  " << BackupContents(dir, name) << '\n';
  }
  return 0;
}

// The hits are built whole in memory and written with one fwrite, so a failed search prints
// nothing to standard output.
int Search(const std::filesystem::path& dir, const mirubo::SearchOptionTexts& options, bool csv) {
  std::string output;
  if (mirubo::Status s =
          mirubo::SearchDataDir(dir, options, csv, mirubo::SystemClock().Today(), &output);
      !s.ok()) {
    return Fail(s.message());
  }
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0) {
    return Fail("cannot write the hits to standard output");
  }
  return 0;
}

// The preview is printed even when the import fails, so the rows it looked at are still shown.
int Import(const std::filesystem::path& dir, const mirubo::ImportCommand& command) {
  mirubo::ImportCommandResult result;
  const mirubo::Status s =
      mirubo::ImportIntoDataDir(dir, command, mirubo::SystemClock().Today(), &result);
  std::cout << result.preview;
  // Standard output is flushed before Fail writes to standard error, keeping preview and error in
  // order.
  if (!s.ok()) {
    std::cout.flush();
    return Fail(s.message());
  }
  if (command.dryRun) {
    std::cout << "(--dry-run: 何も書いていません)\n";
  } else {
    std::cout << result.imported << "件を取り込みました\n";
  }
  std::cout.flush();
  // Refused rows turn a successful import into exit 3, listed on standard error after the count.
  if (result.refused.empty()) return 0;
  std::string listed = "mirubo-data: 取り込めなかった行 " + std::to_string(result.refused.size()) +
                       "件:\n";
  for (const std::string& line : result.refused) listed += "  " + line + "\n";
  std::cerr << listed;
  return kExitSomeRefused;
}

// Checks the name and the backup folder before taking the lock, asks unless --yes, then restores
// and reports the name the replaced data was kept under.
int Restore(const std::filesystem::path& dir, const std::string& name, bool yes) {
  // Nothing is made in a folder that holds no such backup, not even the lock file.
  if (!mirubo::IsBackupName(name)) {
    return Fail("\"" + name + "\" はバックアップの名前ではありません (YYYY-MM-DD など)");
  }
  std::error_code ec;
  // An error while looking at the path counts as no such backup, because ec is not inspected.
  if (!std::filesystem::is_directory(dir / mirubo::kBackupFolderName / name, ec)) {
    return Fail(dir.string() + " にバックアップ " + name +
                " がありません。mirubo-data restore で一覧を表示します");
  }
  // The lock object lives until Restore returns, so it covers both the journal inspection and the
  // restore.
  mirubo::DataDirLock lock;
  if (mirubo::Status s = lock.Acquire(dir); !s.ok()) return Fail(s.message());
  bool pending = false, complete = false;
  // The journal status is ignored: if inspection fails, pending stays false and the prompt just
  // leaves out the line about the half-written change.
  static_cast<void>(mirubo::InspectJournal(dir, &pending, &complete));
  if (!yes) {
    std::cout << dir.string() << " にバックアップ " << name << " (" << BackupContents(dir, name)
              << ") を戻します。\n";
    // The warning about dated backups is shown only for names without "-before-restore", the kind
    // the restore itself keeps.
    if (name.find("-before-restore") == std::string::npos) {
      std::cout << "日付のバックアップはその日の最初の起動の前に作られたもので、その日に入力した"
                   "データは含まれません。\n";
    }
    if (pending) {
      std::cout << "書きかけの変更 (" << mirubo::kJournalFileName << ") が残っています。"
                << (complete ? "先に書き終えてから" : "不完全なため捨ててから") << "戻します。\n";
    }
    std::cout << "今のデータは別のバックアップとして保管します。戻しますか？ [y/N] " << std::flush;
    std::string answer;
    // Only "y", "Y" and "yes" go ahead. End of input or any other answer restores nothing and
    // exits 2.
    if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes")) {
      return Fail("何も戻していません");
    }
  }
  std::string kept_as;
  // kNone stays when there was no half-written change; the two other outcomes each print their own
  // line below.
  mirubo::JournalRecovery recovered = mirubo::JournalRecovery::kNone;
  const mirubo::Status s =
      mirubo::RestoreBackup(dir, name, mirubo::SystemClock().Today(), &kept_as, &recovered);
  if (!s.ok()) return Fail(s.message());
  if (recovered == mirubo::JournalRecovery::kApplied) {
    std::cout << "書きかけの変更を書き終えてから保管しました。\n";
  } else if (recovered == mirubo::JournalRecovery::kDiscarded) {
    std::cout << "不完全な書きかけの変更を捨てました。\n";
  }
  // kept_as is the backup the replaced data went into, named so the user can put it back with
  // restore.
  std::cout << dir.string() << ": バックアップ " << name
            << " を戻しました。戻す前のデータは backup/" << kept_as
            << " にあります (mirubo-data restore " << kept_as << " で元に戻せます)\n";
  return 0;
}

// An empty history is not a failure: it prints one line and exits 0.
int ListUndo(const std::filesystem::path& dir) {
  std::vector<mirubo::UndoListEntry> steps;
  if (mirubo::Status s = mirubo::ListUndoSteps(dir, &steps); !s.ok()) return Fail(s.message());
  if (steps.empty()) {
    std::cout << dir.string() << ": 元に戻せる操作はありません\n";
    return 0;
  }
  std::string out;
  for (const mirubo::UndoListEntry& step : steps) {
    // If localtime_r fails, made stays empty and the time column is left blank.
    char made[32] = "";
    const std::time_t at = static_cast<std::time_t>(step.madeAt);
    std::tm local{};
    if (localtime_r(&at, &local) != nullptr) {
      std::strftime(made, sizeof made, "%Y-%m-%d %H:%M", &local);
    }
    // One tab-separated row per step: number, "%Y-%m-%d %H:%M" time, name (prefixed when already
    // taken back), then the step's files joined by single spaces.
    out += std::to_string(step.number) + "\t" + made + "\t" +
           (step.undone ? "(元に戻し済み) " : "") + step.name + "\t";
    for (size_t k = 0; k < step.files.size(); ++k) out += (k ? " " : "") + step.files[k];
    out += '\n';
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write the list to standard output");
  }
  return 0;
}

// Locks the directory, loads only the master record into a fresh session, then takes one step back
// or forward through the kept history.
int StepThroughHistory(const std::filesystem::path& dir, mirubo::UndoDirection direction) {
  mirubo::DataDirLock lock;
  if (mirubo::Status s = lock.Acquire(dir); !s.ok()) return Fail(s.message());
  mirubo::Session session;
  session.dataDir = dir;
  if (mirubo::Status s = mirubo::LoadMasterRecord(dir, &session.master); !s.ok()) {
    return Fail(s.message());
  }
  // This is read before the step is taken, while UndoNamesOf still reports the step about to be
  // undone, so the note about posting again can be printed after it succeeds.
  const bool startUp =
      direction == mirubo::UndoDirection::kUndo && mirubo::UndoNamesOf(dir).undoIsStartUpPosting;
  std::string name;
  const mirubo::Status s = mirubo::StepThroughHistory(&session, direction, &name);
  if (!s.ok()) return Fail(s.message());
  std::cout << dir.string() << ": "
            << (direction == mirubo::UndoDirection::kUndo ? "元に戻しました: " : "やり直しました: ")
            << name << '\n';
  if (startUp) std::cout << "引落日と残り回数も戻したため、次回の起動時にもう一度記帳されます。\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0]; options and positional words may come in any order.
  const std::vector<std::string> args(argv + 1, argv + argc);
  Arguments parsed;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (args[i] == "-h" || args[i] == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (args[i] == "--version") {
      std::cout << "mirubo-data " << mirubo::kVersionNumber << '\n';
      return 0;
    }
    if (TakeOption(args, &i, "--data-dir", &parsed.dataDirOption, &error) ||
        TakeOption(args, &i, "--today", &parsed.today, &error) ||
        TakeOption(args, &i, "--from", &parsed.from, &error) ||
        TakeOption(args, &i, "--to", &parsed.to, &error) ||
        TakeOption(args, &i, "--encoding", &parsed.encoding, &error) ||
        TakeOption(args, &i, "--output", &parsed.output, &error) ||
        TakeOption(args, &i, "--min", &parsed.min, &error) ||
        TakeOption(args, &i, "--max", &parsed.max, &error) ||
        TakeOption(args, &i, "--major", &parsed.major, &error) ||
        TakeOption(args, &i, "--ledger", &parsed.ledger, &error) ||
        TakeOption(args, &i, "--into", &parsed.into, &error) ||
        TakeOption(args, &i, "--preset", &parsed.preset, &error)) {
      // A missing value ends the run; otherwise the option was taken and the loop moves on.
      if (!error.empty()) return Fail(error);
      continue;
    }
    if (args[i] == "--csv" || args[i] == "--list") {
      (args[i] == "--csv" ? parsed.csv : parsed.list) = true;
      continue;
    }
    if (args[i] == "--dry-run" || args[i] == "--statement-debit-dates") {
      (args[i] == "--dry-run" ? parsed.dryRun : parsed.statementDebitDates) = true;
      continue;
    }
    if (args[i] == "--from-today" || args[i] == "--yes") {
      (args[i] == "--yes" ? parsed.yes : parsed.fromToday) = true;
      continue;
    }
    // A lone "-" or an empty word such as "" is kept as a positional word, which lets search take
    // "" as its text.
    if (args[i].size() > 1 && args[i][0] == '-') return Fail("unknown option " + args[i]);
    positional.push_back(args[i]);
  }
  if (positional.empty()) return Fail("no command given; see mirubo-data --help");
  parsed.command = positional[0];
  std::optional<std::string> backup;
  // With "restore foo" (two words) and foo not a backup name, foo stays as DIR and the backups
  // there are listed. With three words the last must be a backup name.
  if (parsed.command == "restore") {
    // The last word is the backup when it names one; otherwise the backups are listed.
    if (positional.size() >= 2 && mirubo::IsBackupName(positional.back())) {
      backup = positional.back();
      positional.pop_back();
    } else if (positional.size() > 2) {
      return Fail("\"" + positional.back() + "\" はバックアップの名前ではありません");
    }
  } else if (parsed.yes) {
    return Fail("--yes belongs to restore only");
  }
  mirubo::SearchOptionTexts search;
  if (parsed.command == "search") {
    // The search text is the last positional word, taken off so that only the command and an
    // optional DIR remain.
    if (positional.size() < 2) return Fail("search needs the text to find (\"\" finds every line)");
    search = {positional.back(), parsed.from,  parsed.to,    parsed.min,
              parsed.max,        parsed.major, parsed.ledger};
    positional.pop_back();
  } else if (parsed.min || parsed.max || parsed.major || parsed.ledger || parsed.csv) {
    return Fail("--min, --max, --major, --ledger and --csv belong to search only");
  }
  if (parsed.list && parsed.command != "undo") return Fail("--list belongs to undo only");
  mirubo::ImportCommand import;
  if (parsed.command == "import") {
    // A missing --into is passed on as an empty string; ImportIntoDataDir decides what that means.
    if (positional.size() < 2) return Fail("import には明細のファイルが要ります");
    import.file = positional.back();
    import.into = parsed.into.value_or("");
    import.preset = parsed.preset.value_or("");
    import.dryRun = parsed.dryRun;
    import.statementDebitDates = parsed.statementDebitDates;
    positional.pop_back();
  } else if (parsed.into || parsed.preset || parsed.dryRun || parsed.statementDebitDates) {
    return Fail("--into, --preset, --dry-run and --statement-debit-dates belong to import only");
  }
  // After restore, search and import took their last word, at most the command and DIR may remain.
  if (positional.size() > 2) return Fail("too many arguments; see mirubo-data --help");
  if (positional.size() == 2) parsed.dir = positional[1];
  if ((parsed.today || parsed.fromToday) && parsed.command != "catch-up") {
    return Fail("--today and --from-today belong to catch-up only");
  }
  if ((parsed.from || parsed.to) && parsed.command != "export-csv" && parsed.command != "search") {
    return Fail("--from and --to belong to export-csv and search only");
  }
  if ((parsed.encoding || parsed.output) && parsed.command != "export-csv") {
    return Fail("--encoding and --output belong to export-csv only");
  }
  mirubo::CsvExportOptions csv_options;
  if (parsed.command == "export-csv") {
    if (mirubo::Status s =
            mirubo::ParseCsvExportOptions(parsed.from, parsed.to, parsed.encoding, &csv_options);
        !s.ok()) {
      return Fail(s.message());
    }
    // "--output=" gives an empty name, which is refused here instead of reaching the file writer.
    if (parsed.output && parsed.output->empty()) return Fail("--output needs a file name");
  }
  // A positional DIR wins over --data-dir; ResolveDataDir applies the remaining defaults.
  const std::filesystem::path dir =
      mirubo::ResolveDataDir(parsed.dir ? parsed.dir : parsed.dataDirOption);
  if (parsed.command == "dump") return Dump(dir);
  if (parsed.command == "check") return Check(dir);
  if (parsed.command == "catch-up") return CatchUp(dir, parsed.today, parsed.fromToday);
  if (parsed.command == "export-csv") return ExportCsv(dir, csv_options, parsed.output);
  if (parsed.command == "search") return Search(dir, search, parsed.csv);
  if (parsed.command == "import") return Import(dir, import);
  if (parsed.command == "restore") {
    return backup ? Restore(dir, *backup, parsed.yes) : ListRestorable(dir);
  }
  // undo --list is matched before plain undo, so listing never steps through the history.
  if (parsed.command == "undo" && parsed.list) return ListUndo(dir);
  if (parsed.command == "undo") return StepThroughHistory(dir, mirubo::UndoDirection::kUndo);
  if (parsed.command == "redo") return StepThroughHistory(dir, mirubo::UndoDirection::kRedo);
  // Anything not matched above is an unknown command, exit 2.
  return Fail("unknown command \"" + parsed.command + "\"; see mirubo-data --help");
}
