// SPDX-License-Identifier: MIT
// Which quads of a sphere the fast path leaves out. On the CPU, against a
// reference worked out in double precision: every quad that covers a pixel
// centre of the viewport with a triangle the GL keeps must be drawn, in runs
// that are pieces of the mesh's own quad strips; quads well clear of every
// pixel centre, or surely culled, must not be. In a headless GL context, a
// body a fraction of a pixel across is placed so that its screen box barely
// misses, or barely reaches, a pixel centre: the fast path must colour
// exactly the pixels gluSphere colours.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "scene/sphere_coverage.h"
#include "scene/sphere_mesh.h"
#include "tests/support/headless_gl.h"

namespace {

SphereMeshSet meshes;
SphereRuns runs;

const SphereMesh& sphere(double radius, int slices) {
  if (findSphereMesh(meshes, radius, slices, slices) == nullptr) addSphereMesh(meshes, radius, slices, slices);
  return *findSphereMesh(meshes, radius, slices, slices);
}

// Column-major 4 x 4 matrices in single precision, as the GL keeps them.
struct Matrix {
  GLfloat m[16];
};

Matrix identity() {
  Matrix result{};
  for (int i = 0; i < 4; ++i) result.m[i * 5] = 1;
  return result;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix result{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      for (int k = 0; k < 4; ++k) result.m[column * 4 + row] += a.m[k * 4 + row] * b.m[column * 4 + k];
  return result;
}

Matrix perspective(double fovY, double aspect, double nearPlane, double farPlane) {
  const double f = 1 / std::tan(fovY * M_PI / 360);
  Matrix result{};
  result.m[0] = static_cast<GLfloat>(f / aspect);
  result.m[5] = static_cast<GLfloat>(f);
  result.m[10] = static_cast<GLfloat>((farPlane + nearPlane) / (nearPlane - farPlane));
  result.m[11] = -1;
  result.m[14] = static_cast<GLfloat>(2 * farPlane * nearPlane / (nearPlane - farPlane));
  return result;
}

Matrix translation(double x, double y, double z) {
  Matrix result = identity();
  result.m[12] = static_cast<GLfloat>(x);
  result.m[13] = static_cast<GLfloat>(y);
  result.m[14] = static_cast<GLfloat>(z);
  return result;
}

// A turn about the unit axis (x, y, z), as glRotate makes it.
Matrix rotation(double degrees, double x, double y, double z) {
  const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
  Matrix result = identity();
  const double r[3][3] = {{x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                          {y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s},
                          {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) result.m[column * 4 + row] = static_cast<GLfloat>(r[row][column]);
  return result;
}

// Which quads the runs draw, quad k of stack j at j * slices + k. Fails the
// test when a run is not a piece of one stack's strip that starts on an
// even vertex, or when the runs are out of order or overlap.
std::vector<bool> quadsDrawn(const SphereMesh& mesh, const SphereRuns& found) {
  const SphereGrid& grid = *mesh.grid;
  const int stripLength = 2 * (grid.slices + 1);
  std::vector<bool> drawn(static_cast<size_t>(grid.stacks * grid.slices), false);
  int next = 0, quads = 0;  // the first index a run may start at
  for (int r = 0; r < found.runCount; ++r) {
    const int start = static_cast<int>(static_cast<const GLushort*>(found.starts[r]) - grid.indices);
    const int count = found.counts[r];
    const int stack = start / stripLength, offset = start % stripLength;
    EXPECT_GE(start, next) << "run " << r << " is out of order or overlaps the one before";
    EXPECT_EQ(offset % 2, 0) << "run " << r << " starts on an odd vertex of its strip";
    EXPECT_TRUE(count >= 4 && count % 2 == 0) << "run " << r << " has " << count << " indices";
    EXPECT_LE(offset + count, stripLength) << "run " << r << " runs past its stack";
    if (start < next || offset % 2 != 0 || count < 4 || count % 2 != 0 || offset + count > stripLength) break;
    for (int k = offset / 2; k < (offset + count) / 2 - 1; ++k) drawn[static_cast<size_t>(stack * grid.slices + k)] = true;
    quads += count / 2 - 1;
    next = start + count;
  }
  EXPECT_EQ(found.quadCount, quads);
  return drawn;
}

struct Point {
  double x, y;
};

// Window position of a mesh vertex, in double precision.
Point windowOf(const ScreenTransform& transform, const SphereMesh& mesh, int vertex) {
  const double* c = transform.clip;
  const double p[4] = {mesh.positions[vertex * 3], mesh.positions[vertex * 3 + 1], mesh.positions[vertex * 3 + 2], 1};
  double clip[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) clip[row] += c[k * 4 + row] * p[k];
  const double* v = transform.viewport;
  return Point{(clip[0] / clip[3] + 1) * v[2] / 2 + v[0], (clip[1] / clip[3] + 1) * v[3] / 2 + v[1]};
}

double twiceArea(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y); }

// Whether triangle (a, b, c), closed, holds a pixel centre of the viewport.
bool holdsPixelCentre(Point a, Point b, Point c, const double* viewport) {
  const double area = twiceArea(a, b, c);
  if (area == 0) return false;
  const int firstX = std::max(static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) - 0.5)), static_cast<int>(viewport[0]));
  const int lastX = std::min(static_cast<int>(std::floor(std::max({a.x, b.x, c.x}) - 0.5)),
                             static_cast<int>(viewport[0] + viewport[2]) - 1);
  const int firstY = std::max(static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) - 0.5)), static_cast<int>(viewport[1]));
  const int lastY = std::min(static_cast<int>(std::floor(std::max({a.y, b.y, c.y}) - 0.5)),
                             static_cast<int>(viewport[1] + viewport[3]) - 1);
  for (int y = firstY; y <= lastY; ++y) {
    for (int x = firstX; x <= lastX; ++x) {
      const Point p{x + 0.5, y + 0.5};
      const double u = twiceArea(a, b, p) * area, v = twiceArea(b, c, p) * area, w = twiceArea(c, a, p) * area;
      if (u >= 0 && v >= 0 && w >= 0) return true;
    }
  }
  return false;
}

