#include "app/data_dump.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

#include "accounts/account_file.h"
#include "app/new_installation.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {

// ---- JsonValue ----

JsonValue JsonValue::Bool(bool value) {
  JsonValue v;
  v.kind_ = Kind::kBool;
  v.bool_ = value;
  return v;
}

JsonValue JsonValue::Int(int64_t value) {
  JsonValue v;
  v.kind_ = Kind::kInt;
  v.int_ = value;
  return v;
}

JsonValue JsonValue::Number(double value) {
  JsonValue v;
  v.kind_ = Kind::kNumber;
  v.number_ = value;
  return v;
}

JsonValue JsonValue::String(std::string utf8) {
  JsonValue v;
  v.kind_ = Kind::kString;
  v.string_ = std::move(utf8);
  return v;
}

JsonValue JsonValue::Array() {
  JsonValue v;
  v.kind_ = Kind::kArray;
  return v;
}

JsonValue JsonValue::Object() {
  JsonValue v;
  v.kind_ = Kind::kObject;
  return v;
}

JsonValue& JsonValue::Append(JsonValue value) {
  items_.push_back(std::move(value));
  return items_.back();
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
  keys_.push_back(std::move(key));
  items_.push_back(std::move(value));
  return items_.back();
}

bool JsonValue::Has(std::string_view key) const {
  return kind_ == Kind::kObject && std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  static const JsonValue kNull;
  if (kind_ != Kind::kObject) return kNull;
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? kNull : items_[static_cast<size_t>(it - keys_.begin())];
}

