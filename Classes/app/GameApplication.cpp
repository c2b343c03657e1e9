// GameApplication: launch, background and foreground (see GameApplication.h).
#include "app/GameApplication.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameboardLifecycle.h"
#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "board/AutoPlayer.h"
#include "board/DesktopControls.h"
#include "board/Gameboard.h"
#include "bridges/GameCenterHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "menus/Splash.h"
#include "presentation/ShadersHandler.h"

using engine::Director;
using engine::Size;

namespace {
constexpr const char* kTag = "GameApplication";
constexpr const char* kShadersDirectory = "Shaders";
}  // namespace

// The sizes feed the content scale worked out in fitCanvas(): on a 3:2 frame "SD" gives 320 / 640
// = 0.5 and "HD" gives 640 / 640 = 1.
const GameApplication::ResourceSet GameApplication::kSmallResources = {Size(480.f, 320.f), "SD"};
const GameApplication::ResourceSet GameApplication::kLargeResources = {Size(960.f, 640.f), "HD"};

// Keeps one side of the design canvas and lengthens the other until the canvas has the frame's
// aspect, so neither side drops below 960x640. A 1920x1080 frame (ratio 1.78) keeps the height and
// becomes about 1138x640; a 1024x768 frame (ratio 1.33) keeps the width and becomes 960x720.
GameApplication::CanvasFit GameApplication::fitCanvas(Size frame) {
    CanvasFit fit;
    if (frame.width <= 0 || frame.height <= 0) {
        // No usable frame yet: the design canvas as it is, with the large set.
        engine::logWarning(kTag, "frame of %gx%g pixels: using the design canvas", frame.width, frame.height);
        // Replacing the frame also keeps the divisions below away from zero. The ratios then
        // match, so the height is kept, and 640 is above the small set's limit.
        frame = Size(kDesignWidth, kDesignHeight);
    }
    const float frameRatio = frame.width / frame.height;
    const float designRatio = kDesignWidth / kDesignHeight;
    if (designRatio > frameRatio) {
        fit.designSize = Size(kDesignWidth, kDesignWidth * frame.height / frame.width);
        fit.widthKept = true;
    } else {
        fit.designSize = Size(kDesignHeight * frame.width / frame.height, kDesignHeight);
        fit.widthKept = false;
    }
    // Only the frame's height in pixels decides: 320 still takes "SD", 321 takes "HD".
    fit.resources = frame.height <= kSmallSetMaxFrameHeight ? &kSmallResources : &kLargeResources;
    // Measured along the kept side, which is exactly 960 or 640, so the factor depends on the
    // picture set and not on the frame's aspect: 480 / 960 and 320 / 640 are both 0.5.
    fit.contentScaleFactor = fit.widthKept ? fit.resources->size.width / fit.designSize.width
                                           : fit.resources->size.height / fit.designSize.height;
    return fit;
}

GameApplication::GameApplication() = default;

// The scheduler outlives this object and its callbacks capture this or the controls, so each
// target is taken off before the members go. A non-null resources_ doubles as the sign that launch
// got far enough to schedule the refit check.
GameApplication::~GameApplication() {
    if (autoPlayer_) Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    if (resources_) Director::getInstance()->getScheduler()->unscheduleUpdate(&refitPending_);
    if (desktopControls_) Director::getInstance()->getScheduler()->unscheduleUpdate(desktopControls_.get());
}

