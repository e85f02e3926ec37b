// SPDX-License-Identifier: MIT
// Checks of the program table (scene/programs.h) when it compiles: each
// texture table fits a TextureSet and carries each picture once, under an id
// of its own; no two programs share a name or an icon id; and the table lists
// the programs of the build's list (scene/programs.cmake, written out as
// programs_in_build.h) in its order, with the same kinds and labels.
#include "scene/programs.h"

#include "programs_in_build.h"

namespace {

constexpr bool sameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr const char* kindName(ProgramKind kind) { return kind == ProgramKind::saver ? "saver" : "viewer"; }

constexpr bool agreesWithBuild() {
  if (static_cast<int>(std::size(programsInBuild)) != programCount) return false;
  for (int i = 0; i < programCount; ++i) {
    const ProgramInBuild& listed = programsInBuild[i];
    if (!sameText(programs[i]->name, listed.name) || !sameText(kindName(programs[i]->kind), listed.kind) ||
        !sameText(programs[i]->label, listed.label))
      return false;
  }
  return true;
}

constexpr bool carriedOnceEach(const TextureTable& table) {
  for (int a = 0; a < table.count; ++a) {
    for (int b = a + 1; b < table.count; ++b) {
      if (table.slots[a].picture == table.slots[b].picture || table.slots[a].id == table.slots[b].id) return false;
    }
  }
  return true;
}

constexpr bool everyTableFitsAndCarriesOnceEach() {
  for (const Program* program : programs) {
    if (program->pictures->count > maxTextureSlots || !carriedOnceEach(*program->pictures)) return false;
  }
  return true;
}

constexpr bool namesAndIconsDistinct() {
  for (int a = 0; a < programCount; ++a) {
    for (int b = a + 1; b < programCount; ++b) {
      if (sameText(programs[a]->name, programs[b]->name) || programs[a]->iconId == programs[b]->iconId) return false;
    }
  }
  return true;
}

static_assert(agreesWithBuild(),
              "scene/programs.h and scene/programs.cmake list the same programs in the same order, "
              "with the same kinds and labels");
static_assert(everyTableFitsAndCarriesOnceEach(),
              "a TextureSet holds every slot; a program carries each picture once, each under an id of its own");
static_assert(namesAndIconsDistinct(), "each program has a name and an icon id of its own");

}  // namespace
