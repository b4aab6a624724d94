#pragma once

#include <array>
#include <string>

#include "session/session.h"
#include "storage/records.h"

// "口座名の設定" (Form9): the names of the fifteen accounts. Renaming an account changes no
// entry that names it.
namespace mirubo {

inline constexpr const char* kAccountNamesCaption = "口座名の設定";
inline constexpr int kAccountNameBoxChars = 12;

class AccountNamesModel {
 public:
  explicit AccountNamesModel(Session& session);

  // The label of box `index` (0 to 14): "口座名１：" … "口座名９：", "口座名10：" … "口座名15：".
  static std::string Label(int index);

  const std::string& Text(int index) const { return texts_[index]; }  // txt_gnk_name(index)
  void SetText(int index, const std::string& text);

  // cmd_ok: stores the fifteen texts as the account names, each cut to the 12 bytes its field
  // holds (trailing blanks dropped, as the field is read back).
  void Accept();

 private:
  Session& session_;
  std::array<std::string, kAccountCount> texts_;
};

}  // namespace mirubo
