// SPDX-License-Identifier: MIT
// Frame callbacks of the window the viewer draws in, on a Wayland event
// queue of our own, so that waiting for them never dispatches SDL's events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>

#include "platform/sdl/sdl_internal.h"

namespace {

struct FollowedWindow {
  SDL_Window* window;
  wl_display* display;
  wl_surface* surface;
  wl_event_queue* queue;
  wl_callback* pending;  // asked with the last frame, not answered yet
};

FollowedWindow followed;

void onFrameShown(void*, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  if (followed.pending == callback) followed.pending = nullptr;
}

const wl_callback_listener frameListener = {onFrameShown};

bool isFollowed(SDL_Window* window) { return window != nullptr && followed.window == window; }

// Dispatches what has already been read for our queue, then reads whatever
// the connection holds, waiting at most `timeoutMilliseconds` (-1: no limit)
// for it. Events for SDL's queue are left for SDL to dispatch.
void readFrameEvents(int timeoutMilliseconds, const sigset_t* blocked) {
  if (wl_display_prepare_read_queue(followed.display, followed.queue) != 0) {
    wl_display_dispatch_queue_pending(followed.display, followed.queue);
    return;
  }
  wl_display_flush(followed.display);
  pollfd readable = {wl_display_get_fd(followed.display), POLLIN, 0};
  timespec limit = {timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000000L};
  const int ready = ppoll(&readable, 1, timeoutMilliseconds < 0 ? nullptr : &limit, blocked);
  if (ready > 0) {
    wl_display_read_events(followed.display);
  } else {
    wl_display_cancel_read(followed.display);
  }
  wl_display_dispatch_queue_pending(followed.display, followed.queue);
}

}  // namespace

void followWaylandFrames(SDL_Window* window) {
  if (window == nullptr || isFollowed(window)) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  if (followed.window != nullptr) stopFollowingWaylandFrames(followed.window);
  followed.window = window;
  followed.display = info.info.wl.display;
  followed.surface = info.info.wl.surface;
  followed.queue = wl_display_create_queue(followed.display);
  followed.pending = nullptr;
}

void stopFollowingWaylandFrames(SDL_Window* window) {
  if (!isFollowed(window)) return;
  if (followed.pending != nullptr) wl_callback_destroy(followed.pending);
  wl_event_queue_destroy(followed.queue);
  followed = FollowedWindow{};
}

bool awaitWaylandFrame(SDL_Window* window, int limitMilliseconds) {
  if (!isFollowed(window)) return true;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    readFrameEvents(0, nullptr);
    if (followed.pending == nullptr) break;
    const Uint32 waited = SDL_GetTicks() - start;
    if (waited >= static_cast<Uint32>(limitMilliseconds)) return false;
    readFrameEvents(limitMilliseconds - static_cast<int>(waited), nullptr);
  }
  followed.pending = wl_surface_frame(followed.surface);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(followed.pending), followed.queue);
  wl_callback_add_listener(followed.pending, &frameListener, nullptr);
  return true;
}

bool waylandFrameShown(SDL_Window* window) {
  if (!isFollowed(window)) return true;
  readFrameEvents(0, nullptr);
  return followed.pending == nullptr;
}

namespace {

void onProbeAnswered(void* answered, wl_callback* callback, uint32_t) {
  *static_cast<bool*>(answered) = true;
  wl_callback_destroy(callback);
}

const wl_callback_listener probeListener = {onProbeAnswered};

// A connection of our own and one round trip on it: a compositor that is
// going away may still take a connection, but answers nothing on it. One
// that is slow to answer (stopped, say) is not taken for gone.
bool compositorAnswers() {
  wl_display* probe = wl_display_connect(nullptr);
  if (probe == nullptr) return false;
  bool answered = false;
  wl_callback* sync = wl_display_sync(probe);
  wl_callback_add_listener(sync, &probeListener, &answered);
  bool failed = wl_display_flush(probe) < 0;
  const Uint32 start = SDL_GetTicks();
  constexpr Uint32 patience = 5000;
  while (!answered && !failed && SDL_GetTicks() - start < patience) {
    if (wl_display_prepare_read(probe) != 0) {
      failed = wl_display_dispatch_pending(probe) < 0;
      continue;
    }
    pollfd readable = {wl_display_get_fd(probe), POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(patience - (SDL_GetTicks() - start)));
    if (ready > 0) {
      failed = wl_display_read_events(probe) < 0 || wl_display_dispatch_pending(probe) < 0;
    } else {
      wl_display_cancel_read(probe);
    }
  }
  if (!answered) wl_callback_destroy(sync);
  wl_display_disconnect(probe);
  return !failed;
}

}  // namespace

bool waylandCompositorLost(bool mayConnect) {
  if (followed.window != nullptr) return wl_display_get_error(followed.display) != 0;
  return mayConnect && !compositorAnswers();
}

void waitForWaylandEvents(const sigset_t* blocked) {
  if (followed.window == nullptr) return;
  readFrameEvents(-1, blocked);
}