const JsonValue& JsonValue::operator[](size_t index) const {
  static const JsonValue kNull;
  return kind_ == Kind::kArray && index < items_.size() ? items_[index] : kNull;
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  uint32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// The short escape of a character JSON does not take as it is, or nullptr.
const char* ShortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

// The text of a dump as it grows: written through a pointer into room reserved ahead, with no
// character appended one by one and nothing filled in before it is written.
class JsonBuffer {
 public:
  // Room for `size` more bytes at the end; what is written there counts once Commit is told
  // where it ends.
  char* Room(size_t size) {
    if (capacity_ - size_ < size || data_ == nullptr) Grow(size);
    return data_.get() + size_;
  }
  void Commit(char* end) { size_ = static_cast<size_t>(end - data_.get()); }

  void Append(std::string_view text) {
    char* at = Room(text.size());
    std::memcpy(at, text.data(), text.size());
    Commit(at + text.size());
  }
  void Append(char c) {
    char* at = Room(1);
    *at = c;
    Commit(at + 1);
  }
  // A line break, then the blanks of `depth` levels.
  void NewLine(int depth) {
    const size_t blanks = static_cast<size_t>(depth) * 2;
    char* at = Room(1 + blanks);
    *at = '\n';
    std::memset(at + 1, ' ', blanks);
    Commit(at + 1 + blanks);
  }

  std::string_view view() const { return std::string_view(data_.get(), size_); }
  void Clear() { size_ = 0; }

 private:
  void Grow(size_t size) {
    const size_t capacity = std::max({size_ + size, capacity_ * 2, size_t{4096}});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

void WriteString(std::string_view text, JsonBuffer* out) {
  static const char kHex[] = "0123456789abcdef";
  out->Append('"');
  for (size_t i = 0; i < text.size();) {
    // A run of plain characters and well-formed UTF-8 goes over as it is, in one append.
    size_t end = i;
    while (end < text.size()) {
      const unsigned char b = static_cast<unsigned char>(text[end]);
      if (b >= 0x80) {
        const size_t length = Utf8SequenceLength(text, end);
        if (length == 0) break;
        end += length;
      } else if (b >= 0x20 && b != '"' && b != '\\') {
        ++end;
      } else {
        break;
      }
    }
    if (end > i) {
      out->Append(text.substr(i, end - i));
      i = end;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (const char* escape = ShortEscape(c)) {
      out->Append(escape);
      ++i;
    } else if (c < 0x20) {
      out->Append("\\u00");
      out->Append(kHex[c >> 4]);
      out->Append(kHex[c & 0xF]);
      ++i;
    } else if (const size_t length = Utf8SequenceLength(text, i); length > 0) {
      out->Append(text.substr(i, length));
      i += length;
    } else {
      out->Append("\xEF\xBF\xBD");  // U+FFFD
      ++i;
    }
  }
  out->Append('"');
}

// Whether any of the eight bytes at `p` is one JSON escapes: below 0x20, '"' or '\\'. A word
// holds a byte below n (at most 0x80) exactly when (word - n in every byte) & ~word has the top
// bit of some byte set; '"' and '\\' are the bytes below 1 once the word is XORed with them.
bool HasEscapedByte(const uint8_t* p) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = 0x8080808080808080;
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const auto below = [](uint64_t w, uint64_t n) { return (w - kOnes * n) & ~w & kTops; };
  return (below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1)) !=
         0;
}

// Whether the first `length` bytes of a field of `width` bytes may hold a byte JSON escapes,
// looked at eight bytes at a time: a word that reaches past them into the field's blanks, or
// into what follows a NUL byte, may answer yes for nothing, but never no for something. The
// second byte of a double-byte character may be a '\\' too: yes again, for nothing.
bool MayHoldEscapedByte(const uint8_t* field, size_t length, size_t width) {
  size_t at = 0;
  for (; at < length && at + 8 <= width; at += 8) {
    if (HasEscapedByte(field + at)) return true;
  }
  if (at >= length) return false;
  if (width >= 8) return HasEscapedByte(field + width - 8);
  for (; at < length; ++at) {
    if (field[at] < 0x20 || field[at] == '"' || field[at] == '\\') return true;
  }
  return false;
}

// WriteString(DecodeTextField(field, width)), with no string made. The decoder writes
// well-formed UTF-8 only, and a byte below 0x80 only where the field holds that ASCII byte by
// itself: unless the field holds a byte JSON escapes, the decoded text goes over as it is.
void WriteTextField(const uint8_t* field, size_t width, JsonBuffer* out) {
  const size_t length = TextFieldLength(field, width);
  const std::string_view bytes(reinterpret_cast<const char*>(field), length);
  if (MayHoldEscapedByte(field, length, width)) {
    WriteString(DecodeCp932(bytes), out);
    return;
  }
  char* const quote = out->Room(Cp932DecodeRoom(length) + 2);
  char* const end = DecodeCp932Into(bytes, quote + 1);
  *quote = '"';
  *end = '"';
  out->Commit(end + 1);
}

void WriteInt(int64_t value, JsonBuffer* out) {
  char* at = out->Room(24);
  if (value >= 0 && value <= 9) {  // as most amounts of a line are: 0
    *at = static_cast<char>('0' + value);
    out->Commit(at + 1);
    return;
  }
  out->Commit(std::to_chars(at, at + 24, value).ptr);
}

bool IsPlain(const JsonValue& value) {
  return value.kind() != JsonValue::Kind::kArray && value.kind() != JsonValue::Kind::kObject;
}

void WriteValue(const JsonValue& value, int depth, JsonBuffer* out) {
  switch (value.kind()) {
    case JsonValue::Kind::kNull:
      out->Append("null");
      return;
    case JsonValue::Kind::kBool:
      out->Append(value.AsBool() ? "true" : "false");
      return;
    case JsonValue::Kind::kInt:
      WriteInt(value.AsInt(), out);
      return;
    case JsonValue::Kind::kNumber: {
      const double number = value.AsNumber();
      if (!std::isfinite(number)) {
        out->Append("null");
        return;
      }
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
      out->Append(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
      return;
    }
    case JsonValue::Kind::kString:
      WriteString(value.AsString(), out);
      return;
    case JsonValue::Kind::kArray: {
      if (value.size() == 0) {
        out->Append("[]");
        return;
      }
      bool plain = true;
      for (size_t i = 0; i < value.size(); ++i) plain = plain && IsPlain(value[i]);
      out->Append('[');
      for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out->Append(',');
        if (plain) {
          if (i > 0) out->Append(' ');
        } else {
          out->NewLine(depth + 1);
        }
        WriteValue(value[i], depth + 1, out);
      }
      if (!plain) out->NewLine(depth);
      out->Append(']');
      return;
    }
    case JsonValue::Kind::kObject: {
      if (value.keys().empty()) {
        out->Append("{}");
        return;
      }
      out->Append('{');
      for (size_t i = 0; i < value.keys().size(); ++i) {
        if (i > 0) out->Append(',');
        out->NewLine(depth + 1);
        WriteString(value.keys()[i], out);
        out->Append(": ");
        WriteValue(value[value.keys()[i]], depth + 1, out);
      }
      out->NewLine(depth);
      out->Append('}');
      return;
    }
  }
}

// ---- the dump ----

JsonValue Text(const std::string& text) { return JsonValue::String(text); }
JsonValue Num(int64_t value) { return JsonValue::Int(value); }

template <typename Array>
JsonValue TextArray(const Array& texts) {
  JsonValue array = JsonValue::Array();
  for (const std::string& text : texts) array.Append(Text(text));
  return array;
}

template <typename Array>
JsonValue NumberArray(const Array& numbers) {
  JsonValue array = JsonValue::Array();
  for (const auto number : numbers) array.Append(Num(number));
  return array;
}

int Clamp(int count, int high) { return std::clamp(count, 0, high); }

JsonValue CardDefinitionJson(const CardDefinition& card) {
  JsonValue object = JsonValue::Object();
  object.Set("カード名", Text(card.name));
  object.Set("引落日", Num(card.debitDay));
  object.Set("口座名", Text(card.accountName));
  return object;
}

// A JSON document written value by value, either into a JsonValue or straight into text. The
// parts of the dump that grow with the data (month files, account and card files) are written
// through it once, so the built document and the streamed text cannot disagree.
class JsonOut {
 public:
  virtual ~JsonOut() = default;
  virtual void BeginObject() = 0;
  virtual void BeginArray() = 0;
  virtual void End() = 0;
  virtual void Key(std::string_view key) = 0;  // before each value of an object
  virtual void String(std::string_view text) = 0;
  virtual void Int(int64_t value) = 0;
  virtual void Bool(bool value) = 0;

  // A text field of a stored record, read as DecodeTextField reads it.
  virtual void TextField(const uint8_t* field, size_t width) {
    String(DecodeTextField(field, width));
  }
  // A stored record read straight from its bytes: an object of `fields`.
  virtual void Record(std::span<const StoredField> fields, const uint8_t* bytes) {
    BeginObject();
    for (const StoredField& field : fields) {
      Key(field.key);
      if (field.kind == StoredField::Kind::kInt32) {
        Int(DecodeI32LE(bytes + field.offset));
      } else {
        TextField(bytes + field.offset, field.width);
      }
    }
    End();
  }

  // A member of an object: its key, then its value.
  void Field(std::string_view key, std::string_view text) {
    Key(key);
    String(text);
  }
  void Field(std::string_view key, int64_t value) {
    Key(key);
    Int(value);
  }
};

// Builds the JsonValue.
class ValueOut : public JsonOut {
 public:
  JsonValue Take() { return std::move(root_); }

  void BeginObject() override { open_.push_back(&Add(JsonValue::Object())); }
  void BeginArray() override { open_.push_back(&Add(JsonValue::Array())); }
  void End() override { open_.pop_back(); }
  void Key(std::string_view key) override { key_ = key; }
  void String(std::string_view text) override { Add(JsonValue::String(std::string(text))); }
  void Int(int64_t value) override { Add(JsonValue::Int(value)); }
  void Bool(bool value) override { Add(JsonValue::Bool(value)); }

 private:
  JsonValue& Add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return root_;
    }
    JsonValue& into = *open_.back();
    return into.kind() == JsonValue::Kind::kObject ? into.Set(std::move(key_), std::move(value))
                                                   : into.Append(std::move(value));
  }

  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string key_;
};

