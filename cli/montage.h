// Several rendered pictures side by side in one PNG.
#pragma once

#include <string>
#include <vector>

// Up to four pictures in one row, more in a near-square grid, in the order
// given, 12 pixels apart on white (or black when light is false). The file
// appears whole or not at all.
bool WriteMontage(const std::vector<std::string>& pictures, const std::string& output, bool light,
                  std::string& error);
