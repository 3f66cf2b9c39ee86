// What the offer button and the promotion tiles keep for a run of the app: kept across scene
// loads, started afresh by the next run.
#include "ads/offer_wall.h"

#include <gtest/gtest.h>

#include "frontend/promotion.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

TEST(RunTotals, RewardTotalAndPromotionCountStartAtZeroInEveryRun) {
    {
        World first;
        first.sceneOverrides["A"] = Json{{"objects", Json::array()}};
        OfferWall::counter() += 15;
        ShowManager::Instance().counter = 2;
        ASSERT_TRUE(first.loadNow("A"));
        EXPECT_EQ(OfferWall::counter(), 15) << "kept across a scene load";
        EXPECT_EQ(ShowManager::Instance().counter, 2);
    }
    World restarted;
    EXPECT_EQ(OfferWall::counter(), 0);
    EXPECT_EQ(ShowManager::Instance().counter, 0);
}

}  // namespace
}  // namespace rescue