// Appends the text WriteValue gives, for a value at `depth`. Its arrays hold objects or
// nothing (the one-line layout of arrays of plain values is not made here).
class TextOut : public JsonOut {
 public:
  TextOut(int depth, JsonBuffer* out) : depth_(depth), out_(out) {}

  void BeginObject() override { Open('{'); }
  void BeginArray() override { Open('['); }
  void End() override {
    const Container closed = open_.back();
    open_.pop_back();
    if (closed.items > 0) out_->NewLine(Depth());
    out_->Append(closed.object ? '}' : ']');
  }
  // The key goes out at once, with what separates it from the member before.
  void Key(std::string_view key) override {
    Container& in = open_.back();
    if (in.items++ > 0) out_->Append(',');
    out_->NewLine(Depth());
    WriteString(key, out_);
    out_->Append(": ");
  }
  void String(std::string_view text) override {
    BeforeValue();
    WriteString(text, out_);
  }
  void Int(int64_t value) override {
    BeforeValue();
    WriteInt(value, out_);
  }
  void Bool(bool value) override {
    BeforeValue();
    out_->Append(value ? "true" : "false");
  }
  void TextField(const uint8_t* field, size_t width) override {
    BeforeValue();
    WriteTextField(field, width, out_);
  }
  // The same text the members one by one give, with the text between the values made once for
  // the record's fields and depth.
  void Record(std::span<const StoredField> fields, const uint8_t* bytes) override {
    BeforeValue();
    const std::vector<Piece>& between = Between(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
      Append(between[i]);
      const StoredField& field = fields[i];
      if (field.kind == StoredField::Kind::kInt32) {
        WriteInt(DecodeI32LE(bytes + field.offset), out_);
      } else {
        WriteTextField(bytes + field.offset, field.width, out_);
      }
    }
    Append(between.back());
  }

