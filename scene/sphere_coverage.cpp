// SPDX-License-Identifier: MIT
#include "scene/sphere_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Unit round-off of single precision, in which the GL transforms vertices.
constexpr double singleRoundoff = 1.0 / (1 << 24);
// Above this rounding bound (pixels) the sphere is too near the eye, or the
// matrices too wild, for the test to be worth trusting: every quad is kept.
constexpr double largestRoundingBound = 1.0;
// Columns and rows of the largest viewport tested; a larger one keeps every quad.
constexpr int largestViewport = 16384;
// A quad whose box holds more pixel centres than this is kept without
// testing each: such quads nearly always cover one.
constexpr int maxCentresTested = 4;

double element(const double* matrix, int row, int column) { return matrix[column * 4 + row]; }

// Quads first to last of stack j, inclusive: a run of the stack's quad
// strip that starts on an even vertex, so its quads are the strip's own.
void addRun(const SphereGrid& grid, int j, int first, int last, SphereRuns& runs) {
  const int r = runs.runCount++;
  runs.starts[r] = grid.indices + j * 2 * (grid.slices + 1) + 2 * first;
  runs.counts[r] = 2 * (last - first + 2);
  runs.quadCount += last - first + 1;
}

void keepEveryQuad(const SphereGrid& grid, SphereRuns& runs) {
  for (int j = 0; j < grid.stacks; ++j) addRun(grid, j, 0, grid.slices - 1, runs);
}

// Bounds, over the ball of the given radius round the object's origin, of
// what the transform does there. False when some vertex may come near or
// behind the eye, or in front of the near plane (where clipping makes new
// vertices whose rounding this test does not follow).
struct BallBounds {
  double roundingX;  // pixels by which the GL's (or our) window x of a vertex may be off
  double roundingY;
};

double lengthOfRow(const double* matrix, int row, int otherRow) {
  double sum = 0;
  for (int j = 0; j < 3; ++j) {
    double value = element(matrix, row, j);
    if (otherRow >= 0) value += element(matrix, otherRow, j);
    sum += value * value;
  }
  return std::sqrt(sum);
}

// Sum of |m(row, j)| |v_j| over a vertex (x, y, z, 1) with |x|, |y|, |z| <= radius.
double absoluteRow(const double* absolute, int row, double radius) {
  return (absolute[row] + absolute[4 + row] + absolute[8 + row]) * radius + absolute[12 + row];
}

bool boundBall(const ScreenTransform& transform, double radius, BallBounds& bounds) {
  const double* clip = transform.clip;
  const double* absolute = transform.magnitude;
  // The mesh's vertices lie on the sphere up to the rounding of their
  // single-precision coordinates.
  const double reach = radius * (1 + 1e-6);
  const double nearestW = element(clip, 3, 3) - reach * lengthOfRow(clip, 3, -1);
  const double nearestNearPlane = element(clip, 2, 3) + element(clip, 3, 3) - reach * lengthOfRow(clip, 2, 3);
  if (!(nearestW > 0) || !(nearestNearPlane > 0)) return false;
  // Window x = x_clip / w_clip * sx + ox. The GL forms projection x modelview
  // and then x_clip and w_clip in single precision, each within 8 units of
  // round-off of |projection| x |modelview| x |vertex|, and so do we: the
  // two differ by up to 16, and the quotient by (16 (|x| + 2|w|) / w) units
  // where |x_clip / w_clip| <= 2 (only vertices near the viewport matter).
  // Then the window transform, the GL's and ours, adds up to 8 units of
  // |window x| + |sx x_clip / w_clip| <= |viewport x| + 4 sx. Twice all that.
  const double ax = absoluteRow(absolute, 0, reach), ay = absoluteRow(absolute, 1, reach),
               aw = absoluteRow(absolute, 3, reach);
  const double sx = transform.viewport[2] / 2, sy = transform.viewport[3] / 2;
  const double vx = std::fabs(transform.viewport[0]), vy = std::fabs(transform.viewport[1]);
  bounds.roundingX = 2 * singleRoundoff * (16 * (ax + 2 * aw) / nearestW * sx + 8 * (vx + 4 * sx));
  bounds.roundingY = 2 * singleRoundoff * (16 * (ay + 2 * aw) / nearestW * sy + 8 * (vy + 4 * sy));
  return bounds.roundingX < largestRoundingBound && bounds.roundingY < largestRoundingBound;
}

}  // namespace

