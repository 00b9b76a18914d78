// Prints the art suppliers' document (docs/art-pack.md) from the asset manifest and the game's tables:
//
//   art_pack_doc > docs/art-pack.md
#include <iostream>

#include "app/art_pack_doc.h"

int main() {
  std::cout << artPackDocument();
  return std::cout ? 0 : 1;
}
