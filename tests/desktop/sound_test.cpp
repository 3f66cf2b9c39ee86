// The window's sound through SDL's disk audio driver: the mixed output lands in a file, read
// back between frames to hear what a player would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/mixer_audio.h"
#include "desktop/play.h"
#include "platform/time.h"
#include "runtime/codec.h"
#include "runtime/world.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

// Window tests need no sound card: SDL's silent driver unless one is asked for.
[[maybe_unused]] const bool kSilentByDefault = ::setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

Json click(long long frame, const char* who) { return {{"frame", frame}, {"click", who}}; }
Json call(long long frame, const char* what, Json args = Json::array()) {
    return {{"frame", frame}, {"call", what}, {"args", std::move(args)}};
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rescue-sound-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        output = dir / "mixed.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Plays `scenario` in the window, a frame at least every 15 ms so that the sound device keeps
    // up, noting how much sound was written before each frame. `probe` sees the world and its
    // mixer before each frame's events.
    std::string run(const Json& scenario,
                    const std::function<void(long long, World&, MixerAudio&)>& probe = nullptr) {
        PlayOptions o;
        o.script = (dir / "script.json").string();
        std::ofstream(o.script) << scenario.dump();
        marks.clear();
        auto last = std::chrono::steady_clock::now();
        o.beforeEvents = [&](long long frame) {
            std::this_thread::sleep_until(last + std::chrono::milliseconds(15));
            last = std::chrono::steady_clock::now();
            std::error_code ec;
            marks.push_back(fs::exists(output, ec) ? fs::file_size(output, ec) : 0);
            World& world = World::current();
            auto* mixer = dynamic_cast<MixerAudio*>(&world.audio());
            EXPECT_NE(mixer, nullptr) << "the window plays through the headless audio";
            if (probe && mixer) probe(frame, world, *mixer);
        };
        std::ostringstream out, err;
        EXPECT_EQ(play(o, out, err), 0) << out.str() << err.str();
        std::ifstream in(output, std::ios::binary);
        samples.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return out.str();
    }

    // The loudness (0 to 1) of what was written between the starts of two frames.
    double rms(long long from, long long to) const {
        EXPECT_LT(to, static_cast<long long>(marks.size()));
        if (to >= static_cast<long long>(marks.size())) return -1;
        const std::size_t a = marks[static_cast<std::size_t>(from)] & ~std::uintmax_t{1},
                          b = std::min<std::size_t>(marks[static_cast<std::size_t>(to)],
                                                    samples.size()) &
                              ~std::uintmax_t{1};
        EXPECT_GT(b, a + 2000) << "too little sound written between frames " << from << " and "
                               << to;
        double sum = 0;
        for (std::size_t i = a; i + 1 < b; i += 2) {
            std::int16_t s;
            std::memcpy(&s, &samples[i], 2);
            sum += static_cast<double>(s) * s;
        }
        return b > a ? std::sqrt(sum / static_cast<double>((b - a) / 2)) / 32768.0 : 0;
    }

    fs::path dir, output;
    std::vector<std::uintmax_t> marks;
    std::vector<char> samples;
};

// Frames are 0.02 s of game time: frame 50 is a second in.
TEST_F(SoundTest, MenuMusicIsHeardMutedByTheOffButtonAndBackAfterOnWithOneStreamAcrossScenes) {
    const Json scenario = {{"frameTime", 0.02},
                           {"start", "MainMenu"},
                           {"until", 4.6},
                           {"steps",
                            {click(60, "#volume"), click(61, "#volumeDown"),
                             click(120, "#volumeUp"), click(180, "#animals")}}};
    int most = 0, levelSelectionFrames = 0;
    const std::string log = run(scenario, [&](long long frame, World& world, MixerAudio& mixer) {
        if (frame == 50) {
            EXPECT_EQ(mixer.voices("music"), 1);
        }
        if (frame > 100 && frame < 115) {
            EXPECT_EQ(Audio::volume(), 0);
        }
        if (frame > 185) {
            most = std::max(most, mixer.voices("music"));
            if (world.activeScene() == "LevelSelection_animals") ++levelSelectionFrames;
        }
    });
    EXPECT_EQ(log.find("sound: no clip"), std::string::npos) << log;
    const double on = rms(15, 58), off = rms(75, 118), back = rms(135, 178),
                 nextScene = rms(195, 225);
    EXPECT_GT(on, 0.02) << "the menu's music is not heard";
    EXPECT_LT(off, 1e-4) << "sound off still sounds";
    EXPECT_GT(back, 0.02) << "sound on stays silent";
    EXPECT_GT(levelSelectionFrames, 20);
    EXPECT_GT(nextScene, 0.02) << "the kept music stops in the next scene";
    EXPECT_EQ(most, 1) << "the next scene's own music object plays too";
    // Two copies of the loop out of step would be about 1.4 times as loud.
    EXPECT_LT(nextScene, back * 1.3);
}

