#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "accounts/account_file.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// Card files "card1.dat" to "card15.dat": 72-byte slots, one purchase each.
//
//   0  purchaseDate  S16      40  minorItem  S12
//   16 majorItem     S12      52  amount     I4
//   28 middleItem    S12      56  debitDate  S16
//
// Slots 1..count hold the purchases; slot count + 1 holds the end marker (majorItem "EOF").
namespace mirubo {

inline constexpr size_t kCardSlotSize = 72;

void EncodeCardRecord(const CardRecord& record, uint8_t* out);
CardRecord DecodeCardRecord(const uint8_t* in, bool* text_ok = nullptr);

std::string CardFileName(int n);  // "card" + n + ".dat"

Status ScanCardCount(const std::filesystem::path& dir, int n, SlotScan* scan);
Status LoadCardPurchases(const std::filesystem::path& dir, int n, int count,
                         CardPurchases* purchases);
// Writes purchases 1..size, then the end marker after them.
Status SaveCardPurchases(const std::filesystem::path& dir, int n, const CardPurchases& purchases);
// Writes one purchase into slot `slot` (1-based) whole.
Status WriteCardRecord(const std::filesystem::path& dir, int n, int slot, const CardRecord& record);

// The debit date of a purchase on card `cardIndex` (0..14) of the master record.
Date ComputeDebitDate(const Date& purchase, const MasterRecord& master, int cardIndex);

// The minor item of a card debit entry: the card name blank-filled to 12 characters, its first
// six characters, then "引落" ("VISA  引落").
std::string CardDebitMinorItem(std::string_view cardName);

// Posts one purchase of card n (1..15) as an expense entry dated `date` to the account named by
// the card's 口座名. Nothing is posted, and Ok returned, when no account has that name; Refused
// when that account is full.
// The entry is gathered into `change` (AppendAccountRecord).
Status PostCardPurchase(Session* session, FileChange* change, int n, const CardRecord& purchase,
                        const Date& date);

// Posts the card purchases whose debit date is `date` to the paying accounts, into `change`.
Status PostCardDebits(Session* session, FileChange* change, const Date& date);

}  // namespace mirubo
