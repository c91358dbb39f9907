// SetGear: the gear table of the car simulation, per course number (8) and gear set (2, from
// the car's shift table): [0] the shift scale; [1 + g] the speed ratio of gear g (g = 0 to 6,
// 0 for a gear the set lacks); [8 + g] the engine's rise rate in gear g; [15 + g] its fall rate.
// Row (0, 0), entries 2 to 6, are also the other cars' five pseudo-gear factors.
#pragma once

extern const float SetGear[8][2][22];
