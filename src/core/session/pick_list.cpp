/*
 * Fills and steers the ledger editors' three pick lists from the master record: List1 from the
 * major names (every slot plus the transfer item, or only the named expense items), List2 from one
 * major item's middle names or the transfer choices, and List3 from the account names. majorSlots
 * maps each List1 row back to its major slot, so a filtered List1 still resolves to table indices.
 * Each Fill call resets its list's highlight to -1. The highlight helpers pass over blank names,
 * and StepBack moves the focus one list to the left.
 */
#include "session/pick_list.h"

#include <algorithm>
#include <utility>

#include "storage/text_helpers.h"
#include "storage/transfer_items.h"

namespace mirubo {

std::string BlankItemMessage(CashList list) {
  switch (list) {
    case CashList::kMajor:
      return "名前のない大項目は選べません。\n「大項目の設定」で名前を付けてから選んでください。";
    case CashList::kMiddle:
      return "名前のない中項目は選べません。\n「中項目の設定」で名前を付けてから選んでください。";
    // The account case breaks out to the return below the switch, so a value outside the three
    // cases also gets the account message.
    case CashList::kAccount:
      break;
  }
  return "名前のない口座は選べません。\n「口座名の設定」で名前を付けてから選んでください。";
}

int FindMajorItem(const MasterRecord& master, std::string_view item) {
  for (int i = 0; i < kMajorCount; ++i) {
    // Unnamed slots are skipped before any comparison.
    if (master.majorNames[i].empty()) continue;
    if (SameName(master.majorNames[i], item, kItemNameWidth)) return i;
  }
  return -1;
}

int FindMajorItemByPrefix(const MasterRecord& master, std::string_view item) {
  // Both sides are trimmed on the right and cut to six characters, so "交通費（通勤）" and "交通費（通勤用）"
  // agree.
  const std::string key = FirstChars(TrimRight(item), 6);
  for (int i = 0; i < kMajorCount; ++i) {
    const std::string& name = master.majorNames[i];
    if (!name.empty() && FirstChars(TrimRight(name), 6) == key) return i;
  }
  return -1;
}

const PickList& PickLists::operator[](CashList list) const {
  switch (list) {
    case CashList::kMajor:
      return major;
    case CashList::kMiddle:
      return middle;
    case CashList::kAccount:
      break;
  }
  return account;
}

PickList& PickLists::operator[](CashList list) {
  // Reuses the const lookup; the cast only drops the const that the lookup put on a member of this
  // non-const object.
  return const_cast<PickList&>(std::as_const(*this)[list]);
}

void PickLists::HideAll() { major.visible = middle.visible = account.visible = false; }

void PickLists::FillMajor(const MasterRecord& master) {
  // Only the first kMajorCount names are copied and then the transfer item is added, so the
  // transfer item sits at index kTransferListIndex.
  major.items.assign(master.majorNames.begin(), master.majorNames.begin() + kMajorCount);
  major.items.push_back(kTransferItem);
  majorSlots.resize(major.items.size());
  // In the full list row i stands for slot i, and the transfer row maps to kMajorCount.
  for (size_t i = 0; i < majorSlots.size(); ++i) majorSlots[i] = static_cast<int>(i);
  major.highlighted = -1;
}

void PickLists::FillExpenseMajors(const MasterRecord& master) {
  major.items.clear();
  majorSlots.clear();
  for (int i = 0; i < kMajorCount; ++i) {
    if (Trim(master.majorNames[i]).empty()) continue;
    // Only items whose income flag reads as the number 0 pass, and no transfer item is appended,
    // so rows must be resolved through majorSlots.
    if (!ParseNumberInRange(master.incomeFlags[i], 0, 0)) continue;
    major.items.push_back(master.majorNames[i]);
    majorSlots.push_back(i);
  }
  major.highlighted = -1;
}

int PickLists::MajorSlot(int index) const {
  // Any row outside the list, -1 included, gives -1.
  if (index < 0 || index >= static_cast<int>(majorSlots.size())) return -1;
  return majorSlots[index];
}

void PickLists::FillMiddle(const MasterRecord& master, int majorIndex,
                           std::span<const char* const> transferChoices) {
  // The transfer index equals kMajorCount, so it has to be tested before the range check would
  // clear the list.
  if (majorIndex == kTransferListIndex) {
    middle.items.assign(transferChoices.begin(), transferChoices.end());
  } else if (majorIndex < 0 || majorIndex >= kMajorCount) {
    middle.items.clear();
  } else {
    const auto& names = master.middleNames[majorIndex];
    middle.items.assign(names.begin(), names.begin() + kMiddleCount);
  }
  middle.highlighted = -1;
}

void PickLists::FillAccounts(const MasterRecord& master) {
  account.items.assign(master.accountNames.begin(), master.accountNames.end());
  account.highlighted = -1;
}

bool PickLists::IsNewHighlight(CashList list, int index) const {
  const PickList& pick = (*this)[list];
  return index >= 0 && index < static_cast<int>(pick.items.size()) && index != pick.highlighted;
}

bool PickLists::IsChoosable(CashList list, int index) const {
  const PickList& pick = (*this)[list];
  return index >= 0 && index < static_cast<int>(pick.items.size()) &&
         !Trim(pick.items[index]).empty();
}

int PickLists::FirstChoosable(CashList list) const {
  const int size = static_cast<int>((*this)[list].items.size());
  for (int i = 0; i < size; ++i) {
    if (IsChoosable(list, i)) return i;
  }
  return -1;
}

int PickLists::StepIndex(CashList list, ListKey key) const {
  const PickList& pick = (*this)[list];
  // With no highlight, either key starts at the first named item.
  if (pick.highlighted < 0) return FirstChoosable(list);
  // Any key other than Up steps down: with the highlight at 3, item 2 blank and item 1 named, Up
  // gives 1.
  const int step = key == ListKey::kUp ? -1 : 1;
  for (int i = pick.highlighted + step; i >= 0 && i < static_cast<int>(pick.items.size());
       i += step) {
    if (IsChoosable(list, i)) return i;
  }
  // No named item that way, so the highlight stays where it is.
  return pick.highlighted;
}

std::optional<CashList> PickLists::StepBack(CashList list) {
  if (list == CashList::kMiddle && major.visible) {
    // List2's highlight goes to index 0 even when that item has no name.
    middle.highlighted = 0;
    return CashList::kMajor;
  }
  if (list == CashList::kAccount) {
    account.visible = false;
    return CashList::kMiddle;
  }
  // From List1, or from List2 while List1 is hidden, there is nowhere to step back to.
  return std::nullopt;
}

FocusTarget ListFocusTarget(CashList list) {
  switch (list) {
    case CashList::kMajor:
      return kFocusMajorList;
    case CashList::kMiddle:
      return kFocusMiddleList;
    case CashList::kAccount:
      break;
  }
  return kFocusAccountList;
}

}  // namespace mirubo
