#pragma once
// Cross-promotion tiles. PromoUpdater shows a random other game of the studio, changes it every
// 20 seconds and opens its store page when tapped; CPShow shows its tile only on every
// interval-th opening of any CPShow panel, counted with the run-wide ShowManager.
#include <string>

#include "platform/behaviour.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace rescue {

class SceneCheckReport;

class PromoUpdater : public Behaviour {
  public:
    List<std::string> GameLink;  // store links
    List<std::string> icons;     // their icons, same order
    Ref<Image> cPImage;
    int randomNumber = 0;      // index of the game on show
    RoutineHandle updateInfo;  // the running rotation

    PromoUpdater();

    // Picks a game and starts the rotation.
    void start() override;
    // The rotation stops and does not start again on a later enable.
    void onDisable() override;
    Routine UpdateInfo();
    void OpenGameLink();

    static void reflect(TypeBuilder<PromoUpdater>& t);
    static void check(const PromoUpdater& self, SceneCheckReport& report);

  private:
    void pick();
};

// The run-wide count of CPShow openings since a tile was last shown.
class ShowManager {
  public:
    static ShowManager& Instance();
    int counter = 0;

    static void reflect(Fields<ShowManager>& f);
};

class CPShow : public Behaviour {
  public:
    Ref<GameObject> cPObject;
    int interval = 0;  // 0 never shows; the sign does not matter

    // Every enable counts one opening and shows or hides the tile.
    void onEnable() override;

    static void reflect(TypeBuilder<CPShow>& t);
};

}  // namespace rescue
