// The game's ad layer on the simulated ad service, in small scenes built here.
#include "ads/mediation.h"

#include <gtest/gtest.h>

#include <regex>

#include "ads/kesto_ads_manager.h"
#include "platform/scene.h"
#include "runtime/ads_simulation.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using Lines = std::vector<std::string>;

// The text the simulated service records for a rewarded request of unit "r", so it fits scenes
// built with shortUnits().
const std::string kRewarded =
    "request-rewarded r keywords=\"rewarded, video, admesh\" lat=37.7833 lon=122.4167 "
    "customer=customer101";

// The id doubles as the name, which is how findByName("facade") and findByName("plain") reach
// objects built here.
Json object(const std::string& id, const Json& components) {
    return {{"id", id}, {"name", id}, {"components", components}};
}

// A component list with a single Mediation entry. With the default empty object no field is set
// from the scene, so the component keeps its own defaults.
Json mediation(Json fields = Json::object()) {
    return Json::array({{{"type", "Mediation"}, {"fields", fields}}});
}

// One ad unit per format with short names, so the expected texts stay readable.
Json shortUnits(Json fields = Json::object()) {
    // These three keys replace whatever the caller passed under them, so a test that wants other
    // units sets them on the returned object. Other keys, such as hideAds, pass through unchanged.
    fields["_bannerAdUnits"] = {"b"};
    fields["_interstitialAdUnits"] = {"i"};
    fields["_rewardedVideoAdUnits"] = {"r"};
    return fields;
}

// Each test gets a new fixture and with it a new World. A test loads scenes through play(), calls
// mark(), runs an operation and compares what the service and the log recorded after the mark.
class AdLayer : public ::testing::Test {
  protected:
    // The body runs after the World member is built and before a scene is loaded, so an Instance
    // found here cannot come from this test's own objects.
    AdLayer() { EXPECT_FALSE(Mediation::Instance) << "an earlier world's instance must not leak"; }

    // Loads a scene of these objects and runs its first frame (every start).
    void play(const std::string& name, Json objects) {
        world.sceneOverrides[name] = {{"name", name}, {"objects", std::move(objects)}};
        // A failed ASSERT returns from play() alone and the calling test goes on, which is also
        // why play() must return void.
        ASSERT_TRUE(world.loadNow(name));
        world.frame();
        // Errors are collected instead of failing at once, because some tests expect certain ones
        // and compare the whole list.
        for (const auto& l : world.logLines())
            if (l.level == LogLevel::Error) unexpectedErrors.push_back(l.text);
    }
    AdsSimulation& ads() { return AdsSimulation::current(); }
    // Calls and info lines from here on.
    void mark() {
        // The marks are sizes used later as start indexes, so they hold as long as both records
        // only grow between mark() and the comparison.
        callMark = ads().calls().size();
        logMark = world.logLines().size();
    }
    Lines callsSinceMark() {
        // The cast makes the offset signed, as iterator arithmetic expects. Without an earlier
        // mark() the offset is 0 and the whole record is returned.
        return Lines(ads().calls().begin() + long(callMark), ads().calls().end());
    }
    Lines linesSinceMark(LogLevel level = LogLevel::Info) {
        Lines out;
        // logMark counts lines of all levels, so the walk starts from that index in the full log
        // and filters by level afterwards.
        for (std::size_t i = logMark; i < world.logLines().size(); ++i)
            if (world.logLines()[i].level == level) out.push_back(world.logLines()[i].text);
        return out;
    }

    World world;
    Lines unexpectedErrors;
    std::size_t callMark = 0, logMark = 0;
};