// Fits the canvas first, then checks the pictures, and only afterwards schedules callbacks and
// runs a scene. The early return on a missing folder therefore leaves nothing scheduled behind.
bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    engine::GLView* view = engine::GLView::getInstance();  // the director's canvas follows the view

    Size frame = view->getFrameSize();
    CanvasFit fit = fitCanvas(frame);
    view->setDesignResolutionSize(fit.designSize.width, fit.designSize.height,
                                  engine::ResolutionPolicy::NoBorder);

    engine::FileUtils::getInstance()->setSearchPaths({fit.resources->directory, kShadersDirectory});
    // Without its picture folder the game would only show a black screen.
    const std::filesystem::path pictures =
        std::filesystem::path(engine::FileUtils::getInstance()->getResourceRoot()) / fit.resources->directory;
    // With an error code the query does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_directory(pictures, ec)) {
        engine::MessageBox::show("The game's content is missing: there is no folder " + pictures.string() +
                                     ". Install the game again.",
                                 "Hollowstrike", engine::MessageBox::Kind::Error);
        exitCode_ = 1;
        return false;
    }
    director->setContentScaleFactor(fit.contentScaleFactor);
    resources_ = fit.resources;
    // The address of refitPending_ is the scheduler's key here, because this is the key of the
    // automatic player. Separate keys let autoplayFrame() unschedule itself without stopping the
    // refit check.
    director->getScheduler()->scheduleUpdate(&refitPending_, 0, false, [this](float) { refitWhenPossible(); });
    director->setAnimationInterval(1.0 / 60.0);
    engine::logInfo(kTag, "frame %gx%g: canvas %gx%g, pictures \"%s\", content scale %g", frame.width,
                    frame.height, fit.designSize.width, fit.designSize.height, fit.resources->directory,
                    fit.contentScaleFactor);

    GameCenterHandler::authenticateLocalUser();
    if (!desktopControls_) desktopControls_ = std::make_unique<DesktopControls>();
    // The callback holds a plain pointer, which stays valid because desktopControls_ is created
    // once and unscheduled in the destructor.
    DesktopControls* controls = desktopControls_.get();
    director->getScheduler()->scheduleUpdate(controls, 0, false,
                                             [controls](float dt) { controls->update(dt); });
    if (options_.autoplay) {
        // The game's own draws follow the seed too, so a run can be repeated.
        engine::Random::seed(options_.autoplaySeed);
        autoPlayer_ = std::make_unique<AutoPlayer>(options_.autoplaySeed);
        director->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { autoplayFrame(dt); });
    }
    // The seed above is set before this first scene is built, so draws made while building it are
    // repeatable too. For endless mode stage and level are both -1 and are passed on as they are.
    if (options_.startLevel) {
        // Straight to a level (players' and tests' way in), through the
        // loading screen as from the menus.
        director->runWithScene(ScreenGraph::build(ScreenId::Loading, {options_.stage, options_.level}));
    } else {
        director->runWithScene(Splash::scene());
    }
    return true;
}

// fitCanvas() chooses a picture set from the new height, but that choice is overridden here, so
// the content scale has to be worked out again. A game launched with "SD" and enlarged to
// 1920x1080 gets 320 / 640 = 0.5, where fitCanvas() alone would answer 1 for "HD".
void GameApplication::applyFit(Size frame) {
    CanvasFit fit = fitCanvas(frame);
    // Changing picture sets would mean reloading every texture: the launch
    // set stays, scaled to the new canvas.
    fit.resources = resources_ ? resources_ : fit.resources;
    fit.contentScaleFactor = fit.widthKept ? fit.resources->size.width / fit.designSize.width
                                           : fit.resources->size.height / fit.designSize.height;
    engine::GLView::getInstance()->setDesignResolutionSize(fit.designSize.width, fit.designSize.height,
                                                           engine::ResolutionPolicy::NoBorder);
    Director::getInstance()->setContentScaleFactor(fit.contentScaleFactor);
    engine::logInfo(kTag, "frame %gx%g: canvas %gx%g, content scale %g", frame.width, frame.height,
                    fit.designSize.width, fit.designSize.height, fit.contentScaleFactor);
}

// A rebuild discards the running scene and makes a new one from its id and arguments, so whatever
// else the screen holds is lost. With more than one scene on the stack the answer is no, since
// replacing the top would leave those underneath laid out for the old canvas.
bool GameApplication::runningScreenRebuildable() {
    Director* director = Director::getInstance();
    ScreenScene* scene = ScreenGraph::running();
    if (!scene || director->getSceneCount() > 1) return false;
    switch (scene->screenId()) {
        case ScreenId::Splash:     // the intro would start over
        case ScreenId::Loading:    // about to hand over to the level
        case ScreenId::Gameboard:  // a level keeps its state
        case ScreenId::Armory:     // pushed over a menu
        case ScreenId::Tutorial:
            return false;
        // A ScreenId added later lands here and is rebuilt on resize; one with state to keep needs
        // a case above.
        default:
            return true;
    }
}