 private:
  struct Container {
    bool object;
    int items;
  };
  int Depth() const { return depth_ + static_cast<int>(open_.size()); }
  // In an array, what separates a value from the one before; in an object, Key wrote it.
  void BeforeValue() {
    if (open_.empty()) return;
    Container& in = open_.back();
    if (in.object) return;
    if (in.items++ > 0) out_->Append(',');
    out_->NewLine(Depth());
  }
  void Open(char bracket) {
    BeforeValue();
    out_->Append(bracket);
    open_.push_back(Container{bracket == '{', 0});
  }

  // A text between values, also kept in room that a copy of fixed size takes whole.
  struct Piece {
    static constexpr size_t kRoom = 48;
    std::string text;
    std::array<char, kRoom> padded{};
  };
  void Append(const Piece& piece) {
    if (piece.text.size() > Piece::kRoom) {
      out_->Append(piece.text);
      return;
    }
    char* at = out_->Room(Piece::kRoom);
    std::memcpy(at, piece.padded.data(), Piece::kRoom);
    out_->Commit(at + piece.text.size());
  }

  // The texts before each field's value of a record written at the present depth, then the
  // closing text after the last.
  const std::vector<Piece>& Between(std::span<const StoredField> fields) {
    const int depth = Depth();
    if (between_fields_ == fields.data() && between_depth_ == depth) return between_;
    between_fields_ = fields.data();
    between_depth_ = depth;
    between_.clear();
    JsonBuffer text;
    for (size_t i = 0; i < fields.size(); ++i) {
      text.Clear();
      text.Append(i == 0 ? '{' : ',');
      text.NewLine(depth + 1);
      WriteString(fields[i].key, &text);
      text.Append(": ");
      AddPiece(text.view());
    }
    text.Clear();
    text.NewLine(depth);
    text.Append('}');
    AddPiece(text.view());
    return between_;
  }
  void AddPiece(std::string_view text) {
    Piece& piece = between_.emplace_back();
    piece.text = text;
    std::copy_n(text.begin(), std::min(text.size(), Piece::kRoom), piece.padded.begin());
  }

  int depth_;
  JsonBuffer* out_;
  std::vector<Container> open_;
  const StoredField* between_fields_ = nullptr;
  int between_depth_ = -1;
  std::vector<Piece> between_;
};

void CashEntryPart(const CashEntry& entry, JsonOut& out) {
  out.BeginObject();
  out.Field("majorItem", entry.majorItem);
  out.Field("middleItem", entry.middleItem);
  out.Field("minorItem", entry.minorItem);
  out.Field("income", entry.income);
  out.Field("expense", entry.expense);
  out.End();
}

JsonValue CashEntryJson(const CashEntry& entry) {
  ValueOut value;
  CashEntryPart(entry, value);
  return value.Take();
}

