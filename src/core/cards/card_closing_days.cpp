/*
 * Reads and writes each card's closing day as text lines, cardN=day or cardN=末, through a
 * FileChange, so a read also sees edits staged in the change. Reading stops at the first line it
 * cannot parse; writing emits lines only for cards with a nonzero day, in card order. The
 * debit-date rule moves a purchase made after its card's closing day into the next month, then
 * hands it to ComputeDebitDate.
 */
#include "cards/card_closing_days.h"

#include "cards/card_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

Status ReadCardClosingDays(const FileChange& files, CardClosingDays* closing) {
  // Cleared first, so a missing file and cards without a line read as 0. On Corrupt, the cards
  // parsed before the bad line keep their values.
  closing->fill(0);
  if (!files.Exists(kCardClosingDaysFileName)) return Status::Ok();
  const std::vector<uint8_t>* bytes = nullptr;
  if (Status s = files.View(kCardClosingDaysFileName, &bytes); !s.ok()) return s;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  int line_number = 0;
  size_t start = 0;
  // Splits on '\n' and trims each line; a last line without '\n' still counts, and blank lines are
  // counted but skipped.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    const auto bad = [&] {
      return Status::Corrupt(std::string(kCardClosingDaysFileName) + ": " +
                             std::to_string(line_number) + "行目が読めません: " + line);
    };
    // rfind at 0 tests for the prefix "card". substr(4, equals - 4) is the number between "card"
    // and '='; for example "card16=3" gives 16, which is outside 1..kCardCount, so the line is
    // Corrupt.
    if (line.rfind("card", 0) != 0 || equals == std::string::npos) return bad();
    const std::optional<int> card = ParseNumberInRange(line.substr(4, equals - 4), 1, kCardCount);
    const std::string value = Trim(line.substr(equals + 1));
    const std::optional<int> day =
        value == "末" ? std::optional<int>(kMonthEndClosingDay) : ParseNumberInRange(value, 1, 31);
    // A later line for the same card overrides an earlier one.
    if (!card || !day) return bad();
    (*closing)[*card - 1] = *day;
  }
  return Status::Ok();
}

// Nothing is staged in this change, so the read sees the files as they are on disk.
Status ReadCardClosingDays(const std::filesystem::path& dir, CardClosingDays* closing) {
  const FileChange files(dir);
  return ReadCardClosingDays(files, closing);
}

void WriteCardClosingDays(FileChange* change, const CardClosingDays& closing) {
  std::string text;
  for (int n = 1; n <= kCardCount; ++n) {
    const int day = closing[n - 1];
    // 0 means no closing day, so such a card gets no line.
    if (day == 0) continue;
    text += "card" + std::to_string(n) + "=" +
            (day == kMonthEndClosingDay ? std::string("末") : std::to_string(day)) + "\n";
  }
  // When no card has a day, the file is removed rather than left empty.
  if (text.empty()) {
    change->Remove(kCardClosingDaysFileName);
  } else {
    change->Replace(kCardClosingDaysFileName, std::vector<uint8_t>(text.begin(), text.end()));
  }
}

Date ComputeClosingDebitDate(const Date& purchase, const MasterRecord& master, int cardIndex,
                             int closingDay) {
  // A closing day of 0, or a purchase on or before it, keeps the purchase's month. With
  // kMonthEndClosingDay (31), every day of every month is at most 31, so a purchase never shifts.
  if (closingDay <= 0 || purchase.day <= closingDay) {
    return ComputeDebitDate(purchase, master, cardIndex);
  }
  // After the closing day: debited as a purchase of the next month.
  const Date next = purchase.month == 12 ? Date{purchase.year + 1, 1, 1}
                                         : Date{purchase.year, purchase.month + 1, 1};
  return ComputeDebitDate(next, master, cardIndex);
}

}  // namespace mirubo
