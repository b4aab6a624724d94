/*
 * Keeps editable copies of the major names and income flags of a master record. Typed names are
 * cut to the 12-byte field. Ok copies every name back into the record and writes each flag as "1"
 * or "0"; nothing here touches the disk.
 */
#include "shell/major_items_model.h"

#include <cctype>

#include "storage/text_field.h"

namespace mirubo {

std::string FitCategoryName(const std::string& text) {
  return CutToCp932Width(text, kCategoryNameBytes);
}

bool IncomeFlagSet(const std::string& flag) {
  size_t i = 0;
  while (i < flag.size() && flag[i] == ' ') ++i;
  if (i < flag.size() && flag[i] == '+') ++i;
  long value = 0;
  bool any_digit = false;
  // Reading stops once a second significant digit is in, so "10" or any longer number never equals
  // 1.
  for (; i < flag.size() && std::isdigit(static_cast<unsigned char>(flag[i])) && value < 10; ++i) {
    value = value * 10 + (flag[i] - '0');
    any_digit = true;
  }
  return any_digit && value == 1;
}

MajorItemsModel::MajorItemsModel(MasterRecord& record) : record_(record) {
  for (int i = 0; i < kMajorCount; ++i) {
    names_[i] = record_.majorNames[i];
    income_[i] = IncomeFlagSet(record_.incomeFlags[i]);
  }
}

void MajorItemsModel::SetName(int item, const std::string& text) {
  names_.at(item) = FitCategoryName(text);
}

void MajorItemsModel::SetIncome(int item, bool income) { income_.at(item) = income; }

void MajorItemsModel::Ok() {
  for (int i = 0; i < kMajorCount; ++i) {
    record_.majorNames[i] = names_[i];
    record_.incomeFlags[i].assign(1, income_[i] ? '1' : '0');
  }
}

}  // namespace mirubo
