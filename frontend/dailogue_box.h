#pragma once
// A dialogue panel that holds the level countdown while it is open.
#include "platform/behaviour.h"

namespace rescue {

class DailogueBox : public Behaviour {
  public:
    Ref<GameObject> dailoguebox;

    // Shows the panel and holds the countdown.
    void start() override;
    // The panel's button: hides it and lets the countdown go on.
    void Skip();

    static void reflect(TypeBuilder<DailogueBox>& t);
};

}  // namespace rescue
