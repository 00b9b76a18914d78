#pragma once
// The document for the people who draw an art pack (docs/art-pack.md), written from the asset
// manifest and the game's own tables, so it lists exactly what the game asks for.

#include <string>

// The whole document as Markdown.
std::string artPackDocument();