TEST_F(AdLayer, DefaultsComeFromTheAdConfiguration) {
    play("Ads", Json::array({object("med", mediation())}));
    Mediation& m = *Mediation::Instance;
    EXPECT_FALSE(m.hideAds);
    EXPECT_EQ(m.admeshBannerPosition, Mediation::BannerPosition::TopCenter);
    EXPECT_EQ(m.admeshBannerSize, Mediation::BannerSize::Width336Height280);
    const std::regex unit("[0-9a-f]{32}");
    // The three lists are checked for form: one entry each, of exactly 32 lower-case hex digits,
    // since regex_match must cover the whole string.
    for (const List<std::string>* list :
         {&m._bannerAdUnits, &m._interstitialAdUnits, &m._rewardedVideoAdUnits}) {
        ASSERT_EQ(list->size(), 1u);
        EXPECT_TRUE(std::regex_match(list->front(), unit)) << list->front();
    }
    EXPECT_EQ(m._bannerAdUnits[0], AdConfig::kBannerAdUnit);
    // The order is part of the expectation: the service is initialised first, then the adapters
    // load for banner, interstitial and rewarded units.
    EXPECT_EQ(ads().calls(), (Lines{"initialize " + m._bannerAdUnits[0],
                                    "load-adapters banner " + m._bannerAdUnits[0],
                                    "load-adapters interstitial " + m._interstitialAdUnits[0],
                                    "load-adapters rewarded " + m._rewardedVideoAdUnits[0]}));
}

TEST_F(AdLayer, StartInitialisesWithTheFirstBannerUnitAndBannersUseTheSceneSettings) {
    // The scene gives one enum by name and the other by number, so both ways of reading an enum
    // field are covered.
    Json fields = shortUnits({{"admeshBannerPosition", "BottomCenter"}, {"admeshBannerSize", 9}});
    // Set after shortUnits() has run, because it would overwrite lists handed to it. Several units
    // per format show which calls join the list and which are made once per unit.
    fields["_bannerAdUnits"] = {"b1", "b2"};
    fields["_rewardedVideoAdUnits"] = {"r1", "r2", "r3"};
    play("Ads", Json::array({object("med", mediation(fields))}));
    EXPECT_EQ(ads().calls(),
              (Lines{"initialize b1", "load-adapters banner b1,b2", "load-adapters interstitial i",
                     "load-adapters rewarded r1,r2,r3"}));
    Mediation& m = *Mediation::Instance;
    EXPECT_EQ(m.position, AdPosition::BottomCenter);
    EXPECT_EQ(m.size, MaxAdSize::ScreenWidthHeight90);

    mark();
    m.ShowBanner();
    // Every unit is shown before the first one is requested: ShowBanner finishes its own pass and
    // the request pass follows, so the calls are not interleaved by unit. The request text ends in
    // the position and size, here 5 for BottomCenter and the 9 from the scene.
    EXPECT_EQ(callsSinceMark(), (Lines{"show-banner b1 true", "show-banner b2 true",
                                       "request-banner b1 5 9", "request-banner b2 5 9"}));
    EXPECT_EQ(linesSinceMark(),
              (Lines{"showing banner with AdUnit: b1", "showing banner with AdUnit: b2",
                     "requesting banner with AdUnit: b1", "requesting banner with AdUnit: b2"}));
    mark();
    m.RequestRewarded();
    EXPECT_EQ(linesSinceMark(), (Lines{"requesting rewarded video with AdUnit: r1",
                                       "requesting rewarded video with AdUnit: r2",
                                       "requesting rewarded video with AdUnit: r3"}));
    EXPECT_EQ(callsSinceMark().size(), 3u);
    EXPECT_TRUE(unexpectedErrors.empty());
}