JsonValue MasterJson(const MasterRecord& m) {
  JsonValue o = JsonValue::Object();
  o.Set("majorNames", TextArray(m.majorNames));
  JsonValue& middles = o.Set("middleNames", JsonValue::Array());
  for (const auto& of_major : m.middleNames) middles.Append(TextArray(of_major));
  o.Set("月度締切日", Num(m.closingDay));
  o.Set("legacyAccountNames", TextArray(m.legacyAccountNames));
  o.Set("debitCount", Num(m.debitCount));
  JsonValue& debits = o.Set("debits", JsonValue::Array());
  for (int i = 0; i < Clamp(m.debitCount, kDebitSlots); ++i) {
    const ScheduledDebit& debit = m.debits[static_cast<size_t>(i)];
    JsonValue& d = debits.Append(JsonValue::Object());
    d.Set("引落日", Num(debit.debitDay));
    d.Set("大項目", Text(debit.majorItem));
    d.Set("中項目", Text(debit.middleItem));
    d.Set("小項目", Text(debit.minorItem));
    d.Set("金額", Num(debit.amount));
    d.Set("引落先", Text(debit.destination));
    d.Set("回数", Num(debit.remainingCount));
  }
  o.Set("前回起動年", Num(m.lastStartYear));
  o.Set("前回起動月", Num(m.lastStartMonth));
  o.Set("前回起動日", Num(m.lastStartDay));
  o.Set("cardCount", Num(m.cardCount));
  JsonValue& legacy_cards = o.Set("legacyCards", JsonValue::Array());
  for (const CardDefinition& card : m.legacyCards) legacy_cards.Append(CardDefinitionJson(card));
  o.Set("incomeFlags", TextArray(m.incomeFlags));
  o.Set("Windows_Top", Num(m.windowTop));
  o.Set("Windows_Left", Num(m.windowLeft));
  o.Set("メモフォーム表示有無", Num(m.memoShown));
  o.Set("Memo_Top", Num(m.memoTop));
  o.Set("Memo_Left", Num(m.memoLeft));
  o.Set("Memo_Width", Num(m.memoWidth));
  o.Set("Memo_Height", Num(m.memoHeight));
  o.Set("Dentaku_Top", Num(m.calculatorTop));
  o.Set("Dentaku_Left", Num(m.calculatorLeft));
  o.Set("初期表示画面", Num(m.initialScreen));
  o.Set("円グラフデータ表示タイプ", Num(m.pieDataStyle));
  o.Set("棒グラフデータ表示タイプ", Num(m.barDataStyle));
  o.Set("予算データ実装MAX", Num(m.budgetRowCount));
  o.Set("今日は何の日実装MAX", NumberArray(m.anniversaryCounts));
  o.Set("表示有無", Num(m.showAnniversaries));
  o.Set("Version", Num(m.version));
  o.Set("Clip_Top", Num(m.clipboardTop));
  o.Set("Clip_Left", Num(m.clipboardLeft));
  o.Set("cardDebitMonths", NumberArray(m.cardDebitMonths));
  o.Set("複数月指定（開始年）", Num(m.rangeStartYear));
  o.Set("複数月指定（終了年）", Num(m.rangeEndYear));
  o.Set("複数月指定（開始月）", Num(m.rangeStartMonth));
  o.Set("複数月指定（終了月）", Num(m.rangeEndMonth));
  o.Set("グラフ目盛り", Num(m.graphScale));
  o.Set("Icon", Num(m.startMinimised));
  o.Set("graphSettingsTop", Num(m.graphSettingsTop));
  o.Set("graphSettingsLeft", Num(m.graphSettingsLeft));
  o.Set("calculatorEntry", Num(m.calculatorEntry));
  JsonValue& budget = o.Set("budgetRows", JsonValue::Array());
  for (int i = 0; i < Clamp(m.budgetRowCount, kBudgetRows); ++i) {
    const BudgetRow& row = m.budgetRows[static_cast<size_t>(i)];
    JsonValue& r = budget.Append(JsonValue::Object());
    r.Set("予算_大項目", Text(row.majorItem));
    r.Set("予算_金額", Num(row.amount));
  }
  JsonValue& by_day = o.Set("dayAnniversaries", JsonValue::Array());
  for (int i = 0; i < Clamp(m.anniversaryCounts[0], kAnniversarySlots); ++i) {
    const DayAnniversary& a = m.dayAnniversaries[static_cast<size_t>(i)];
    JsonValue& e = by_day.Append(JsonValue::Object());
    e.Set("日", Num(a.day));
    e.Set("日_Data", Text(a.text));
  }
  JsonValue& by_month_day = o.Set("monthDayAnniversaries", JsonValue::Array());
  for (int i = 0; i < Clamp(m.anniversaryCounts[1], kAnniversarySlots); ++i) {
    const MonthDayAnniversary& a = m.monthDayAnniversaries[static_cast<size_t>(i)];
    JsonValue& e = by_month_day.Append(JsonValue::Object());
    e.Set("月日", Text(a.monthDay));
    e.Set("月日_Data", Text(a.text));
  }
  JsonValue& by_weekday = o.Set("weekdayAnniversaries", JsonValue::Array());
  for (int i = 0; i < Clamp(m.anniversaryCounts[2], kAnniversarySlots); ++i) {
    const WeekdayAnniversary& a = m.weekdayAnniversaries[static_cast<size_t>(i)];
    JsonValue& e = by_weekday.Append(JsonValue::Object());
    e.Set("曜日", Text(a.weekday));
    e.Set("曜日_Data", Text(a.text));
  }
  o.Set("予算_表示有無", NumberArray(m.budgetHidden));
  JsonValue& cards = o.Set("cards", JsonValue::Array());
  for (const CardDefinition& card : m.cards) cards.Append(CardDefinitionJson(card));
  o.Set("accountNames", TextArray(m.accountNames));
  o.Set("大項目の割合（複数月）表示対象有無", TextArray(m.rangeShareShown));
  o.Set("consumptionTaxRate", JsonValue::Number(m.consumptionTaxRate));
  return o;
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
    const int count = DecodeI16LE(day);
    if (count <= 0 || count > kMaxDayEntries) continue;
    out.Key(std::to_string(d));
    out.BeginArray();
    for (int i = 0; i < count; ++i) out.Record(kCashEntryFields, day + 2 + i * kCashEntrySize);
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
    const uint8_t* memo = files->bytes.data() + offset;
    if (TextFieldLength(memo, kMemoSlotSize) == 0) continue;
    out.Key(std::to_string(d));
    out.TextField(memo, kMemoSlotSize);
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
                      std::span<const StoredField> fields, JsonOut& out) {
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
      ScanLedgerSlots(bytes.data(), got, slot_size, FieldOffset(fields, "majorItem"));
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
  MasterRecord master;
  if (Status s = LoadMasterRecord(dir, &master); !s.ok()) return s;
  LastAmounts last_amounts;
  if (Status s = LoadLastAmounts(dir, &last_amounts); !s.ok()) return s;
  ClipboardRecord clipboard;
  if (Status s = LoadClipboard(dir, &clipboard); !s.ok()) return s;

  if (Status s = walk->Value("master", MasterJson(master)); !s.ok()) return s;
  JsonValue amounts = JsonValue::Array();
  for (int i = 0; i < kCategorySlots; ++i) {
    JsonValue& of_major = amounts.Append(JsonValue::Array());
    for (int j = 0; j < kCategorySlots; ++j) of_major.Append(Num(last_amounts.at(i, j)));
  }
  if (Status s = walk->Value("lastAmounts", std::move(amounts)); !s.ok()) return s;
  JsonValue clips = JsonValue::Array();
  for (int i = 0; i < Clamp(clipboard.clipCount, kClipboardCapacity); ++i) {
    clips.Append(CashEntryJson(clipboard.clipEntries[static_cast<size_t>(i)]));
  }
  if (Status s = walk->Value("clipboard", std::move(clips)); !s.ok()) return s;
  DataFiles files{dir, {}};
  if (Status s = WalkMonthlyFiles(&files, "cash", "mirubo.", CashFilePart, walk); !s.ok()) {
    return s;
  }
  if (Status s = WalkNumberedFiles(&files, "accounts", kAccountCount, AccountPart, walk); !s.ok()) {
    return s;
  }
  if (Status s = WalkNumberedFiles(&files, "cardFiles", kCardCount, CardFilePart, walk); !s.ok()) {
    return s;
  }
  return WalkMonthlyFiles(&files, "memos", "memo.", MemoFilePart, walk);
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
    WriteValue(value, 1, &out);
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
    WriteString(key, &out);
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
    WriteString(key, out);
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

std::string ToJson(const JsonValue& value) {
  JsonBuffer out;
  WriteValue(value, 0, &out);
  out.Append('\n');
  return std::string(out.view());
}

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
