// The simulated ad service: call texts, answers and notifications.
#include "runtime/ads_simulation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/behaviour.h"
#include "platform/scene.h"

namespace rescue {
namespace {

using Calls = std::vector<std::string>;

// An empty behaviour that serves as the owner of subscriptions: its class name shows up in the
// logged error text, and destroying its object must silence its handlers.
class AdsListener : public Behaviour {};
RESCUE_REGISTER(AdsListener);

// Collects the error texts of the whole log without consuming them, so a second call also returns
// the errors found by the first.
std::vector<std::string> errorsOf(World& world) {
    std::vector<std::string> out;
    for (const auto& l : world.logLines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

TEST(AdsSimulation, RecordsEachCallAsItsText) {
    World world;
    // The service belongs to the current world, so a World has to exist before this call. Calls go
    // in through the AdService interface and are read back from AdsSimulation.
    AdService& ads = adService();
    const std::vector<std::string> banners{"b1", "b2"};
    ads.initialize("b1");
    ads.loadBannerAdapters(banners);
    ads.loadInterstitialAdapters(std::vector<std::string>{"i1"});
    // An empty list still leaves the blank after the kind, hence the trailing space in
    // "load-adapters rewarded " below.
    ads.loadRewardedAdapters(std::vector<std::string>{});
    // Position and size are recorded as their enum numbers, here 5 and 3.
    ads.requestBanner("b1", AdPosition::BottomCenter, MaxAdSize::Width336Height280);
    ads.showBanner("b1", true);
    ads.showBanner("b1", false);
    ads.destroyBanner("b1");
    // These two texts are written in quotes, so an empty one stays visible as "" in the record.
    ads.requestInterstitial("i1", "", "");
    ads.requestInterstitial("i1", "k", "u");
    ads.showInterstitial("i1");
    // An optional without a value is left out of the text altogether: this request has no entry
    // between keywords and lat, and showRewarded with nullopt has no custom part.
    ads.requestRewarded(
        "r1", {"rewarded, video, admesh", std::nullopt, 37.7833, 122.4167, "customer101"});
    ads.showRewarded("r1", std::nullopt);
    ads.showRewarded("r1", "extra");
    ads.gdprApplies();
    ads.consentStatus();
    ads.loadConsentDialog();
    ads.showConsentDialog();
    ads.grantConsent();
    ads.revokeConsent();
    ads.forceGdprApplies();
    const Calls expected{
        "initialize b1",
        "load-adapters banner b1,b2",
        "load-adapters interstitial i1",
        "load-adapters rewarded ",
        "request-banner b1 5 3",
        "show-banner b1 true",
        "show-banner b1 false",
        "destroy-banner b1",
        "request-interstitial i1 \"\" \"\"",
        "request-interstitial i1 \"k\" \"u\"",
        "show-interstitial i1",
        "request-rewarded r1 keywords=\"rewarded, video, admesh\" lat=37.7833 lon=122.4167 "
        "customer=customer101",
        "show-rewarded r1",
        "show-rewarded r1 custom=\"extra\"",
        "gdpr-applies",
        "consent-status",
        "load-consent-dialog",
        "show-consent-dialog",
        "grant-consent",
        "revoke-consent",
        "force-gdpr",
    };
    EXPECT_EQ(AdsSimulation::current().calls(), expected);

    // Scenarios read them as ads.calls; the root cannot be written.
    const Registry::Root* root = Registry::instance().findRoot("ads");
    // An assertion that ends the test, because the pointer is dereferenced right after it.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(readRoot(*root, EncodeContext{})["calls"], Json(expected));
    // The base class needs an override of reference before it can be instantiated. The value
    // written below holds no object references, so an empty body will do.
    struct Context : DecodeContext {
        void reference(const Json&, std::function<std::string(GameObject&)>) override {}
    } cx;
    // Writing does not throw: the refusal arrives as one entry in cx.errors, and the recorded
    // calls keep their number even though an empty array was offered.
    writeRoot(*root, Json{{"calls", Json::array()}}, cx);
    EXPECT_EQ(cx.errors.size(), 1u);
    EXPECT_EQ(AdsSimulation::current().calls().size(), expected.size());
}

TEST(AdsSimulation, EachWorldHasItsOwnService) {
    World first;
    adService().initialize("a");
    {
        // While this world lives it is the current one and starts with no calls. When the block
        // ends, the first world's service is current again with its own record intact.
        World second;
        EXPECT_TRUE(AdsSimulation::current().calls().empty());
        adService().initialize("b");
        EXPECT_EQ(AdsSimulation::current().calls(), Calls{"initialize b"});
    }
    EXPECT_EQ(AdsSimulation::current().calls(), Calls{"initialize a"});
}

TEST(AdsSimulation, AnswersStartUndeterminedAndFollowSetAnswersAndForceGdpr) {
    World world;
    AdsSimulation& ads = AdsSimulation::current();
    EXPECT_EQ(ads.gdprApplies(), GdprApplies::Undetermined);
    EXPECT_EQ(ads.consentStatus(), ConsentStatus::Unknown);

    // The cases run in order on one service and build on each other. An answer that a case leaves
    // out keeps its former value, so "denied" alone still expects the No set by the case before
    // it.
    struct Case {
        Json answers;
        GdprApplies gdpr;
        ConsentStatus consent;
    };
    const Case cases[] = {
        {{{"gdprApplies", "no"}}, GdprApplies::No, ConsentStatus::Unknown},
        {{{"consentStatus", "denied"}}, GdprApplies::No, ConsentStatus::Denied},
        {{{"gdprApplies", "yes"}, {"consentStatus", "doNotTrack"}},
         GdprApplies::Yes,
         ConsentStatus::DoNotTrack},
        {{{"consentStatus", "potentialWhitelist"}},
         GdprApplies::Yes,
         ConsentStatus::PotentialWhitelist},
        {{{"gdprApplies", "undetermined"}, {"consentStatus", "consented"}},
         GdprApplies::Undetermined,
         ConsentStatus::Consented},
        {{{"consentStatus", "unknown"}}, GdprApplies::Undetermined, ConsentStatus::Unknown},
    };
    for (const Case& c : cases) {
        // An empty string means the answers were accepted; otherwise the returned text reports the
        // problem.
        EXPECT_EQ(ads.setAnswers(c.answers), "") << c.answers;
        EXPECT_EQ(ads.gdprApplies(), c.gdpr) << c.answers;
        EXPECT_EQ(ads.consentStatus(), c.consent) << c.answers;
    }

    // A bad key or value is reported and changes nothing, not even the valid part.
    for (const Json& bad :
         {Json{{"gdprApplies", "maybe"}}, Json{{"consentStatus", 1}},
          Json{{"gdprApplies", "yes"}, {"colour", "red"}}, Json::array(), Json("yes")}) {
        // The last case above left gdprApplies undetermined. The object with a valid "yes" beside
        // the unknown key "colour" would therefore show as Yes if the answers were applied one by
        // one before the whole was checked.
        EXPECT_NE(ads.setAnswers(bad), "") << bad;
        EXPECT_EQ(ads.gdprApplies(), GdprApplies::Undetermined) << bad;
    }

    // Starts from Undetermined, so the Yes below must come from this call.
    ads.forceGdprApplies();
    EXPECT_EQ(ads.gdprApplies(), GdprApplies::Yes);
}

TEST(AdsSimulation, NotificationsReachTheirHandlersInOrderInsideTheErrorGuard) {
    World world;
    GameObject& a = createObject("a");
    GameObject& b = createObject("b");
    AdsListener& la = a.addComponent<AdsListener>();
    AdsListener& lb = b.addComponent<AdsListener>();
    AdsSimulation& ads = AdsSimulation::current();
    std::vector<std::string> heard;

    ads.rewardedVideoLoaded.subscribe([&] { heard.push_back("first"); });
    // The throwing handler sits between two others to show that delivery goes on after it. Its
    // owner supplies the "a/AdsListener" part of the error text, and the notification's name
    // follows.
    ads.rewardedVideoLoaded.subscribe([&] { throw MissingReference("empty reference"); }, &la);
    const auto third = ads.rewardedVideoLoaded.subscribe([&] { heard.push_back("third"); }, &lb);
    ads.rewardReceived.subscribe([&] { heard.push_back("reward"); });

    EXPECT_TRUE(ads.notify("rewardedVideoLoaded"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(errorsOf(world),
              std::vector<std::string>{"a/AdsListener.rewardedVideoLoaded: empty reference"});

    heard.clear();
    // Each notification has its own handlers, so neither "first" nor "third" is heard here.
    EXPECT_TRUE(ads.notify("rewardReceived"));
    EXPECT_EQ(heard, std::vector<std::string>{"reward"});

    // Unsubscribed handlers, and those of a destroyed owner, are not called.
    EXPECT_TRUE(ads.rewardedVideoLoaded.unsubscribe(third));
    // The id was used up by the first removal, so a second one finds nothing and returns false.
    EXPECT_FALSE(ads.rewardedVideoLoaded.unsubscribe(third));
    // Removes the owner of the throwing handler. If that handler were still called, a second error
    // would be logged, which the count of 1 below rules out.
    destroy(a);
    heard.clear();
    ads.notify("rewardedVideoLoaded");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(errorsOf(world).size(), 1u);

    // A name without a matching notification returns false instead of throwing.
    EXPECT_FALSE(ads.notify("rewardClosed"));
    EXPECT_FALSE(ads.notify(""));
    EXPECT_TRUE(ads.calls().empty()) << "notifications are not calls";
}

TEST(AdsSimulation, HandlersMayChangeTheListWhileTheyAreCalled) {
    World world;
    GameObject& o = createObject("o");
    AdsListener& owner = o.addComponent<AdsListener>();
    AdNotification& loaded = AdsSimulation::current().rewardedVideoLoaded;
    std::vector<std::string> heard;
    // Declared before the first handler, which captures it by reference; the real id is assigned
    // further down and read when the notification is delivered.
    AdNotification::Id second = 0;
    loaded.subscribe([&] {
        heard.push_back("first");
        loaded.unsubscribe(second);
        // Each delivery adds one more handler. The second delivery therefore hears "added" once,
        // from the first round, while the one it adds itself has to wait.
        loaded.subscribe([&] { heard.push_back("added"); });
    });
    second = loaded.subscribe([&] { heard.push_back("second"); }, &owner);
    AdsSimulation::current().notify("rewardedVideoLoaded");
    EXPECT_EQ(heard, std::vector<std::string>{"first"})
        << "removed during delivery: skipped; added: next time";

    loaded.subscribe([&] { heard.push_back("owned"); }, &owner);
    // Removes what this owner subscribed. The handlers without an owner stay, so "first" and
    // "added" are still heard.
    loaded.unsubscribeAll(owner);
    heard.clear();
    AdsSimulation::current().notify("rewardedVideoLoaded");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace rescue