// Each operation with hideAds off and on: the service calls and info lines it makes.
TEST_F(AdLayer, HideAdsGatesRequestsAndShowsOnly) {
    play("Ads", Json::array({object("med", mediation(shortUnits()))}));
    ads().setGdprApplies(GdprApplies::Yes);  // so the consent operations reach the dialog
    Mediation& m = *Mediation::Instance;
    struct Case {
        const char* operation;
        Lines callsShown, linesShown;    // hideAds off
        Lines callsHidden, linesHidden;  // hideAds on
    };
    // Shared by two rows each, because a show operation is expected to end with the same request
    // its request operation makes.
    const Lines requestBanner{"request-banner b 1 3"};
    const Lines requestInterstitial{"request-interstitial i \"\" \"\""};
    // Hiding and destroying a banner ignore hideAds, and so does RequestRewarded: both halves of
    // its row hold kRewarded. ShowRewarded is gated, and when gated it makes no follow-up request
    // either. Among the consent operations ShowConsent is the gated one; with hideAds on it does
    // not even ask whether GDPR applies.
    const Case cases[] = {
        {"RequestBanner",
         requestBanner,
         {"requesting banner with AdUnit: b"},
         {},
         {"No banner AdUnits available"}},
        {"ShowBanner",
         {"show-banner b true", "request-banner b 1 3"},
         {"showing banner with AdUnit: b", "requesting banner with AdUnit: b"},
         {},
         {}},
        {"HideBanner",
         {"show-banner b false"},
         {"hiding banner with AdUnit: b"},
         {"show-banner b false"},
         {"hiding banner with AdUnit: b"}},
        {"DestroyBanner",
         {"destroy-banner b"},
         {"destroying banner with AdUnit: b"},
         {"destroy-banner b"},
         {"destroying banner with AdUnit: b"}},
        {"RequestInterstitial",
         requestInterstitial,
         {"requesting interstitial with AdUnit: i"},
         {},
         {"No Interstitial AdUnits available"}},
        {"ShowInterstitial",
         {"show-interstitial i", requestInterstitial[0]},
         {"showing interstitial with AdUnit: i", "requesting interstitial with AdUnit: i"},
         {},
         {}},
        {"RequestRewarded",
         {kRewarded},
         {"requesting rewarded video with AdUnit: r"},
         {kRewarded},
         {"requesting rewarded video with AdUnit: r"}},
        {"ShowRewarded",
         {"show-rewarded r", kRewarded},
         {"showing rewarded video with AdUnit: r", "requesting rewarded video with AdUnit: r"},
         {},
         {}},
        {"LoadConsent",
         {"gdpr-applies", "load-consent-dialog"},
         {},
         {"gdpr-applies", "load-consent-dialog"},
         {}},
        {"ShowConsent", {"gdpr-applies", "consent-status", "show-consent-dialog"}, {}, {}, {}},
        {"GrantConsent", {"grant-consent"}, {}, {"grant-consent"}, {}},
        {"RevokeConsent", {"revoke-consent"}, {}, {"revoke-consent"}, {}},
    };
    for (const Case& c : cases) {
        for (bool hide : {false, true}) {
            // The flag is flipped on the live instance, so the operations must read it at each
            // call and not remember its value from start.
            m.hideAds = hide;
            mark();
            invokeMethod(m, c.operation);
            EXPECT_EQ(callsSinceMark(), hide ? c.callsHidden : c.callsShown)
                << c.operation << " hideAds " << hide;
            EXPECT_EQ(linesSinceMark(), hide ? c.linesHidden : c.linesShown)
                << c.operation << " hideAds " << hide;
        }
    }
    EXPECT_TRUE(linesSinceMark(LogLevel::Error).empty());
}