void makeScreenTransform(const GLfloat* modelview, const GLfloat* projection, const GLint* viewport,
                         ScreenTransform& transform) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0, magnitude = 0;
      for (int k = 0; k < 4; ++k) {
        const double p = projection[k * 4 + row], m = modelview[column * 4 + k];
        sum += p * m;
        magnitude += std::fabs(p) * std::fabs(m);
      }
      transform.clip[column * 4 + row] = sum;
      transform.magnitude[column * 4 + row] = magnitude;
    }
  }
  for (int i = 0; i < 4; ++i) transform.viewport[i] = viewport[i];
  transform.pixelCentresOnly = true;
  transform.cullsClockwise = false;
  transform.cullsCounterClockwise = false;
  transform.subpixelBits = marginSubpixelBits;
}

void readScreenTransform(ScreenTransform& transform) {
  // With no current context the GL writes nothing: zeros leave no quad out.
  GLfloat modelview[16] = {}, projection[16] = {};
  GLint viewport[4] = {};
  GLint subpixelBits = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
  makeScreenTransform(modelview, projection, viewport, transform);
  transform.subpixelBits = subpixelBits;
  // Multisampling colours pixels whose centre a triangle misses; smoothed
  // polygons colour partly covered pixels; lines and points of unfilled
  // polygons reach beyond the triangle.
  GLint sampleBuffers = 0;
  GLint polygonModes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  const bool multisampled = sampleBuffers > 0 && glIsEnabled(GL_MULTISAMPLE);
  transform.pixelCentresOnly = !multisampled && !glIsEnabled(GL_POLYGON_SMOOTH) && polygonModes[0] == GL_FILL &&
                               polygonModes[1] == GL_FILL;
  if (glIsEnabled(GL_CULL_FACE)) {
    GLint culled = GL_BACK, front = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &culled);
    glGetIntegerv(GL_FRONT_FACE, &front);
    const bool cullsBack = culled == GL_BACK || culled == GL_FRONT_AND_BACK;
    const bool cullsFront = culled == GL_FRONT || culled == GL_FRONT_AND_BACK;
    transform.cullsClockwise = front == GL_CCW ? cullsBack : cullsFront;
    transform.cullsCounterClockwise = front == GL_CCW ? cullsFront : cullsBack;
  }
}

namespace {

// A quad's corners on the screen, in its order.
struct Corners {
  float x[4];
  float y[4];
};

// Whether each of the four triangles of three corners has twice a signed
// area (positive counter-clockwise) that, times turn, stays positive with
// every corner moved by up to d in x and in y. At corner i the area is the
// cross product of the sides in and out of it, which moves by up to
// 2d (|in| + |out|) + 8d^2, |.| being |x| + |y|.
bool surelyTurns(const Corners& q, float turn, float d) {
  for (int i = 0; i < 4; ++i) {
    const int previous = (i + 3) % 4, next = (i + 1) % 4;
    const float inX = q.x[i] - q.x[previous], inY = q.y[i] - q.y[previous];
    const float outX = q.x[next] - q.x[i], outY = q.y[next] - q.y[i];
    const float slack = 2 * d * (std::fabs(inX) + std::fabs(inY) + std::fabs(outX) + std::fabs(outY)) + 8 * d * d;
    if (!(turn * (inX * outY - outX * inY) > slack)) return false;
  }
  return true;
}

// Whether the square of half-side m round (px, py) meets the convex hull of
// the corners. They are apart exactly when a side of the hull, or of the
// square (tested before), separates them; every side of the hull lies on a
// line through two corners with the other two on one side of it (the
// quad's own sides come first: they are the hull's when the quad is convex).
bool reachesHull(const Corners& q, float px, float py, float m) {
  static constexpr int lines[6][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}, {0, 2, 1, 3}, {1, 3, 0, 2}};
  for (const auto& line : lines) {
    const int a = line[0], b = line[1], c = line[2], d = line[3];
    const float nx = q.y[a] - q.y[b], ny = q.x[b] - q.x[a];  // across the line through a and b
    const float sideC = nx * (q.x[c] - q.x[a]) + ny * (q.y[c] - q.y[a]);
    const float sideD = nx * (q.x[d] - q.x[a]) + ny * (q.y[d] - q.y[a]);
    const float sideP = nx * (px - q.x[a]) + ny * (py - q.y[a]);
    const float reach = m * (std::fabs(nx) + std::fabs(ny));
    if (sideC >= 0 && sideD >= 0 && sideP + reach < 0) return false;
    if (sideC <= 0 && sideD <= 0 && sideP - reach > 0) return false;
  }
  return true;
}

}  // namespace

