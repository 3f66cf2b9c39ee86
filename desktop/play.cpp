/*
 * Runs one window session: opens the window, picks a scenario, builds the world around it and
 * loops until something ends the run. Each pass reads events, advances the scenario driver by one
 * frame, updates the sound, draws the scene and the interface, and ends or shoots the frame. The
 * same loop serves free play, scripts, recording, screenshots and benchmarks; the options decide
 * the frame time, which events reach the game and what closes the loop. The window is created
 * first and outlives the world and the renderers, and a temporary data folder is removed after the
 * world is gone.
 */
#include "desktop/play.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "desktop/ads_overlay.h"
#include "desktop/input_adapter.h"
#include "desktop/link_opener.h"
#include "desktop/mixer_audio.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_layer.h"
#include "desktop/window.h"
#include "platform/vehicles.h"
#include "runtime/scenario/paths.h"
#include "runtime/scenario/scenario.h"

namespace rescue::desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The scene the demo of the window shows when the game's own scenes are not there yet.
constexpr const char* kWindowDemo = "demo/window.json";

// Anything but "civilians" gives the animals scene, the empty variant included.
std::string levelScene(const std::string& variant) {
    return variant == "civilians" ? "Civilians_scene" : "Animals_Scene";
}

// Gives null both for text that does not parse as a path and for a path that cannot be read. The
// error text is dropped, so a caller that needs a certain type has to test the result.
Json readValue(World& world, const char* text) {
    Json value;
    std::string error;
    if (auto path = parsePath(text, &error); path && readPath(world, *path, value, error))
        return value;
    return nullptr;
}

// The scenario a window session runs: the script, or the game from its first scene or from
// the level asked for, with the progress kept in the data folder.
std::optional<Scenario> sessionScenario(const PlayOptions& o, std::ostream& out, std::ostream& err,
                                        int& code) {
    // A script wins over a set-up when both are given. Both load the same way, but a set-up then
    // loses its steps and `until`, so it starts as described and is played by hand.
    if (!o.script.empty() || !o.setUp.empty()) {
        try {
            Scenario s = loadScenario(o.script.empty() ? o.setUp : o.script);
            if (o.script.empty()) {
                s.steps.clear();
                s.until.reset();
            }
            // A folder asked for replaces the scenario's own, and clearing ownDataDir keeps play()
            // from putting a temporary one in its place.
            if (!o.dataDir.empty()) {
                s.settings.dataDir = o.dataDir;
                s.ownDataDir = false;
            }
            return s;
        } catch (const ScenarioError& e) {
            err << e.what() << '\n';
            code = 2;
            return std::nullopt;
        }
    }
    Scenario s;
    s.file = "window";
    s.ownDataDir = false;
    s.settings.dataDir = o.dataDir;
    s.settings.contentDir = findContentDir(".");
    std::string first;
    if (o.level || o.vehicle || !o.variant.empty()) {
        // One of the three options is enough to make a session, and a missing number becomes 1.
        // With just vehicle 2 given, CurrentLevel is 1, CurrentPlayer is 2 and the scene is the
        // animals one.
        Json session = Json::object();
        session["CurrentLevel"] = o.level.value_or(1);
        session["CurrentPlayer"] = o.vehicle.value_or(1);
        session["SessionStatus"] = 1;
        s.session = session;
        first = levelScene(o.variant);
        s.start = first;
    } else {
        std::ifstream in(fs::path(s.settings.contentDir) / "build.json");
        // Parsing with exceptions off turns malformed text into a discarded value, which is not an
        // object. A missing file, bad JSON and an empty scene list therefore all leave `first`
        // empty and lead to the demo.
        const Json build = in ? Json::parse(in, nullptr, false) : Json();
        if (build.is_object() && build.contains("scenes") && build["scenes"].is_array() &&
            !build["scenes"].empty() && build["scenes"][0].is_string())
            first = build["scenes"][0].get<std::string>();
    }
    // The error_code form keeps exists() from throwing; a path that cannot be examined counts as a
    // scene that is not there.
    std::error_code ec;
    if (!first.empty() &&
        fs::exists(fs::path(s.settings.contentDir) / "scenes" / (first + ".json"), ec))
        return s;
    // Until the game's scenes exist: the window's demo, played by hand.
    const std::string demo = (fs::path(s.settings.contentDir) / kWindowDemo).string();
    out << "The scene " << (first.empty() ? std::string("of build index 0") : first)
        << " is not there yet: showing " << demo << " instead.\n";
    try {
        Scenario d = loadScenario(demo);
        d.steps.clear();
        d.until.reset();
        d.ownDataDir = false;
        d.settings.dataDir = o.dataDir;
        return d;
    } catch (const ScenarioError& e) {
        err << e.what() << '\n';
        code = 1;
        return std::nullopt;
    }
}

// Sorts its own copy, so the caller's list keeps its frame order. The rank is rounded to the
// nearest index: for 100 values p 0.9 gives 0.9 * 99 + 0.5 = 89.6, so index 89, and p 1.0 gives
// index 99, the maximum. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

