/*
 * Holds the start-up screen option for the dialog. The record's 初期表示画面 is clamped to 0..2 on
 * opening and set from the selection only by Ok.
 */
#include "shell/initial_screen_model.h"

namespace mirubo {

InitialScreenModel::InitialScreenModel(MasterRecord& record) : record_(record) {
  if (record_.初期表示画面 < 0 || record_.初期表示画面 >= kOptionCount) record_.初期表示画面 = 0;
  selected_ = record_.初期表示画面;
}

void InitialScreenModel::Select(int index) {
  if (index >= 0 && index < kOptionCount) selected_ = index;
}

void InitialScreenModel::Ok() { record_.初期表示画面 = static_cast<int16_t>(selected_); }

}  // namespace mirubo
