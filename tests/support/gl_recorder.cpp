// SPDX-License-Identifier: MIT
#include "tests/support/gl_recorder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace {

// The hook in note runs whether or not this is set. Calls are appended to record only while it is
// true.
bool recording = false;
// When true, gluSphere calls are still noted but are not passed on to GLU, so no sphere is drawn.
bool skippingSpheres = false;
// A negative value means the real clock. setCalendarTime stores a fixed second for __wrap_time to
// return.
long long fakeTime = -1;
void (*callHook)(const GlCall&) = nullptr;
std::vector<GlCall> record;
// The names from the latest glGenTextures call, replaced on each call whether or not recording is
// on.
std::vector<unsigned> generatedNames;

// Stores a pointer's integer value as a double, so quadrics can travel in a GlCall's values and be
// compared. Equal pointers give equal doubles.
double address(const void* pointer) { return static_cast<double>(reinterpret_cast<uintptr_t>(pointer)); }

// Runs of rand calls collapse into one entry whose first value counts them. Three calls in a row
// give one entry: 1, then 2, then 3, printed as "rand x3". A call to anything else between them
// starts a new entry.
void note(GlFunction function, std::initializer_list<double> values) {
  const GlCall call = glCall(function, values);
  if (callHook != nullptr) callHook(call);
  if (!recording) return;
  if (function == GlFunction::rand && !record.empty() && record.back().function == GlFunction::rand) {
    record.back().values[0] += 1;
    return;
  }
  record.push_back(call);
}

struct Name {
  GlFunction function;
  const char* text;
};

// Searched linearly by describeGlCall. A function missing from this table prints as "?". The rand
// text ends with "x" because the count is appended directly after it.
constexpr Name functionNames[] = {
    {GlFunction::begin, "glBegin"},
    {GlFunction::end, "glEnd"},
    {GlFunction::vertex3f, "glVertex3f"},
    {GlFunction::texCoord2f, "glTexCoord2f"},
    {GlFunction::normal3f, "glNormal3f"},
    {GlFunction::color3f, "glColor3f"},
    {GlFunction::color4f, "glColor4f"},
    {GlFunction::rotatef, "glRotatef"},
    {GlFunction::translatef, "glTranslatef"},
    {GlFunction::pushMatrix, "glPushMatrix"},
    {GlFunction::popMatrix, "glPopMatrix"},
    {GlFunction::loadIdentity, "glLoadIdentity"},
    {GlFunction::matrixMode, "glMatrixMode"},
    {GlFunction::viewport, "glViewport"},
    {GlFunction::bindTexture, "glBindTexture"},
    {GlFunction::genTextures, "glGenTextures"},
    {GlFunction::texParameteri, "glTexParameteri"},
    {GlFunction::pixelStorei, "glPixelStorei"},
    {GlFunction::blendFunc, "glBlendFunc"},
    {GlFunction::enable, "glEnable"},
    {GlFunction::disable, "glDisable"},
    {GlFunction::depthMask, "glDepthMask"},
    {GlFunction::depthFunc, "glDepthFunc"},
    {GlFunction::cullFace, "glCullFace"},
    {GlFunction::shadeModel, "glShadeModel"},
    {GlFunction::hint, "glHint"},
    {GlFunction::clear, "glClear"},
    {GlFunction::clearColor, "glClearColor"},
    {GlFunction::clearDepth, "glClearDepth"},
    {GlFunction::lightfv, "glLightfv"},
    {GlFunction::gluSphere, "gluSphere"},
    {GlFunction::gluLookAt, "gluLookAt"},
    {GlFunction::gluPerspective, "gluPerspective"},
    {GlFunction::gluNewQuadric, "gluNewQuadric"},
    {GlFunction::gluDeleteQuadric, "gluDeleteQuadric"},
    {GlFunction::gluQuadricTexture, "gluQuadricTexture"},
    {GlFunction::gluQuadricDrawStyle, "gluQuadricDrawStyle"},
    {GlFunction::gluBuild2DMipmaps, "gluBuild2DMipmaps"},
    {GlFunction::gluScaleImage, "gluScaleImage"},
    {GlFunction::time, "time"},
    {GlFunction::srand, "srand"},
    {GlFunction::rand, "rand x"},
};

struct EnumName {
  GLenum value;
  const char* text;
};

