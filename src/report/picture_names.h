#pragma once
// The names the pictures of a session take in their folder: index.html, and
// NN-kind.svg and NN-kind.csv whatever the number of pictures. The pictures
// (figure_report.cpp) make them; a run's file plan reserves them.

#include <string_view>

namespace gregorian {

inline bool isPictureFileName(std::string_view name) {
  if (name == "index.html") return true;
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 2 && name.size() > digits + 5 && name[digits] == '-' &&
         (name.ends_with(".svg") || name.ends_with(".csv"));
}

}  // namespace gregorian
