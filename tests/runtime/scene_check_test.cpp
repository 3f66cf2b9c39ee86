/*
 * Runs checkSceneFile, which returns a list of problem texts, and checkScenes, which prints them
 * with a closing count and returns 0 or 1, over fixture scenes and templates. The types registered
 * here give the checker fields, options and methods to judge those files against. Their hooks
 * raise a shared counter that the fixture clears before each test and expects to be 0 afterwards,
 * so a check that starts game code fails its test. Paths are relative to the working directory;
 * tests that change it go back before they assert anything.
 */
#include "runtime/scene_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/behaviour.h"
#include "platform/binding.h"
#include "platform/scene_check.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using Texts = std::vector<std::string>;
int hooksRun = 0;

// Offers one thing of each kind to get wrong: a required reference, a number with a range, and
// methods taking one, two or no arguments. Two exists because a binding can pass one argument at
// most.
class CheckTarget : public Behaviour {
  public:
    Ref<GameObject> needed;
    int count = 0;
    void awake() override { ++hooksRun; }
    void onEnable() override { ++hooksRun; }
    void Count(int n) { count = n; }
    void Two(int, int) {}
    void Ping() {}
    // A template, so that it also accepts the builder of a derived type: CheckTargetChild is
    // registered without a reflect of its own.
    template <class T>
    static void reflect(TypeBuilder<T>& t) {
        // An option applies to the field named just before it: required to needed, the range to
        // count.
        t.field("needed", &CheckTarget::needed)
            .required()
            .field("count", &CheckTarget::count)
            .range(0, 10)
            .method("Count", &CheckTarget::Count)
            .method("Two", &CheckTarget::Two)
            .method("Ping", &CheckTarget::Ping);
    }
    // Adds a rule that field options cannot express. It runs besides them, not instead: a count of
    // 11 is reported both as outside [0, 10] and as odd.
    static void check(const CheckTarget& self, SceneCheckReport& report) {
        if (self.count % 2 != 0) report.problem("count", "must be even");
    }
};
RESCUE_REGISTER(CheckTarget);

// A family member: inherits the fields, their options and the check.
class CheckTargetChild : public CheckTarget {};
RESCUE_REGISTER(CheckTargetChild);

// Holds the list of bindings whose targets, methods and arguments are checked. Its problems are
// placed by index, as in 'onClick[2]'.
class CheckButton : public Component {
  public:
    List<Binding> onClick;
    static void reflect(TypeBuilder<CheckButton>& t) { t.field("onClick", &CheckButton::onClick); }
};
RESCUE_REGISTER(CheckButton);

const std::string kScenes = "tests/fixtures/scenes/content/scenes/";
const std::string kTemplates = "tests/fixtures/scenes/content/templates/";

struct CheckTest : ::testing::Test {
    // The counter is global and outlives a test, so it has to be cleared for each one.
    CheckTest() { hooksRun = 0; }
    // Never runs game code: no creation or enable hook of any checked file.
    ~CheckTest() override { EXPECT_EQ(hooksRun, 0); }
};

TEST_F(CheckTest, GoodScenesAndTemplatesPass) {
    for (const std::string& file : {kScenes + "check_good.json", kTemplates + "CheckCrate.json"})
        EXPECT_EQ(checkSceneFile(file), Texts{}) << file;
    std::ostringstream out;
    // The same files again through the command's entry point: without problems it prints the count
    // alone and returns 0.
    EXPECT_EQ(checkScenes({kScenes + "check_good.json", kTemplates + "CheckCrate.json"}, out), 0);
    EXPECT_EQ(out.str(), "2 files checked, 0 problems\n");
}