struct Placement {
  const char* what;
  int viewport[4];
  double radius;
  int slices;
  Matrix modelview;
  bool cullsClockwise;
  bool cullsCounterClockwise;
};

// What a failure and the test's listing name a placement by.
void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.what; }

Matrix standing(double x, double y, double z, double tiltDegrees) {
  return multiply(translation(x, y, z), rotation(tiltDegrees, -1, 0, 0));
}

const Placement placements[] = {
    {"far, a few pixels across", {0, 0, 640, 480}, 1.0, 30, standing(0.3, -0.2, -150, 105), true, false},
    {"far, faces not culled", {0, 0, 640, 480}, 1.0, 30, standing(0.3, -0.2, -150, 105), false, false},
    {"middle distance", {0, 0, 640, 480}, 1.0, 30, standing(-4, 2, -40, 75), true, false},
    {"near, large", {0, 0, 640, 480}, 1.0, 30, standing(0.5, 0.1, -4, 30), true, false},
    {"across the left edge", {0, 0, 640, 480}, 1.0, 30, standing(-16.5, 0, -40, 105), true, false},
    {"across the top edge", {0, 0, 640, 480}, 1.0, 30, standing(3, 16.6, -40, 105), true, false},
    {"beyond the right edge", {0, 0, 640, 480}, 1.0, 30, standing(23.5, 0, -40, 105), true, false},
    // The sphere ends 0.8 pixel past the last pixel centre (or before the first).
    {"just beyond the right edge", {0, 0, 640, 480}, 1.0, 30, standing(23.255, 0, -40, 105), true, false},
    {"just left of a viewport away from the origin", {17, 9, 320, 200}, 1.0, 30, standing(-27.76, 0, -40, 105), true,
     false},
    {"viewport away from the origin", {17, 9, 320, 200}, 1.0, 30, standing(1.2, -0.7, -60, 105), true, false},
    {"front faces culled", {0, 0, 640, 480}, 1.0, 30, standing(-1, 1, -30, 60), false, true},
    {"coarse sphere", {0, 0, 1920, 1080}, 0.267, 7, standing(2, 1, -100, 105), true, false},
    {"orrery moon at 3840 x 2160", {0, 0, 3840, 2160}, 0.02, 20, standing(0.4, -0.3, -18, 105), false, false},
    {"tiny, at 3840 x 2160", {0, 0, 3840, 2160}, 0.1, 30, standing(-20, 10, -170, 105), true, false},
};

