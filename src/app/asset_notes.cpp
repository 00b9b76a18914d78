/*
 * Keeps the descriptions of picture categories and of single files in two constant tables and
 * finds an entry by its exact name. Both lookups scan from the top and return a pointer into the
 * table, or nullptr when nothing matches. The tables and the literals their views refer to last as
 * long as the program, so callers may keep the pointers and must not free them.
 */
#include "app/asset_notes.h"

#include <array>

namespace {

// The array size is written out and must follow the number of rows. Too many rows do not compile,
// but too few leave blank entries at the end, and a lookup of an empty name would then find one
// instead of nullptr. Category names must be unique, because the first match hides later ones.
constexpr std::array<CategoryNote, 24> kCategoryNotes = {{
    {"background", "the whole picture of a screen, or one frame of a stage's animated picture",
     Transparency::Opaque},
    {"menu", "a picture of the main menu", Transparency::Cutout},
    {"button", "a button face; the label or icon is part of the picture", Transparency::Cutout},
    {"map", "the town map of the case map", Transparency::EitherWay},
    {"marker", "a case pin on the map, or the puzzle's dot", Transparency::Cutout},
    {"stage-button", "a small view of a stage's own picture, tapped to open it", Transparency::Opaque},
    {"lock", "the padlock over a stage that is not open yet", Transparency::Cutout},
    {"panel", "the search panel with the ten thumbnail slots", Transparency::EitherWay},
    {"popup", "a pop-up card with its words drawn in", Transparency::EitherWay},
    {"tick", "the tick on the inventory pop-up", Transparency::Cutout},
    {"object", "a hidden object: one real item, transparent around it so it hides in the scene",
     Transparency::Cutout},
    {"thumbnail", "the same item as the object of the same number, as shown in the panel",
     Transparency::Cutout},
    {"clue", "the clue found in a stage", Transparency::Cutout},
    {"body", "the chalk outline on the crime scene's floor", Transparency::Cutout},
    {"suspect", "a suspect's portrait, tapped to arrest", Transparency::EitherWay},
    {"criminal", "the arrested criminal", Transparency::Cutout},
    {"jail", "the jail the criminal is shown in", Transparency::Cutout},
    {"stamp", "a stamp across the result (\"CASE SOLVED\", \"WRONG\")", Transparency::Cutout},
    {"lab", "the laboratory's view, its scan line and the hair under it", Transparency::Cutout},
    {"puzzle", "the puzzle's frame, showing where the pieces go, or its solved picture",
     Transparency::EitherWay},
    {"piece", "a piece of the puzzle picture, cut at the puzzle's geometry", Transparency::Cutout},
    {"shirt", "a shirt of the pile the clue is hidden under", Transparency::Cutout},
    {"message", "the message shown when the clue is found", Transparency::Cutout},
    {"particle-texture", "the particles' texture: white on transparent, tinted by the descriptions' colours",
     Transparency::Cutout},
}};

// Keys are file names with their extension, and spaces, underscores and capitals count: "Button
// Tap.wav" is found, "button_tap.wav" is not. Renaming a sound or a particle description means
// changing its key here as well, or its note is no longer found. The size 12 must follow the rows,
// as in the table above.
constexpr std::array<FileNote, 12> kFileNotes = {{
    {"Button Tap.wav", "a button is pressed"},
    {"Wrong_tap.wav", "a tap in a search finds nothing, or the wrong suspect is arrested"},
    {"Stamp.wav", "a stamp comes down on the arrest's result"},
    {"Correct_tap.mp3", "a hidden object is found"},
    {"fire.mp3", "the second five thumbnails drop into the panel"},
    {"magical_stars.mp3", "a hint is used"},
    {"Close Vault.mp3", "the jail door shuts on the criminal"},
    {"Scanning.mp3", "the laboratory's scan line runs"},
    {"Magnifier.mp3", "the hair is moved under the laboratory's glass"},
    {"BGM.mp3", "the background music, looped from the main menu on"},
    {"right.plist", "the sparkle where a hidden object is found"},
    {"Hint_Partical.plist", "the swirl a hint puts on the first object not yet found"},
}};

}  // namespace

// Compares the whole name, so "stage-button" does not stop at the "button" row.
const CategoryNote* categoryNote(std::string_view category) {
  for (const CategoryNote& note : kCategoryNotes) {
    if (note.category == category) return &note;
  }
  return nullptr;
}

// The name is compared as given, so a path in front of it, as in "sounds/BGM.mp3", prevents a
// match.
const FileNote* fileNote(std::string_view name) {
  for (const FileNote& note : kFileNotes) {
    if (note.name == name) return &note;
  }
  return nullptr;
}
