#pragma once
// The labelled-card style, for art suppliers: every picture a card of its designed size in its
// category's colour, labelled with its file name, so a screenshot shows which file is drawn where.

#include <filesystem>
#include <memory>

#include "content/asset_manifest.h"

namespace pack {

class CardPainter {
 public:
  CardPainter();
  ~CardPainter();
  bool write(const AssetEntry& entry, const std::filesystem::path& target);

  class LabelWriter;

 private:
  std::unique_ptr<LabelWriter> labels_;
};

}  // namespace pack
