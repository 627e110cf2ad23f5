#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "adnet/adnet.h"
#include "engine/log/log.h"

namespace {

using namespace std::chrono_literals;

adnet::Settings quick(double fill = 1.0, adnet::RewardPolicy policy = adnet::RewardPolicy::Watch) {
  adnet::Settings s;
  s.fill = fill;
  s.latencyMs = 0;
  s.showMs = 0;
  s.reward = policy;
  return s;
}

// Records events in order, with the thread they came on.
struct Journal {
  std::mutex m;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void add(std::string e) {
    std::lock_guard g(m);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> get() {
    std::lock_guard g(m);
    return events;
  }
};

void listen(adnet::FullScreenAd& ad, Journal& j) {
  ad.onAdLoaded.subscribe([&] { j.add("loaded"); });
  ad.onAdFailedToLoad.subscribe([&](const adnet::AdError& e) { j.add("failed:" + e.message); });
  ad.onAdOpening.subscribe([&] { j.add("opening"); });
  ad.onAdClosed.subscribe([&] { j.add("closed"); });
}

TEST(AdnetNetwork, LoadAnswersOnTheNetworkThread) {
  adnet::Network net(quick(1.0));
  auto ad = net.createInterstitial("inter-unit");
  Journal j;
  listen(*ad, j);
  ad->loadAd({});
  ASSERT_TRUE(net.waitIdle(2s));
  EXPECT_EQ(j.get(), std::vector<std::string>{"loaded"});
  EXPECT_NE(j.threads[0], std::this_thread::get_id());
  EXPECT_TRUE(ad->isLoaded());

  adnet::Network empty(quick(0.0));
  auto none = empty.createRewarded("reward-unit");
  Journal k;
  listen(*none, k);
  none->loadAd({});
  ASSERT_TRUE(empty.waitIdle(2s));
  EXPECT_EQ(k.get(), std::vector<std::string>{"failed:No fill"});
  EXPECT_FALSE(none->isLoaded());
}

TEST(AdnetNetwork, LatencyDelaysTheAnswer) {
  auto s = quick();
  s.latencyMs = 300;
  adnet::Network net(s);
  auto ad = net.createInterstitial("u");
  ad->loadAd({});
  ad->loadAd({});  // a second load while one is under way is not answered twice
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(ad->isLoaded());
  ASSERT_TRUE(net.waitIdle(3s));
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(net.loadsRequested(), 1);
}

// Loads asked for while the network's thread waits for an earlier one's due time: the queue grows
// under the waiting thread (under AddressSanitizer a wait on a queued entry's time would read freed
// memory here), and every load is answered, and also pending() until then.
TEST(AdnetNetwork, LoadsQueuedWhileTheNetworkWaitsAreAllAnswered) {
  auto s = quick();
  s.latencyMs = 150;
  adnet::Network net(s);
  EXPECT_FALSE(net.pending());
  std::vector<std::shared_ptr<adnet::InterstitialAd>> ads;
  std::atomic<int> loaded{0};
  for (int i = 0; i < 40; ++i) {
    ads.push_back(net.createInterstitial("u" + std::to_string(i)));
    ads.back()->onAdLoaded.subscribe([&] { ++loaded; });
    ads.back()->loadAd({});
    EXPECT_TRUE(net.pending());
    std::this_thread::sleep_for(1ms);  // the thread is asleep until the first answer is due
  }
  ASSERT_TRUE(net.waitIdle(5s));
  EXPECT_EQ(loaded.load(), 40);
  EXPECT_FALSE(net.pending());
}

TEST(AdnetNetwork, SeededFillIsRepeatable) {
  auto fills = [](uint32_t seed) {
    auto s = quick(0.5);
    s.seed = seed;
    adnet::Network net(s);
    auto ad = net.createInterstitial("u");
    std::string pattern;
    for (int i = 0; i < 200; ++i) {
      ad->loadAd({});
      EXPECT_TRUE(net.waitIdle(2s));
      pattern += ad->isLoaded() ? '1' : '0';
    }
    return pattern;
  };
  std::string a = fills(7);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  auto ones = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(ones, 60);
  EXPECT_LT(ones, 140);
}

TEST(AdnetNetwork, HeadlessPolicyFinishesShownAdverts) {
  struct Case {
    adnet::AdKind kind;
    adnet::RewardPolicy policy;
    std::vector<std::string> expected;
  } cases[] = {
      {adnet::AdKind::Rewarded, adnet::RewardPolicy::Watch, {"loaded", "opening", "reward:1", "closed"}},
      {adnet::AdKind::Rewarded, adnet::RewardPolicy::Close, {"loaded", "opening", "closed"}},
      {adnet::AdKind::Interstitial, adnet::RewardPolicy::Watch, {"loaded", "opening", "closed"}},
  };
  for (const auto& c : cases) {
    adnet::Network net(quick(1.0, c.policy));
    std::shared_ptr<adnet::FullScreenAd> ad;
    Journal j;
    if (c.kind == adnet::AdKind::Rewarded) {
      auto r = net.createRewarded("r");
      r->onUserEarnedReward.subscribe([&](const adnet::Reward& w) { j.add("reward:" + std::to_string(int(w.amount))); });
      ad = r;
    } else {
      ad = net.createInterstitial("i");
    }
    listen(*ad, j);
    ad->loadAd({});
    ASSERT_TRUE(net.waitIdle(2s));
    ad->show();
    ASSERT_TRUE(net.waitIdle(2s));
    EXPECT_EQ(j.get(), c.expected);
    EXPECT_FALSE(ad->isLoaded());  // shown once; a new load is needed
    EXPECT_FALSE(net.shown());
    EXPECT_EQ(net.fullScreenShown(), 1);
  }
}

TEST(AdnetNetwork, ShowWithNothingLoadedDoesNothing) {
  adnet::Network net(quick(0.0));
  auto ad = net.createRewarded("r");
  Journal j;
  listen(*ad, j);
  ad->show();
  ASSERT_TRUE(net.waitIdle(2s));
  EXPECT_TRUE(j.get().empty());
  EXPECT_EQ(net.fullScreenShown(), 0);
}

TEST(AdnetNetwork, FrontEndFinishesTheShownAdvert) {
  auto s = quick();
  s.autoFinish = false;
  s.showMs = 5000;
  adnet::Network net(s);
  auto reward = net.createRewarded("reward-unit");
  auto inter = net.createInterstitial("inter-unit");
  Journal j;
  listen(*reward, j);
  reward->onUserEarnedReward.subscribe([&](const adnet::Reward&) { j.add("reward"); });
  reward->loadAd({});
  inter->loadAd({});
  ASSERT_TRUE(net.waitIdle(2s));

  net.finishShown(true);  // nothing on screen: ignored
  reward->show();
  inter->show();  // one full-screen advert at a time
  ASSERT_TRUE(net.waitIdle(2s));
  auto shown = net.shown();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, adnet::AdKind::Rewarded);
  EXPECT_EQ(shown->unitId, "reward-unit");
  EXPECT_DOUBLE_EQ(shown->seconds, 5.0);
  EXPECT_TRUE(inter->isLoaded());

