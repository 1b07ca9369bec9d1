#pragma once

// The stored form of the table choice dialog's grid (ComboGrid1): its columns, kinds and cells as
// the form stream holds them.
#include <string_view>

namespace rowquill {

// The stored form of the choice dialog's ComboGrid1, as LoadComboGrid reads it: a check column
// ("yes" checked, "no" unchecked) and two text columns. The bytes live for the whole run.
std::string_view TableChoiceGridStream();

} // namespace rowquill
