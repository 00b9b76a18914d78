#pragma once
// The open-URL seam. Implementations hand the text to the platform directly (never through a shell).

#include <string>

namespace eng {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void openUrl(const std::string& url) = 0;
};

}  // namespace eng