TEST_F(AdLayer, EmptyListsMakeNoCallsAndLogOnlyWhereSaid) {
    play("Ads",
         Json::array({object("med", mediation({{"_bannerAdUnits", Json::array()},
                                               {"_interstitialAdUnits", Json::array()},
                                               {"_rewardedVideoAdUnits", Json::array()}}))}));
    // Without a banner unit the service cannot be initialised: an error, and start goes on.
    EXPECT_EQ(unexpectedErrors,
              Lines{"Mediation: no banner ad unit to initialise the ad service with"});
    // There is no "initialize" line, yet the adapters are still loaded for each format. The joined
    // list is empty, so each text ends right after the space.
    EXPECT_EQ(ads().calls(), (Lines{"load-adapters banner ", "load-adapters interstitial ",
                                    "load-adapters rewarded "}));
    Mediation& m = *Mediation::Instance;
    // The helper takes a pointer, so a missing list and a list without entries get the same
    // answer.
    EXPECT_TRUE(Mediation::IsAdUnitArrayNullOrEmpty(&m._bannerAdUnits));
    EXPECT_TRUE(Mediation::IsAdUnitArrayNullOrEmpty(nullptr));
    struct Case {
        const char* operation;
        Lines lines;
    };
    // An empty list is not reported like hideAds: RequestBanner stays silent here, but logs "No
    // banner AdUnits available" when ads are hidden. For ShowBanner it is the other way round.
    const Case cases[] = {
        {"RequestBanner", {}},
        {"ShowBanner", {"No banner AdUnits available"}},  // and its RequestBanner says nothing
        {"HideBanner", {"No banner AdUnits available"}},
        {"DestroyBanner", {"No banner AdUnits available"}},
        {"RequestInterstitial", {}},
        {"ShowInterstitial", {"No Interstitial AdUnits available"}},
        {"RequestRewarded", {}},
        {"ShowRewarded", {}},
    };
    for (const Case& c : cases) {
        mark();
        invokeMethod(m, c.operation);
        EXPECT_TRUE(callsSinceMark().empty()) << c.operation;
        EXPECT_EQ(linesSinceMark(), c.lines) << c.operation;
    }
}

TEST_F(AdLayer, ConsentFollowsTheServiceAnswers) {
    play("Ads", Json::array({object("med", mediation(shortUnits()))}));
    Mediation& m = *Mediation::Instance;
    struct Case {
        const char* gdpr;
        const char* consent;
        Lines load, show;
    };
    const Lines asked{"gdpr-applies"};
    const Lines silent{"gdpr-applies", "consent-status"};
    const Lines shown{"gdpr-applies", "consent-status", "show-consent-dialog"};
    const Lines loaded{"gdpr-applies", "load-consent-dialog"};
    // GDPR is asked first, and any answer but "yes" ends both operations there. After "yes",
    // LoadConsent loads the dialog without asking for the status, while ShowConsent asks and shows
    // the dialog for "unknown" and "denied" alone. So "yes" with "consented" gives the loaded
    // lines for the first and the silent lines for the second.
    const Case cases[] = {
        {"undetermined", "unknown", asked, asked},
        {"no", "unknown", asked, asked},
        {"no", "denied", asked, asked},
        {"yes", "unknown", loaded, shown},
        {"yes", "denied", loaded, shown},
        {"yes", "doNotTrack", loaded, silent},
        {"yes", "potentialWhitelist", loaded, silent},
        {"yes", "consented", loaded, silent},
    };
    for (const Case& c : cases) {
        // An ASSERT, because going on after refused answers would compare this row with the state
        // left by the previous one.
        ASSERT_EQ(ads().setAnswers({{"gdprApplies", c.gdpr}, {"consentStatus", c.consent}}), "");
        mark();
        m.LoadConsent();
        EXPECT_EQ(callsSinceMark(), c.load) << c.gdpr << " " << c.consent;
        mark();
        m.ShowConsent();
        EXPECT_EQ(callsSinceMark(), c.show) << c.gdpr << " " << c.consent;
    }
}

TEST_F(AdLayer, TheFirstInstanceIsKeptAcrossLoadsAndLaterCopiesDestroyThemselves) {
    play("Menu", Json::array({object("med", mediation(shortUnits({{"hideAds", true}})))}));
    // The raw pointer is kept to compare identity after the second load; equal field values alone
    // would not show that the same object survived.
    Mediation* first = Mediation::Instance.tryGet();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().keptAcrossLoads());

    mark();
    Json other = shortUnits();
    // A different unit name would make a start of the copy visible as "initialize other" among the
    // calls after the mark.
    other["_bannerAdUnits"] = {"other"};
    play("Level", Json::array({object("med", mediation(other)), object("plain", Json::array())}));
    EXPECT_EQ(Mediation::Instance.tryGet(), first);
    EXPECT_TRUE(first->hideAds);
    EXPECT_EQ(findAll<Mediation>(true).size(), 1u);
    // The plain object shows that the second scene really was loaded, so the single Mediation left
    // is not the result of a load that did nothing.
    EXPECT_NE(findByName("plain"), nullptr);
    EXPECT_TRUE(callsSinceMark().empty()) << "the copy never started";
    EXPECT_TRUE(unexpectedErrors.empty());
}

