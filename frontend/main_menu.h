#pragma once
// The main menu: prepares the ads, loads the progress on the first entry of a run, leads into the
// two variants, resets the progress, asks for a review, revokes ad consent, opens the developer
// page and the privacy policy, quits, and opens the exit dialog on the device Back key.
#include "platform/behaviour.h"

namespace rescue {

class MainMenu : public Behaviour {
  public:
    Ref<GameObject> HelpScreen;
    Ref<GameObject> ExitDialogue;

    // Creation: the ad layer loads consent and requests a banner, an interstitial and a video.
    void awake() override;
    // Shows the banner, restores time and sound, loads the progress once per run, sets up the UI.
    void start() override;
    // While the Back key is held (android), the exit dialog opens.
    void update() override;

    void InitializeGame();
    void InitializeUI();
    void PlayBtn_anim();
    void PlayBtn_civ();
    // New game: the file is deleted and a fresh one written; the session is left as it is.
    void ResetSaveData();
    void ShowRateUs();
    void RevokeGDPRConsent();
    void MoreGamesFunBtn();
    void ProvicyPolicy();
    void Exit();

    static void reflect(TypeBuilder<MainMenu>& t);
};

}  // namespace rescue