// The level's pause menu holds every sound and resuming lets it go on; losing turns the level's
// music off and the frozen end panel stays without it.
TEST_F(SoundTest, TheLevelsPauseHoldsItsSoundAndTheFrozenEndPanelHasNoMusic) {
    const Json scenario = {
        {"frameTime", 0.02},
        {"session", {{"CurrentLevel", 1}, {"CurrentPlayer", 1}, {"SessionStatus", 1}}},
        {"start", "Animals_Scene"},
        {"until", 7.0},
        {"steps",
         {call(40, "#gc/GameController.PauseGame"), call(80, "#gc/GameController.ResumeGame"),
          call(110, "session.GameLoose", {0})}}};
    bool froze = false;
    int musicAfterFreeze = -1;
    const std::string log = run(scenario, [&](long long frame, World&, MixerAudio& mixer) {
        if (frame == 30) {
            EXPECT_EQ(mixer.voices("level_music"), 1);
        }
        if (frame == 60) {
            EXPECT_TRUE(mixer.paused());
        }
        if (frame == 100) {
            EXPECT_EQ(mixer.voices("level_music"), 1) << "the pause ended the music";
        }
        if (!froze && Time::timeScale() == 0 && frame > 110) {
            froze = true;
            musicAfterFreeze = mixer.voices("level_music");
        }
    });
    EXPECT_EQ(log.find("sound: no clip"), std::string::npos) << log;
    EXPECT_GT(rms(10, 38), 0.02) << "the level is silent";
    EXPECT_LT(rms(50, 78), 1e-4) << "the pause menu does not hold the sound";
    EXPECT_GT(rms(90, 118), 0.02) << "resuming stays silent";
    EXPECT_TRUE(froze) << "the lost level never froze behind its panel";
    EXPECT_EQ(musicAfterFreeze, 0);
}

// Sources played, held and switched off keep one voice each; a clip the content lacks is reported
// once and plays nothing; a source without a clip is quietly silent.
TEST_F(SoundTest, VoicesFollowTheirSourcesAndMissingClipsAreReported) {
    const Json loop = {{"type", "AudioSource"}, {"fields", {{"clip", "engine"}, {"loop", true}}}};
    const Json scene = {
        {"objects",
         {{{"id", "a"}, {"name", "A"}, {"components", {loop}}},
          {{"id", "b"}, {"name", "B"}, {"components", {loop}}},
          {{"id", "c"},
           {"name", "C"},
           {"components",
            {{{"type", "AudioSource"}, {"fields", {{"clip", "no_such_clip"}, {"loop", true}}}}}}},
          // One-shots only: no clip of its own, nothing to report.
          {{"id", "d"}, {"name", "D"}, {"components", {{{"type", "AudioSource"}}}}}}}};
    const Json scenario = {{"frameTime", 0.02},
                           {"scenes", {{"Voices", scene}}},
                           {"start", "Voices"},
                           {"until", 1.0},
                           {"steps",
                            {call(5, "#a/AudioSource.Play"),
                             call(10, "#a/AudioSource.Pause"),
                             {{"frame", 15}, {"set", {{"#b.active", false}}}},
                             call(20, "#a/AudioSource.UnPause"),
                             call(25, "#a/AudioSource.PlayOneShot", {"click"}),
                             {{"frame", 30}, {"set", {{"#a.active", false}}}},
                             call(32, "#c/AudioSource.Play")}}};
    std::vector<int> voices;
    const std::string log = run(
        scenario, [&](long long, World&, MixerAudio& mixer) { voices.push_back(mixer.voices()); });
    ASSERT_GT(voices.size(), 40u);
    EXPECT_EQ(voices[3], 2) << "A and B play on creation, C has no clip";
    EXPECT_EQ(voices[8], 2) << "playing again restarts A's one voice";
    EXPECT_EQ(voices[13], 2) << "a held voice stays";
    EXPECT_EQ(voices[18], 1) << "B switched off still sounds";
    EXPECT_EQ(voices[26], 2) << "the one-shot is a voice of its own";
    EXPECT_EQ(voices[40], 0) << "A switched off still sounds";
    std::size_t reports = 0;
    for (std::size_t at = log.find("sound: no clip"); at != std::string::npos;
         at = log.find("sound: no clip", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
    EXPECT_NE(log.find("sound: no clip \"no_such_clip\""), std::string::npos) << log;
}

}  // namespace
}  // namespace rescue::desktop
