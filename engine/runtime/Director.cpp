/*
 * Drives the game one stepFrame at a time and owns the scene stack and the services that nodes
 * use. Scene calls only edit the stack and record nextScene_ or an end request; the next stepFrame
 * acts on them, so no scene is torn down in the middle of its own call-back. An end request takes
 * the whole frame for teardown, and later frames only drain the autorelease pool until a scene is
 * run or pushed. Cache purges go through registered hooks, either at once or after a frame has
 * drained the pool.
 */
#include "engine/runtime/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr Size kDefaultWinSize(960.f, 640.f);  // the design canvas
Director* g_director = nullptr;
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still find their
    // scheduler and action manager.
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::instanceIfCreated() {
    return g_director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      accelerometer_(std::make_unique<Accelerometer>()) {
    restoreDefaults();
}

Director::~Director() = default;

// Shared by the constructor and resetForTests. It also sets the clock and frame count back to
// zero, but leaves scenes, the draw hook and purge hooks alone.
void Director::restoreDefaults() {
    winSize_ = kDefaultWinSize;
    visibleOrigin_ = Vec2();
    visibleSize_ = kDefaultWinSize;
    contentScaleFactor_ = 1.f;
    animationInterval_ = 1.0 / 60.0;
    depthTest_ = false;
    paused_ = false;
    totalFrames_ = 0;
    totalTime_ = 0;
    deltaTime_ = 0;
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning("Director", "runWithScene: null scene ignored");
        return;
    }
    // The stack is checked too, because a scene pushed before the first frame is not yet the
    // running scene.
    if (runningScene_ || !sceneStack_.empty()) {
        logWarning("Director", "runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    ended_ = false;
    // Drops an end request made before this call, which would otherwise tear the new scene down on
    // the next frame.
    endRequested_ = false;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director", "replaceScene: null scene ignored");
        return;
    }
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // The old scene loses its place on the stack, but runningScene_ still holds it until the
    // change is applied. If B and then C replace A within one frame, only C is entered.
    sceneStack_.back() = scene;
    cleanupOutgoingScene_ = true;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logWarning("Director", "pushScene: null scene ignored");
        return;
    }
    ended_ = false;
    // The covered scene stays on the stack and is entered again when the one above is popped, so
    // it must exit without cleanup.
    cleanupOutgoingScene_ = false;
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) {
        logWarning("Director", "popScene: no scene to pop");
        return;
    }
    sceneStack_.pop_back();
    // With the stack empty there is nothing to switch to. runningScene_ keeps the popped scene
    // alive until finishEnd makes it exit.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    // The popped scene will not come back from the stack, so it gets cleanup: popping B from A, B
    // makes A next and cleans up B.
    cleanupOutgoingScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::end() {
    endRequested_ = true;
}

