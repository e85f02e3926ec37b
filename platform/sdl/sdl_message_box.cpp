// SPDX-License-Identifier: MIT
// Modal message boxes. With SDL's X11 video driver, SDL's own box; on
// Wayland, or where SDL's box cannot be shown, zenity or kdialog run by us.
//
// Every box runs in a child process. While a box is up:
// - SIGTERM, SIGINT and SIGHUP end the box process and count as the box's
//   Escape answer; the quit request then reaches the program as SDL delivers
//   it, and the program ends through its teardown;
// - the box process gets SIGKILL when the program ends in any way, even by
//   SIGKILL (the kernel's parent-death signal, set in every child forked
//   while a box is up, SDL's included);
// - the question is never asked twice: SDL falls back to running zenity in a
//   second child when its X11 box fails or is killed, and that second child
//   ends before it runs anything. Where SDL's box could not be shown at all,
//   we ask through zenity or kdialog ourselves;
// - a box that goes away without an answer (its process killed, or its
//   connection cut by another client, as xdotool windowkill does) counts as
//   closed: the Escape answer, as its close box gives;
// - on Wayland, a compositor that went away while the box was up ends the
//   program, saying so (the box's end is no answer then).
#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/message_box.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// What the program is doing with a box, as the fork handlers and the
// signal handler see it.
enum BoxStage : int { noBox, sdlBox, dialogProgram };

volatile sig_atomic_t boxStage = noBox;
volatile sig_atomic_t boxInterrupted = 0;
// SDL's box process ended other than with status 0: it went without an answer.
volatile sig_atomic_t boxWentAway = 0;
pid_t boxParent = 0;
int sdlForks = 0;  // children SDL has forked for the current box

// Writes the decimal digits of `value` at `text`; returns the end.
char* putNumber(char* text, long value) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 24);
  while (count > 0) *text++ = digits[--count];
  return text;
}

// A box process waits for its answer, and SDL waits for the box process,
// going back to waiting whenever a signal interrupts it. Ending the box
// process ends the wait. The program has no other children while a box is
// up. Only async-signal-safe calls: open, read, close, kill.
void endBoxProcesses() {
  char path[64] = "/proc/self/task/";
  char* end = putNumber(path + 16, static_cast<long>(getpid()));
  const char tail[] = "/children";
  for (const char* from = tail; *from != '\0'; ++from) *end++ = *from;
  *end = '\0';
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char list[256];
  const ssize_t length = read(file, list, sizeof(list) - 1);
  close(file);
  long child = 0;
  for (ssize_t i = 0; i <= length; ++i) {
    if (i < length && list[i] >= '0' && list[i] <= '9') {
      child = child * 10 + (list[i] - '0');
    } else {
      if (child > 0) kill(static_cast<pid_t>(child), SIGKILL);
      child = 0;
    }
  }
}

void onQuitSignal(int) {
  boxInterrupted = 1;
  endBoxProcesses();
}

// SDL's box process ends with 0 once it has handed over its answer (or
// found that it cannot show the box); by a signal, or with our lost-display
// status 1, its box went away unanswered.
void onChildEnded(int, siginfo_t* child, void*) {
  if (boxStage == sdlBox && (child->si_code != CLD_EXITED || child->si_status != 0)) boxWentAway = 1;
}

void countSdlFork() {
  if (boxStage == sdlBox) ++sdlForks;
}

// In every child forked while a box is up, before it runs anything. Status
// 255 tells SDL that the child failed, so it takes no answer from it.
void prepareBoxChild() {
  if (boxStage == noBox) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxParent) _exit(255);  // the program has already gone
  if (boxInterrupted) _exit(255);
  if (boxStage == sdlBox && sdlForks > 0) _exit(255);  // SDL asking again through zenity
}

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct QuitHandling {
  struct sigaction previous[3];
  struct sigaction previousChildEnded;
};

void catchQuitSignals(QuitHandling& handling) {
  static bool forkHandlersSet = false;
  if (!forkHandlersSet) {
    pthread_atfork(nullptr, countSdlFork, prepareBoxChild);
    forkHandlersSet = true;
  }
  struct sigaction quit = {};
  quit.sa_handler = onQuitSignal;
  sigemptyset(&quit.sa_mask);
  boxInterrupted = 0;
  boxWentAway = 0;
  boxParent = getpid();
  for (int i = 0; i < 3; ++i) sigaction(quitSignals[i], &quit, &handling.previous[i]);
  struct sigaction childEnded = {};
  childEnded.sa_sigaction = onChildEnded;
  sigemptyset(&childEnded.sa_mask);
  childEnded.sa_flags = SA_SIGINFO | SA_NOCLDSTOP | SA_RESTART;
  sigaction(SIGCHLD, &childEnded, &handling.previousChildEnded);
}

void restoreQuitSignals(QuitHandling& handling) {
  for (int i = 0; i < 3; ++i) sigaction(quitSignals[i], &handling.previous[i], nullptr);
  sigaction(SIGCHLD, &handling.previousChildEnded, nullptr);
}

// What became of a dialog program.
constexpr int dialogNotStarted = -1;  // not installed, say
constexpr int dialogWentAway = -2;    // ended by a signal, with no answer