// A placement's sphere under its transform, for a GL with these subpixel
// bits, and which of its quads the runs found draw.
struct PlacedSphere {
  const SphereMesh& mesh;
  ScreenTransform transform;
  std::vector<bool> drawn;

  // Quad k of stack j on the screen, corners in the quad's order:
  // (k, j + 1), (k, j), (k + 1, j), (k + 1, j + 1).
  std::array<Point, 4> corners(int j, int k) const {
    const int ring = mesh.grid->slices + 1;
    return {windowOf(transform, mesh, (j + 1) * ring + k), windowOf(transform, mesh, j * ring + k),
            windowOf(transform, mesh, j * ring + k + 1), windowOf(transform, mesh, (j + 1) * ring + k + 1)};
  }
};

PlacedSphere placeSphere(const Placement& placement, int subpixelBits) {
  const SphereMesh& mesh = sphere(placement.radius, placement.slices);
  const double aspect = static_cast<double>(placement.viewport[2]) / placement.viewport[3];
  const Matrix projection = perspective(45, aspect, 1, 200);
  PlacedSphere placed = {mesh, {}, {}};
  makeScreenTransform(placement.modelview.m, projection.m, placement.viewport, placed.transform);
  placed.transform.cullsClockwise = placement.cullsClockwise;
  placed.transform.cullsCounterClockwise = placement.cullsCounterClockwise;
  placed.transform.subpixelBits = subpixelBits;
  findCoveringRuns(mesh, placed.transform, runs);
  placed.drawn = quadsDrawn(mesh, runs);
  return placed;
}

class SphereCoverage : public testing::TestWithParam<Placement> {};

// Never leaves out a quad that colours a pixel; leaves out those well clear
// of every pixel centre and those surely culled.
TEST_P(SphereCoverage, DrawsEveryQuadThatColoursAPixelAndNoneFarFromOne) {
  const Placement& placement = GetParam();
  const PlacedSphere placed = placeSphere(placement, 8);
  const SphereGrid& grid = *placed.mesh.grid;
  const std::vector<bool>& drawn = placed.drawn;
  const double* viewport = placed.transform.viewport;
  int needed = 0, clear = 0;
  for (int j = 0; j < grid.stacks; ++j) {
    for (int k = 0; k < grid.slices; ++k) {
      const std::array<Point, 4> corner = placed.corners(j, k);
      // Either diagonal may split the quad: all four corner triangles count.
      bool colours = false, surelyCulled = true;
      double sides = 0;
      for (int i = 0; i < 4; ++i) sides += std::fabs(corner[(i + 1) % 4].x - corner[i].x) + std::fabs(corner[(i + 1) % 4].y - corner[i].y);
      for (int i = 0; i < 4; ++i) {
        const Point a = corner[i], b = corner[(i + 1) % 4], c = corner[(i + 2) % 4];
        const double area = twiceArea(a, b, c);
        const bool culled = (area < 0 && placement.cullsClockwise) || (area > 0 && placement.cullsCounterClockwise);
        if (!culled && holdsPixelCentre(a, b, c, viewport)) colours = true;
        const double turned = placement.cullsClockwise ? -area : placement.cullsCounterClockwise ? area : -1;
        if (!(turned > 0.1 * sides + 0.01)) surelyCulled = false;
        // Facing is only worked out for quads on the screen.
        if (a.x < viewport[0] || a.x > viewport[0] + viewport[2] || a.y < viewport[1] ||
            a.y > viewport[1] + viewport[3])
          surelyCulled = false;
      }
      const double low[2] = {std::min({corner[0].x, corner[1].x, corner[2].x, corner[3].x}),
                             std::min({corner[0].y, corner[1].y, corner[2].y, corner[3].y})};
      const double high[2] = {std::max({corner[0].x, corner[1].x, corner[2].x, corner[3].x}),
                              std::max({corner[0].y, corner[1].y, corner[2].y, corner[3].y})};
      // Pixel centres within a quarter pixel of the box.
      bool nearCentre = true;
      for (int axis = 0; axis < 2; ++axis) {
        const double first = std::max(std::ceil(low[axis] - 0.25 - 0.5), viewport[axis]);
        const double last = std::min(std::floor(high[axis] + 0.25 - 0.5), viewport[axis] + viewport[axis + 2] - 1);
        if (first > last) nearCentre = false;
      }
      const bool isDrawn = drawn[static_cast<size_t>(j * grid.slices + k)];
      if (colours) {
        ++needed;
        EXPECT_TRUE(isDrawn) << "stack " << j << ", quad " << k << " covers a pixel centre but is left out";
      }
      if (!nearCentre || surelyCulled) {
        ++clear;
        EXPECT_FALSE(isDrawn) << "stack " << j << ", quad " << k << " cannot colour a pixel but is drawn";
      }
    }
  }
  // The table should hold bodies that draw something and leave much out.
  EXPECT_TRUE(needed > 0 || std::strstr(placement.what, "beyond") != nullptr ||
              std::strstr(placement.what, "left of") != nullptr);
  EXPECT_GT(clear, 0);
}

