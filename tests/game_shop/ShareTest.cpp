// The share-for-reward pop-up over a scripted social plug-in: the 24-hour
// window, a published post paid once, failures that pay and store nothing,
// the buttons off while the plug-in works, late answers that find the pop-up
// gone, and the desktop's plug-in, which says sharing is not available here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game_shop/ShopFixture.h"
#include "menus/FacebookPopUpLayer.h"
#include "text/LocalizedStrings.h"

using shoptest::ShopFixture;

namespace {

class ShareTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        launch();
        newHost();
    }
    // A plain screen to open the pop-up on, whose own input stays out of the
    // way (the mode selection switches its menus off while the pop-up is up).
    void newHost() {
        // Also called in the middle of a test to stand for leaving the screen: replacing the scene
        // takes the old layer and its pop-up away. It is needed after a restart too, before
        // another pop-up can be opened.
        engine::Scene* scene = engine::Scene::create();
        host = engine::Layer::create();
        scene->addChild(host);
        director()->replaceScene(scene);
        step(1);
    }
    // Opens the pop-up over the running screen; the owner's call-back
    // records the answer and removes it, as the mode selection does.
    FacebookPopUpLayerBase* openPopUp(SocialPlugin* over = nullptr) {
        // Without a plug-in of its own the pop-up works over the fixture's scripted one. The
        // call-back captures the fixture, and removing the pop-up is its job, since the pop-up
        // leaves that to its owner.
        FacebookPopUpLayerBase* popUp = FacebookPopUpLayerBase::create(
            [this](FacebookPopUpLayerBase* p, bool accepted) {
                answers.push_back(accepted);
                p->removeFromParent();
            },
            over);
        // A fatal assertion cannot be used in a function that returns a value, so the null case is
        // reported here and skipped below, and the caller gets the null.
        EXPECT_NE(popUp, nullptr);
        if (popUp) host->addChild(popUp, FacebookPopUpLayerBase::kPopUpZ);
        step(1);
        return popUp;
    }
    // Gives null when sharing is not offered, because the button is then left out rather than
    // switched off.
    static engine::MenuItem* shareButton(FacebookPopUpLayerBase* p) {
        return tagged(p->buttons(), FacebookPopUpLayerBase::kShareTag);
    }
    // The refusing "no" and the "ok" of the pop-up without an offer carry the same tag, so this
    // finds either.
    static engine::MenuItem* noButton(FacebookPopUpLayerBase* p) {
        return tagged(p->buttons(), FacebookPopUpLayerBase::kNoTag);
    }

    // Belongs to the running scene and is replaced by newHost(); a pointer from before that call
    // must not be used.
    engine::Layer* host = nullptr;
    // One entry for each time the owner is called back, so an empty list means that the pop-up has
    // not answered yet.
    std::vector<bool> answers;
};

