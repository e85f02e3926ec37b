// SPDX-License-Identifier: MIT
// The processes a test starts (the programs under test, X servers, screen
// saver hosts) and the waits for what they do.
//
// Every process started here runs in a process group of its own, and that
// group belongs to the test that started it: when the test ends (passed,
// failed by an ASSERT, or thrown out by a crash of the test program itself)
// the whole group is killed. Three layers see to it: the test's end (a
// googletest listener), a watchdog process that outlives a crashed test
// program, and the kernel's parent-death signal on each group leader.
//
// Waits never guess how fast the machine is: they poll for the thing itself
// until a deadline that only a hang reaches.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// How long a wait may last before the test calls it a hang: tens of seconds,
// longer in sanitizer builds, scaled by $ORRELIA_DEADLINE_SCALE when set.
int hangDeadlineMilliseconds();

// Polls `done` until it holds or the deadline passes; true when it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMilliseconds = hangDeadlineMilliseconds());

// Starts a program in its own process group, owned by the running test.
// Extra environment entries are "NAME=value"; "NAME=" with nothing after
// removes NAME. With an output path the program's stdout and stderr go to
// that file; without one they go to /dev/null, so that nothing the program
// leaves behind holds the test runner's output open.
pid_t startProgram(const std::string& path, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {}, const std::string& outputPath = "");
// Starts a process as startProgram does, running `child` in it instead of a
// program (it ends with _exit of its result). For servers the test library
// starts itself.
pid_t startOwnedProcess(const std::function<int()>& child);

// The exit status, 128 + signal for a killed program, or -1 when it has not
// ended by the deadline (it is then killed with its group). Reaps it.
int waitForExit(pid_t pid, int timeoutMilliseconds = hangDeadlineMilliseconds());
// True once the program has ended, without reaping it.
bool hasEnded(pid_t pid);
// How many times the process has gone to sleep of its own accord (its
// voluntary context switches), -1 when it is gone: a program whose loop
// waits between ticks adds at least one every tick, so this counts passes of
// its loop however fast the machine is.
long countVoluntaryWaits(pid_t pid);
// The processor time (user and system, in clock ticks of usually 10 ms)
// the process uses over the next `milliseconds` of wall time, which this
// waits out; -1 when it is gone.
long cpuTicksOver(pid_t pid, int milliseconds);
// True once no process of the group a program leads is left (zombies aside):
// neither the program nor anything it started, such as a dialog.
bool groupHasEnded(pid_t leader);
// True while the process sleeps in a wait with no deadline (poll or ppoll
// with no timeout), as a loop that has nothing to do does.
bool waitsWithoutDeadline(pid_t pid);
// Kills the program's whole group and reaps it.
void killProgramGroup(pid_t pid);
// Kills every group the running test started, as its end does, after
// running the hooks given here (an X server's owner closes its connection
// first, say).
void endAllPrograms();
void runAtTestEnd(void (*hook)());
