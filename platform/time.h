#pragma once
// Frame timing. Game time = frame time x time scale, capped.

namespace plat {

struct Time {
    float deltaTime = 0;          // game time of the last frame
    float unscaledDeltaTime = 0;  // frame time of the last frame (capped)
    float timeScale = 1;          // 0 while paused
    float maxDeltaTime = 0.1f;    // a stall never replays more than this
    // Of deltaTime, the game time the window slept through before this frame
    // because nothing was due: not a stall, so not capped, and not stepped
    // by physics (no body was awake).
    float restedTime = 0;
    // The last frame's real time as the loop gave it: the frame's own length
    // (capped) and the rest slept through before it. unscaledDeltaTime is
    // their sum; a record keeps both, to give the same frame back.
    float steppedRealTime = 0;
    float restedRealTime = 0;
    double gameTime = 0;          // sum of deltaTime
    double realTime = 0;          // sum of unscaledDeltaTime
    long long frameCount = 0;
    int targetFrameRate = 60;
    int refreshRate = 60;         // the display's
};

}  // namespace plat
