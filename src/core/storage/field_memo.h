#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "storage/text_field.h"

// Answers per distinct stored bytes, for readers that look at many ledger lines: the lines of a
// household repeat their items, so each distinct field is decoded and answered once, and a field
// that repeats the line before it is not even looked up.
namespace mirubo {

// An answer per distinct run of at most kKeyWords * 8 bytes, made once by the caller's `make`.
template <typename Answer, size_t kKeyWords>
class ByteMemo {
 public:
  static constexpr size_t kMaxWidth = kKeyWords * sizeof(uint64_t);

  ByteMemo() : slots_(kFirstSlots) {}

  // The answer for the `width` bytes at `bytes` (width at most kMaxWidth): make(bytes) the first
  // time they are met. The reference holds until the next call. Looking up bytes met before calls
  // nothing and is built into the caller: it is done for every line read.
  template <typename Make>
  [[gnu::always_inline]] const Answer& operator()(const uint8_t* bytes, size_t width, Make make) {
    const Key key = KeyOf(bytes, width);
    if (last_ != nullptr && SameKey(key, last_->key)) return last_->answer;
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (!slot->used) [[unlikely]] slot = Add(slot, key, hash, bytes, make);
    last_ = slot;
    return slot->answer;
  }

 private:
  using Key = std::array<uint64_t, kKeyWords>;
  struct Slot {
    Key key{};
    uint64_t hash = 0;
    Answer answer{};
    bool used = false;
  };
  // Room for the items of a household before the table first grows.
  static constexpr size_t kFirstSlots = 64;
  static constexpr int kFirstShift = 64 - 6;

  static uint64_t Load(const uint8_t* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
  }
  // The bytes, zero beyond `width`. The widths of the ledgers' item fields (12 and 20 bytes, and
  // both together) are loaded a word at a time, a few moves rather than a call: a field is looked
  // up for every line read.
  static Key KeyOf(const uint8_t* bytes, size_t width) {
    if constexpr (kKeyWords >= 3) {
      switch (width) {
        case 12:
          return Key{Load(bytes, 8), Load(bytes + 8, 4)};
        case 20:
          return Key{Load(bytes, 8), Load(bytes + 8, 8), Load(bytes + 16, 4)};
        default:
          break;
      }
    }
    if constexpr (kKeyWords == 4) {
      if (width == 32) {
        return Key{Load(bytes, 8), Load(bytes + 8, 8), Load(bytes + 16, 8), Load(bytes + 24, 8)};
      }
    }
    Key key{};
    std::memcpy(key.data(), bytes, width);
    return key;
  }
  static bool SameKey(const Key& a, const Key& b) {
    uint64_t differ = 0;
    for (size_t i = 0; i < kKeyWords; ++i) differ |= a[i] ^ b[i];
    return differ == 0;
  }
  // Each word is multiplied on its own, so that the products are made side by side; every bit of
  // the key reaches the high bits, which place a key in the table.
  static uint64_t HashOf(const Key& key) {
    constexpr uint64_t kMultipliers[4] = {0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F,
                                          0x165667B19E3779F9, 0xD6E8FEB86659FD93};
    static_assert(kKeyWords <= std::size(kMultipliers));
    uint64_t hash = 0;
    for (size_t i = 0; i < kKeyWords; ++i) hash += key[i] * kMultipliers[i];
    return hash;
  }
  // The slot holding `key`, else the free slot where it belongs (open addressing, linear probes).
  Slot* Find(const Key& key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash >> shift_;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && SameKey(slot.key, key))) return &slot;
    }
  }
  // Keeps make(bytes) in `slot`, the free slot where the bytes belong.
  template <typename Make>
  [[gnu::noinline]] Slot* Add(Slot* slot, const Key& key, uint64_t hash, const uint8_t* bytes,
                              Make& make) {
    *slot = {key, hash, make(bytes), true};
    if (++used_ * 2 > slots_.size()) {
      Grow();
      slot = Find(key, hash);
    }
    return slot;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    for (Slot& slot : old) {
      if (slot.used) *Find(slot.key, slot.hash) = std::move(slot);
    }
    last_ = nullptr;
  }

  std::vector<Slot> slots_;
  int shift_ = kFirstShift;  // 64 less the bits that number the slots
  size_t used_ = 0;
  const Slot* last_ = nullptr;  // the slot of the bytes looked up last
};

template <typename Answer>
class FieldMemo {
 public:
  // `answer` is asked about the text DecodeTextField reads from a field, once per distinct bytes.
  explicit FieldMemo(std::function<Answer(const std::string&)> answer)
      : answer_(std::move(answer)) {}

  // The answer for the text field at `place` of `record`. The field's whole width is the key:
  // what lies beyond its text never changes the answer. The reference holds until the next call.
  [[gnu::always_inline]] const Answer& operator()(const uint8_t* record,
                                                  const TextFieldPlace& place) {
    const uint8_t* field = record + place.offset;
    // Item fields are at most 20 bytes wide; a wider one is answered each time.
    if (place.width > Memo::kMaxWidth) [[unlikely]] return AnswerWide(field, place.width);
    return memo_(field, place.width,
                 [&](const uint8_t*) { return answer_(DecodeTextField(field, place.width)); });
  }

 private:
  using Memo = ByteMemo<Answer, 3>;

  [[gnu::noinline]] const Answer& AnswerWide(const uint8_t* field, size_t width) {
    wide_ = answer_(DecodeTextField(field, width));
    return wide_;
  }

  std::function<Answer(const std::string&)> answer_;
  Memo memo_;
  Answer wide_{};
};

}  // namespace mirubo
