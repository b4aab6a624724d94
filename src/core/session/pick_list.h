#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/focus_request.h"
#include "storage/records.h"

// The pick lists of the ledger editors: List1 the major items with "資金移動" after them, List2
// the middle items of one major item (or the transfer choices), List3 the account names.
namespace mirubo {

enum class CashList { kMajor, kMiddle, kAccount };  // List1, List2, List3
enum class ListKey { kEnter, kRight, kLeft, kUp, kDown, kEscape };

// "資金移動" follows the 19 major items in List1.
inline constexpr int kTransferListIndex = kMajorCount;
// Item names are compared over the 12 columns of their fields.
inline constexpr int kItemNameWidth = 12;

struct PickList {
  bool visible = false;
  std::vector<std::string> items;
  int highlighted = -1;  // -1: nothing highlighted
};

// Why an unnamed item of `list` cannot be chosen, and where it gets a name.
std::string BlankItemMessage(CashList list);

// The first major item (0 to 18) with a name whose field reads as `item`; -1 when none does.
int FindMajorItem(const MasterRecord& master, std::string_view item);

// The first major item (0 to 18) whose name agrees with `item` in its first six characters,
// trailing blanks ignored; -1 when none does.
int FindMajorItemByPrefix(const MasterRecord& master, std::string_view item);

// The control of `list` as a focus target.
FocusTarget ListFocusTarget(CashList list);

struct PickLists {
  PickList major, middle, account;
  // The major item (0 to 18, or kTransferListIndex) each item of List1 stands for.
  std::vector<int> majorSlots;

  const PickList& operator[](CashList list) const;
  PickList& operator[](CashList list);

  void HideAll();
  // List1: the 19 major names and "資金移動", nothing highlighted.
  void FillMajor(const MasterRecord& master);
  // List1 of the screens that enter expenses only: the major items 0 to 18 whose income flag is
  // the number 0 and whose name is not blank, in table order; nothing highlighted.
  void FillExpenseMajors(const MasterRecord& master);
  // The major item that item `index` of List1 stands for; -1 outside the list.
  int MajorSlot(int index) const;
  // List2: the middle names of major item `majorIndex`, or `transferChoices` for "資金移動";
  // nothing highlighted.
  void FillMiddle(const MasterRecord& master, int majorIndex,
                  std::span<const char* const> transferChoices);
  // List3: the account names, nothing highlighted.
  void FillAccounts(const MasterRecord& master);

  // Whether `index` lies in `list` and is not already highlighted there.
  bool IsNewHighlight(CashList list, int index) const;
  // Whether item `index` of `list` has a name. An unnamed slot (a major, middle or account name
  // left blank) is never chosen: a line would lose its item without a word.
  bool IsChoosable(CashList list, int index) const;
  // The first named item of `list`; -1 when the list has none.
  int FirstChoosable(CashList list) const;
  // Where Up or Down moves the highlight of `list`: to the next named item that way; where
  // there is none, the highlight stays (a list without a highlight starts at its first named
  // item).
  int StepIndex(CashList list, ListKey key) const;
  // Left steps back one list: from List2 to a shown List1 (List2's highlight returns to its top),
  // from List3 to List2 (List3 closes). Returns the list to focus; nothing from anywhere else.
  std::optional<CashList> StepBack(CashList list);
};

}  // namespace mirubo