// Runs a dialog program and waits for it. Its exit status, or
// dialogNotStarted or dialogWentAway.
int runDialogProgram(const char* const* argv) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  boxStage = dialogProgram;
  const pid_t pid = fork();
  if (pid == 0) {
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    const int error = errno;
    (void)!write(report[1], &error, sizeof(error));
    _exit(127);
  }
  close(report[1]);
  int status = dialogNotStarted;
  if (pid > 0) {
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof(error))) < 0 && errno == EINTR) {
    }
    int waited = 0;
    while (waitpid(pid, &waited, 0) < 0 && errno == EINTR) {
    }
    if (got == 0) status = WIFEXITED(waited) ? WEXITSTATUS(waited) : dialogWentAway;
  }
  close(report[0]);
  boxStage = noBox;
  return status;
}

bool onKdeDesktop() {
  const char* desktop = SDL_getenv("XDG_CURRENT_DESKTOP");
  return desktop != nullptr && std::strstr(desktop, "KDE") != nullptr;
}

// Shows the box through zenity or kdialog (kdialog first on KDE). Return
// answers Yes or OK, Escape and closing the box No or OK. 0 when neither
// program could show it.
int showDialogProgramBox(const char* text, const char* caption, bool question, bool warning) {
  const char* zenity[] = {"zenity",
                          question ? "--question" : (warning ? "--warning" : "--info"),
                          "--title",
                          caption,
                          "--text",
                          text,
                          "--no-wrap",
                          "--no-markup",
                          question ? "--ok-label=Yes" : "--ok-label=OK",
                          question ? "--cancel-label=No" : nullptr,
                          nullptr};
  const char* kdialog[] = {"kdialog",
                           "--title",
                           caption,
                           question ? "--yesno" : (warning ? "--sorry" : "--msgbox"),
                           text,
                           question ? "--yes-label" : nullptr,
                           "Yes",
                           "--no-label",
                           "No",
                           nullptr};
  const char* const* programs[2] = {zenity, kdialog};
  if (onKdeDesktop()) {
    programs[0] = kdialog;
    programs[1] = zenity;
  }
  for (const char* const* program : programs) {
    const int status = runDialogProgram(program);
    if (boxInterrupted) return 0;
    // 0: Yes or OK. 1: No, Escape or closed (kdialog: 2, cancelled); gone
    // with no answer, as closed.
    if (status == 0) return question ? IDYES : IDOK;
    if (status == 1 || status == 2 || status == dialogWentAway) return question ? IDNO : IDOK;
  }
  return 0;
}

int showSdlBox(const char* text, const char* caption, bool question, bool warning) {
  const uint32_t returnAndEscape =
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  SDL_MessageBoxButtonData buttons[2];
  int buttonCount = 0;
  if (question) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    buttonCount = 2;
  } else {
    buttons[0] = {returnAndEscape, IDOK, "OK"};
    buttonCount = 1;
  }
  // SDL has no question icon; X11 shows none of its icons anyway.
  const uint32_t icon = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  const SDL_MessageBoxData box = {icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, nullptr, caption, text, buttonCount,
                                  buttons, nullptr};
  boxStage = sdlBox;
  sdlForks = 0;
  int pressed = 0;
  const int shown = SDL_ShowMessageBox(&box, &pressed);
  boxStage = noBox;
  if (shown != 0) return 0;
  // Closing the box without a button counts as the Escape answer.
  if (pressed < 0) return question ? IDNO : IDOK;
  return pressed;
}

// A quit request that came before the box (SDL turns SIGTERM and SIGINT
// into one once it has started) is answered as a signal during the box is.
bool quitAlreadyRequested() {
  SDL_PumpEvents();
  return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

}  // namespace

int showMessageBox(const char* text, const char* caption, uint32_t type) {
  const bool question = (type & 0x0F) == MB_YESNO;
  const bool warning = (type & 0xF0) == MB_ICONEXCLAMATION;
  const int escapeAnswer = question ? IDNO : IDOK;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool onWayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;

  QuitHandling handling;
  catchQuitSignals(handling);
  if (quitAlreadyRequested()) {
    restoreQuitSignals(handling);
    // SDL's quit request may be its word for a compositor that went away.
    endIfWaylandCompositorLost(true);
    return escapeAnswer;
  }
  int answer = 0;
  if (!onWayland) answer = showSdlBox(text, caption, question, warning);
  if (answer == 0 && boxWentAway) answer = escapeAnswer;
  if (answer == 0 && !boxInterrupted) answer = showDialogProgramBox(text, caption, question, warning);
  restoreQuitSignals(handling);
  endIfWaylandCompositorLost(true);

  if (boxInterrupted) {
    SDL_Event request = {};
    request.type = SDL_QUIT;
    SDL_PushEvent(&request);
    return escapeAnswer;
  }
  if (answer == 0) {
    // No box on screen: the text still reaches the user.
    std::fprintf(stderr, "%s: cannot show the message box \"%s: %s\" (%sneither zenity nor kdialog could)\n",
                 sdlProgramName(), caption, text, onWayland ? "" : "SDL's X11 box could not, ");
  }
  return answer;
}
