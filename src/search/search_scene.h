#pragma once
// One search stage: a painted, animated picture with ten hidden objects, found five at a time against a
// two-minute clock. All twenty stages are this one behaviour playing their constant SearchSceneData;
// the crime scenes (stage 1) add the dead body that must be examined before the search starts, and the
// last stage of case 5 leaves for its finale straight from the tenth find.
//
// The scene's states follow from its fields: before the body is examined (crime scenes), the first
// set, between sets (firstSetFound 5, the swap pending), the second set (firstSetFound 1000), the
// evidence pending (secondSetFound 5), and the pop-ups. Timed steps are schedules on this layer by
// their method's name, so a step asked for while pending is never added twice.
//
// Pop-ups. Each pop-up keeps its own node handles, so closing one never touches another's nodes:
// "no" closes exactly the home question even when the clue came up while it was open. A pop-up with
// a backdrop (pause, home, inventory, game over) covers the whole window, so while one is open every
// pop-up opened before it takes no taps; the clue has no backdrop and leaves the question below it
// working. The game-over pop-up is final: once it is shown nothing opens over it and every other
// pop-up menu stays disabled. The layer's own touches come back only when the last pop-up closes.
//
// The clock counts down to 00:00 and stays there: the second after it, the game-over pop-up comes
// while the label still reads 00:00, and it comes exactly once.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/search_scene_data.h"
#include "engine/particles/particle_description_cache.h"
#include "game/screen.h"

class SearchScene : public Screen {
 public:
  SearchScene(eng::Director& director, const SearchSceneData& data);
  static std::unique_ptr<eng::Scene> createScene(eng::Director& director, const SearchSceneData& data);

  static constexpr int kClockSeconds = 120;
  static constexpr int kNotFound = 100;
  static constexpr int kFound = 101;
  static constexpr int kSecondSetActive = 1000;  // firstSetFound once the panel shows objects 6–10

  // --- finding objects ---
  void isScore();
  void FiveCompleted();
  void ShowNextFive();
  void Animation_1();
  void Animation_2();
  void Animation_3();
  void Animation_4();
  void Animation_5();
  void Animation_6();
  void Animation_7();
  void Animation_8();
  void Animation_9();
  void Animation_10();

  // --- clock and game over ---
  void Timer();
  void GameOver();
  void Restart();
  void goHome();

  // --- hints ---
  void ShowHints();

  // --- pause, home, sound ---
  void Pause();
  void ResumeBtnClicked();
  void Home_popup();
  void clicked_Yes();
  void clicked_No();
  void SoundBtnClicked();

  // --- clue and completion ---
  void Avidnce_Found();
  void Clue_found();
  void goNext();

  // --- engine hooks ---
  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  void onBackKey() override;
  // stage, secondsLeft, score, firstSetFound, secondSetFound, objectState (10), bodyExamined,
  // clockLabel, scoreLabel, hintLabel, hints, hintedObject, hintButtonOpacity, soundButtonImage,
  // thumbnailOpacity (10), touchesEnabled, popup (none, pause, home, clue, inventory, gameover: the topmost
  // open one), openPopups (all open ones, oldest first), objectPositions (10 design points, [x, y]).
  void describe(nlohmann::json& scene) const override;

  // --- read access for tests and tools ---
  const SearchSceneData& data() const { return data_; }
  int secondsLeftOnClock() const { return secondsLeft; }
  int currentScore() const { return score; }
  int firstSetCount() const { return firstSetFound; }
  int secondSetCount() const { return secondSetFound; }
  int stateOfObject(int index) const { return objectState[index]; }
  bool isBodyExamined() const { return bodyExamined; }
  eng::Sprite* objectSprite(int index) const { return objectSprites[index]; }
  eng::Sprite* thumbnailSprite(int index) const { return thumbnailSprites[index]; }
  eng::Sprite* backgroundSprite() const { return background; }
  eng::Sprite* deadBodySprite() const { return deadBody; }
  eng::Sprite* homeButtonSprite() const { return homeButton; }
  eng::Sprite* pauseButtonSprite() const { return pauseButton; }
  eng::Sprite* hintButtonSprite() const { return hintButton; }
  eng::Sprite* soundButtonSprite() const { return soundButton; }
  eng::Label* clockText() const { return clockLabel; }
  eng::Label* scoreText() const { return scoreLabel; }
  eng::Label* hintText() const { return hintLabel; }
  eng::MenuItem* clueButton() const { return clueItem; }
  // The effect of the last hint that marked an object, and that object's number (1 … 10; 0 = none yet).
  eng::Node* lastHintMarker() const { return hintMarker; }
  int lastHintedObject() const { return hintMarkedObject; }

