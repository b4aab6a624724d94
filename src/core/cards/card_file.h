#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/formats/card_format.h"
#include "storage/ledger_slots.h"
#include "storage/records.h"
#include "storage/status.h"
#include "storage/text_field.h"

// Reading and writing the card files, laid out in storage/formats/card_format.h.
namespace mirubo {

void EncodeCardRecord(const CardRecord& record, uint8_t* out);
// Reads the purchase from the first kCardSlotSize bytes of `in` (bytes it lacks read as NUL);
// each undecodable text, and a purchase cut short, is reported to `place` with its field.
CardRecord DecodeCardRecord(std::span<const uint8_t> in, const RecordPlace& place = {});

std::string CardFileName(int n);  // "card" + n + ".dat"

Status ScanCardCount(const std::filesystem::path& dir, int n, SlotScan* scan,
                     std::vector<uint8_t>* scratch = nullptr);
// The same from the card file held open; its slots stay in *scratch.
Status ScanCardCount(const ReadableFile& file, SlotScan* scan, std::vector<uint8_t>* scratch);
Status LoadCardPurchases(const std::filesystem::path& dir, int n, int count,
                         CardPurchases* purchases);
// Purchase slots 1..count of card n as stored, kCardSlotSize bytes each; slots the file does not
// hold read as zero bytes, that is as empty purchases.
Status ReadPurchaseSlots(const std::filesystem::path& dir, int n, int count,
                         std::vector<uint8_t>* slots);
// The fields of a purchase within its slot: the purchase date, the items and the amount as the
// expense.
const LineFields& CardLineFields();
// The debit date of a stored purchase slot when it is a date from `first` to `last`: the date
// ParseLedgerDate reads from DecodeCardRecord(slot).debitDate, read from the bytes alone.
std::optional<Date> SlotDebitDateWithin(const uint8_t* slot, const Date& first, const Date& last);
// Writes purchases 1..size, then the end marker after them.
Status SaveCardPurchases(const std::filesystem::path& dir, int n, const CardPurchases& purchases);
// The same, gathered into `change`: the file is replaced by exactly those slots.
Status SaveCardPurchases(FileChange* change, int n, const CardPurchases& purchases);
// Gathers into `change` one purchase written into slot `slot` (1-based) whole.
Status WriteCardRecord(FileChange* change, int n, int slot, const CardRecord& record);

// Gathers into `change` the end marker after the last purchase of every card file; counts[n - 1]
// is card n's purchase count. A count that makes no sense would put the marker over good
// purchases: that file is left alone and reported (Corrupt), the others are still gathered.
Status WriteCardEndMarkers(const std::array<int16_t, kCardCount>& counts, FileChange* change);

// The debit date of a purchase on card `cardIndex` (0..14) of the master record.
Date ComputeDebitDate(const Date& purchase, const MasterRecord& master, int cardIndex);

}  // namespace mirubo
