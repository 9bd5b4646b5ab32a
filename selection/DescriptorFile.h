#pragma once
// Reading the descriptor file of a data folder into a record.

#include <string>

#include "selection/DataInfomation.h"

namespace kerna {

// Missing keys read as their defaults (STATUS and SHARE_STATUS 1, the rest 0 or empty), a
// garbled file as an empty one; an empty DATALISTNAME becomes SHOUGOU.
void ReadDescriptorFile(const std::string& path, TDataInfomationRec& rec);

}  // namespace kerna