// Looks at the environment alone: a variable that is set but empty counts as absent, and no
// connection to the display is tried.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

int play(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    int code = 0;
    const bool scripted = !o.script.empty();
    // Everything but free play runs at the fixed frame time, so it repeats exactly.
    const bool fixedTime =
        scripted || !o.record.empty() || !o.screenshot.empty() || o.benchFrames > 0;

    WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    // Waiting for the screen's refresh would cap a benchmark and slow down unattended runs, so
    // vsync stays on just for free play and for recording by hand.
    ws.vsync = o.benchFrames == 0 && o.screenshot.empty() && !scripted;
    Window window(ws);
    if (!window.ok()) {
        err << "rescue play: " << window.error() << '\n';
        return kNoWindow;
    }
    // The window comes first, so without a display the result is kNoWindow even when the script is
    // malformed too.
    std::optional<Scenario> scenario = sessionScenario(o, out, err, code);
    if (!scenario) return code;

    // A temporary data folder for a script, as `rescue run` gives it.
    std::string temporary;
    WorldSettings settings = scenario->settings;
    if (scenario->ownDataDir) {
        // mkdtemp rewrites the X's in place, hence the mutable string. `temporary` is set on
        // success alone, and the removal at the end depends on it.
        std::string pattern = (fs::temp_directory_path() / "rescue-window-XXXXXX").string();
        if (mkdtemp(pattern.data())) temporary = settings.dataDir = pattern;
    }
    if (settings.contentDir == WorldSettings{}.contentDir)
        settings.contentDir = findContentDir(scenario->file);

    ScenarioResult result;
    {
        // Declared first in this block and so destroyed last, after the input adapter and the
        // driver that were given a reference to it.
        World world(settings);
        world.logSink = [&out](const LogLine& line) { out << formatLogLine(line) << '\n'; };
        UiLayer ui(settings.contentDir);
        SceneRenderer renderer;
        InputAdapter input(world, ui);
        AdsOverlay adsOverlay;
        // The speakers when a sound device opens; silent (as headless) otherwise.
        MixerAudio* sound = nullptr;
        if (auto mixer = std::make_unique<MixerAudio>(settings.contentDir + "/sounds");
            mixer->ok()) {
            // The world takes ownership; `sound` is a plain pointer kept for the update in each
            // frame, valid as long as the world keeps this mixer.
            sound = mixer.get();
            world.setAudio(std::move(mixer));
        } else {
            out << "sound off: " << mixer->error() << '\n';
        }
        input.recording = !o.record.empty();
        // Read before the driver starts, so a recording holds the progress the run began with and
        // not what it saved on the way.
        const Json startPrefs = readValue(world, "prefs");
        const Json startSave = readValue(world, "saveFile");

        // Links open in the browser in free play; scripts only record them, as headless.
        if (!scripted) world.setAppServices(std::make_unique<DesktopApp>());
        ScenarioDriver driver(*scenario, world, out);
        if (scripted)
            driver.begin();
        else
            driver.begin([&](long long frame) { input.applyDue(driver, frame); });
        const std::string startScene = world.activeScene();

        std::vector<double> frameTimes, simTimes;  // whole frames; the world's frame alone
        auto last = Clock::now();
        long long frames = 0;
        bool open = true;
        while (open) {
            if (o.beforeEvents) o.beforeEvents(frames);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                window.processEvent(e);
                if (e.type == SDL_QUIT) open = false;
                // A script owns the input: window events stop here, apart from the quit handled
                // above.
                if (scripted) continue;
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F7 || e.key.keysym.sym == SDLK_F8)) {
                    // Holding F7 or F8 sends one notification, since repeats fail the test above.
                    const char* n =
                        e.key.keysym.sym == SDLK_F7 ? "rewardedVideoLoaded" : "rewardReceived";
                    input.notifyAds(n);
                    adsOverlay.sent(n);
                    continue;
                }
                // The ads panel takes the clicks over it.
                const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
                // Presses and wheel turns alone are withheld. Releases and motion still reach the
                // game, so a drag begun outside the panel can end over it.
                if (mouse && ImGui::GetIO().WantCaptureMouse) continue;
                input.handle(e, window.pointerBox());
            }
            if (!open) break;
            const auto now = Clock::now();
            // Free play follows the wall clock. The floor of 0.0001 s keeps a frame from having no
            // length, and the ceiling keeps a stall from becoming one huge step: with the default
            // 0.1, a two-second stall advances 0.1 s. std::clamp needs maxFrameTime to be no less
            // than the floor.
            if (!fixedTime) {
                const double dt = std::chrono::duration<double>(now - last).count();
                world.settings().frameTime = std::clamp(dt, 1e-4, o.maxFrameTime);
            }
            last = now;

            // The world moves before it is drawn, so the picture shows the frame just simulated.
            // The sound is updated right after, so it follows sources that changed or went away in
            // this same frame.
            driver.runFrame();
            if (sound) sound->update();
            ++frames;
            const auto simulated = Clock::now();
            const Letterbox box = window.box();
            window.beginFrame();
            renderer.draw(world, box);
            ui.draw(world, box, input.pointer(), input.pointerHeld());
            if (!scripted)
                if (const std::string n = adsOverlay.draw(world, box); !n.empty())
                    input.notifyAds(n);
            // A script that ends before --frames is shot at its end.
            const bool shoot =
                !o.screenshot.empty() && (frames >= o.frames || (scripted && driver.done()));
            // The frame to be shot is ended with false, and the picture is taken straight after,
            // before another frame begins.
            window.endFrame(!shoot);
            if (shoot) {
                if (!window.screenshot(o.screenshot)) {
                    err << "rescue play: " << window.error() << '\n';
                    code = 1;
                } else {
                    out << "screenshot " << o.screenshot << " after " << frames << " frames\n";
                }
                open = false;
            }
            if (o.benchFrames > 0) {
                // The whole-frame time starts after the events are read and ends after endFrame;
                // the simulated part stops once the sound is updated, before drawing.
                frameTimes.push_back(std::chrono::duration<double>(Clock::now() - now).count());
                simTimes.push_back(std::chrono::duration<double>(simulated - now).count());
                if (static_cast<long long>(frameTimes.size()) >= o.benchFrames) open = false;
            }
            // A benchmark runs its frames to the end, past a script's last step.
            if (world.appServices().quitRequested() ||
                (scripted && driver.done() && o.benchFrames == 0))
                open = false;
        }

        if (!frameTimes.empty()) {
            auto ms = [&](double p) { return percentile(frameTimes, p) * 1000; };
            char line[256];
            std::snprintf(line, sizeof line,
                          "bench %zu frames at %dx%d: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max "
                          "%.2f ms (%.0f frames a second at p50); the world's frame p50 %.2f ms, "
                          "p99 %.2f ms\n",
                          frameTimes.size(), window.box().windowWidth, window.box().windowHeight,
                          ms(0.5), ms(0.9), ms(0.99), ms(1.0), 1000 / std::max(ms(0.5), 1e-6),
                          percentile(simTimes, 0.5) * 1000, percentile(simTimes, 0.99) * 1000);
            out << line;
        }

        if (!o.record.empty()) {
            Json file = Json::object();
            file["description"] = "input recorded in the window";
            file["seed"] = settings.seed;
            // Recording runs at the fixed frame time, so this one value holds for the whole
            // session.
            file["frameTime"] = settings.frameTime;
            file["fixedStep"] = settings.fixedStep;
            file["platform"] = settings.platform;
            if (startPrefs.is_object() && !startPrefs.empty()) file["prefs"] = startPrefs;
            if (startSave.is_string()) file["saveText"] = startSave;
            if (scenario->session.is_object()) file["session"] = scenario->session;
            // Scenes defined inside the scenario are copied in, so the recording does not need the
            // scenario file it came from.
            if (!scenario->scenes.empty()) {
                Json scenes = Json::object();
                for (const auto& [name, scene] : scenario->scenes) scenes[name] = scene;
                file["scenes"] = scenes;
            }
            file["start"] = startScene;
            Json steps = input.recorded();
            // The outcome the replay must reach: where the run ended and what it saved.
            Json outcome = Json::object();
            outcome["engine.scene"] = world.activeScene();
            outcome["saveFile"] = readValue(world, "saveFile");
            if (Json session = readValue(world, "session"); !session.is_null())
                outcome["session"] = session;
            // And where the player's vehicles and walkers stand.
            world.visitObjects(false, [&](GameObject& g) {
                if (g.getComponent<CarController>() || g.getComponent<WalkingController>()) {
                    const std::string path = input.selector(g) + ".position";
                    outcome[path] = readValue(world, path.c_str());
                }
                return false;
            });
            // The check is one more step, at the frame where the driver stopped. `steps` is a
            // copy, so the count printed below covers the input alone.
            steps.push_back({{"frame", driver.frame()}, {"expect", outcome}});
            file["steps"] = steps;
            std::ofstream rec(o.record);
            rec << file.dump(2) << '\n';
            // A stream that did not open stays failed through the write, so this one test covers
            // that case too.
            if (!rec) {
                err << "rescue play: cannot write " << o.record << '\n';
                code = 1;
            } else {
                out << "recorded " << input.recorded().size() << " input steps over "
                    << driver.frame() << " frames in " << o.record << '\n';
            }
        }
        if (scripted) result = driver.end();
        // Whatever the world logs while it is torn down is no longer printed.
        world.logSink = nullptr;
    }
    if (!temporary.empty()) {
        // Done outside the block, when the world no longer uses the folder. A failed removal is
        // ignored and leaves the exit code alone.
        std::error_code ec;
        fs::remove_all(temporary, ec);
    }
    // A failed expectation raises 0 to 1 and does not lower a code already set.
    if (scripted && result.failed > 0) code = std::max(code, 1);
    return code;
}

}  // namespace rescue::desktop
