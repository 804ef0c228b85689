#pragma once
// What `tavelin-fw update` was asked to do.

#include <string>

namespace cli {

struct UpdateOptions {
  std::string image;
  bool yes = false;    // answer every question with yes
  bool force = false;  // update also a camera that is up to date
  bool json = false;   // one JSON object in place of the text
  bool all = false;    // every camera found, one after another
};

}  // namespace cli