TEST_F(ShareTest, TheOfferComesOnlyMoreThanADayAfterTheLastRewardedShare) {
    struct Case {
        const char* what;
        long sinceLastShare;  // seconds; -1: never shared
        bool offered;
    };
    // The limit is strict: after exactly 86400 seconds the offer is still closed, and it opens at
    // 86401.
    const Case cases[] = {
        {"a fresh player", -1, true},
        {"exactly 24 hours", 86400, false},
        {"one second more", 86401, true},
        {"an hour ago", 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stored 0 stands for never having shared. Otherwise the time is counted back from the
        // test's clock, so 3600 gives a share made one hour ago.
        store()->setFacebookShare(c.sinceLastShare < 0 ? 0 : clock - c.sinceLastShare);
        FacebookPopUpLayerBase* popUp = openPopUp();
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->canShare(), c.offered);
        // The check without a pop-up and the pop-up's own must agree, or a caller could announce
        // an offer that the pop-up then refuses.
        EXPECT_EQ(FacebookPopUpLayerBase::shareIsDue(), c.offered);
        EXPECT_EQ(popUp->textLabel()->getString(),
                  LocalizedStrings::getLocalizedString(c.offered ? "cansharefb" : "cannotsharefb"));
        EXPECT_EQ(popUp->buttons()->getChildrenCount(), c.offered ? 2u : 1u);
        EXPECT_EQ(shareButton(popUp) != nullptr, c.offered);
        // "no" and "ok" close at once, declined.
        answers.clear();
        tapItem(noButton(popUp));
        step(1);
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
}

TEST_F(ShareTest, APublishedPostPaysFiveHundredOnceRecordsTheTimeAndCloses) {
    store()->increaseCurrentMoney(120);
    FacebookPopUpLayerBase* popUp = openPopUp();
    tapItem(shareButton(popUp));
    EXPECT_EQ(plugin.logins, 1) << "no session yet: log in first";
    EXPECT_EQ(popUp->state(), FacebookPopUpLayerBase::State::LoggingIn);
    // This answer neither fails the login nor ends the wait: no post goes out, and the session
    // opened next still counts.
    plugin.answerSession(SocialPlugin::kSessionPassedOver);
    EXPECT_TRUE(plugin.posts.empty()) << "passed over";
    plugin.answerSession(SocialPlugin::kSessionOpen);
    ASSERT_EQ(plugin.posts.size(), 1u);
    const SocialWallPost& post = plugin.posts[0];
    EXPECT_EQ(post.name, "Hollowstrike");
    EXPECT_EQ(post.caption, "Ghouls and Fiends");
    EXPECT_EQ(post.description, LocalizedStrings::getLocalizedString("salvaplaneta"));
    EXPECT_EQ(post.message, LocalizedStrings::getLocalizedString("acabodeconseguir500"));
    EXPECT_EQ(post.picture, "");
    EXPECT_FALSE(post.link.empty());
    EXPECT_TRUE(answers.empty());

    // Moves the clock between the tap and the answer, so the stored time proves to be that of the
    // publishing and not that of the tap.
    clock += 30;  // the post took a while
    plugin.answerPost(SocialPlugin::kPostPublished);
    plugin.answerPost(SocialPlugin::kPostPublished);  // a repeated answer pays nothing more
    step(1);
    // The 120 from the start plus one reward of 500; paying for the repeated answer as well would
    // give 1120.
    EXPECT_EQ(store()->currentMoney(), 620);
    EXPECT_EQ(store()->totalMoney(), 620);
    EXPECT_EQ(store()->facebookShare(), clock);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, LocalizedStrings::getLocalizedString("money500title"));
    EXPECT_EQ(boxes[0].message, LocalizedStrings::getLocalizedString("money500msg"));
    EXPECT_EQ(plugin.delegate, nullptr) << "withdrawn once closed";

    // With a session open the post goes out at once; the next day only.
    restart();
    newHost();
    // The time of the share survived the restart, so the day's wait still holds in the new run.
    EXPECT_FALSE(openPopUp()->canShare());
    clock += 86401;
    plugin.sessionActive = true;
    popUp = openPopUp();
    tapItem(shareButton(popUp));
    // The first post is still in the list, so 2 means one new post, sent without waiting for an
    // answer. The login count stays at 1 because the session was already active.
    EXPECT_EQ(plugin.posts.size(), 2u);
    EXPECT_EQ(plugin.logins, 1);
}