void findCoveringRuns(const SphereMesh& mesh, const ScreenTransform& transform, SphereRuns& runs) {
  const SphereGrid& grid = *mesh.grid;
  runs.runCount = 0;
  runs.quadCount = 0;
  BallBounds bounds;
  const int columns = static_cast<int>(transform.viewport[2]), rows = static_cast<int>(transform.viewport[3]);
  if (!transform.pixelCentresOnly || transform.subpixelBits < fewestSubpixelBits ||
      !boundBall(transform, mesh.radius, bounds) || columns > largestViewport || rows > largestViewport) {
    keepEveryQuad(grid, runs);
    return;
  }

  // The test runs in the viewport's own columns and rows, counted from 4
  // below its first (so that every value below is positive and a shift is a
  // floor), in fixed point with 8 fraction bits. Pixel centre q lies at q + 0.5.
  const short firstCentre = 4, lastColumn = static_cast<short>(columns + 3), lastRow = static_cast<short>(rows + 3);
  // Window x = x_clip / w_clip * sx + ox, here shifted by 4 - viewport x.
  const float sx = static_cast<float>(transform.viewport[2] / 2), sy = static_cast<float>(transform.viewport[3] / 2);
  const float ox = static_cast<float>(transform.viewport[2] / 2 + firstCentre);
  const float oy = static_cast<float>(transform.viewport[3] / 2 + firstCentre);
  // A vertex beyond the viewport is first brought to 2 pixels outside it,
  // which changes no quad's answer and keeps the numbers small and positive.
  const float lowestX = 2, lowestY = 2;
  const float highestX = static_cast<float>(columns + 6), highestY = static_cast<float>(rows + 6);
  // With X = floor(256 x), x lies in [X, X + 1) / 256: the highest centre
  // within the margin above x is at most (X + 1 + M - 128) >> 8 and the
  // lowest below at least ceil((X - M - 128) / 256), M the margin in 1/256
  // pixels rounded up: rounding here only ever keeps more.
  const double snapping = subpixelMarginScale(transform.subpixelBits);
  const double marginX = coverageMargin * snapping + bounds.roundingX;
  const double marginY = coverageMargin * snapping + bounds.roundingY;
  const int fixedMarginX = static_cast<int>(std::ceil(marginX * 256));
  const int fixedMarginY = static_cast<int>(std::ceil(marginY * 256));
  const int highAddX = 1 + fixedMarginX - 128, lowAddX = 255 - fixedMarginX - 128;
  const int highAddY = 1 + fixedMarginY - 128, lowAddY = 255 - fixedMarginY - 128;
  float c[16];
  for (int i = 0; i < 16; ++i) c[i] = static_cast<float>(transform.clip[i]);

  // Vertex (i, j) is (r_j sin_i, r_j cos_i, h_j), so its clip x is
  // r_j (c0 sin_i + c4 cos_i) + (c8 h_j + c12): one product and one sum per
  // vertex and coordinate, rounded no worse than the GL's own transform.
  // Lanes past the ring's last vertex repeat it.
  for (int i = 0; i < coverageRow; ++i) {
    const int slice = i <= grid.slices ? i : grid.slices;
    const float sine = grid.sinSlice[slice], cosine = grid.cosSlice[slice];
    runs.sliceX[i] = c[0] * sine + c[4] * cosine;
    runs.sliceY[i] = c[1] * sine + c[5] * cosine;
    runs.sliceW[i] = c[3] * sine + c[7] * cosine;
  }
  // (The loops index runs itself and run whole rows, so that the compiler
  // sees the arrays apart and takes them a vector at a time.)
  for (int j = 0; j <= grid.stacks; ++j) {
    const float radius = mesh.ringRadius[j], height = mesh.ringHeight[j];
    const float baseX = c[8] * height + c[12], baseY = c[9] * height + c[13], baseW = c[11] * height + c[15];
    for (int v = j * coverageRow, i = 0; i < coverageRow; ++v, ++i) {
      const float inverse = 1.0f / (radius * runs.sliceW[i] + baseW);
      const float windowX = (radius * runs.sliceX[i] + baseX) * inverse * sx + ox;
      const float windowY = (radius * runs.sliceY[i] + baseY) * inverse * sy + oy;
      runs.windowX[v] = windowX;
      runs.windowY[v] = windowY;
      runs.nearViewport[v] = static_cast<unsigned char>((windowX >= lowestX) & (windowX <= highestX) &
                                                        (windowY >= lowestY) & (windowY <= highestY));
      const int fixedX = static_cast<int>(std::min(std::max(lowestX, windowX), highestX) * 256.0f);
      const int fixedY = static_cast<int>(std::min(std::max(lowestY, windowY), highestY) * 256.0f);
      runs.highX[v] = static_cast<short>((fixedX + highAddX) >> 8);
      runs.lowX[v] = static_cast<short>((fixedX + lowAddX) >> 8);
      runs.highY[v] = static_cast<short>((fixedY + highAddY) >> 8);
      runs.lowY[v] = static_cast<short>((fixedY + lowAddY) >> 8);
    }
  }

  // Quad k of stack j has the vertices of slices k and k + 1 on rings j and
  // j + 1; its answer is kept at vertex (k, j). First join each vertex with
  // the one a ring further, then each such pair with the next slice's.
  // Lanes past the last quad read what lies beyond, and their answers are
  // never read.
  const int pairs = (grid.stacks + 1) * coverageRow;
  for (int k = 0; k < pairs; ++k) {
    runs.pairLowX[k] = std::min(runs.lowX[k], runs.lowX[k + coverageRow]);
    runs.pairHighX[k] = std::max(runs.highX[k], runs.highX[k + coverageRow]);
    runs.pairLowY[k] = std::min(runs.lowY[k], runs.lowY[k + coverageRow]);
    runs.pairHighY[k] = std::max(runs.highY[k], runs.highY[k + coverageRow]);
  }
  const int quads = grid.stacks * coverageRow;
  for (int k = 0; k < quads; ++k) {
    const short lowX = std::min(runs.pairLowX[k], runs.pairLowX[k + 1]);
    const short highX = std::max(runs.pairHighX[k], runs.pairHighX[k + 1]);
    const short lowY = std::min(runs.pairLowY[k], runs.pairLowY[k + 1]);
    const short highY = std::max(runs.pairHighY[k], runs.pairHighY[k + 1]);
    runs.draws[k] = static_cast<unsigned char>((highX >= lowX) & (highY >= lowY) & (highX >= firstCentre) &
                                               (lowX <= lastColumn) & (highY >= firstCentre) & (lowY <= lastRow));
  }

  // Then each quad whose box holds a pixel centre, if all its corners lie
  // near the viewport (where the margins are known to hold):
  //
  // - Left out if the GL would cull it whichever diagonal splits it: each of
  //   the four triangles of three of its corners surely turns the culled
  //   way, even with every corner moved by up to d = the facing margin (plus
  //   the rounding bound) in x and in y.
  // - Else, if its box holds only a few pixel centres, left out when none of
  //   them comes within the coverage margin of the convex hull of its
  //   corners, which holds both its triangles whichever diagonal splits it.
  const bool cullsOneWay = transform.cullsClockwise != transform.cullsCounterClockwise;
  const float turn = transform.cullsClockwise ? -1.0f : 1.0f;
  const float d = static_cast<float>(facingMargin * snapping + std::max(bounds.roundingX, bounds.roundingY));
  const float margin = static_cast<float>(std::max(marginX, marginY));
  for (int j = 0; j < grid.stacks; ++j) {
    for (int b = j * coverageRow; b < j * coverageRow + grid.slices; ++b) {
      if (runs.draws[b] == 0) continue;
      // Corners A = (k, j + 1), B = (k, j), C = (k + 1, j), D = (k + 1, j + 1).
      const int a = b + coverageRow, c = b + 1, e = a + 1;
      if ((runs.nearViewport[a] & runs.nearViewport[b] & runs.nearViewport[c] & runs.nearViewport[e]) == 0) continue;
      const Corners corners = {{runs.windowX[a], runs.windowX[b], runs.windowX[c], runs.windowX[e]},
                               {runs.windowY[a], runs.windowY[b], runs.windowY[c], runs.windowY[e]}};
      if (cullsOneWay && surelyTurns(corners, turn, d)) {
        runs.draws[b] = 0;
        continue;
      }
      const int lowX = std::max(std::min(runs.pairLowX[b], runs.pairLowX[c]), firstCentre);
      const int highX = std::min(std::max(runs.pairHighX[b], runs.pairHighX[c]), lastColumn);
      const int lowY = std::max(std::min(runs.pairLowY[b], runs.pairLowY[c]), firstCentre);
      const int highY = std::min(std::max(runs.pairHighY[b], runs.pairHighY[c]), lastRow);
      if ((highX - lowX + 1) * (highY - lowY + 1) > maxCentresTested) continue;
      bool reaches = false;
      for (int row = lowY; row <= highY && !reaches; ++row)
        for (int column = lowX; column <= highX && !reaches; ++column)
          reaches = reachesHull(corners, static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, margin);
      if (!reaches) runs.draws[b] = 0;
    }
  }

  // The runs: the quads that draw, stack by stack.
  for (int j = 0; j < grid.stacks; ++j) {
    const unsigned char* draws = runs.draws + j * coverageRow;
    int first = -1;
    for (int k = 0; k < grid.slices; ++k) {
      // Most of a small body's quads draw nothing: pass them eight at a time.
      if (first < 0 && k + 8 <= grid.slices) {
        uint64_t eight;
        std::memcpy(&eight, draws + k, sizeof(eight));
        if (eight == 0) {
          k += 7;
          continue;
        }
      }
      if (draws[k] != 0) {
        if (first < 0) first = k;
      } else if (first >= 0) {
        addRun(grid, j, first, k - 1, runs);
        first = -1;
      }
    }
    if (first >= 0) addRun(grid, j, first, grid.slices - 1, runs);
  }
}
