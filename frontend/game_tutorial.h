#pragma once
// The guided first level of a vehicle: numbered message panels, each closed by the mission code
// once the player has done what it asks; passing the last one counts as one objective.
// GameTutorial guides the fire-brigade vehicle, GameTutorial2 the helicopter.
#include "platform/behaviour.h"

namespace rescue {

class GameTutorialBase : public Behaviour {
  public:
    List<Ref<GameObject>> Instruction;  // the message panels, in the order they are shown
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a message is on show and the sequence may advance
    int x = 0;             // number (from 1) of the message on show

    // Every scene reference is set; shows message 1.
    void start() override;
    // Closes message `count` when it is the one on show; any other number is ignored.
    void ShowInstruction(int count);
    Routine ShowNextMsg(int closed);

    template <class T>
    static void reflect(TypeBuilder<T>& t) {
        t.field("Instruction", &GameTutorialBase::Instruction)
            .field("MsgPanel", &GameTutorialBase::MsgPanel)
            .required()
            .field("nextMsg", &GameTutorialBase::nextMsg)
            .field("x", &GameTutorialBase::x);
        t.method("ShowInstruction", &GameTutorialBase::ShowInstruction);
    }

    static void check(const GameTutorialBase& self, SceneCheckReport& report);

  protected:
    GameTutorialBase() = default;
};

class GameTutorial : public GameTutorialBase {};
class GameTutorial2 : public GameTutorialBase {};

}  // namespace rescue
