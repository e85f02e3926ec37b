// SPDX-License-Identifier: MIT
// What the sources of the SDL backend share among themselves. The backend
// defines the window core's hooks (platform/window_core.h) and the services
// of platform/gl_context.h, in one source per seam:
//
//   sdl_platform.cpp       starting and stopping SDL; the program's name
//   sdl_process.cpp        the process around SDL: quit signals, no session bus
//   sdl_lost_display.cpp   a lost X server or Wayland compositor: a message and status 1
//   sdl_windows.cpp        the SDL window behind each window of the core
//   sdl_events.cpp         SDL's events as the windows' input; waiting
//   sdl_display_modes.cpp  full-screen display modes
//   sdl_gl_contexts.cpp    pixel formats, GL contexts and swaps
//   sdl_wayland_frames.cpp the compositor's frame callbacks on Wayland
//   sdl_keys.cpp           SDL keys as virtual-key codes
//   sdl_message_box.cpp    message boxes
#pragma once

#include <SDL.h>
#include <signal.h>

#include "platform/gl_context.h"
#include "platform/window_core.h"

// --- sdl_platform.cpp

// The name the program started the platform with, for messages on stderr.
const char* sdlProgramName();
// Whether SDL runs on its Wayland video driver.
bool onWayland();

// Whether startPlatform has started SDL (and stopPlatform not yet stopped it).
bool sdlPlatformStarted();

// --- sdl_process.cpp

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

// --- sdl_lost_display.cpp

// With SDL's X11 video driver: a lost connection to the X server ends the
// program at once with a message and status 1.
void catchLostDisplay();
// A Wayland compositor that went away: the program says so and ends with 1
// at once, as for a lost X server (SDL would only ask it to quit, and its
// window decorations spin on the dead connection). `mayConnect` lets this
// try a connection of its own when no window tells.
void endIfWaylandCompositorLost(bool mayConnect);

// --- sdl_windows.cpp

// What the SDL backend keeps of each window of the core, by its slot.
struct SdlWindowState {
  SDL_Window* sdlWindow;
  PixelFormatDescriptor pixelRequest;  // as set, to match a kept SDL window
  bool holdsDisplayMode;               // made full screen with a switched display mode
  bool outOfSight;                     // Wayland: the compositor stopped showing its frames
};

SdlWindowState& stateOf(CoreWindow* window);
SDL_Window* sdlWindowOf(CoreWindow* window);
// Makes (or, on Wayland, reuses) the SDL window behind the record, with the
// GL attributes of the pixel format asked for.
bool realizeWindow(CoreWindow* window, const PixelFormatDescriptor& request);
// Destroys the SDL window kept on Wayland for the next record, if any.
void destroyKeptWindow();

// --- sdl_events.cpp

// Notes the keys held down as a window goes, so that the next window does
// not take them for new presses.
void noteKeysHeldAcrossWindows();

// --- sdl_display_modes.cpp

// The display mode the next full-screen popup gets, or null when none was
// asked for since the last one took it.
const SDL_DisplayMode* pendingDisplayMode();
// The popup made now holds the pending mode.
void takePendingDisplayMode();

// --- sdl_gl_contexts.cpp

// Contexts made on a window that goes are bound to no window from then on.
void forgetWindowOfGlContexts(CoreWindow* window);

// --- sdl_wayland_frames.cpp
//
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
