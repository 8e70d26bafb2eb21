// The order in which the engine calls behaviours. Every loop driver (the desktop front end, the
// headless driver, tests) runs frames through Engine::Frame, so this is the one place it is fixed.
//
// Creating objects (scene load, Instantiate, AddComponent):
//   1. Awake      once per behaviour, the first time its object is active in the hierarchy, even
//                 when the behaviour itself is disabled. On a scene load every object is built and
//                 every reference resolved first; then all behaviours wake before any starts.
//   2. OnEnable   right after Awake when the behaviour is enabled, and on every later enable.
//   3. Start      once, before the behaviour's first fixed step or frame update, at the next
//                 start pass (see below); never in the middle of the call that created it.
//
// One frame, Engine::Frame(dt):
//   1. time advances (frame, unscaled, time since start)
//   2. modules' BeforeFrame (input: touches and the pointer for this frame)
//   3. start pass
//   4. zero or more fixed steps of 0.02 s while the accumulator allows (at most kMaxFixedSteps):
//        FixedUpdate of every behaviour, then modules' FixedStep (physics), then modules'
//        AfterFixedStep (contact callbacks, delivered after the step), then a start pass
//   5. Update of every started, enabled behaviour on an active object
//   6. delayed and repeating calls (Invoke) that are due
//   7. resumable routines waiting for the next frame, seconds, realtime or a condition
//   8. LateUpdate
//   9. modules' Render
//  10. routines waiting for the end of the frame
//  11. deferred destroys that are due (OnDisable, OnDestroy, then the memory goes)
//  12. a requested scene load: the old scene's objects are destroyed, the new scene is built and
//      woken; its behaviours start at step 3 of the next frame
//
// Disabling a behaviour calls OnDisable; deactivating an object calls OnDisable on its enabled
// behaviours and stops their routines. Destroy is safe from any callback: the object reads as
// gone (Ref null, not found) at once for DestroyImmediate and at step 11 for Destroy.
#pragma once

namespace engine {

inline constexpr float kFixedDeltaTime = 0.02f;
inline constexpr int kMaxFixedSteps = 5;

}  // namespace engine
