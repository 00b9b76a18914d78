/*
 * Maps a finale's screen identifier, matched exactly, to a newly built scene that the caller owns
 * through the returned unique_ptr. Three of the cases share PicturePuzzle and pass it their own
 * puzzleDataFor row, while Laboratory and ShirtPile take no row here.
 */
#include "finale/finale_factory.h"

#include "engine/log.h"
#include "finale/laboratory.h"
#include "game/not_built_screen.h"
#include "puzzle/picture_puzzle.h"
#include "puzzle/shirt_pile.h"

std::unique_ptr<eng::Scene> createFinale(eng::Director& director, const std::string& screenId) {
  if (screenId == "Puzzle_1") return makeScreenScene<PicturePuzzle>(director, puzzleDataFor(1));
  if (screenId == "Laboratory") return makeScreenScene<Laboratory>(director);
  if (screenId == "Puzzle_3") return makeScreenScene<PicturePuzzle>(director, puzzleDataFor(3));
  if (screenId == "Puzzle_4") return makeScreenScene<PicturePuzzle>(director, puzzleDataFor(4));
  if (screenId == "Puzzle_5") return makeScreenScene<ShirtPile>(director);
  // Not a finale: the caller's mistake, shown on screen rather than crashing the run.
  eng::logLine("createFinale: '%s' is not a finale", screenId.c_str());
  return makeNotBuiltScene(director, screenId);
}
