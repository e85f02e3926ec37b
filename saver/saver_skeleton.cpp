// SPDX-License-Identifier: MIT
// The one window procedure of every screen saver (saver/saver_glue.h): what
// each saver does differently comes from its record, thisSaver.
#include "platform/saver_host.h"
#include "saver/saver_glue.h"

namespace {

GlContext saverContext = nullptr;

WindowRect clientRect(WindowHandle window) {
  WindowRect client = {0, 0, 0, 0};
  getClientRect(window, &client);
  return client;
}

}  // namespace

intptr_t ScreenSaverProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_CREATE: {
      saverContext = createSaverContext(window);
      const WindowRect client = clientRect(window);
      thisSaver.setUp(client.right - client.left, client.bottom - client.top);
      setTimer(window, saverTimerId, saverTimerPeriod);
      break;
    }
    case WM_SIZE: {
      // Hosts resize a saver's window (monitors change, a settings preview
      // grows with its dialog): only the viewport and projection follow.
      const WindowRect client = clientRect(window);
      thisSaver.resize(client.right - client.left, client.bottom - client.top);
      break;
    }
    case WM_TIMER: {
      // Any tick draws a frame: the saver starts no other timer.
      DeviceContext deviceContext = getDeviceContext(window);
      thisSaver.drawFrame();
      swapBuffers(deviceContext);
      releaseDeviceContext(window, deviceContext);
      break;
    }
    case WM_DESTROY:
      makeGlContextCurrent(nullptr, nullptr);
      deleteGlContext(saverContext);
      saverContext = nullptr;
      if (thisSaver.release != nullptr) thisSaver.release();
      break;
    default:
      break;
  }
  return DefScreenSaverProc(window, message, wParam, lParam);
}

// Neither saver has settings: no dialog classes to register, and a configure
// request shows nothing.
int RegisterDialogClasses(void*) { return 1; }

int ScreenSaverConfigureDialog(void*, uint32_t, uintptr_t, intptr_t) { return 0; }
