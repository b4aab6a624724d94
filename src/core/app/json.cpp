/*
 * Builds JSON values through factories and Append/Set, and writes them as indented text into a
 * JsonBuffer. WriteJsonValue recurses by kind. WriteJsonString copies runs of printable ASCII and
 * well-formed UTF-8 in one append, escapes control characters, quotes and backslashes, and
 * replaces bad bytes. ToJson writes from depth 0 and ends the text with a newline.
 */
#include "app/json.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace mirubo {

// Each factory starts from a null value and sets only the kind and its one field.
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

// Returns a reference into `items_`; a later Append or Set may reallocate the vector and
// invalidate it.
JsonValue& JsonValue::Append(JsonValue value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Key and value are pushed side by side, so a key's index in `keys_` is its value's index in
// `items_`. A repeated key is stored again, and lookups find the first.
JsonValue& JsonValue::Set(std::string key, JsonValue value) {
  keys_.push_back(std::move(key));
  items_.push_back(std::move(value));
  return items_.back();
}

bool JsonValue::Has(std::string_view key) const {
  return kind_ == Kind::kObject && std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// A linear search. A non-object or a missing key gives one static null, so reads can chain:
// v["a"]["b"] on a missing "a" yields null.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  static const JsonValue kNull;
  if (kind_ != Kind::kObject) return kNull;
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? kNull : items_[static_cast<size_t>(it - keys_.begin())];
}

// Out of range, or not an array: the same static null.
const JsonValue& JsonValue::operator[](size_t index) const {
  static const JsonValue kNull;
  return kind_ == Kind::kArray && index < items_.size() ? items_[index] : kNull;
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // Lead bytes C0, C1 and F5 to FF are refused outright. Starting at C2 means a two-byte sequence
  // can never be overlong.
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
  // A sequence cut off by the end of the text is refused.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is overlong. ED A0 80 decodes to D800, a surrogate.
  // F4 90 80 80 decodes to 0x110000, above 0x10FFFF. Each gives 0.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// The short escape of a character JSON does not take as it is, or nullptr.
const char* ShortEscape(unsigned char c) {
  // Only these seven bytes get short escapes; '/' is left as it is.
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

bool IsPlain(const JsonValue& value) {
  return value.kind() != JsonValue::Kind::kArray && value.kind() != JsonValue::Kind::kObject;
}

}  // namespace

void WriteJsonString(std::string_view text, JsonBuffer* out) {
  static const char kHex[] = "0123456789abcdef";
  out->Append('"');
  for (size_t i = 0; i < text.size();) {
    // A run of plain characters and well-formed UTF-8 goes over as it is, in one append.
    size_t end = i;
    // The run ends at the first byte that needs an escape or does not start a well-formed
    // sequence.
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
    // After a run, the loop restarts so that the byte that stopped it is handled by the cases
    // below.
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
      // Each bad byte is replaced on its own: a lead E3 followed by one continuation byte and then
      // ASCII gives two U+FFFD.
      out->Append("\xEF\xBF\xBD");  // U+FFFD
      ++i;
    }
  }
  out->Append('"');
}

void WriteJsonInt(int64_t value, JsonBuffer* out) {
  // 24 bytes hold the longest int64 text, the 20 characters of -9223372036854775808.
  char* at = out->Room(24);
  if (value >= 0 && value <= 9) {  // as most amounts of a line are: 0
    *at = static_cast<char>('0' + value);
    out->Commit(at + 1);
    return;
  }
  out->Commit(std::to_chars(at, at + 24, value).ptr);
}

void WriteJsonNumber(double value, JsonBuffer* out) {
  // NaN and the infinities have no JSON form.
  if (!std::isfinite(value)) {
    out->Append("null");
    return;
  }
  char buffer[64];
  // to_chars with no format or precision gives the shortest text that reads back as the same
  // double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out->Append(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteJsonValue(const JsonValue& value, int depth, JsonBuffer* out) {
  switch (value.kind()) {
    case JsonValue::Kind::kNull:
      out->Append("null");
      return;
    case JsonValue::Kind::kBool:
      out->Append(value.AsBool() ? "true" : "false");
      return;
    case JsonValue::Kind::kInt:
      WriteJsonInt(value.AsInt(), out);
      return;
    case JsonValue::Kind::kNumber:
      WriteJsonNumber(value.AsNumber(), out);
      return;
    case JsonValue::Kind::kString:
      WriteJsonString(value.AsString(), out);
      return;
    case JsonValue::Kind::kArray: {
      // An empty array is written as [] with no line break.
      if (value.size() == 0) {
        out->Append("[]");
        return;
      }
      // An array of plain values stays on one line, as [1, 2, 3]. If any item is an array or
      // object, every item goes on its own line at depth + 1, and the closing bracket goes on a
      // line at `depth`.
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
        WriteJsonValue(value[i], depth + 1, out);
      }
      if (!plain) out->NewLine(depth);
      out->Append(']');
      return;
    }
    case JsonValue::Kind::kObject: {
      // An object always puts each key on its own line, even with plain values: {"a": 1} becomes
      // {, then two blanks and "a": 1, then }.
      if (value.keys().empty()) {
        out->Append("{}");
        return;
      }
      out->Append('{');
      for (size_t i = 0; i < value.keys().size(); ++i) {
        if (i > 0) out->Append(',');
        out->NewLine(depth + 1);
        WriteJsonString(value.keys()[i], out);
        out->Append(": ");
        WriteJsonValue(value[value.keys()[i]], depth + 1, out);
      }
      out->NewLine(depth);
      out->Append('}');
      return;
    }
  }
}

std::string ToJson(const JsonValue& value) {
  JsonBuffer out;
  WriteJsonValue(value, 0, &out);
  // The text always ends with a line break.
  out.Append('\n');
  return std::string(out.view());
}

}  // namespace mirubo
