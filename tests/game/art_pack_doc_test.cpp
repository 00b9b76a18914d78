// The art suppliers' document in the repository is the one the game's tables write today, and those
// tables have a word for every kind of picture and every sound and particle description.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/art_pack_doc.h"
#include "app/asset_notes.h"
#include "content/asset_manifest.h"

namespace {

TEST(ArtPackDoc, TheCommittedDocumentIsTheGeneratedOne) {
  std::ifstream in(FIVECASES_SOURCE_DIR "/docs/art-pack.md", std::ios::binary);
  ASSERT_TRUE(in) << "docs/art-pack.md is missing";
  const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(committed == artPackDocument())
      << "docs/art-pack.md is out of date; write it again with\n"
         "  cmake --build build --target art_pack_doc && build/tools/art_pack_doc > docs/art-pack.md";
}

TEST(ArtPackDoc, EveryKindOfPictureAndEverySoundAndDescriptionHasANote) {
  for (const AssetEntry& entry : assetManifest()) {
    SCOPED_TRACE(entry.name);
    if (entry.type == "image") {
      EXPECT_NE(categoryNote(entry.category), nullptr) << "category " << entry.category;
    } else {
      EXPECT_NE(fileNote(entry.name), nullptr);
    }
  }
}

}  // namespace