TEST_F(CheckTest, EveryFaultIsReportedWithItsPlace) {
    const std::string f = kScenes + "check_bad.json";
    const std::string broken = kTemplates + "CheckBroken.json";
    // The whole list is compared, so the order matters too. Faults found while reading objects and
    // resolving bindings come first, then those of the types' own rules. The broken template is
    // reported under its own file for the bad id, and its copy in the scene, named by the path
    // '/Broken', for the field left unset.
    const Texts expected = {
        f + ": object 'menu': unknown component type 'Unknown'",
        f + ": object 'plain': unknown key 'extra'",
        f + ": object 'plain': field 'count': expected an integer, got a boolean",
        f + ": object 'plain': field 'bogus': unknown field of CheckTarget",
        f + ": object 'menu': field 'onClick[0]': CheckTarget has no method 'Missing'",
        f + ": object 'menu': field 'onClick[1]': CheckTarget.Two takes 2 arguments; a binding "
            "passes at most one",
        f + ": object 'menu': field 'onClick[2]': CheckTarget.Count takes one integer argument, "
            "given a text",
        f + ": object 'menu': field 'onClick[3]': GameObject.SetActive takes a boolean, given a "
            "number",
        f + ": object 'menu': field 'onClick[4]': unknown id 'nowhere'",
        f + ": object 'menu': field 'onClick[5]': object 'Bare' has no component CheckTarget",
        broken + ": object 'broken': field 'needed': unknown id 'ghost'",
        // The behaviours' own expectations, on every component of the type (template copies too).
        f + ": object 'plain': field 'needed': not set",
        f + ": object 'odd': field 'needed': not set",
        f + ": object 'odd': field 'count': 11 is outside [0, 10]",
        f + ": object 'odd': field 'count': must be even",
        f + ": object '/Broken': field 'needed': not set",
    };
    EXPECT_EQ(checkSceneFile(f), expected);
    // Checked by itself, the template reports both problems under its own file and with the
    // object's id.
    EXPECT_EQ(checkSceneFile(broken),
              (Texts{broken + ": object 'broken': field 'needed': unknown id 'ghost'",
                     broken + ": object 'broken': field 'needed': not set"}));
}

TEST_F(CheckTest, PosesAndColliderSizesThatBreakPhysicsAreReported) {
    const std::string f = kScenes + "check_physics.json";
    // The limit is on the size of a number whatever its sign, so a scale of -2000000 is refused.
    // Sizes must also be above 0, which makes 0 itself an error, and each axis of a box is
    // reported separately.
    EXPECT_EQ(checkSceneFile(f),
              (Texts{
                  f + ": object 'far': field 'position': must be finite and within 1000000 of 0, "
                      "got (inf, 0, 0)",
                  f + ": object 'far': field 'scale': must be finite and within 1000000 of 0, "
                      "got (1, -2000000, 1)",
                  f + ": object 'boxes': field 'center': must be finite and within 1000000 of 0, "
                      "got (0, 1e+07, 0)",
                  f + ": object 'boxes': field 'size.x': must be above 0 and at most 1000000, "
                      "got -1",
                  f + ": object 'boxes': field 'size.y': must be above 0 and at most 1000000, "
                      "got 0",
                  f + ": object 'boxes': field 'size.z': must be above 0 and at most 1000000, "
                      "got 1e+07",
                  f + ": object 'round': field 'radius': must be above 0 and at most 1000000, "
                      "got 0",
                  f + ": object 'round': field 'radius': must be above 0 and at most 1000000, "
                      "got -0.5",
                  f + ": object 'round': field 'height': must be above 0 and at most 1000000, "
                      "got inf",
              }));
}

TEST_F(CheckTest, SyntaxErrorsAndUnreadableFilesNameTheFile) {
    const std::string syntax = kScenes + "check_syntax.json";
    const Texts lines = checkSceneFile(syntax);
    // A syntax error ends the check of that file, so a single line is expected. The assertion also
    // guards the access to lines[0].
    ASSERT_EQ(lines.size(), 1u);
    // Finding the text at position 0 makes this a prefix test; the rest of the parser's message is
    // left open.
    EXPECT_EQ(
        lines[0].rfind(
            syntax +
                ": line 3, column 29: JSON syntax error: syntax error while parsing object key",
            0),
        0u)
        << lines[0];
    EXPECT_EQ(checkSceneFile(kScenes + "absent.json"),
              Texts{kScenes + "absent.json: cannot read the file"});
}