TEST_F(AdLayer, FacadeForcesGdprThenRequestsAndForwardsToTheInstance) {
    play("Ads", Json::array({object("med", mediation(shortUnits())),
                             object("facade", Json::array({{{"type", "Kesto_AdsManager"}}}))}));
    // The first four calls come from the Mediation start, the rest from the facade's. GDPR is
    // forced before the first request goes out.
    EXPECT_EQ(ads().calls(),
              (Lines{"initialize b", "load-adapters banner b", "load-adapters interstitial i",
                     "load-adapters rewarded r", "force-gdpr", "request-banner b 1 3",
                     "request-interstitial i \"\" \"\"", kRewarded}));
    EXPECT_EQ(ads().gdprApplies(), GdprApplies::Yes);

    // Each forwarded operation does what the same operation of the instance does.
    Mediation& m = *Mediation::Instance;
    auto& facade = *findByName("facade")->getComponent<Kesto_AdsManager>();
    // Each operation runs on the instance first and its record becomes the expected result for the
    // facade, so this list needs no texts of its own. That works for operations that make the same
    // calls when run twice in a row.
    for (const char* op :
         {"RequestBanner", "RequestInterstitial", "RequestRewarded", "DestroyBanner", "ShowBanner",
          "HideBanner", "ShowInterstitial", "LoadConsent", "RevokeConsent"}) {
        mark();
        invokeMethod(m, op);
        const Lines direct = callsSinceMark();
        const Lines directLines = linesSinceMark();
        mark();
        invokeMethod(facade, op);
        // Two empty records would also compare equal, so the direct call must have produced
        // something for the comparison to mean anything.
        EXPECT_FALSE(direct.empty()) << op;
        EXPECT_EQ(callsSinceMark(), direct) << op;
        EXPECT_EQ(linesSinceMark(), directLines) << op;
    }
    // These can be invoked by name on the facade but are expected to leave neither a service call
    // nor an info line.
    for (const char* op : {"SignIn", "Achievements", "Leaderboard", "SignOut"}) {
        mark();
        invokeMethod(facade, op);
        EXPECT_TRUE(callsSinceMark().empty()) << op;
        EXPECT_TRUE(linesSinceMark().empty()) << op;
    }
    mark();
    // Looked up by its registered name and called with an empty argument list, so the test covers
    // the registration as well as the function.
    const StaticMethod* force = Registry::instance().findStatic("Kesto_AdsManager.ForceGDPR");
    ASSERT_NE(force, nullptr);
    force->call({});
    EXPECT_EQ(callsSinceMark(), Lines{"force-gdpr"});
}

TEST_F(AdLayer, FacadeWithoutAnInstanceReportsEachOperation) {
    play("Ads", Json::array({object("facade", Json::array({{{"type", "Kesto_AdsManager"}}}))}));
    // Forcing GDPR does not go through the instance, so it still reaches the service when the
    // scene has no Mediation object.
    EXPECT_EQ(ads().calls(), Lines{"force-gdpr"});
    // One error per request made at start, in call order: a missing instance is reported by each
    // operation and does not stop the next one.
    EXPECT_EQ(unexpectedErrors,
              (Lines{"Kesto_AdsManager.RequestBanner: there is no Mediation object",
                     "Kesto_AdsManager.RequestInterstitial: there is no Mediation object",
                     "Kesto_AdsManager.RequestRewarded: there is no Mediation object"}));
}

}  // namespace
}  // namespace rescue
