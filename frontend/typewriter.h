#pragma once
// The level briefing: types the mission text of the current level letter by letter into the text
// label of its own object. TypeWriter types the animal texts, TypeWriter1 the civilian ones.
#include <string>

#include "frontend/briefing_texts.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace rescue {

class TypeWriterBase : public Behaviour {
  public:
    float letterPause = 1;
    std::string sound;    // clip played once per letter; empty is silent
    std::string message;  // kept from the scene for a level outside the tables
    Ref<TextLabel> textComp;

    // Every scene reference is set; picks the text and starts typing.
    void start() override;
    Routine TypeText();

    template <class T>
    static void reflect(TypeBuilder<T>& t) {
        t.field("letterPause", &TypeWriterBase::letterPause)
            .field("sound", &TypeWriterBase::sound)
            .field("message", &TypeWriterBase::message)
            .field("textComp", &TypeWriterBase::textComp);
    }

    static void check(const TypeWriterBase& self, SceneCheckReport& report);

  protected:
    explicit TypeWriterBase(const Briefings::Table& texts) : texts_(&texts) {}

  private:
    const Briefings::Table* texts_;
};

class TypeWriter : public TypeWriterBase {
  public:
    TypeWriter() : TypeWriterBase(Briefings::animals) {}
};

class TypeWriter1 : public TypeWriterBase {
  public:
    TypeWriter1() : TypeWriterBase(Briefings::civilians) {}
};

}  // namespace rescue