// The enums the scenes pass, named for the messages.
constexpr EnumName enumNames[] = {
    {GL_POINTS, "GL_POINTS"},
    {GL_QUADS, "GL_QUADS"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_LIGHT0, "GL_LIGHT0"},
    {GL_LIGHT1, "GL_LIGHT1"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_BLEND, "GL_BLEND"},
    {GL_BACK, "GL_BACK"},
    {GL_LEQUAL, "GL_LEQUAL"},
    {GL_SMOOTH, "GL_SMOOTH"},
    {GL_NICEST, "GL_NICEST"},
    {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"},
    {GL_POINT_SMOOTH_HINT, "GL_POINT_SMOOTH_HINT"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_POSITION, "GL_POSITION"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
    {GL_DST_COLOR, "GL_DST_COLOR"},
    {GL_PROJECTION, "GL_PROJECTION"},
    {GL_MODELVIEW, "GL_MODELVIEW"},
};

// The functions whose first argument is a GL enum (glBlendFunc's two are).
bool takesEnumFirst(GlFunction function) {
  // Only the first argument is decided here. Which functions take an enum second is decided in
  // describeGlCall.
  switch (function) {
    case GlFunction::begin:
    case GlFunction::enable:
    case GlFunction::disable:
    case GlFunction::depthFunc:
    case GlFunction::cullFace:
    case GlFunction::shadeModel:
    case GlFunction::hint:
    case GlFunction::lightfv:
    case GlFunction::matrixMode:
    case GlFunction::blendFunc:
    case GlFunction::bindTexture:
      return true;
    default:
      return false;
  }
}

// The functions whose first argument is a quadric.
bool takesQuadricFirst(GlFunction function) {
  // These first arguments are quadric addresses, so describeGlCall prints them in hex rather than
  // as enums or numbers.
  switch (function) {
    case GlFunction::gluSphere:
    case GlFunction::gluNewQuadric:
    case GlFunction::gluDeleteQuadric:
    case GlFunction::gluQuadricTexture:
    case GlFunction::gluQuadricDrawStyle:
      return true;
    default:
      return false;
  }
}

std::string numberText(double value) {
  char text[40];
  // Nine significant digits are enough to tell any two floats apart. For example, 0.1f prints as
  // 0.100000001, not 0.1.
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// The value must equal a listed enum exactly. Anything not listed falls back to its number:
// GL_ONE, which is 1, prints as "1".
std::string enumText(double value) {
  for (const EnumName& name : enumNames) {
    if (static_cast<double>(name.value) == value) return name.text;
  }
  return numberText(value);
}

}  // namespace

// Only the first count values are compared, so unused slots never matter. The negated == makes any
// NaN value leave two calls unequal.
bool operator==(const GlCall& a, const GlCall& b) {
  if (a.function != b.function || a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    if (!(a.values[i] == b.values[i])) return false;
  }
  return true;
}

// Values beyond the array's capacity are dropped silently. Unused slots stay zero from the {}
// initialiser.
GlCall glCall(GlFunction function, std::initializer_list<double> values) {
  GlCall call = {function, 0, {}};
  for (double value : values) {
    if (call.count < static_cast<int>(std::size(call.values))) call.values[call.count++] = value;
  }
  return call;
}

// Produces name(args) with enums named where they are known. For example,
// glBlendFunc(GL_SRC_ALPHA, GL_ONE) prints "glBlendFunc(GL_SRC_ALPHA, 1)", and a rand run of 5
// prints "rand x5" with no parentheses.
std::string describeGlCall(const GlCall& call) {
  std::string text = "?";
  for (const Name& name : functionNames) {
    if (name.function == call.function) text = name.text;
  }
  if (call.function == GlFunction::rand) return text + numberText(call.values[0]);
  text += "(";
  for (int i = 0; i < call.count; ++i) {
    if (i > 0) text += ", ";
    const bool isEnum = (i == 0 && takesEnumFirst(call.function)) ||
                        (i == 1 && (call.function == GlFunction::blendFunc || call.function == GlFunction::lightfv ||
                                    call.function == GlFunction::hint));
    if (i == 0 && takesQuadricFirst(call.function)) {
      char pointer[40];
      // The address, stored as a double, is turned back into an integer and printed with a 0x
      // prefix by the # flag.
      std::snprintf(pointer, sizeof(pointer), "quadric %#llx", static_cast<unsigned long long>(call.values[i]));
      text += pointer;
    } else {
      text += isEnum ? enumText(call.values[i]) : numberText(call.values[i]);
    }
  }
  return text + ")";
}

// Clears any earlier record. It reserves 65536 entries up front, so push_back only reallocates
// once a recording grows past that.
void startRecordingGl() {
  record.clear();
  record.reserve(1 << 16);
  recording = true;
}

// The record is kept, so it can still be read through recordedGlCalls after stopping.
void stopRecordingGl() { recording = false; }

// The reference stays valid, but its contents are cleared by the next startRecordingGl.
const std::vector<GlCall>& recordedGlCalls() { return record; }

void setGlCallHook(void (*hook)(const GlCall& call)) { callHook = hook; }

void skipGluSpheres(bool skip) { skippingSpheres = skip; }

void setCalendarTime(long long seconds) { fakeTime = seconds; }

const std::vector<unsigned>& lastGeneratedTextureNames() { return generatedNames; }

// Keeps calls_ and notes_ in step: note i labels call i in sameGlCalls' failure message.
void ExpectedGlCalls::add(const std::string& note, GlFunction function, std::initializer_list<double> values) {
  calls_.push_back(glCall(function, values));
  notes_.push_back(note);
}

// Walks both lists to their first difference. It succeeds only when there is none and the lengths
// match, so a list that is a prefix of the other still fails at its end.
testing::AssertionResult sameGlCalls(const ExpectedGlCalls& expected, const std::vector<GlCall>& actual) {
  const std::vector<GlCall>& wanted = expected.calls();
  const size_t common = std::min(wanted.size(), actual.size());
  size_t first = 0;
  while (first < common && wanted[first] == actual[first]) ++first;
  if (first == wanted.size() && first == actual.size()) return testing::AssertionSuccess();
  std::ostringstream message;
  message << wanted.size() << " calls expected, " << actual.size() << " made; the first difference is call " << first
          << ":\n";
  // The window runs from three calls before the difference to three after. With a first difference
  // at 10, it shows 7 to 13, stopping sooner at the end of the longer list, with "nothing" for a
  // list that has run out.
  const size_t from = first >= 3 ? first - 3 : 0;
  for (size_t i = from; i < first + 4 && (i < wanted.size() || i < actual.size()); ++i) {
    message << (i == first ? "  > " : "    ") << i << "  expected "
            << (i < wanted.size() ? describeGlCall(wanted[i]) + "  [" + expected.notes()[i] + "]" : "nothing")
            << "\n            made     " << (i < actual.size() ? describeGlCall(actual[i]) : "nothing") << "\n";
  }
  return testing::AssertionFailure() << message.str();
}

// Keeps the remaining calls in their original order.
std::vector<GlCall> withoutGlCalls(const std::vector<GlCall>& calls, std::initializer_list<GlFunction> leftOut) {
  std::vector<GlCall> kept;
  for (const GlCall& call : calls) {
    if (std::find(leftOut.begin(), leftOut.end(), call.function) == leftOut.end()) kept.push_back(call);
  }
  return kept;
}

// Also drops every glBindTexture call, including the binds made while drawing, not only those made
// while loading.
std::vector<GlCall> withoutTextureLoading(const std::vector<GlCall>& calls) {
  return withoutGlCalls(calls, {GlFunction::pixelStorei, GlFunction::bindTexture, GlFunction::texParameteri,
                                GlFunction::gluBuild2DMipmaps, GlFunction::gluScaleImage});
}

// The wrapped functions: each notes its call, then passes it on to the
// library's own definition (__real_...), which the linker supplies.
extern "C" {

void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glTexCoord2f(GLfloat s, GLfloat t);
void __real_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glColor3f(GLfloat r, GLfloat g, GLfloat b);
void __real_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __real_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void __real_glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void __real_glPushMatrix();
void __real_glPopMatrix();
void __real_glLoadIdentity();
void __real_glMatrixMode(GLenum mode);
void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glBindTexture(GLenum target, GLuint name);
void __real_glGenTextures(GLsizei count, GLuint* names);
void __real_glTexParameteri(GLenum target, GLenum name, GLint value);
void __real_glPixelStorei(GLenum name, GLint value);
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glEnable(GLenum capability);
void __real_glDisable(GLenum capability);
void __real_glDepthMask(GLboolean flag);
void __real_glDepthFunc(GLenum function);
void __real_glCullFace(GLenum mode);
void __real_glShadeModel(GLenum mode);
void __real_glHint(GLenum target, GLenum mode);
void __real_glClear(GLbitfield mask);
void __real_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void __real_glClearDepth(GLclampd depth);
void __real_glLightfv(GLenum light, GLenum name, const GLfloat* values);
void __real_gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);
void __real_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
                      GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ);
void __real_gluPerspective(GLdouble fovY, GLdouble aspect, GLdouble zNear, GLdouble zFar);
GLUquadric* __real_gluNewQuadric();
void __real_gluDeleteQuadric(GLUquadric* quadric);
void __real_gluQuadricTexture(GLUquadric* quadric, GLboolean texture);
void __real_gluQuadricDrawStyle(GLUquadric* quadric, GLenum style);
GLint __real_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                               const void* data);
GLint __real_gluScaleImage(GLenum format, GLsizei widthIn, GLsizei heightIn, GLenum typeIn, const void* dataIn,
                           GLsizei widthOut, GLsizei heightOut, GLenum typeOut, GLvoid* dataOut);
