// SPDX-License-Identifier: MIT
// Which quads of a sphere can colour a pixel. A filled, single-sampled
// triangle makes a fragment only where it covers a pixel centre
// (x + 0.5, y + 0.5), so a quad whose screen bounding box holds no pixel
// centre of the viewport draws nothing: not a colour, not a depth. Nor does
// a quad that the GL culls as back-facing. Small bodies are mostly such
// quads (a 30 x 30 sphere a few pixels across still sends 900 of them), and
// a software rasteriser spends its time on each one. The quads that may
// reach a pixel are kept as runs of the mesh's own quad strips, in their
// order, so the rasteriser sees a subset of exactly the primitives of the
// whole sphere and colours exactly the same pixels.
//
// The test is made on the CPU with the GL's own matrices and viewport, and
// errs only towards keeping: each box is grown, and each facing decided, with
// a margin well above the GL's rounding (see coverageMargin); a sphere near
// or behind the eye keeps every quad, and so does every sphere when the
// fragments do not come from pixel centres alone (multisampling, smoothed or
// unfilled polygons).
#pragma once

#include <GL/gl.h>

#include "scene/sphere_mesh.h"

// Where object coordinates land on the screen, as the GL maps them, and
// what the GL leaves out by itself.
struct ScreenTransform {
  double clip[16];        // object to clip coordinates (projection x modelview), column-major like GL's
  double magnitude[16];   // |projection| x |modelview|: the scale of the GL's rounding in clip
  double viewport[4];     // x, y, width, height in pixels
  bool pixelCentresOnly;  // filled, single-sampled, unsmoothed polygons: fragments only at covered pixel centres
  bool cullsClockwise;    // the GL culls triangles that run clockwise on the screen
  bool cullsCounterClockwise;
  int subpixelBits;  // the GL snaps vertices to a grid of 2^-subpixelBits pixel (GL_SUBPIXEL_BITS)
};

// The transform of these matrices (column-major) and viewport (x, y,
// width, height); pixel centres alone decide, nothing is culled, and
// vertices snap to 1/256 pixel (8 subpixel bits, as llvmpipe's do).
void makeScreenTransform(const GLfloat* modelview, const GLfloat* projection, const GLint* viewport,
                         ScreenTransform& transform);
// Reads the current modelview and projection matrices, the viewport, the
// rasterisation state that decides whether pixel centres alone make
// fragments, the face culling and the GL's subpixel bits. With no current
// context nothing is read and the transform is all zeros: every quad is
// kept (and nothing is drawn).
void readScreenTransform(ScreenTransform& transform);

// Pixels by which each quad's screen box, and each quad itself when it is
// small, is grown before it is tested against the pixel centres, for a GL
// that snaps vertices to 1/256 pixel (8 subpixel bits, as llvmpipe does):
// 8 times that grid, 16 times the most that snapping moves a vertex. On top
// of it comes a bound on the rounding of the GL's single-precision
// transform, worked out per sphere (0.003 to 0.017 pixels where the scenes'
// bodies stand, 640 x 480 to 3840 x 2160), which grows for bodies very near
// the eye.
constexpr double coverageMargin = 1.0 / 32;
// The same for deciding a quad's facing: 8 times the most that snapping
// moves a vertex, with the rounding bound on top.
constexpr double facingMargin = 1.0 / 64;
// GL promises at least 4 subpixel bits (a 1/16-pixel grid). A GL with fewer
// than 8 gets both margins as many times wider as its grid is coarser, so
// they stay the same multiples of its snapping; one that reports fewer than
// 4 (or none, with no context) keeps every quad, since nothing is known of
// where it puts vertices. Finer grids keep the margins of 8 bits.
constexpr int fewestSubpixelBits = 4;
constexpr int marginSubpixelBits = 8;
constexpr double subpixelMarginScale(int subpixelBits) {
  return subpixelBits >= marginSubpixelBits ? 1.0 : static_cast<double>(1 << (marginSubpixelBits - subpixelBits));
}

constexpr int maxSphereRuns = maxSphereSlices * ((maxSphereSlices + 1) / 2);
constexpr int coverageRow = 32;                    // a ring's vertices, and room to spare
constexpr int coverageRows = maxSphereSlices + 3;  // every ring, and rows that the padding lanes read
static_assert(coverageRow > maxSphereSlices, "a row holds a ring and the vertex after it");

// The quads of one sphere to draw, as runs of its stacks' quad strips:
// run r is counts[r] indices from starts[r]. Filled for one sphere at a
// time; held by each scene so that no frame allocates.
struct SphereRuns {
  int runCount;
  int quadCount;  // quads in all the runs
  const GLvoid* starts[maxSphereRuns];
  GLsizei counts[maxSphereRuns];
  // Scratch for findCoveringRuns, one row of coverageRow entries per ring
  // (rings run from the +Z pole), padded so that every loop runs whole
  // rows. Per vertex, its window position, and the pixel-centre columns
  // lowX..highX and rows lowY..highY within the margin of it, counted from 4
  // below the viewport's first; the same joined with the next ring's vertex
  // (pair...); per quad (at its first vertex), whether it may colour a
  // pixel; per slice, clip x, y and w of a point of unit ring radius at
  // height 0, less the translation.
  float windowX[coverageRows * coverageRow];
  float windowY[coverageRows * coverageRow];
  unsigned char nearViewport[coverageRows * coverageRow];
  short lowX[coverageRows * coverageRow];
  short highX[coverageRows * coverageRow];
  short lowY[coverageRows * coverageRow];
  short highY[coverageRows * coverageRow];
  short pairLowX[coverageRows * coverageRow];
  short pairHighX[coverageRows * coverageRow];
  short pairLowY[coverageRows * coverageRow];
  short pairHighY[coverageRows * coverageRow];
  unsigned char draws[coverageRows * coverageRow];
  float sliceX[coverageRow];
  float sliceY[coverageRow];
  float sliceW[coverageRow];
};

// Fills runs with the quads of the mesh that may colour a pixel under this
// transform; with every quad when the transform is not one where pixel
// centres alone decide, or when the sphere comes near or behind the eye.
void findCoveringRuns(const SphereMesh& mesh, const ScreenTransform& transform, SphereRuns& runs);