TEST_F(ShareTest, AFailedLoginOrPostPaysAndStoresNothingAndLetsThePlayerTryAgain) {
    struct Case {
        const char* what;
        bool failAtLogin;
        int code;
    };
    // The codes are positive, zero and negative, so a check of the sign alone would not treat them
    // all as failures.
    const Case cases[] = {
        {"login refused", true, 9},
        {"login cancelled", true, 0},
        {"post refused", false, 18},
        {"post failed", false, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        FacebookPopUpLayerBase* popUp = openPopUp();
        tapItem(shareButton(popUp));
        if (c.failAtLogin) {
            plugin.answerSession(c.code, "the network said no");
        } else {
            plugin.answerSession(SocialPlugin::kSessionOpen);
            plugin.answerPost(c.code, "the network said no");
        }
        step(1);
        EXPECT_EQ(store()->currentMoney(), 0);
        EXPECT_EQ(store()->facebookShare(), 0);
        EXPECT_TRUE(answers.empty()) << "still open";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Facebook Message");
        EXPECT_EQ(boxes[0].message, "the network said no");
        EXPECT_EQ(popUp->state(), FacebookPopUpLayerBase::State::Open);
        EXPECT_TRUE(popUp->buttons()->isEnabled());
        // The count runs on through the cases, so the second try is measured against it. That try
        // logs in again even where the first login had passed and the post failed.
        const int logins = plugin.logins;
        tapItem(shareButton(popUp));
        EXPECT_EQ(plugin.logins, logins + 1) << "tried again";
        // Ends the second try as well; with a login still pending the buttons would be off and the
        // tap on "no" would be lost.
        plugin.answerSession(1, "no");
        tapItem(noButton(popUp));
        step(1);
        EXPECT_EQ(answers, std::vector<bool>{false});
        answers.clear();
    }
}

TEST_F(ShareTest, WhileThePlugInWorksNeitherButtonReacts) {
    FacebookPopUpLayerBase* popUp = openPopUp();
    tapItem(shareButton(popUp));
    tapItem(shareButton(popUp));
    tapItem(noButton(popUp));
    step(1);
    EXPECT_EQ(plugin.logins, 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(popUp->buttons()->isEnabled());
    // Goes from the login to the post, where the buttons have to stay off without a gap between
    // the two.
    plugin.answerSession(SocialPlugin::kSessionOpen);
    tapItem(noButton(popUp));
    EXPECT_TRUE(answers.empty()) << "posting";
    EXPECT_EQ(plugin.posts.size(), 1u);
}

TEST_F(ShareTest, ALateAnswerFindsNoPopUpOnceTheScreenIsLeft) {
    struct Case {
        const char* what;
        bool duringLogin;
    };
    for (const Case& c : {Case{"back key during the login", true}, Case{"back key during the post", false}}) {
        SCOPED_TRACE(c.what);
        FacebookPopUpLayerBase* popUp = openPopUp();
        tapItem(shareButton(popUp));
        if (!c.duringLogin) plugin.answerSession(SocialPlugin::kSessionOpen);
        // The screen goes, taking the pop-up with it.
        newHost();
        step(2);
        // Both answers are sent in either case, so the one that was awaited and the one that was
        // not must both come to nothing.
        plugin.answerSession(SocialPlugin::kSessionOpen);
        plugin.answerPost(SocialPlugin::kPostPublished);
        EXPECT_EQ(store()->currentMoney(), 0);
        EXPECT_EQ(store()->facebookShare(), 0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(answers.empty());
        // Nor does it reach the next pop-up, which asked for nothing.
        FacebookPopUpLayerBase* next = openPopUp();
        plugin.answerSession(SocialPlugin::kSessionOpen);
        plugin.answerPost(SocialPlugin::kPostPublished);
        // At most one post: none when the screen was left during the login, and the one already
        // sent when it was left during the post. Clearing the list below keeps this bound true for
        // the next case.
        EXPECT_TRUE(plugin.posts.size() <= 1u);
        EXPECT_EQ(store()->currentMoney(), 0);
        // An answer taken by mistake would have moved this pop-up out of its opening state.
        EXPECT_EQ(next->state(), FacebookPopUpLayerBase::State::Open);
        tapItem(noButton(next));
        step(1);
        answers.clear();
        plugin.posts.clear();
    }
}

TEST_F(ShareTest, TheDesktopPlugInSaysSharingIsNotAvailableAndPaysNothing) {
    DesktopSocialPlugin desktop;
    FacebookPopUpLayerBase* popUp = openPopUp(&desktop);
    tapItem(shareButton(popUp));
    EXPECT_TRUE(boxes.empty()) << "the answer comes later, not inside the request";
    step(2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Facebook Message");
    EXPECT_EQ(boxes[0].message, DesktopSocialPlugin::kMessage);
    EXPECT_EQ(store()->currentMoney(), 0);
    EXPECT_EQ(store()->facebookShare(), 0);
    // Reading the time gives 0 for a missing key too, so this also checks that nothing was written
    // at all.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->hasKey("FACEBOOK_SHARE"));
    EXPECT_TRUE(popUp->buttons()->isEnabled());

    // Asked, then left before the next frame: the answer goes nowhere.
    tapItem(shareButton(popUp));
    // Removed directly, without the owner's call-back, while the answer is still waiting for its
    // frame. The count of boxes staying at 1 shows that it was dropped.
    popUp->removeFromParent();
    step(2);
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