  net.finishShown(true);
  net.finishShown(false);  // a second finish for the same advert changes nothing
  ASSERT_TRUE(net.waitIdle(2s));
  EXPECT_EQ(j.get(), (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
  EXPECT_FALSE(net.shown());
}

TEST(AdnetNetwork, AHandlerMayUnsubscribeItsSister) {
  // The adapter's pattern: the reward handler drops the closed handler, so a paying advert
  // is answered by the reward alone.
  adnet::Network net(quick());
  auto ad = net.createRewarded("r");
  Journal j;
  int closedId = ad->onAdClosed.subscribe([&] { j.add("closed"); });
  int rewardId = 0;
  rewardId = ad->onUserEarnedReward.subscribe([&](const adnet::Reward&) {
    ad->onUserEarnedReward.unsubscribe(rewardId);
    ad->onAdClosed.unsubscribe(closedId);
    j.add("reward");
  });
  ad->loadAd({});
  ASSERT_TRUE(net.waitIdle(2s));
  ad->show();
  ASSERT_TRUE(net.waitIdle(2s));
  EXPECT_EQ(j.get(), std::vector<std::string>{"reward"});
  EXPECT_EQ(ad->onAdClosed.count(), 0u);
}

TEST(AdnetNetwork, BannerShowsAndHidesWithoutReloading) {
  adnet::Network net(quick());
  auto banner = net.createBanner("banner-unit", adnet::AdSize::currentOrientationAnchoredAdaptive(adnet::AdSize::kFullWidth),
                                 adnet::AdPosition::Bottom);
  auto rect = net.createBanner("banner-unit", adnet::AdSize::mediumRectangle(), 20000, 55);
  EXPECT_FALSE(banner->isVisible());
  banner->loadAd({});
  ASSERT_TRUE(net.waitIdle(2s));
  EXPECT_TRUE(banner->isVisible());
  ASSERT_EQ(net.shownBanners().size(), 1u);
  EXPECT_TRUE(net.shownBanners()[0].size.adaptive);
  banner->hide();
  EXPECT_TRUE(net.shownBanners().empty());
  banner->show();
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->loadCount(), 1);
  EXPECT_EQ(rect->position(), adnet::AdPosition::Custom);
  EXPECT_EQ(rect->x(), 20000);
}

TEST(AdnetNetwork, NothingIsRaisedAfterTheNetworkIsGone) {
  auto s = quick();
  s.latencyMs = 200;
  std::atomic<int> calls{0};
  std::shared_ptr<adnet::InterstitialAd> ad;
  {
    adnet::Network net(s);
    ad = net.createInterstitial("u");
    ad->onAdLoaded.subscribe([&] { ++calls; });
    ad->loadAd({});
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(calls, 0);
  ad->loadAd({});  // still safe to call, it just never answers
  EXPECT_FALSE(ad->isLoaded());
}

}  // namespace

// Loads asked for while the network waits for an earlier answer: the waiting thread must not hold
// on to a queue entry that the new requests move (under ASan a use after free).
TEST(AdnetNetwork, LoadsAskedForDuringAWaitAreAllAnswered) {
  auto s = quick();
  s.latencyMs = 200;
  adnet::Network net(s);
  std::vector<std::shared_ptr<adnet::InterstitialAd>> ads;
  for (int i = 0; i < 20; ++i) {
    ads.push_back(net.createInterstitial(sky::str("unit-", i)));
    ads.back()->loadAd({});
    std::this_thread::sleep_for(2ms);  // the network thread is waiting for the first answer by now
  }
  ASSERT_TRUE(net.waitIdle(5s));
  for (auto& ad : ads) EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(net.loadsRequested(), 20);
}
