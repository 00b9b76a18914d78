// The items of the generated pack, chosen to belong where they are hidden: food in the kitchens, keys
// and glasses in the living rooms, a ball or a kite among the park's flowers. The clutter of a kind of
// place is the same in every stage of that kind; each stage hides ten things that are not part of it.
#include "stage_items.h"

#include <cassert>

namespace pack {

const std::vector<StageItems>& allStageItems() {
  using K = SceneKind;
  // clang-format off
  static const std::vector<StageItems> kStages = {
      {1, 1, K::LivingRoom, U"🔑👓💍🔦🕶👛🗝🪙🖋🕰", U""},
      {1, 2, K::Street, U"🧤👟🌂🕶💼📱🔦🪛🎩📷", U"👣"},
      {1, 3, K::Office, U"🔑📞📠🔔💡🔌🍩🧃🕰🔍", U"📜"},
      {1, 4, K::Park, U"🧢👟🎒🥤🍦🚲🌂📷🧺🎣", U"🧵"},
      {2, 1, K::Kitchen, U"🔑👓💍📱🧤⏰🧽🪣🧹🫙", U""},
      {2, 2, K::Street, U"🍎🍌🥐🥖🧀🍕🍇🍉🥕🌽", U"🧾"},
      {2, 3, K::Laboratory, U"🔑👓💍📱🔍🔭🕶⏰🧸🖋", U"🪪"},
      {2, 4, K::LivingRoom, U"💼🌂🧳📌📎🔍📱💰🎺🥁", U"💌"},
      {3, 1, K::Office, U"👓💼🕶📱💰💳🖋🧲⏰🌂", U""},
      {3, 2, K::Park, U"🧥🧣👒🌭🛴🔭🥪🏆🪃🧃", U"👣"},
      {3, 3, K::Kitchen, U"🍆🥔🧅🧄🌶🫑🥒🥑🍋🍩", U"🧪"},
      {3, 4, K::Laboratory, U"🗝🪙🔦🧤🍎📷💼🌂🧩🎲", U"🗒"},
      {4, 1, K::Street, U"🔧🔨🧲💍👛🪙🔦👓📱🧸", U""},
      {4, 2, K::LivingRoom, U"🔨💡🔋💳🧴🪥🪕🧲🎷👑", U"📜"},
      {4, 3, K::Office, U"🔦🔎🪙💍🔨🪛📷📻🎲🍪", U"🎫"},
      {4, 4, K::Kitchen, U"🍔🍕🍫🍬🍭🥨🥯🧊🧼🧻", U"🧤"},
      {5, 1, K::Park, U"🔑👓📱🕶🧤💍👛🔦🧸🎩", U""},
      {5, 2, K::Laboratory, U"🧦💾💿🔨🪛🔧🍌🎩👛🔎", U"📼"},
      {5, 3, K::Street, U"🎸🔭🧸👞🍋🥦🍄🪁🧯🧳", U"🔑"},
      {5, 4, K::Office, U"🧯📺🎩🧤🍎🧩🧸🔋🔑🔍", U""},
  };
  // clang-format on
  return kStages;
}

const StageItems& stageItemsFor(int caseNumber, int stage) {
  for (const StageItems& items : allStageItems()) {
    if (items.caseNumber == caseNumber && items.stage == stage) return items;
  }
  assert(false && "every case 1 … 5 has stages 1 … 4");
  return allStageItems().front();
}

const std::u32string& clutterFor(SceneKind scene) {
  // clang-format off
  static const std::u32string kLivingRoom =
      U"📚🕯🖼🧸📺📻⏰🎩🧦🪴"
      U"🍷🎸🎲🧩🎻📷🧵🪞🎁🍵"
      U"🥃📖🧤👞🪆🎀🏺🪔🧶🛋";
  static const std::u32string kStreet =
      U"🚗🚕🚌🚦🚧🛒📫🧱🪨🎒"
      U"👜🧥🧣👒🐈🐕🐦🌳🚲🛴"
      U"🪧🗑🥤🍦📰🧢⚽🎈🌭🥨";
  static const std::u32string kOffice =
      U"📁📂🗂📅📋📏📐✏🖊🖍"
      U"🗃🗄📦🏷🔖🧾📰💾💿🖱"
      U"🖨📎📌🪴📚💻🖥🧮📇🗓";
  static const std::u32string kPark =
      U"🌳🌲🌷🌻🌹🌼🍁🍂🍃🐦"
      U"🐿🦆🐌🦋🐞🐝🐇🦔⚽🏀"
      U"🎈🪁🛹🥏🏸🎾🪀🍄🪨🪵";
  static const std::u32string kKitchen =
      U"🍞🧀🥚🥕🌽🥦🥐🥖🍗🥫"
      U"🍯🧂🥄🍴🍳🥘🫖🍶🥛🧃"
      U"🍾🧁🎂🍰🍒🍓🍐🍑🥝🍅";
  static const std::u32string kLaboratory =
      U"🧪🧫🧬🔬💊💉🩺🩹🌡🥽"
      U"🥼🦠📊📈📉🧲🔋💡🧮🫙"
      U"💻🖥📋📏🧯🔌🧴📁";
  // clang-format on
  switch (scene) {
    case SceneKind::LivingRoom:
      return kLivingRoom;
    case SceneKind::Street:
      return kStreet;
    case SceneKind::Office:
      return kOffice;
    case SceneKind::Park:
      return kPark;
    case SceneKind::Kitchen:
      return kKitchen;
    case SceneKind::Laboratory:
      return kLaboratory;
  }
  return kLivingRoom;
}

const char* sceneName(SceneKind scene) {
  switch (scene) {
    case SceneKind::LivingRoom:
      return "living room";
    case SceneKind::Street:
      return "street";
    case SceneKind::Office:
      return "office";
    case SceneKind::Park:
      return "park";
    case SceneKind::Kitchen:
      return "kitchen";
    case SceneKind::Laboratory:
      return "laboratory";
  }
  return "place";
}

}  // namespace pack