void GameApplication::applicationDidChangeFrameSize() {
    engine::GLView* view = engine::GLView::getInstance();
    const Size frame = view->getFrameSize();
    const Size canvas = view->getDesignResolutionSize();
    const Size wanted = fitCanvas(frame).designSize;
    // Half a point of tolerance absorbs float rounding: 1920x1080 and 1280x720 both want a canvas
    // about 1137.8 wide.
    if (std::fabs(wanted.width - canvas.width) < 0.5f && std::fabs(wanted.height - canvas.height) < 0.5f) {
        // Same aspect: the view has already scaled the canvas to the frame.
        refitPending_ = false;
        // Setting NoBorder again also ends a ShowAll left by an earlier resize.
        view->setDesignResolutionSize(canvas.width, canvas.height, engine::ResolutionPolicy::NoBorder);
        return;
    }
    // Raised before the call below, because refitWhenPossible() does nothing while the flag is
    // clear.
    refitPending_ = true;
    if (runningScreenRebuildable()) {
        refitWhenPossible();
        return;
    }
    // The running screen keeps its canvas, all of it inside the new frame.
    view->setDesignResolutionSize(canvas.width, canvas.height, engine::ResolutionPolicy::ShowAll);
    engine::logInfo(kTag, "frame %gx%g: the running screen keeps its %gx%g canvas", frame.width, frame.height,
                    canvas.width, canvas.height);
}

// Runs from the scheduler each frame and directly after a resize. It returns at once unless a
// refit is pending and the running screen can be rebuilt, so a resize during a level takes effect
// at the next suitable screen.
void GameApplication::refitWhenPossible() {
    if (!refitPending_ || !runningScreenRebuildable()) return;
    refitPending_ = false;
    ScreenScene* scene = ScreenGraph::running();
    const ScreenId id = scene->screenId();
    // Copied by value, since the scene that owns the arguments is about to be replaced.
    const ScreenArgs args = scene->args();
    // The canvas must change before build(), because screens read the window size while laying
    // themselves out.
    applyFit(engine::GLView::getInstance()->getFrameSize());
    if (engine::Scene* rebuilt = ScreenGraph::build(id, args)) Director::getInstance()->replaceScene(rebuilt);
}

void GameApplication::autoplayFrame(float dt) {
    ScreenScene* scene = ScreenGraph::running();
    if (!scene) return;
    if (scene->screenId() != ScreenId::Gameboard && scene->screenId() != ScreenId::Loading) {
        // The level could not be played: the loading screen went back to the menu.
        engine::logError(kTag, "the automatic player has no level to play");
        exitCode_ = 1;
        Director::getInstance()->end();
        return;
    }
    auto* board = scene->screenAs<Gameboard>();
    // A screen whose layer is not a Gameboard, as while loading, gives null: there is nothing to
    // play in this frame.
    if (!board) return;
    autoPlayer_->step(*board, dt);
    const GameboardState state = board->getState();
    // A win records its unlocking when the panel arrives: wait for its buttons.
    const bool over = (state == StateFinished && board->getEndMenu()) || state == StateCongratulations;
    if (!over) return;
    // Translates the outcome into the process's exit code: 10 won, 11 died, 12 a human was killed.
    switch (board->getOutcome()) {
        case LevelOutcomeWon:
            exitCode_ = GameOptions::kExitWon;
            break;
        case LevelOutcomePlayerDied:
            exitCode_ = GameOptions::kExitDied;
            break;
        case LevelOutcomeHumanKilled:
            exitCode_ = GameOptions::kExitHumanKilled;
            break;
    }
    // Stage and level are counted from zero inside the game; adding 1 gives the numbers used with
    // --level.
    engine::logInfo(kTag, "automatic player: level %d-%d %s after %d shots, %d monsters killed",
                    board->getStage() + 1, board->getLevel() + 1,
                    exitCode_ == GameOptions::kExitWon ? "won" : "lost", autoPlayer_->shotsFired(),
                    board->rules().monstersKilled());
    // Stops this callback so that a finished board is not stepped or judged a second time.
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    Director::getInstance()->end();
}

// Checks the screen's id first and then asks the board itself, so a level that is loading, in a
// dialog or ending counts as not in play.
GameboardLifecycle* GameApplication::boardInPlay() {
    ScreenScene* scene = ScreenGraph::running();
    if (!scene || scene->screenId() != ScreenId::Gameboard) return nullptr;
    auto* board = scene->screenAs<GameboardLifecycle>();
    return board && board->isStatePlaying() ? board : nullptr;
}

void GameApplication::applicationDidEnterBackground() {
    // The GL context may be lost while away.
    ShadersHandler::setShadersUnloaded();
    Director::getInstance()->pause();
    AudioEngine::sharedInstance()->pauseBackgroundMusic();
    // The null sender marks a pause that no button asked for.
    if (GameboardLifecycle* board = boardInPlay()) board->pauseGame(nullptr);
}

void GameApplication::applicationWillEnterForeground() {
    engine::logDebug(kTag, "back to the foreground");
    // A level that was in play stays paused behind its pause menu.
    if (!boardInPlay()) Director::getInstance()->resume();
    AudioEngine::sharedInstance()->resumeBackgroundMusic();
}
