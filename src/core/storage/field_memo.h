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
  // time they are met. The reference holds until the next call.
  template <typename Make>
  const Answer& operator()(const uint8_t* bytes, size_t width, Make make) {
    const Key key = KeyOf(bytes, width);
    if (last_ != nullptr && key == last_->key) return last_->answer;
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (!slot->used) {
      *slot = {key, hash, make(bytes), true};
      if (++used_ * 2 > slots_.size()) {
        Grow();
        slot = Find(key, hash);
      }
    }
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

  // The bytes, zero beyond `width`. The widths of the ledgers' item fields (12 and 20, and both
  // together) are copied as such, a few moves rather than a call: a field is looked up for every
  // line read.
  static Key KeyOf(const uint8_t* bytes, size_t width) {
    Key key{};
    switch (width) {
      case 12:
        std::memcpy(key.data(), bytes, 12);
        break;
      case 20:
        std::memcpy(key.data(), bytes, 20);
        break;
      case kMaxWidth:
        std::memcpy(key.data(), bytes, kMaxWidth);
        break;
      default:
        std::memcpy(key.data(), bytes, width);
        break;
    }
    return key;
  }

  // Each word is multiplied on its own, so that the products are made side by side, and the sum
  // is mixed once.
  static uint64_t HashOf(const Key& key) {
    constexpr uint64_t kMultipliers[4] = {0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F,
                                          0x165667B19E3779F9, 0xD6E8FEB86659FD93};
    uint64_t hash = 0;
    for (size_t i = 0; i < kKeyWords; ++i) hash += key[i] * kMultipliers[i % 4];
    hash ^= hash >> 29;
    hash *= kMultipliers[0];
    return hash ^ (hash >> 32);
  }
  // The slot holding `key`, else the free slot where it belongs (open addressing, linear probes).
  Slot* Find(const Key& key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && slot.key == key)) return &slot;
    }
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (Slot& slot : old) {
      if (slot.used) *Find(slot.key, slot.hash) = std::move(slot);
    }
    last_ = nullptr;
  }

  std::vector<Slot> slots_;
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
  const Answer& operator()(const uint8_t* record, const TextFieldPlace& place) {
    const uint8_t* field = record + place.offset;
    const auto decoded = [&](const uint8_t*) {
      return answer_(DecodeTextField(field, place.width));
    };
    // Item fields are at most 20 bytes wide; a wider one is answered each time.
    if (place.width > Memo::kMaxWidth) {
      wide_ = decoded(field);
      return wide_;
    }
    return memo_(field, place.width, decoded);
  }

 private:
  using Memo = ByteMemo<Answer, 3>;

  std::function<Answer(const std::string&)> answer_;
  Memo memo_;
  Answer wide_{};
};

}  // namespace mirubo
