// A leaf's place and look on its screen. placedAt: the kit's location module (62) holding the
// leaf at one translation for good (leaves are emitted at the trunk's origin and their modules
// draw about the leaf origin, so a leaf whose modules draw is placed by this rather than by its
// rectangle). panelCell: the kit's pattern module (251) showing, for good, a corner of cell n of
// the panel sheet (VelmDrawBasic.h's numbered 48 x 48 cells) in its colour over the whole quad;
// a quad shows its texture whole otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

velkwriter::Mom placedAt(float x, float y);
// The same at depth z along the view: a leaf behind another (z below 0) is drawn before it, so
// under it, where the two share a sort group (whose order the pass otherwise does not keep).
velkwriter::Mom placedAt(float x, float y, float z);
velkwriter::Mom panelCell(int32_t n);
// The kit's pattern module (251) stepping through the cells of a sheet of one column and `rows`
// rows, cell n for frames[n] frames, from the moment its list starts (the last for good).
velkwriter::Mom sheetSteps(int32_t rows, const std::vector<float>& frames);
// The kit's rotate-add module (21) turning the leaf about the vertical axis for good.
velkwriter::Mom turningAboutVertical(float degreesPerFrame);

struct ScreenLeaf;
struct ScreenTable;

// A quad of the panel sheet shows cell first + k (wrapping at the sheet's 25 cells) while its list
// k runs; the fading-out list (id 9) keeps the first cell, so a panel fades out as it stood.
// A list that picks a cell of its own (panelCell) keeps it. Leaves of other slots and font
// leaves are left alone.
void showPanelCells(ScreenLeaf& leaf, int32_t first);
// A leaf whose lists carry modules, moved to the origin and held at its centre by the location
// module at the head of each list (a leaf without modules is drawn where its rectangle is).
void placeAtCentre(ScreenLeaf& leaf);
// Every leaf of the table placed so.
void placeLeaves(ScreenTable& table);

// Lays out a table whose quad leaves of the panel sheet were authored by their rectangle and
// cell alone: a leaf whose modules draw (texts, cell lists, layers, counters, copies, pictures)
// is placed at its rectangle's centre, and every quad shows its cell (showPanelCells) instead
// of the whole sheet, unless a UV module of its own picks what it shows. Leaves of no area are
// left alone.
void layOutPanels(ScreenTable& table);

}  // namespace mkvelostra
