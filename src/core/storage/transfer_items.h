#pragma once

// The item texts that mark a transfer between cash and an account, or between two accounts, in
// the stored lines and entries.
namespace mirubo {

// The major item of a transfer.
inline constexpr const char* kTransferItem = "資金移動";
// The middle-item choices of a cash transfer line before the account is picked.
inline constexpr const char* kToAccountChoice = "他の口座へ";
inline constexpr const char* kFromAccountChoice = "他の口座から";
// The endings of a cash transfer line's middle item: the account's name, then the direction.
inline constexpr const char* kToMarker = "へ";
inline constexpr const char* kFromMarker = "から";
// The middle items of an account's mirror of a cash transfer.
inline constexpr const char* kFromCashItem = "現金から";
inline constexpr const char* kToCashItem = "現金へ";

}  // namespace mirubo