TEST_F(CheckTest, CommandPrintsEveryProblemAndFailsWhenAnyWasFound) {
    std::ostringstream out;
    EXPECT_EQ(checkScenes({kScenes + "check_good.json", kScenes + "check_bad.json",
                           kScenes + "check_syntax.json"},
                          out),
              1);
    std::istringstream lines(out.str());
    Texts printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // 16 problems from check_bad.json, one from check_syntax.json and the closing count make 18
    // lines. The good file adds to the count of files but prints nothing, so the first line
    // already belongs to the bad one.
    ASSERT_EQ(printed.size(), 18u);
    EXPECT_EQ(printed.front(),
              kScenes + "check_bad.json: object 'menu': unknown component type 'Unknown'");
    EXPECT_EQ(printed.back(), "3 files checked, 17 problems");
}

TEST_F(CheckTest, WithoutFilesItChecksTheContentFolder) {
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path("tests/fixtures/scenes");
    std::ostringstream out;
    // An empty list makes the checker look for the content folder under the working directory,
    // hence the move into the fixtures. The paths it prints are relative to that place and start
    // with content/.
    const int code = checkScenes({}, out);
    std::filesystem::current_path(home);
    EXPECT_EQ(code, 1);
    const std::string text = out.str();
    for (const char* line :
         {"content/scenes/check_bad.json: object 'menu': unknown component type 'Unknown'\n",
          "content/templates/CheckBroken.json: object 'broken': field 'needed': unknown id "
          "'ghost'\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // A file without problems is not mentioned by name.
    EXPECT_EQ(text.find("check_good"), std::string::npos) << text;
}

TEST_F(CheckTest, AFolderStandsForItsSceneFiles) {
    // A content folder is its scenes and templates, as without arguments; another folder is
    // its own JSON files. A folder is never read as a scene file.
    std::ostringstream content;
    EXPECT_EQ(checkScenes({"tests/fixtures/scenes/content"}, content), 1);
    EXPECT_NE(content.str().find(kScenes + "check_bad.json: object 'menu'"), std::string::npos);
    EXPECT_NE(content.str().find(kTemplates + "CheckBroken.json"), std::string::npos);
    std::ostringstream templates;
    // Only the templates folder is given here, so the bad scene beside it must not appear in the
    // output.
    EXPECT_EQ(checkScenes({kTemplates}, templates), 1);
    EXPECT_EQ(templates.str().find("check_bad"), std::string::npos) << templates.str();
    EXPECT_NE(templates.str().find(kTemplates + "CheckBroken.json"), std::string::npos);
    EXPECT_EQ(templates.str().find("bytes, more than"), std::string::npos) << templates.str();
}

TEST_F(CheckTest, ASceneNameStandsForItsContentFile) {
    // Run from a content folder's parent, as the command is; a file of that name comes first.
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path("tests/fixtures/scenes");
    std::ostringstream byName, unknown;
    const int code = checkScenes({"check_bad"}, byName);
    // A name that matches no file is still turned into its path under content/scenes, and the
    // message shows that path.
    const int unknownCode = checkScenes({"NoSuchScene"}, unknown);
    std::filesystem::current_path(home);
    EXPECT_EQ(code, 1);
    EXPECT_NE(byName.str().find("content/scenes/check_bad.json: object 'menu': unknown component "
                                "type 'Unknown'\n"),
              std::string::npos)
        << byName.str();
    // A file that cannot be read counts as checked and as one problem, so the result is 1 like
    // that of any other fault.
    EXPECT_EQ(unknownCode, 1);
    EXPECT_EQ(
        unknown.str(),
        "content/scenes/NoSuchScene.json: cannot read the file\n1 files checked, 1 problems\n");
}

}  // namespace
}  // namespace rescue
