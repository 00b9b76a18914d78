#pragma once
// What each kind of asset is, for the people who draw a pack: a line per manifest category, whether a
// picture is see-through around what it shows, and a line for each sound and particle description.

#include <string_view>

enum class Transparency {
  Opaque,     // covers its whole box
  Cutout,     // transparent around the drawing, so what is behind shows through
  EitherWay,  // drawn over other pictures; transparency is the artist's choice
};

struct CategoryNote {
  std::string_view category;
  std::string_view what;
  Transparency transparency;
};

struct FileNote {
  std::string_view name;
  std::string_view note;  // when a sound plays, what a particle description is for
};

// nullptr for a category or a file without a note.
const CategoryNote* categoryNote(std::string_view category);
const FileNote* fileNote(std::string_view name);
