#pragma once

#include <QString>
#include <string>

namespace mirubo {

// A text of the models (UTF-8) as the widgets take it.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace mirubo