// Whether a pixel centre of the viewport lies within `reach` of the closed
// triangle (a, b, c).
double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::min(1.0, std::max(0.0, t));
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool pixelCentreNear(Point a, Point b, Point c, double reach, const double* viewport) {
  const double area = twiceArea(a, b, c);
  const int firstX = std::max(static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) - reach - 0.5)),
                              static_cast<int>(viewport[0]));
  const int lastX = std::min(static_cast<int>(std::floor(std::max({a.x, b.x, c.x}) + reach - 0.5)),
                             static_cast<int>(viewport[0] + viewport[2]) - 1);
  const int firstY = std::max(static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) - reach - 0.5)),
                              static_cast<int>(viewport[1]));
  const int lastY = std::min(static_cast<int>(std::floor(std::max({a.y, b.y, c.y}) + reach - 0.5)),
                             static_cast<int>(viewport[1] + viewport[3]) - 1);
  for (int y = firstY; y <= lastY; ++y) {
    for (int x = firstX; x <= lastX; ++x) {
      const Point p{x + 0.5, y + 0.5};
      const double u = twiceArea(a, b, p) * area, v = twiceArea(b, c, p) * area, w = twiceArea(c, a, p) * area;
      if (area != 0 && u >= 0 && v >= 0 && w >= 0) return true;
      if (distanceToSegment(p, a, b) <= reach || distanceToSegment(p, b, c) <= reach ||
          distanceToSegment(p, c, a) <= reach)
        return true;
    }
  }
  return false;
}

// Whether the triangle, with each corner moved by up to `move` in x and in
// y, can face the way the GL draws. Twice its signed area is linear in each
// corner, so its extremes come with each corner at a corner of its box.
bool canFaceTheDrawnWay(Point a, Point b, Point c, double move, bool cullsClockwise, bool cullsCounterClockwise) {
  if (!cullsClockwise && !cullsCounterClockwise) return true;
  const double offsets[4][2] = {{-move, -move}, {-move, move}, {move, -move}, {move, move}};
  for (const auto& da : offsets)
    for (const auto& db : offsets)
      for (const auto& dc : offsets) {
        const double area = twiceArea({a.x + da[0], a.y + da[1]}, {b.x + db[0], b.y + db[1]}, {c.x + dc[0], c.y + dc[1]});
        if ((area > 0 && !cullsCounterClockwise) || (area < 0 && !cullsClockwise)) return true;
      }
  return false;
}

