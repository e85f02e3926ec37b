// SPDX-License-Identifier: MIT
// A recorder of the GL and GLU calls a scene makes, for tests that hold a
// scene's drawing against the numbers it must draw with.
//
// A test program links tests/support/gl_recorder.cpp and is linked with
// --wrap for every function below (orrelia_record_gl_calls in
// tests/CMakeLists.txt): each call the program's own code makes (the scene,
// the texture loader, the hosts' projections, the test itself) lands in the
// recorder, which notes it and passes it on. Calls that GLU makes inside
// libGLU are not seen, so a sphere is one gluSphere call. The C library's
// time, srand and rand are taken too, so the star fields' seeding shows in
// the record and a test can choose the calendar second the scene reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum class GlFunction : uint8_t {
  begin, end, vertex3f, texCoord2f, normal3f, color3f, color4f,
  rotatef, translatef, pushMatrix, popMatrix, loadIdentity, matrixMode, viewport,
  bindTexture, genTextures, texParameteri, pixelStorei,
  blendFunc, enable, disable, depthMask, depthFunc, cullFace, shadeModel, hint,
  clear, clearColor, clearDepth, lightfv,
  gluSphere, gluLookAt, gluPerspective, gluNewQuadric, gluDeleteQuadric, gluQuadricTexture,
  gluQuadricDrawStyle, gluBuild2DMipmaps, gluScaleImage,
  time, srand, rand,
};

// One call: its arguments as numbers (enums, floats and doubles exactly,
// pointers as their address). A run of rand calls is one entry whose only
// value is how many there were; time's value is what it returned, and
// gluNewQuadric's the quadric it made.
struct GlCall {
  GlFunction function;
  int count;
  double values[9];
};

bool operator==(const GlCall& a, const GlCall& b);
inline bool operator!=(const GlCall& a, const GlCall& b) { return !(a == b); }

GlCall glCall(GlFunction function, std::initializer_list<double> values = {});
// "glRotatef(105, -1, 0, 0)", with GL's names for the enums it knows.
std::string describeGlCall(const GlCall& call);

// Starts a new record; calls are noted until stopRecordingGl.
void startRecordingGl();
void stopRecordingGl();
const std::vector<GlCall>& recordedGlCalls();

// Called on every wrapped call, recorded or not, before it is passed on
// (nullptr: none). Lets a test act at a moment of the program's own, such
// as the texture loading of a set-up.
void setGlCallHook(void (*hook)(const GlCall& call));

// While `skip` holds, gluSphere calls are recorded but not passed on to GLU:
// a test that looks only at the calls need not rasterise the spheres.
void skipGluSpheres(bool skip);

// What time() returns from now on; a negative value gives the real time back.
void setCalendarTime(long long seconds);

// The names the last glGenTextures call made, in order.
const std::vector<unsigned>& lastGeneratedTextureNames();

// The calls a test expects, each with a note of what it draws, for the
// message when the record differs.
class ExpectedGlCalls {
 public:
  void add(const std::string& note, GlFunction function, std::initializer_list<double> values = {});
  const std::vector<GlCall>& calls() const { return calls_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::vector<GlCall> calls_;
  std::vector<std::string> notes_;
};

// Success when `actual` is exactly the expected calls; otherwise the first
// difference with a few calls around it.
testing::AssertionResult sameGlCalls(const ExpectedGlCalls& expected, const std::vector<GlCall>& actual);

// The calls of `calls` whose function is not one of `left out`.
std::vector<GlCall> withoutGlCalls(const std::vector<GlCall>& calls, std::initializer_list<GlFunction> leftOut);
// A scene set-up's calls less the texture loader's own, which are its
// tests' business: the loader's one glGenTextures stays, where the set-up
// loads the set.
std::vector<GlCall> withoutTextureLoading(const std::vector<GlCall>& calls);
