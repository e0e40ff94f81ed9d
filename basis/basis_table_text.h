// The method exponent tables as the build embeds them: one tab-separated text
// per method, named by the upper-case stem of its file ("PM7-TS").
#pragma once

#include <cstddef>

struct BasisTableText {
  const char* Method;
  const char* Text;
};

extern const BasisTableText BasisTableTexts[];
extern const std::size_t BasisTableTextCount;
