/*
 * Parses the values of statement cells: NFKC-normalized text, dates and yen amounts. Each parser
 * first normalizes with ICU and removes blanks and quotes, then scans with TakeNumber and checks
 * the result. A date is read from eight digits, from a Western or Japanese-era year followed by
 * "/", "-", "." or 年月日 marks, or from three separate cells, and RealDate checks that the day
 * exists. An amount may carry sign marks, parentheses, a yen mark, a trailing 円 and thousands
 * commas. Era names come from ICU's Japanese calendar, built once on first use.
 */
#include "import/statement_values.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "storage/calendar.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Lets pure ASCII skip the ICU normalizer.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at text[*at...] as a number; false when there is none or too many.
bool TakeNumber(std::string_view text, size_t* at, int* value) {
  const size_t start = *at;
  int v = 0;
  while (*at < text.size() && IsDigit(text[*at]) && *at - start < 9) {
    v = v * 10 + (text[*at] - '0');
    ++*at;
  }
  if (*at == start || (*at < text.size() && IsDigit(text[*at]))) return false;
  *value = v;
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// DaysInMonth rejects days that do not exist, such as 2026-02-30.
std::optional<Date> RealDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > DaysInMonth(year, month)) return std::nullopt;
  return Date{year, month, day};
}

// The Japanese eras ICU's Japanese calendar knows, by name ("令和") and by letter ("R"), and the
// Western year of year `year` of era `era`.
class JapaneseEras {
 public:
  // When ICU fails, the era list stays empty, so era years never parse and only Western years are
  // read.
  JapaneseEras() {
    UErrorCode error = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    icu::DateFormatSymbols symbols(locale, "japanese", error);
    calendar_.reset(icu::Calendar::createInstance(locale, error));
    if (U_FAILURE(error) || !calendar_) return;
    int32_t count = 0, narrow_count = 0;
    const icu::UnicodeString* names = symbols.getEras(count);
    const icu::UnicodeString* letters = symbols.getNarrowEras(narrow_count);
    for (int32_t i = 0; i < count; ++i) {
      Era era;
      era.index = i;
      names[i].toUTF8String(era.name);
      if (i < narrow_count) letters[i].toUTF8String(era.letter);
      // Only one-byte letters are kept, because EraAt compares a single character.
      if (era.letter.size() != 1) era.letter.clear();
      eras_.push_back(std::move(era));
    }
  }

  // The era `text` begins with (the longest name first, then a letter); *length is its length.
  std::optional<int> EraAt(std::string_view text, size_t* length) const {
    // The longest matching name wins, so a name that begins another does not shadow it.
    std::optional<int> found;
    for (const Era& era : eras_) {
      if (!era.name.empty() && StartsWith(text, era.name) &&
          (!found || era.name.size() > *length)) {
        found = era.index;
        *length = era.name.size();
      }
    }
    if (found) return found;
    for (const Era& era : eras_) {
      if (!era.letter.empty() && !text.empty() &&
          (text[0] == era.letter[0] || text[0] == era.letter[0] - 'A' + 'a')) {
        *length = 1;
        return era.index;
      }
    }
    return std::nullopt;
  }

  // Clearing first keeps fields from an earlier call from affecting this one. For example, era 令和,
  // year 8 gives 2026.
  std::optional<int> WesternYear(int era, int year) const {
    if (!calendar_ || year < 1 || year > 99) return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    calendar_->clear();
    calendar_->set(UCAL_ERA, era);
    calendar_->set(UCAL_YEAR, year);
    calendar_->set(UCAL_MONTH, UCAL_JULY);
    calendar_->set(UCAL_DATE, 1);
    const int32_t western = calendar_->get(UCAL_EXTENDED_YEAR, error);
    if (U_FAILURE(error)) return std::nullopt;
    return western;
  }

 private:
  struct Era {
    int index = 0;
    std::string name;
    std::string letter;
  };
  std::vector<Era> eras_;
  std::unique_ptr<icu::Calendar> calendar_;
};

// Built once, on first use, as a function-local static.
const JapaneseEras& Eras() {
  static const JapaneseEras eras;
  return eras;
}

// The year at text[*at...]: four Western digits, or an era and its year ("R8", "令和8", "令和元").
std::optional<int> TakeYear(std::string_view text, size_t* at) {
  // Any run of 1 to 9 digits is taken as a Western year here; RealDate later limits it to 1..9999.
  if (*at < text.size() && IsDigit(text[*at])) {
    int year = 0;
    if (!TakeNumber(text, at, &year)) return std::nullopt;
    return year;
  }
  size_t length = 0;
  const std::optional<int> era = Eras().EraAt(text.substr(*at), &length);
  if (!era) return std::nullopt;
  *at += length;
  int year = 0;
  // "元" stands for year 1 of the era.
  if (StartsWith(text.substr(*at), "元")) {
    year = 1;
    *at += std::string_view("元").size();
  } else if (!TakeNumber(text, at, &year)) {
    return std::nullopt;
  }
  return Eras().WesternYear(*era, year);
}

// NFKC runs before this, so a full-width space has already become an ASCII space and is removed
// too: "2026 / 12 / 1" becomes "2026/12/1".
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '"') out += c;
  }
  return out;
}

}  // namespace

