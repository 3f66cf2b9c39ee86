// Bindings called again after what they name changed: what an earlier call found is not reused
// once it no longer fits.
#include "platform/binding.h"

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

std::vector<std::pair<const void*, std::string>> calls;

class BindingProbe : public Behaviour {
  public:
    void Note(std::string what) { calls.emplace_back(this, "Note " + what); }
    void Other(std::string what) { calls.emplace_back(this, "Other " + what); }
    void Plain() { calls.emplace_back(this, "Plain"); }
    static void reflect(TypeBuilder<BindingProbe>& t) {
        t.method("Note", &BindingProbe::Note)
            .method("Other", &BindingProbe::Other)
            .method("Plain", &BindingProbe::Plain);
    }
};
RESCUE_REGISTER(BindingProbe);

using Calls = std::vector<std::pair<const void*, std::string>>;

TEST(Binding, ACallAfterAChangeReachesWhatTheBindingNamesNow) {
    World world;
    calls.clear();
    GameObject& a = createObject("A");
    GameObject& b = createObject("B");
    auto* first = &a.addComponent<BindingProbe>();
    auto* onB = &b.addComponent<BindingProbe>();
    Binding binding{&a, "BindingProbe", "Note", std::string("x")};
    binding.invoke();
    binding.invoke();
    EXPECT_EQ(calls, (Calls{{first, "Note x"}, {first, "Note x"}}));

    // Its component destroyed and another added: the new one is called.
    destroy(*first);
    auto* second = &a.addComponent<BindingProbe>();
    binding.invoke();
    // Other methods (two of one length), another argument, another target.
    binding.method = "Plain";
    binding.invoke();
    binding.method = "Other";
    binding.arg = std::string("y");
    binding.invoke();
    binding.target = &b;
    binding.invoke();
    EXPECT_EQ(calls, (Calls{{first, "Note x"},
                            {first, "Note x"},
                            {second, "Note x"},
                            {second, "Plain"},
                            {second, "Other y"},
                            {onB, "Other y"}}));

    // Names that no longer fit fail as on a first call; SetActive reaches the object itself.
    binding.component = "Nothing";
    EXPECT_THROW(binding.invoke(), ArgumentError);
    binding.component = "BindingProbe";
    binding.method = "Nope";
    EXPECT_THROW(binding.invoke(), ArgumentError);
    binding.component = "GameObject";
    binding.method = "SetActive";
    binding.arg = false;
    binding.invoke();
    EXPECT_FALSE(b.activeSelf());
    binding.target = nullptr;
    EXPECT_THROW(binding.invoke(), MissingReference);
    EXPECT_EQ(calls.size(), 6u);
}

// Copies keep what was found; each follows its own later changes, including a name taken from
// another binding or moved out of one.
TEST(Binding, CopiesAndMovedNamesFollowTheirOwnText) {
    World world;
    calls.clear();
    GameObject& a = createObject("A");
    auto* probe = &a.addComponent<BindingProbe>();
    const Binding note{&a, "BindingProbe", "Note", std::string("x")};
    const Binding plain{&a, "BindingProbe", "Plain"};
    note.invoke();
    Binding copy = note;
    copy.invoke();
    copy.method = plain.method;
    copy.invoke();
    note.invoke();
    Binding moved = std::move(copy);
    moved.invoke();
    EXPECT_TRUE(copy.method.empty() && copy.component.empty());
    copy = note;
    copy.method = "Nope";
    EXPECT_THROW(copy.invoke(), ArgumentError);
    copy.method = "Other";
    copy.arg = std::string("z");
    copy.invoke();
    EXPECT_EQ(calls, (Calls{{probe, "Note x"},
                            {probe, "Note x"},
                            {probe, "Plain"},
                            {probe, "Note x"},
                            {probe, "Plain"},
                            {probe, "Other z"}}));
    EXPECT_TRUE(moved.method == "Plain");
    EXPECT_FALSE(moved.method == note.method);
    EXPECT_EQ(moved.component + "." + moved.method, "BindingProbe.Plain");
}

}  // namespace
}  // namespace rescue
