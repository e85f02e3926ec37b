// SPDX-License-Identifier: MIT
// What the sources of the SDL backend share among themselves.
#pragma once

#include <SDL.h>
#include <signal.h>

// The name the program started the platform with, for messages on stderr.
const char* sdlProgramName();

// After SDL_Init, which turns SIGTERM and SIGINT into a quit request: a
// program that has not ended 10 s after the first of them (stuck on a
// display server that no longer answers) ends by the signal.
void watchQuitSignals();
// Before SDL_Init: where there is no session bus (no address, and none at
// $XDG_RUNTIME_DIR/bus), libdbus, through SDL or a dialog program, would
// start one of its own for the X display (dbus-launch --autolaunch), which
// outlives the program until the X server ends. The address is set to
// "disabled:" then, so that nothing is started.
void startNoSessionBus();
// A Wayland compositor that went away: the program says so and ends with 1
// at once, as for a lost X server (SDL would only ask it to quit, and its
// window decorations spin on the dead connection). `mayConnect` lets this
// try a connection of its own when no window tells.
void endIfWaylandCompositorLost(bool mayConnect);

// Wayland tells a client whether its window is seen only through frame
// callbacks: the compositor answers the callback asked with a frame when it
// shows that frame, and not while the window is minimised or otherwise out
// of sight. A swap into a window that is out of sight can block for good
// (the compositor gives no buffer back), so every swap asks for a callback
// and the next swap waits for it first. The backend follows one window at a
// time; on other video drivers none of this does anything.

// Starts following the window when it is a Wayland window.
void followWaylandFrames(SDL_Window* window);
void stopFollowingWaylandFrames(SDL_Window* window);
bool followsWaylandFrames(SDL_Window* window);
// Before a swap into the followed window: waits for the callback of the
// previous frame, at most `limitMilliseconds`. True when it came (or none was
// asked) and a new one is asked with the coming swap; false when the
// compositor has not shown the previous frame in all that time.
bool awaitWaylandFrame(SDL_Window* window, int limitMilliseconds);
// True once the compositor has shown the last frame, without waiting.
bool waylandFrameShown(SDL_Window* window);
// Whether the connection of the followed window has failed, or, with no
// window followed and `mayConnect`, whether no connection to the compositor
// can be made.
bool waylandCompositorLost(bool mayConnect);
// Blocks until the compositor sends anything (SDL's events or our callback)
// or a signal not in `blocked` arrives. SDL must have dispatched its events
// just before, so that nothing already read is left waiting.
void waitForWaylandEvents(const sigset_t* blocked);