// Any ICU failure returns the input unchanged rather than an error. For example, "ｱﾏｿﾞﾝ" becomes
// "アマゾン".
std::string NfkcText(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(error);
  if (U_FAILURE(error) || nfkc == nullptr) return std::string(utf8);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  const icu::UnicodeString normal = nfkc->normalize(text, error);
  if (U_FAILURE(error)) return std::string(utf8);
  std::string out;
  normal.toUTF8String(out);
  return out;
}

std::optional<Date> ParseStatementDate(std::string_view raw) {
  const std::string text = WithoutBlanks(NfkcText(raw));
  // Eight digits are read as year, month and day: 20261202 gives 2026, 12, 2.
  if (text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit)) {
    const int key = std::stoi(text);
    return RealDate(key / 10000, key / 100 % 100, key % 100);
  }
  size_t at = 0;
  const std::optional<int> year = TakeYear(text, &at);
  if (!year) return std::nullopt;
  // The separator after the year decides the ones after the month and the day.
  const std::string_view rest = std::string_view(text).substr(at);
  std::string_view after_year, after_month, after_day;
  // With 年 after the year, 月 must follow the month and 日 may follow the day.
  if (StartsWith(rest, "年")) {
    after_year = "年";
    after_month = "月";
    after_day = "日";
  } else if (!rest.empty() && (rest[0] == '/' || rest[0] == '-' || rest[0] == '.')) {
    // The separator after the year must also follow the month, so "2026/12-01" is refused; no mark
    // follows the day.
    after_year = after_month = rest.substr(0, 1);
  } else {
    return std::nullopt;
  }
  at += after_year.size();
  int month = 0, day = 0;
  if (!TakeNumber(text, &at, &month)) return std::nullopt;
  if (!StartsWith(std::string_view(text).substr(at), after_month)) return std::nullopt;
  at += after_month.size();
  if (!TakeNumber(text, &at, &day)) return std::nullopt;
  if (StartsWith(std::string_view(text).substr(at), after_day)) at += after_day.size();
  // Anything left after the day, such as a time, refuses the date.
  if (at != text.size()) return std::nullopt;
  return RealDate(*year, month, day);
}

// Each cell may end with its 年, 月 or 日 mark. For example, "2026", "12" and "7" give 2026-12-07.
std::optional<Date> ParseStatementDateParts(std::string_view year_text, std::string_view month_text,
                                            std::string_view day_text) {
  const std::string year_cell = WithoutBlanks(NfkcText(year_text));
  size_t at = 0;
  const std::optional<int> year = TakeYear(year_cell, &at);
  if (!year) return std::nullopt;
  if (StartsWith(std::string_view(year_cell).substr(at), "年")) at += std::string_view("年").size();
  if (at != year_cell.size()) return std::nullopt;
  int month = 0, day = 0;
  const std::string month_cell = WithoutBlanks(NfkcText(month_text));
  const std::string day_cell = WithoutBlanks(NfkcText(day_text));
  at = 0;
  if (!TakeNumber(month_cell, &at, &month)) return std::nullopt;
  if (at != month_cell.size() && month_cell.substr(at) != "月") return std::nullopt;
  at = 0;
  if (!TakeNumber(day_cell, &at, &day)) return std::nullopt;
  if (at != day_cell.size() && day_cell.substr(at) != "日") return std::nullopt;
  return RealDate(*year, month, day);
}

std::optional<int64_t> ParseStatementAmount(std::string_view raw) {
  std::string text = WithoutBlanks(NfkcText(raw));
  bool negative = false;
  const auto strip_prefix = [&text](std::string_view mark) {
    if (!StartsWith(text, mark)) return false;
    text.erase(0, mark.size());
    return true;
  };
  const auto strip_suffix = [&text](std::string_view mark) {
    if (text.size() < mark.size() || text.compare(text.size() - mark.size(), mark.size(), mark)) {
      return false;
    }
    text.erase(text.size() - mark.size());
    return true;
  };
  // A leading sign is looked for before any yen mark, and again after it, so "-¥100" and "¥-100"
  // both read -100.
  for (std::string_view mark : {"-", "−", "△", "▲", "▼"}) {
    if (strip_prefix(mark)) {
      negative = true;
      break;
    }
  }
  // An amount in parentheses is negative: "(1,200)" reads -1200.
  if (!negative && StartsWith(text, "(") && strip_suffix(")")) {
    text.erase(0, 1);
    negative = true;
  }
  for (std::string_view mark : {"¥", "\\", "￥"}) {
    if (strip_prefix(mark)) break;
  }
  if (!negative) {
    for (std::string_view mark : {"-", "−", "△", "▲"}) {
      if (strip_prefix(mark)) {
        negative = true;
        break;
      }
    }
  }
  // A trailing 円 is optional.
  static_cast<void>(strip_suffix("円"));
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  bool digit_seen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      // Refusing before a thirteenth digit caps the value at 999,999,999,999, far inside int64_t.
      if (value > 99'999'999'999) return std::nullopt;
      value = value * 10 + (c - '0');
      digit_seen = true;
    } else if (c == ',' && digit_seen && i + 1 < text.size()) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (!digit_seen) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace mirubo
