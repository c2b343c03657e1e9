// The selection screens and the tutorial in every language at a phone, a
// tablet and a wide screen size: no caption wider than its button, no number
// outside its tile, and nothing the player must see lying off the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "menus/SelectLevel.h"
#include "menus/SelectMode.h"
#include "menus/SelectStage.h"
#include "menus/SelectStageTileMenu.h"
#include "menus/Tutorial.h"
#include "settings/UserSettings.h"
#include "tests/game_menus/MenusFixture.h"
#include "widgets/MenuItemSpriteLabel.h"

using engine::Node;
using engine::Rect;

namespace {

// Every side of a box may stick out by this much: a left edge at -0.4 still counts as inside a
// screen starting at 0, one at -0.6 does not.
constexpr float kSlack = 0.5f;  // points of rounding

// Covers the node's own content size only; children that reach beyond it are not included. Going
// through the world transform makes boxes from different parents comparable.
Rect worldBox(const Node* node) {
    engine::Size s = node->getContentSize();
    return node->nodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") - (" +
           std::to_string(r.maxX()) + ", " + std::to_string(r.maxY()) + ")";
}

// One test walks all screens for each pairing of size and language. Boxes are compared in world
// coordinates, and the checks on buttons are shared by every screen through checkButtons.
class LayoutTest : public menustest::MenusFixture {
  protected:
    // Brings the game up afresh so that one test can go through several screen sizes. The audio
    // output is set again after the engine's reset and before launch, so the new run plays into
    // the fixture's audio.
    void relaunch(float width, float height) {
        engine::Director::resetForTests();
        clearCaches();
        AudioEngine::resetForTests();
        AudioEngine::sharedInstance()->setOutput(&audio);
        launch(width, height);
    }

    // Every captioned button: its caption fits between the margins and lies
    // on the button; the button itself lies on the screen.
    void checkButtons(Node* node, const Rect& screenBox) {
        // A hidden node ends the walk for its whole subtree, so buttons under it are not checked.
        if (!node->isVisible()) return;
        if (auto* button = dynamic_cast<MenuItemSpriteLabel*>(node)) {
            const Rect box = worldBox(button);
            EXPECT_TRUE(inside(box, screenBox)) << "a button off the screen at " << describe(box);
            // A button without a caption gets only the screen check above.
            if (engine::Label* caption = button->getLabel()) {
                const float room =
                    button->getContentSize().width - button->getLeftMargin() - button->getRightMargin();
                // Both widths are in the button's own units, so the caption's scale has to be
                // applied by hand: 200 points at a scale of 0.8 take up 160.
                const float width = caption->getContentSize().width * caption->getScaleX();
                EXPECT_LE(width, room + kSlack)
                    << '"' << caption->getString() << "\" is wider than its button";
                // The width alone says nothing about position; a caption narrow enough for the
                // room can still sit too far to one side or too high.
                EXPECT_TRUE(inside(worldBox(caption), box))
                    << '"' << caption->getString() << "\" leaves its button";
                // Squeezed past this a caption stops reading as words.
                EXPECT_GE(caption->getScaleX(), 0.6f)
                    << '"' << caption->getString() << "\" is squeezed too far";
            }
        }
        // Children are visited whatever the node's type, so buttons nested in menus and layers are
        // reached from the screen itself.
        for (Node* child : node->getChildren()) checkButtons(child, screenBox);
    }
};

TEST_F(LayoutTest, EveryScreenFitsInEveryLanguageAndSize) {
    struct Device {
        float width, height;
    };
    const Device devices[] = {{480, 320}, {1024, 768}, {1138, 640}};
    for (const Device& d : devices) {
        relaunch(d.width, d.height);
        // Taken after the relaunch and from the window size, since the canvas need not match the
        // device's pixels.
        const Rect screenBox(0, 0, win().width, win().height);
        for (const char* language : {"en", "es", "ca"}) {
            SCOPED_TRACE(std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)) + " " + language);
            UserSettings* settings = UserSettings::sharedInstance();
            // Set before any screen opens, so all the screens below are built in this language.
            settings->setLanguage(language);
            for (int level = 0; level < 20; ++level) settings->setLevelLockedValue(0, level, false);
            // Stage 3 stays above the highest unlocked stage, which the padlock check below
            // depends on.
            settings->setMaxStageUnlocked(1);

            open(ScreenId::SelectMode);
            SCOPED_TRACE("mode selection");
            checkButtons(screen<SelectMode>(), screenBox);

            for (int stage : {0, 3}) {
                open(ScreenId::SelectStage, {stage, 0});
                SelectStage* strip = screen<SelectStage>();
                checkButtons(strip, screenBox);
                const Rect centred = worldBox(strip->icons()[stage]);
                EXPECT_TRUE(inside(centred, screenBox)) << "the centred stage at " << describe(centred);
                // Relies on the padlock being the first child of the fourth icon. It is compared
                // only in the pass that centres stage 3.
                const Rect padlock = worldBox(strip->icons()[3]->getChildren().at(0));
                if (stage == 3) {
                    EXPECT_TRUE(inside(padlock, centred)) << "the padlock lies on its stage";
                }
            }

            open(ScreenId::SelectLevel, {0, 0});
            SelectLevel* grid = screen<SelectLevel>();
            checkButtons(grid, screenBox);
            // The first item of the tutorial menu stands for the row of buttons at the top; since
            // y grows upwards, its lower edge is the limit for the tiles' upper edges.
            const Rect top = worldBox(grid->tutorialMenu()->getChildren().at(0));
            for (engine::Sprite* tile : grid->levelButtons()) {
                const Rect box = worldBox(tile);
                EXPECT_TRUE(inside(box, screenBox)) << "tile " << tile->getTag() << " at " << describe(box);
                EXPECT_LE(box.maxY(), top.minY() + kSlack)
                    << "tile " << tile->getTag() << " under the buttons";
                // Only labels directly on the tile are held to its box; other children may
                // overhang.
                for (Node* child : tile->getChildren()) {
                    if (auto* number = dynamic_cast<engine::Label*>(child)) {
                        EXPECT_TRUE(inside(worldBox(number), box)) << "number " << number->getString();
                    }
                }
            }

            open(ScreenId::Tutorial, {-2, -2});
            Tutorial* tutorial = screen<Tutorial>();
            // The tutorial stays on page 0 until this delay has passed, and presses before then
            // are ignored.
            step(framesFor(Tutorial::kFirstPageDelay));
            for (int page = 1; page <= 4; ++page) {
                SCOPED_TRACE("tutorial page " + std::to_string(page));
                // Stops the test if a tap did not turn the page, since the checks below would then
                // measure the wrong one.
                ASSERT_EQ(tutorial->page(), page);
                checkButtons(tutorial, screenBox);
                const Rect picture = worldBox(tutorial->picture());
                EXPECT_TRUE(inside(picture, screenBox)) << describe(picture);
                const Rect caption = worldBox(tutorial->caption());
                EXPECT_TRUE(inside(caption, picture))
                    << "the caption leaves its picture: " << describe(caption);
                // The parts are measured one by one, because the box of their parent would not
                // show where each of them lies.
                for (Node* part : tutorial->hudMockup()->getChildren())
                    EXPECT_TRUE(inside(worldBox(part), screenBox)) << describe(worldBox(part));
                // On pages 1 to 3 this brings the next page; on page 4 it ends the tutorial, so
                // the pointer is not used after the loop.
                tapButton(tutorial->continueMenu());
                step(1);
            }
            while (director()->getSceneCount() > 1) director()->popScene();
        }
    }
}

}  // namespace
