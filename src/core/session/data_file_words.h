#pragma once

#include <string>
#include <vector>

#include "storage/records.h"

namespace mirubo {

// A data file as the household knows it, with its name after it for whoever looks in the folder:
// "普通預金 (kouza3.dat)", "楽天カード (card2.dat)", "12月の現金 (mirubo.612)",
// "基本データ (mirubo.dat)"; an account or card without a name is "口座3", "カード2".
std::string DataFileWords(const MasterRecord& master, const std::string& name);

// DataFileWords of each file, joined by "、".
std::string DataFilesWords(const MasterRecord& master, const std::vector<std::string>& names);

}  // namespace mirubo
