/*
 * Keeps the start-up screen choice apart from the record until Ok copies it in; construction
 * resets any stored value outside 0 to 2 to 0.
 */
#include "settings/initial_screen_model.h"

namespace mirubo {

InitialScreenModel::InitialScreenModel(MasterRecord& record) : record_(record) {
  if (record_.initialScreen < 0 || record_.initialScreen >= kOptionCount) record_.initialScreen = 0;
  selected_ = record_.initialScreen;
}

void InitialScreenModel::Select(int index) {
  if (index >= 0 && index < kOptionCount) selected_ = index;
}

void InitialScreenModel::Ok() { record_.initialScreen = static_cast<int16_t>(selected_); }

}  // namespace mirubo