// The outgoing scene leaves first, so that its layers withdraw from the
// dispatchers before the incoming scene's layers register.
void Director::applyPendingSceneChange() {
    if (!nextScene_) return;
    RefPtr<Scene> incoming = nextScene_;
    // Cleared before any call-back, so a scene change requested in onExit or onEnter is kept for
    // the next frame instead of being wiped here.
    nextScene_ = nullptr;
    // A push and a pop within one frame lead back to the running scene, which then gets no exit or
    // enter calls.
    if (incoming == runningScene_) return;
    RefPtr<Scene> outgoing = runningScene_;
    // Copied because the call-backs below may request another change and overwrite the flag. The
    // local outgoing likewise keeps the old scene alive once runningScene_ is reassigned.
    bool cleanup = cleanupOutgoingScene_;
    runningScene_ = incoming;
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (cleanup) outgoing->cleanup();
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

// Clears the members before calling any scene, holding the running one in a local so that it
// survives its own exit.
void Director::teardownScenes() {
    RefPtr<Scene> running = runningScene_;
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    if (running && running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    if (running) running->cleanup();
    // Scenes waiting under a pushed one were exited when they were covered.
    std::vector<RefPtr<Scene>> stack;
    // Swapped into a local so that call-backs changing sceneStack_ cannot disturb the loop.
    stack.swap(sceneStack_);
    // The running scene was cleaned up above, separately because popping the last scene takes it
    // off the stack while it still runs. The test here avoids a second cleanup.
    for (const RefPtr<Scene>& scene : stack)
        if (scene != running) scene->cleanup();
}

// Touches are cancelled while their scenes still exist, and the purge follows the teardown so that
// the caches can drop what the scenes were using.
void Director::finishEnd() {
    endRequested_ = false;
    touchDispatcher_->cancelAllTouches();
    teardownScenes();
    purgeCachedData();
    ended_ = true;
}

// --- frame ---

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::stepFrame(float dt) {
    // Keeps a negative step from running the total time backwards.
    if (dt < 0) dt = 0;
    if (endRequested_) {
        finishEnd();
        AutoreleasePool::shared().drain();
        return;
    }
    if (ended_) {
        AutoreleasePool::shared().drain();
        return;
    }
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;
    // Done before the updates, so whatever the incoming scene starts in onEnter is in place when
    // they run.
    applyPendingSceneChange();
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    if (drawHook_) drawHook_(runningScene_.get());
    finishFrame();
}

void Director::finishFrame() {
    AutoreleasePool::shared().drain();
    // Returning here leaves the request set. If frame 10 asks for both a purge and a new scene,
    // frame 11 switches scenes, drains the pool and then purges.
    if (!purgeAfterFrame_ || nextScene_) return;
    // Cleared before the hooks run, so a request made by a hook gives another purge on a later
    // frame.
    purgeAfterFrame_ = false;
    // Releasing what the pool held can hand more to it (a node's last
    // actions); a few rounds reach the bottom.
    for (int round = 0; round < 8 && AutoreleasePool::shared().size() > 0; ++round)
        AutoreleasePool::shared().drain();
    purgeCachedData();
    AutoreleasePool::shared().drain();
}

// --- canvas and settings ---

void Director::setWinSize(Size size) {
    if (size.width <= 0 || size.height <= 0) {
        logWarning("Director", "setWinSize: invalid canvas %s ignored", toString(size).c_str());
        return;
    }
    winSize_ = size;
    // A new canvas makes all of itself visible, so setVisibleRect has to be called after
    // setWinSize, not before.
    visibleOrigin_ = Vec2();
    visibleSize_ = size;
}

void Director::setVisibleRect(Vec2 origin, Size size) {
    visibleOrigin_ = origin;
    visibleSize_ = size;
}

void Director::setContentScaleFactor(float factor) {
    // Written as a negated test so that NaN is rejected along with zero and negatives.
    if (!(factor > 0)) {
        logWarning("Director", "setContentScaleFactor: invalid factor %g ignored", factor);
        return;
    }
    contentScaleFactor_ = factor;
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        logWarning("Director", "setAnimationInterval: invalid interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// --- caches ---

int Director::addPurgeHook(std::function<void()> hook) {
    // Ids count up and are not reused, so removing a stale id cannot hit a newer hook.
    int id = nextPurgeHookId_++;
    purgeHooks_.push_back({id, std::move(hook)});
    return id;
}

void Director::removePurgeHook(int id) {
    purgeHooks_.erase(std::remove_if(purgeHooks_.begin(), purgeHooks_.end(),
                                     [id](const PurgeHook& h) { return h.id == id; }),
                      purgeHooks_.end());
}

void Director::purgeCachedData() {
    // A copy: a hook may add or remove hooks.
    std::vector<PurgeHook> hooks = purgeHooks_;
    // Because of the copy, a hook removed by an earlier one still runs in this pass, and one added
    // waits for the next. An empty function is skipped, as calling it would throw.
    for (const PurgeHook& h : hooks)
        if (h.fn) h.fn();
}

// --- tests ---

void Director::resetForTests() {
    Director* d = getInstance();
    d->teardownScenes();
    d->endRequested_ = false;
    d->ended_ = false;
    d->drawHook_ = nullptr;
    d->purgeAfterFrame_ = false;
    d->scheduler_->unscheduleAll();
    d->actionManager_->removeAllActions();
    d->touchDispatcher_->removeAllDelegates();
    d->touchDispatcher_->cancelAllTouches();
    d->touchDispatcher_->setDispatchEvents(true);
    d->keypadDispatcher_->removeAllDelegates();
    d->accelerometer_->removeAllDelegates();
    NotificationCenter::getInstance()->removeEverything();
    // Objects of the previous test go now. Releasing the last actions hands
    // their targets to the pool again, so drain until nothing is left (a few
    // rounds at most: each round frees a level of what the previous one held).
    for (int round = 0; round < 16; ++round) {
        AutoreleasePool::shared().drain();
        // Repeated each round because objects freed by the drain may leave new timers or actions
        // behind, and these could hold further objects.
        d->scheduler_->unscheduleAll();
        d->actionManager_->removeAllActions();
        if (AutoreleasePool::shared().size() == 0) break;
    }
    d->scheduler_->setTimeScale(1.f);
    d->restoreDefaults();
}

}  // namespace engine
