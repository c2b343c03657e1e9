// The settings, more options, key bindings, scores, credits, the Armory and the three pop-ups as a player
// sees them: in each language and on a phone (480x320), a tablet (1024x768) and a wide phone (1138x640), no
// caption is wider than its button or panel and nothing that should be seen lies off the canvas; and the
// pictures of each screen, written under <build>/screenshots/.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "armory/Armory.h"
#include "bridges/GameCenterHandler.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game_shop/ShopFixture.h"
#include "menus/Credits.h"
#include "menus/FacebookPopUpLayer.h"
#include "menus/KeyBindingsScreen.h"
#include "menus/MoreOptions.h"
#include "menus/Settings.h"
#include "support/LogCapture.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/VolumeSlider.h"

using engine::Label;
using engine::Node;
using engine::Rect;
using engine::Vec2;
using shoptest::ShopFixture;

namespace {

// Used for edges checked against the canvas or a caption's own container; the pop-up text checks
// allow no slack.
constexpr float kSlack = 0.5f;  // points, for rounding

// Converts two opposite corners to world space, so the scale and position of every ancestor count.
// Taking the minimum and the absolute difference keeps the size positive even if a node is
// mirrored. For a node turned by an odd angle the two corners would not give its full bounds.
Rect worldBox(const Node* node) {
    const engine::Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Checks the node and all its ancestors, because a node that is itself visible is still not drawn
// when a parent is hidden.
bool shown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A node counts as inside itself, so the scrolled container is exempted along with its contents. A
// null ancestor matches nothing.
bool inside(const Node* node, const Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

// Visits a parent before its children. A return inside the visitor ends only that node's visit;
// its children are still walked.
void walk(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (Node* child : node->getChildren()) walk(child, visit);
}

// Frame size in pixels, handed to launch() as it stands.
struct Device {
    int width, height;
};

// The parameter interface is mixed in beside ShopFixture because that base is a plain,
// unparameterised fixture. Each device gets its own launch of the game.
class ShopLayout : public ShopFixture, public ::testing::WithParamInterface<Device> {
  protected:
    // The base set-up comes first, since it creates the application object that launch() starts.
    // The frame size is then in place before the main menu is opened.
    void SetUp() override {
        ShopFixture::SetUp();
        launch(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        open(ScreenId::MainMenu);
    }

    // Every shown caption fits its button or panel, and every shown button
    // and caption outside `scrolled` lies on the canvas.
    void checkLayout(const std::string& where, const Node* scrolled = nullptr) {
        SCOPED_TRACE(where);
        // Measured in win() units rather than the device's pixels, to match the world coordinates
        // that worldBox returns.
        const Rect canvas(0, 0, win().width, win().height);
        int checked = 0;
        walk(director()->getRunningScene(), [&](Node* node) {
            if (!shown(node)) return;
            if (auto* button = dynamic_cast<MenuItemSpriteLabel*>(node)) {
                if (Label* caption = button->getLabel()) {
                    const Rect box = worldBox(button), text = worldBox(caption);
                    // Compares widths only: a button 200 wide with margins of 10 on each side
                    // accepts a caption up to 180.5 wide.
                    EXPECT_LE(text.size.width,
                              box.size.width - button->getLeftMargin() - button->getRightMargin() + kSlack)
                        << '"' << caption->getString() << '"';
                    ++checked;
                }
            }
            // Compares edges rather than widths, so a short caption that has slipped sideways out
            // of its container fails too.
            if (auto* row = dynamic_cast<LabelWithContainer*>(node)) {
                const Rect box = worldBox(row->getContainer()), text = worldBox(row->getLabel());
                EXPECT_GE(text.minX(), box.minX() - kSlack) << row->getLabel()->getString();
                EXPECT_LE(text.maxX(), box.maxX() + kSlack) << row->getLabel()->getString();
            }
            const bool onCanvasMatters = dynamic_cast<engine::MenuItem*>(node) || dynamic_cast<Label*>(node);
            // This exit comes after the caption checks on purpose: rows in the scrolled list must
            // still hold their captions, and are only excused from lying on the canvas.
            if (!onCanvasMatters || (scrolled && inside(node, scrolled))) return;
            // An empty label draws nothing, so its position is irrelevant. A menu item gives a
            // null pointer here and goes on to the canvas check.
            if (auto* label = dynamic_cast<Label*>(node); label && label->getString().empty()) return;
            const Rect box = worldBox(node);
            ++checked;
            EXPECT_GE(box.minX(), canvas.minX() - kSlack) << describe(node);
            EXPECT_LE(box.maxX(), canvas.maxX() + kSlack) << describe(node);
            EXPECT_GE(box.minY(), canvas.minY() - kSlack) << describe(node);
            EXPECT_LE(box.maxY(), canvas.maxY() + kSlack) << describe(node);
        });
        // Without this, a scene with nothing shown would pass, as no expectation would have run.
        EXPECT_GT(checked, 0);
    }
    // A pop-up's texts inside its picture.
    static void checkInside(const std::vector<Label*>& labels, const engine::Sprite* panel) {
        const Rect box = worldBox(panel);
        for (Label* label : labels) {
            const Rect text = worldBox(label);
            EXPECT_GE(text.minX(), box.minX()) << label->getString();
            EXPECT_LE(text.maxX(), box.maxX()) << label->getString();
            EXPECT_GE(text.minY(), box.minY()) << label->getString();
            EXPECT_LE(text.maxY(), box.maxY()) << label->getString();
        }
    }
    // Text identifies a label in a failure message; anything else reaching this point is a menu
    // item, so its tag is given.
    static std::string describe(Node* node) {
        if (auto* label = dynamic_cast<Label*>(node)) return "label \"" + label->getString() + '"';
        return "button tagged " + std::to_string(node->getTag());
    }
    // For example, the settings in English give settings_en_SD_480x320 on the phone and
    // settings_en_HD_1024x768 on the tablet.
    std::string shotName(const std::string& screen, const std::string& language) const {
        const std::string set = GetParam().height <= 320 ? "SD" : "HD";
        return screen + "_" + language + "_" + set + "_" + std::to_string(GetParam().width) + "x" +
               std::to_string(GetParam().height);
    }
    // Screenshots in English on the phone and the tablet; the settings and
    // the Armory in every language there.
    void picture(const std::string& screen, const std::string& language, bool everyLanguage = false) {
        // The wide phone has its layout checked but leaves no pictures.
        if (GetParam().width == 1138) return;
        if (language != "en" && !everyLanguage) return;
        // Besides writing the file, this demands more than 1000 lit pixels, so a blank frame
        // fails.
        EXPECT_GT(screenshot(shotName(screen, language)), 1000) << screen;
    }
};

TEST_P(ShopLayout, EveryScreenAndPopUpFitsInEveryLanguage) {
    testsupport::LogCapture log;  // every picture, frame and glyph they name exists
    for (const char* language : {"en", "es", "ca"}) {
        SCOPED_TRACE(language);
        // Set before any screen is opened, so that each one below is built in this language.
        store()->setLanguage(language);

        open(ScreenId::Settings);
        Settings* settings = screen<Settings>();
        ASSERT_NE(settings, nullptr);
        checkLayout("settings");
        picture("settings", language, true);
        // The index is a position among the menu's children, so reordering the options menu
        // changes which button is tapped here.
        tapButton(settings->optionsMenu(), 4);
        ASSERT_NE(settings->popUp(), nullptr);
        checkLayout("erase question");
        checkInside({settings->popUp()->textLabel()}, settings->popUp()->background());
        picture("settings_erase", language);

        open(ScreenId::Credits);
        checkLayout("credits");
        picture("credits", language);

        // The options beyond the switches, the keys (waiting for one, with a
        // refusal line) and the scores, with reports in every column.
        open(ScreenId::MoreOptions);
        MoreOptions* more = screen<MoreOptions>();
        ASSERT_NE(more, nullptr);
        checkLayout("more options");
        for (VolumeSlider* bar : {more->musicSlider(), more->soundsSlider()}) {
            const Rect box = worldBox(bar), text = worldBox(bar->label());
            EXPECT_GE(text.minX(), box.minX()) << bar->label()->getString();
            EXPECT_LE(text.maxX(), box.maxX()) << bar->label()->getString();
        }
        picture("more_options", language, true);
        open(ScreenId::KeyBindings);
        KeyBindingsScreen* keys = screen<KeyBindingsScreen>();
        ASSERT_NE(keys, nullptr);
        keys->beginCapture(ControlAction::SpecialSkill, 1);
        // The refusal has to be on display before the layout check and the message measurement
        // below, or they would measure a different text.
        keys->keyPressed("Space");  // fire's: refused, with the longest line
        checkLayout("key bindings");
        const Rect message = worldBox(keys->messageLabel());
        for (int a = 0; a < kControlActionCount; ++a) {
            const Rect name = worldBox(keys->nameLabel(static_cast<ControlAction>(a)));
            // Together with the next check this keeps each action's name in the gap between the
            // back button and its first slot button.
            EXPECT_GE(name.minX(), worldBox(keys->backMenu()->getChildren().front()).maxX())
                << keys->nameLabel(static_cast<ControlAction>(a))->getString();
            EXPECT_LE(name.maxX(), worldBox(keys->slotButton(static_cast<ControlAction>(a), 0)).minX());
            // World y grows upwards, so the bottom of the message is compared with the top of the
            // AimUp row's button.
            EXPECT_GE(message.minY(), worldBox(keys->slotButton(ControlAction::AimUp, 0)).maxY() - kSlack)
                << "the message line above the rows";
        }
        picture("key_bindings", language, true);
        keys->keyPressed("Escape");
        // The pad's buttons, waiting for one (its two-line prompt).
        open(ScreenId::PadBindings);
        KeyBindingsScreen* pad = screen<KeyBindingsScreen>();
        ASSERT_NE(pad, nullptr);
        pad->beginCapture(ControlAction::SpecialWeapon, 1);
        checkLayout("pad bindings");
        // Only the actions this screen lists for the pad are asked for, not the whole enum as on
        // the keyboard screen.
        for (ControlAction a : KeyBindingsScreen::actionsOf(InputDevice::Pad)) {
            const Rect name = worldBox(pad->nameLabel(a));
            EXPECT_GE(name.minX(), worldBox(pad->backMenu()->getChildren().front()).maxX())
                << pad->nameLabel(a)->getString();
            EXPECT_LE(name.maxX(), worldBox(pad->slotButton(a, 0)).minX());
        }
        EXPECT_GE(worldBox(pad->messageLabel()).minY(),
                  worldBox(pad->slotButton(ControlAction::Fire, 0)).maxY() - kSlack);
        picture("pad_bindings", language, true);
        pad->padPressed("b");
        // Each board gets eight scores from 12345 to 98760, one day (86400 s) apart, so all three
        // columns hold five-digit numbers.
        for (const char* board : {GameCenterHandler::kMonstersKilled, GameCenterHandler::kStarsObtained,
                                  GameCenterHandler::kLevelsCompleted})
            for (int i = 1; i <= 8; ++i)
                GameCenterHandler::reportScoreAt(i * 12345, board, 1700000000 + i * 86400);
        open(ScreenId::Scores);
        checkLayout("scores");
        picture("scores", language, true);

        // Passing the difference brings the balance to 123456 whatever it was, including the zero
        // left by the previous language's pass.
        store()->increaseCurrentMoney(123456 - store()->currentMoney());
        store()->setNewWeaponOrUpgradeObtained(2, 1);
        store()->setNewSpecialWeaponOrUpgradeObtained(3, 0);
        store()->setDefaultSpecialWeapon(3);
        open(ScreenId::Armory);
        Armory* armory = screen<Armory>();
        ASSERT_NE(armory, nullptr);
        // Indexed by the Family value cast to int, so the order here must follow that enum.
        const char* tabs[] = {"armory_weapons", "armory_specialweapons", "armory_skills"};
        for (Armory::Family f :
             {Armory::Family::Weapon, Armory::Family::SpecialWeapon, Armory::Family::SpecialSkill}) {
            armory->loadList(f);
            step(1);
            // The list may run past the canvas because it scrolls, so its container is passed as
            // the exempt part; the first row is then checked separately below.
            checkLayout(tabs[static_cast<int>(f)], armory->listContainer());
            // The first row is meant to be seen at once.
            const Armory::Row& first = armory->rows().front();
            const Rect row = worldBox(first.row->getContainer());
            EXPECT_GE(row.minY(), 0.f);
            // Half the canvas height turns kCoverLine, an offset from the middle, into a height
            // above the bottom edge.
            EXPECT_LE(row.maxY(), win().height / 2 + Armory::kCoverLine);
            picture(tabs[static_cast<int>(f)], language, true);
        }
        // The longest texts: a special weapon's purchase, and a skill's upgrade.
        armory->loadList(Armory::Family::SpecialWeapon);
        tapItem(armory->rowOf(5)->buy);
        ASSERT_NE(armory->popUp(), nullptr);
        checkLayout("armory purchase", armory->listContainer());
        ArmoryPopUpLayer<Armory>* popUp = armory->popUp();
        checkInside({popUp->description(), popUp->question(), popUp->priceLabel()}, popUp->background());
        EXPECT_LE(worldBox(popUp->picture()).maxX(), worldBox(popUp->description()).minX())
            << "the picture and the text apart";
        picture("armory_buy", language);
        tapItem(tagged(popUp->buttons(), 0));
        armory->loadList(Armory::Family::SpecialSkill);
        // Adding the negative of the balance empties it, so that the skill's button brings up the
        // text for too little money.
        store()->increaseCurrentMoney(-store()->currentMoney());
        tapItem(armory->rowOf(3)->buy);
        checkInside({armory->popUp()->description(), armory->popUp()->question()},
                    armory->popUp()->background());
        picture("armory_notenough", language);
        tapItem(tagged(armory->popUp()->buttons(), 0));

        // The share offer and its refusal.
        for (bool due : {true, false}) {
            open(ScreenId::Credits);
            // The fixture's clock drives the pop-up. A last share at time 0 lies far in the past,
            // so the offer is due; one at the current clock value has only just happened, so it is
            // refused.
            store()->setFacebookShare(due ? 0 : clock);
            FacebookPopUpLayerBase* share =
                FacebookPopUpLayerBase::offer(director()->getRunningScene(),
                                              [](FacebookPopUpLayerBase* p, bool) { p->removeFromParent(); });
            ASSERT_NE(share, nullptr);
            step(1);
            checkLayout(due ? "share offer" : "share refused");
            checkInside({share->textLabel()}, share->background());
            picture(due ? "share_offer" : "share_wait", language, due);  // the offer's button: each language
        }
    }
    // The capture was opened before the language loop, so this covers every screen in all three
    // languages and fails on any line at Warning or above.
    for (const auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
}

// A device added here also gets screenshots, since picture() leaves out only the width 1138.
INSTANTIATE_TEST_SUITE_P(Canvases, ShopLayout,
                         ::testing::Values(Device{480, 320}, Device{1024, 768}, Device{1138, 640}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence the plain "x", as in 480x320.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