time_t __real_time(time_t* result);
void __real_srand(unsigned seed);
int __real_rand();

// Every wrapper widens its arguments to double for note before calling the library. Apart from
// gluNewQuadric, the note comes before the real call, so the hook sees each call before GL acts on
// it.
void __wrap_glBegin(GLenum mode) {
  note(GlFunction::begin, {static_cast<double>(mode)});
  __real_glBegin(mode);
}
void __wrap_glEnd() {
  note(GlFunction::end, {});
  __real_glEnd();
}
void __wrap_glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  note(GlFunction::vertex3f, {x, y, z});
  __real_glVertex3f(x, y, z);
}
void __wrap_glTexCoord2f(GLfloat s, GLfloat t) {
  note(GlFunction::texCoord2f, {s, t});
  __real_glTexCoord2f(s, t);
}
void __wrap_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  note(GlFunction::normal3f, {x, y, z});
  __real_glNormal3f(x, y, z);
}
void __wrap_glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  note(GlFunction::color3f, {r, g, b});
  __real_glColor3f(r, g, b);
}
void __wrap_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  note(GlFunction::color4f, {r, g, b, a});
  __real_glColor4f(r, g, b, a);
}
void __wrap_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  note(GlFunction::rotatef, {angle, x, y, z});
  __real_glRotatef(angle, x, y, z);
}
void __wrap_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  note(GlFunction::translatef, {x, y, z});
  __real_glTranslatef(x, y, z);
}
void __wrap_glPushMatrix() {
  note(GlFunction::pushMatrix, {});
  __real_glPushMatrix();
}
void __wrap_glPopMatrix() {
  note(GlFunction::popMatrix, {});
  __real_glPopMatrix();
}
void __wrap_glLoadIdentity() {
  note(GlFunction::loadIdentity, {});
  __real_glLoadIdentity();
}
void __wrap_glMatrixMode(GLenum mode) {
  note(GlFunction::matrixMode, {static_cast<double>(mode)});
  __real_glMatrixMode(mode);
}
void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  note(GlFunction::viewport, {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                              static_cast<double>(height)});
  __real_glViewport(x, y, width, height);
}
void __wrap_glBindTexture(GLenum target, GLuint name) {
  note(GlFunction::bindTexture, {static_cast<double>(target), static_cast<double>(name)});
  __real_glBindTexture(target, name);
}
void __wrap_glGenTextures(GLsizei count, GLuint* names) {
  note(GlFunction::genTextures, {static_cast<double>(count)});
  __real_glGenTextures(count, names);
  // The names are read after the real call has filled them. A negative count stores an empty list.
  generatedNames.assign(names, names + (count > 0 ? count : 0));
}
void __wrap_glTexParameteri(GLenum target, GLenum name, GLint value) {
  note(GlFunction::texParameteri, {static_cast<double>(target), static_cast<double>(name), static_cast<double>(value)});
  __real_glTexParameteri(target, name, value);
}
void __wrap_glPixelStorei(GLenum name, GLint value) {
  note(GlFunction::pixelStorei, {static_cast<double>(name), static_cast<double>(value)});
  __real_glPixelStorei(name, value);
}
void __wrap_glBlendFunc(GLenum source, GLenum destination) {
  note(GlFunction::blendFunc, {static_cast<double>(source), static_cast<double>(destination)});
  __real_glBlendFunc(source, destination);
}
void __wrap_glEnable(GLenum capability) {
  note(GlFunction::enable, {static_cast<double>(capability)});
  __real_glEnable(capability);
}
void __wrap_glDisable(GLenum capability) {
  note(GlFunction::disable, {static_cast<double>(capability)});
  __real_glDisable(capability);
}
void __wrap_glDepthMask(GLboolean flag) {
  note(GlFunction::depthMask, {static_cast<double>(flag)});
  __real_glDepthMask(flag);
}
void __wrap_glDepthFunc(GLenum function) {
  note(GlFunction::depthFunc, {static_cast<double>(function)});
  __real_glDepthFunc(function);
}
void __wrap_glCullFace(GLenum mode) {
  note(GlFunction::cullFace, {static_cast<double>(mode)});
  __real_glCullFace(mode);
}
void __wrap_glShadeModel(GLenum mode) {
  note(GlFunction::shadeModel, {static_cast<double>(mode)});
  __real_glShadeModel(mode);
}
void __wrap_glHint(GLenum target, GLenum mode) {
  note(GlFunction::hint, {static_cast<double>(target), static_cast<double>(mode)});
  __real_glHint(target, mode);
}
void __wrap_glClear(GLbitfield mask) {
  note(GlFunction::clear, {static_cast<double>(mask)});
  __real_glClear(mask);
}
void __wrap_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  note(GlFunction::clearColor, {r, g, b, a});
  __real_glClearColor(r, g, b, a);
}
void __wrap_glClearDepth(GLclampd depth) {
  note(GlFunction::clearDepth, {depth});
  __real_glClearDepth(depth);
}
void __wrap_glLightfv(GLenum light, GLenum name, const GLfloat* values) {
  // Four components are read from values for every light parameter and recorded after the light
  // and parameter name.
  note(GlFunction::lightfv,
       {static_cast<double>(light), static_cast<double>(name), values[0], values[1], values[2], values[3]});
  __real_glLightfv(light, name, values);
}
void __wrap_gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
  note(GlFunction::gluSphere,
       {address(quadric), radius, static_cast<double>(slices), static_cast<double>(stacks)});
  // The call is noted even when skipped, so recordings look the same with or without drawing
  // spheres.
  if (!skippingSpheres) __real_gluSphere(quadric, radius, slices, stacks);
}
void __wrap_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
                      GLdouble upX, GLdouble upY, GLdouble upZ) {
  note(GlFunction::gluLookAt, {eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ});
  __real_gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}
