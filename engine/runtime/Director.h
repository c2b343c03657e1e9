// Director: runs the game's frames. Owns the scene stack and the services
// every node reaches through it (scheduler, action manager, touch, keypad and
// accelerometer dispatch), the design canvas size and the frame settings.
//
// Contracts:
// - Scene changes (runWithScene, replaceScene, pushScene, popScene) take
//   effect at the start of the next frame: the outgoing scene gets onExit (and
//   cleanup unless it stays on the stack under a pushed scene), then the
//   incoming scene gets onEnter and onEnterTransitionDidFinish. So a scene may
//   replace itself from its own call-backs.
// - stepFrame(dt) is one frame: pending scene change, then (unless paused)
//   actions and the scheduler, then the draw hook with the running scene (null
//   when there is none), then the autorelease pool drains.
// - Pausing stops actions and timers; drawing and touch dispatch go on.
// - Popping the last scene, or end(), ends the director at the start of the
//   next frame: the running scene exits and is cleaned up, the stack is
//   emptied, the purge hooks run and isEnded() becomes true.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class Accelerometer;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
  public:
    static Director* getInstance();
    // The instance if it exists, without creating it (for destructors).
    static Director* instanceIfCreated();
    // Tears down the scenes, timers, actions, dispatchers and notification
    // observers, drains the autorelease pool and restores every setting to
    // its default, so that each test starts from a clean engine.
    static void resetForTests();

    // --- scenes ---
    void runWithScene(Scene* scene);  // the first scene; also restarts an ended director
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();  // popping the last scene ends the director
    void end();
    bool isEnded() const { return ended_; }
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }
    std::size_t getSceneCount() const { return sceneStack_.size(); }

    // --- frame ---
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stepFrame(float dt);
    void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }  // sum of every dt stepped
    float getDeltaTime() const { return deltaTime_; }   // dt of the current frame

    // --- canvas and settings ---
    Size getWinSize() const { return winSize_; }  // design canvas, in points
    void setWinSize(Size size);
    Size getWinSizeInPixels() const { return winSize_ * contentScaleFactor_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Size getVisibleSize() const { return visibleSize_; }
    void setVisibleRect(Vec2 origin, Size size);  // part of the canvas on screen (GL view)
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor);
    double getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);
    bool getDepthTest() const { return depthTest_; }
    void setDepthTest(bool on) { depthTest_ = on; }

    // --- caches ---
    // Caches register a hook that drops their unused entries; purgeCachedData
    // runs every hook (memory warnings, end of the director).
    int addPurgeHook(std::function<void()> hook);
    void removePurgeHook(int id);
    void purgeCachedData();
    // Runs the purge hooks once this frame is over, after the autorelease pool
    // has drained: a node the frame let go of may still be held by the pool
    // (a stopped action hands its target there), and its pictures would
    // survive a purge made at once. While a scene change is pending the purge
    // waits for the end of the frame that applies it, so the outgoing scene's
    // pictures go too. Several requests in a frame give one purge.
    void purgeCachedDataAfterFrame() { purgeAfterFrame_ = true; }
    bool isPurgeAfterFramePending() const { return purgeAfterFrame_; }

    // --- services ---
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    Accelerometer* getAccelerometer() const { return accelerometer_.get(); }

  private:
    Director();
    ~Director();
    void applyPendingSceneChange();
    void teardownScenes();
    void finishEnd();
    void restoreDefaults();
    void finishFrame();

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool cleanupOutgoingScene_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    bool paused_ = false;

    std::function<void(Scene*)> drawHook_;
    std::uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
    float deltaTime_ = 0;

    Size winSize_;
    Vec2 visibleOrigin_;
    Size visibleSize_;
    float contentScaleFactor_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    bool depthTest_ = false;

    struct PurgeHook {
        int id;
        std::function<void()> fn;
    };
    std::vector<PurgeHook> purgeHooks_;
    int nextPurgeHookId_ = 1;
    bool purgeAfterFrame_ = false;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<Accelerometer> accelerometer_;
};

}  // namespace engine
