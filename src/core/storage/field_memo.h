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

// An answer per distinct stored text field, for readers that look at many ledger lines: the
// lines of a household repeat their items, so each distinct text is decoded and answered once,
// and a field that repeats the line before it is not even looked up.
namespace mirubo {

template <typename Answer>
class FieldMemo {
 public:
  // `answer` is asked about the text DecodeTextField reads from a field, once per distinct bytes.
  explicit FieldMemo(std::function<Answer(const std::string&)> answer)
      : answer_(std::move(answer)), slots_(kFirstSlots) {}

  // The answer for the text field at `place` of `record`. The field's whole width is the key:
  // what lies beyond its text never changes the answer. The reference holds until the next call.
  const Answer& operator()(const uint8_t* record, const TextFieldPlace& place) {
    const uint8_t* field = record + place.offset;
    if (place.width > sizeof(Key)) {
      wide_ = answer_(DecodeTextField(field, place.width));
      return wide_;
    }
    const Key key = KeyOf(field, place.width);
    if (last_ != nullptr && key == last_->key) return last_->answer;
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (!slot->used) {
      *slot = {key, hash, answer_(DecodeTextField(field, place.width)), true};
      if (++used_ * 2 > slots_.size()) {
        Grow();
        slot = Find(key, hash);
      }
    }
    last_ = slot;
    return slot->answer;
  }

 private:
  // Item fields are at most 20 bytes wide; a wider one is answered each time.
  using Key = std::array<uint64_t, 3>;
  struct Slot {
    Key key{};
    uint64_t hash = 0;
    Answer answer{};
    bool used = false;
  };
  // Room for the items of a household before the table first grows.
  static constexpr size_t kFirstSlots = 64;

  // The field's bytes, zero beyond its width (at most sizeof(Key)). The widths of the ledgers'
  // item fields (12 and 20) are copied as such, a few moves rather than a call: a field is looked
  // up for every line read.
  static Key KeyOf(const uint8_t* field, size_t width) {
    Key key{};
    switch (width) {
      case 12:
        std::memcpy(key.data(), field, 12);
        break;
      case 20:
        std::memcpy(key.data(), field, 20);
        break;
      default:
        std::memcpy(key.data(), field, width);
        break;
    }
    return key;
  }

  static uint64_t HashOf(const Key& key) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    uint64_t hash = 0;
    for (const uint64_t word : key) {
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
    return hash;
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
  }

  std::function<Answer(const std::string&)> answer_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  const Slot* last_ = nullptr;  // the slot of the field looked up last
  Answer wide_{};
};

}  // namespace mirubo