void __wrap_gluPerspective(GLdouble fovY, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  note(GlFunction::gluPerspective, {fovY, aspect, zNear, zFar});
  __real_gluPerspective(fovY, aspect, zNear, zFar);
}
GLUquadric* __wrap_gluNewQuadric() {
  // The quadric's address only exists after the real call, so this wrapper notes after calling.
  GLUquadric* quadric = __real_gluNewQuadric();
  note(GlFunction::gluNewQuadric, {address(quadric)});
  return quadric;
}
void __wrap_gluDeleteQuadric(GLUquadric* quadric) {
  note(GlFunction::gluDeleteQuadric, {address(quadric)});
  __real_gluDeleteQuadric(quadric);
}
void __wrap_gluQuadricTexture(GLUquadric* quadric, GLboolean texture) {
  note(GlFunction::gluQuadricTexture, {address(quadric), static_cast<double>(texture)});
  __real_gluQuadricTexture(quadric, texture);
}
void __wrap_gluQuadricDrawStyle(GLUquadric* quadric, GLenum style) {
  note(GlFunction::gluQuadricDrawStyle, {address(quadric), static_cast<double>(style)});
  __real_gluQuadricDrawStyle(quadric, style);
}
GLint __wrap_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                               const void* data) {
  // The image data pointer is not recorded; only the target, components, size, format and type
  // are.
  note(GlFunction::gluBuild2DMipmaps,
       {static_cast<double>(target), static_cast<double>(components), static_cast<double>(width),
        static_cast<double>(height), static_cast<double>(format), static_cast<double>(type)});
  return __real_gluBuild2DMipmaps(target, components, width, height, format, type, data);
}
GLint __wrap_gluScaleImage(GLenum format, GLsizei widthIn, GLsizei heightIn, GLenum typeIn, const void* dataIn,
                           GLsizei widthOut, GLsizei heightOut, GLenum typeOut, GLvoid* dataOut) {
  note(GlFunction::gluScaleImage,
       {static_cast<double>(format), static_cast<double>(widthIn), static_cast<double>(heightIn),
        static_cast<double>(typeIn), static_cast<double>(widthOut), static_cast<double>(heightOut),
        static_cast<double>(typeOut)});
  return __real_gluScaleImage(format, widthIn, heightIn, typeIn, dataIn, widthOut, heightOut, typeOut, dataOut);
}
time_t __wrap_time(time_t* result) {
  // A fixed time replaces the real clock. The real time is asked for with nullptr, and result is
  // filled here, so both paths report the same value.
  const time_t now = fakeTime >= 0 ? static_cast<time_t>(fakeTime) : __real_time(nullptr);
  if (result != nullptr) *result = now;
  note(GlFunction::time, {static_cast<double>(now)});
  return now;
}
void __wrap_srand(unsigned seed) {
  note(GlFunction::srand, {static_cast<double>(seed)});
  __real_srand(seed);
}
int __wrap_rand() {
  // The 1 seeds the run count that note accumulates for consecutive rand calls.
  note(GlFunction::rand, {1});
  return __real_rand();
}

}  // extern "C"