  enum class PopupKind { Pause, Home, Clue, Inventory, GameOver };
  // The nodes of one pop-up, as last opened; null until it first opens.
  struct PopupNodes {
    eng::Sprite* background = nullptr;
    eng::Sprite* frame = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* itemA = nullptr;
    eng::MenuItem* itemB = nullptr;
  };
  const PopupNodes& popupNodes(PopupKind kind) const { return popups[static_cast<int>(kind)]; }
  bool isPopupOpen(PopupKind kind) const;
  // The topmost open pop-up's name ("none" when none is open).
  std::string topmostPopup() const;
  static const char* popupName(PopupKind kind);

 private:
  // building
  void buildPicture();
  void buildPanel();
  void buildObjects();
  void buildDeadBody();
  void buildThumbnails();
  void buildSound();

  // touch-down, in the handler's order
  void pressSoundButton();
  void requestHint();
  bool isInSearchZone(eng::Vec2 point) const;
  bool examineBodyAt(eng::Vec2 point);
  void searchObjectsAt(eng::Vec2 point);
  void findFirstSetObject(int index);
  void findSecondSetObject(int index);
  void miss();
  void afterSearchTouch();
  void leaveForFinale();
  // the late feedback of object index (0 … 9), one frame after its find
  void scheduleLateFeedback(int index);
  void showFound(int index);
  void addFloatingLabel(const std::string& text, eng::Color3B color);

  // pop-ups
  PopupNodes& openPopup(PopupKind kind);
  void addPopupBackdrop(PopupNodes& nodes, const std::string& frameImage, eng::Vec2 framePosition, int z);
  eng::Menu* addPopupMenu(PopupNodes& nodes, std::vector<std::unique_ptr<eng::MenuItem>> items);
  void closePopup(PopupKind kind);
  // Enables the menu of every open pop-up that no later backdrop covers.
  void refreshPopupMenus();
  static bool hasBackdrop(PopupKind kind);

  void updateScoreLabel();
  void updateClockLabel();

  const SearchSceneData& data_;
  // The hint and find sparkles are read once per stage, not once per effect.
  eng::ParticleDescriptionCache effectDescriptions;

  int secondsLeft = kClockSeconds;
  int score = 0;
  int firstSetFound = 0;
  int secondSetFound = 0;
  std::array<int, 10> objectState{};
  bool bodyExamined = false;
  bool gameOverShown = false;
  bool evidenceShown = false;    // the clue (or a crime scene's inventory) came up already
  bool finaleRequested = false;  // LevelScene5_3 asked for its finale

  eng::Sprite* background = nullptr;
  eng::Sprite* panel = nullptr;
  eng::Sprite* homeButton = nullptr;
  eng::Sprite* pauseButton = nullptr;
  eng::Sprite* hintButton = nullptr;
  eng::Sprite* soundButton = nullptr;
  eng::Label* hintLabel = nullptr;
  eng::Label* clockLabel = nullptr;
  eng::Label* scoreLabel = nullptr;
  std::array<eng::Sprite*, 10> objectSprites{};
  std::array<eng::Sprite*, 10> thumbnailSprites{};
  eng::Label* scorePopupLabel = nullptr;
  eng::Label* penaltyLabel = nullptr;
  eng::Sprite* popupTick = nullptr;
  eng::MenuItem* clueItem = nullptr;
  eng::Label* gameOverScoreLabel = nullptr;
  eng::Sprite* deadBody = nullptr;
  eng::Node* hintMarker = nullptr;
  int hintMarkedObject = 0;

  std::array<PopupNodes, 5> popups{};
  std::vector<PopupKind> openPopups;  // oldest first
};
