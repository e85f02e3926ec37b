// SPDX-License-Identifier: MIT
// The process entry of every saver: its pictures handed in, then the host
// reads the command line and runs it. Apart from the skeleton, so that tests
// can drive a saver's window procedure with an entry of their own.
#include "platform/saver_host.h"
#include "saver/saver_glue.h"

int main(int argc, char** argv) {
  setProgramBitmaps(*thisSaver.pictures);
  return runScreenSaver(argc, argv);
}
