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
  // Looking up a text seen before calls nothing and is built into its caller: it is done for
  // every line read.
  [[gnu::always_inline]] const Answer& operator()(const uint8_t* record,
                                                  const TextFieldPlace& place) {
    const uint8_t* field = record + place.offset;
    if (place.width > sizeof(Key)) [[unlikely]] return AnswerWide(field, place.width);
    const Key key = KeyOf(field, place.width);
    if (last_ != nullptr && SameKey(key, last_->key)) return last_->answer;
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (!slot->used) [[unlikely]] slot = Add(slot, key, hash, field, place.width);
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
  static constexpr int kFirstShift = 64 - 6;

  static uint64_t Load(const uint8_t* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
  }
  // The field's bytes, zero beyond its width (at most sizeof(Key)). The widths of the ledgers'
  // item fields (12 and 20) are loaded as such, a few moves rather than a call.
  static Key KeyOf(const uint8_t* field, size_t width) {
    switch (width) {
      case 12:
        return {Load(field, 8), Load(field + 8, 4), 0};
      case 20:
        return {Load(field, 8), Load(field + 8, 8), Load(field + 16, 4)};
      default: {
        Key key{};
        std::memcpy(key.data(), field, width);
        return key;
      }
    }
  }
  static bool SameKey(const Key& a, const Key& b) {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
  }
  // Every bit of the key reaches the high bits, which place a key in the table.
  static uint64_t HashOf(const Key& key) {
    return key[0] * 0x9E3779B97F4A7C15 + key[1] * 0xC2B2AE3D27D4EB4F + key[2] * 0x165667B19E3779F9;
  }
  // The slot holding `key`, else the free slot where it belongs (open addressing, linear probes).
  Slot* Find(const Key& key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash >> shift_;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && SameKey(slot.key, key))) return &slot;
    }
  }
  [[gnu::noinline]] const Answer& AnswerWide(const uint8_t* field, size_t width) {
    wide_ = answer_(DecodeTextField(field, width));
    return wide_;
  }
  // Answers a text not seen before and keeps the answer in `slot`, the free slot where it
  // belongs.
  [[gnu::noinline]] Slot* Add(Slot* slot, const Key& key, uint64_t hash, const uint8_t* field,
                              size_t width) {
    *slot = {key, hash, answer_(DecodeTextField(field, width)), true};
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
  }

  std::function<Answer(const std::string&)> answer_;
  std::vector<Slot> slots_;
  int shift_ = kFirstShift;  // 64 less the bits that number the slots
  size_t used_ = 0;
  const Slot* last_ = nullptr;  // the slot of the field looked up last
  Answer wide_{};
};

}  // namespace mirubo