// A GL may have as few as 4 subpixel bits: it moves each vertex by up to
// 1/32 pixel as it snaps it to its 1/16-pixel grid. Every quad with a
// triangle that could then face the drawn way and reach a pixel centre
// must be drawn.
TEST_P(SphereCoverage, AtFourSubpixelBitsDrawsEveryQuadThatSnappingCouldLetColourAPixel) {
  const Placement& placement = GetParam();
  const PlacedSphere placed = placeSphere(placement, 4);
  const SphereGrid& grid = *placed.mesh.grid;
  const double move = 1.0 / 32;
  for (int j = 0; j < grid.stacks; ++j) {
    for (int k = 0; k < grid.slices; ++k) {
      const std::array<Point, 4> corner = placed.corners(j, k);
      bool mayColour = false;
      for (int i = 0; i < 4 && !mayColour; ++i) {
        const Point a = corner[i], b = corner[(i + 1) % 4], c = corner[(i + 2) % 4];
        mayColour = canFaceTheDrawnWay(a, b, c, move, placement.cullsClockwise, placement.cullsCounterClockwise) &&
                    pixelCentreNear(a, b, c, move * std::sqrt(2.0), placed.transform.viewport);
      }
      if (mayColour) {
        EXPECT_TRUE(placed.drawn[static_cast<size_t>(j * grid.slices + k)])
            << "stack " << j << ", quad " << k << " may colour a pixel once snapped but is left out";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, SphereCoverage, testing::ValuesIn(placements),
                         [](const testing::TestParamInfo<Placement>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(SphereCoverage, KeepsEveryQuadNearOrBehindTheEye) {
  const SphereMesh& mesh = sphere(1.0, 30);
  const GLint viewport[4] = {0, 0, 640, 480};
  const Matrix projection = perspective(45, 640.0 / 480, 0.1, 200);
  const struct {
    const char* what;
    double z;
  } cases[] = {{"the eye inside the sphere", -0.5}, {"the sphere through the near plane", -1.05},
               {"the sphere behind the eye", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenTransform transform;
    const Matrix modelview = translation(0.2, 0.1, c.z);
    makeScreenTransform(modelview.m, projection.m, viewport, transform);
    transform.cullsClockwise = true;
    findCoveringRuns(mesh, transform, runs);
    EXPECT_EQ(runs.quadCount, 900);
    EXPECT_EQ(runs.runCount, 30) << "one whole strip per stack";
  }
}

// The transform of a sphere at (0, 0, z) in a 640 x 480 view.
ScreenTransform sphereAhead(double z) {
  const GLint viewport[4] = {0, 0, 640, 480};
  const Matrix projection = perspective(45, 640.0 / 480, 1, 200);
  const Matrix modelview = translation(0, 0, z);
  ScreenTransform transform;
  makeScreenTransform(modelview.m, projection.m, viewport, transform);
  return transform;
}

// GL promises at least 4 subpixel bits; a GL that reports fewer (or no
// context at all, which reports none) tells nothing of where it puts a
// vertex.
TEST(SphereCoverage, KeepsEveryQuadBelowFourSubpixelBits) {
  const SphereMesh& mesh = sphere(1.0, 30);
  ScreenTransform transform = sphereAhead(-40);
  transform.cullsClockwise = true;
  for (int bits : {8, 4, 3, 0}) {
    SCOPED_TRACE(testing::Message() << bits << " subpixel bits");
    transform.subpixelBits = bits;
    findCoveringRuns(mesh, transform, runs);
    if (bits >= 4) {
      EXPECT_LT(runs.quadCount, 900) << "the back of the body is left out";
    } else {
      EXPECT_EQ(runs.quadCount, 900);
    }
  }
}

TEST(SphereCoverage, KeepsEveryQuadWhenPixelCentresAloneDoNotDecide) {
  const SphereMesh& mesh = sphere(1.0, 30);
  ScreenTransform transform = sphereAhead(-150);
  findCoveringRuns(mesh, transform, runs);
  ASSERT_LT(runs.quadCount, 900) << "the body is small enough to leave quads out";
  transform.pixelCentresOnly = false;
  findCoveringRuns(mesh, transform, runs);
  EXPECT_EQ(runs.quadCount, 900);
}

// In a 16 x 16 headless context, with the identity projection, a body a
// third of a pixel across whose screen box ends at a chosen distance past
// (or short of) the pixel centre (8.5, 8.5), on one side at a time.
constexpr int side = 16;
constexpr double tinyScale = 0.02;  // of a unit sphere: 0.16 pixels in radius

struct Edge {
  const char* what;
  int axis;   // 0: x, 1: y
  int sense;  // 1: the box's far edge (right or top) reaches the centre; -1: its near edge
};

constexpr Edge edges[] = {{"right edge", 0, 1}, {"left edge", 0, -1}, {"top edge", 1, 1}, {"bottom edge", 1, -1}};

struct Reach {
  const char* what;
  double past;      // pixels by which the box's edge goes past the centre
  bool lit;         // the pixel should be coloured
  bool quadsDrawn;  // the fast path should draw some quads
};

const Reach reaches[] = {
    {"covers the centre by 0.02 pixel", 0.02, true, true},
    {"ends on the centre", 0, false, true},  // the GL's tie rule decides the pixel; the paths must agree
    {"misses by 0.02 pixel, inside the margin", -0.02, false, true},
    {"misses by the margin and 0.02 pixel", -(coverageMargin + 0.02), false, false},
};

class TinyBody : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(openHeadlessGl(side, side)); }
  static void TearDownTestSuite() { closeHeadlessGl(); }

  void SetUp() override {
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);  // as the planet scene draws
    glCullFace(GL_BACK);
    glColor3f(1, 1, 1);
    quadric = gluNewQuadric();
    ASSERT_NE(quadric, nullptr);
  }
  void TearDown() override {
    gluDeleteQuadric(quadric);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_SMOOTH);
  }

  // Places the unit sphere so that its box's edge lies `past` pixels beyond
  // the centre (8.5, 8.5) along the edge's axis, and the centre lies on the
  // body's middle along the other axis.
  void place(const SphereMesh& mesh, const Edge& edge, double past) {
    double extreme = 0;  // how far the mesh reaches from its centre that way, in object units
    for (int v = 0; v < maxSphereVertices && v < (mesh.grid->slices + 1) * (mesh.grid->stacks + 1); ++v)
      extreme = std::max(extreme, edge.sense * static_cast<double>(mesh.positions[v * 3 + edge.axis]));
    const double pixelsPerUnit = side / 2.0;  // clip x = x / 1, window x = (clip x + 1) * 8
    double centre[2] = {8.5, 8.5};
    centre[edge.axis] = 8.5 + edge.sense * past - edge.sense * extreme * tinyScale * pixelsPerUnit;
    glLoadIdentity();
    glTranslated(centre[0] / pixelsPerUnit - 1, centre[1] / pixelsPerUnit - 1, 0);
    glScaled(tinyScale, tinyScale, tinyScale);
  }

  std::vector<unsigned char> drawn(bool fast, const SphereMesh& mesh) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fast) {
      drawSphereMesh(mesh, runs);
    } else {
      gluSphere(quadric, mesh.radius, mesh.grid->slices, mesh.grid->stacks);
    }
    glFinish();
    std::vector<unsigned char> pixels(side * side * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  GLUquadric* quadric = nullptr;
};

TEST_F(TinyBody, ColoursThePixelsOfGluSphereWhenItsBoxBarelyMissesOrReachesAPixelCentre) {
  const SphereMesh& mesh = sphere(1.0, 30);
  for (const Edge& edge : edges) {
    for (const Reach& reach : reaches) {
      SCOPED_TRACE(testing::Message() << edge.what << " " << reach.what);
      place(mesh, edge, reach.past);
      const std::vector<unsigned char> expected = drawn(false, mesh);
      const std::vector<unsigned char> actual = drawn(true, mesh);
      EXPECT_EQ(actual, expected) << "the fast path colours other pixels than gluSphere";
      const int centre = (8 * side + 8) * 3;
      if (reach.past != 0) {
        EXPECT_EQ(expected[centre] != 0, reach.lit) << "the placement is not what the case says";
      }
      for (size_t i = 0; i < expected.size(); i += 3) {
        if (static_cast<int>(i) != centre) {
          EXPECT_EQ(expected[i], 0) << "only the one pixel can be reached";
        }
      }
      EXPECT_EQ(runs.quadCount > 0, reach.quadsDrawn) << runs.quadCount << " quads drawn";
    }
  }
}

// The margins follow the GL's own placing of vertices (llvmpipe: 8 bits).
TEST_F(TinyBody, ReadsTheGlsSubpixelBits) {
  GLint bits = 0;
  glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
  ScreenTransform transform;
  readScreenTransform(transform);
  EXPECT_EQ(transform.subpixelBits, bits);
  EXPECT_GE(bits, 4);
}

TEST_F(TinyBody, DrawsEveryQuadWhenPolygonsAreNotFilledOrAreSmoothed) {
  const SphereMesh& mesh = sphere(1.0, 30);
  const struct {
    const char* what;
    GLenum polygonMode;
    bool smooth;
  } states[] = {{"lines", GL_LINE, false}, {"points", GL_POINT, false}, {"smoothed polygons", GL_FILL, true}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.what);
    glPolygonMode(GL_FRONT_AND_BACK, state.polygonMode);
    if (state.smooth) glEnable(GL_POLYGON_SMOOTH);
    place(mesh, edges[0], -(coverageMargin + 0.02));
    EXPECT_EQ(drawn(true, mesh), drawn(false, mesh));
    EXPECT_EQ(runs.quadCount, 900);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_SMOOTH);
  }
}

}  // namespace
