// The tuning parts' model names of the data tree's car tables (two steps in each of the five
// tuning categories; all but one are names the shop's parts window poses), and its backdrop;
// the table writer and the model writer both read them, so every name has its model.
#pragma once

namespace shop_preview {

inline constexpr const char* kDataTuningModels[5][2] = {
    {"PORT_POLISH", "RACE_ENGINE"},       {"LIGHTWEIGHT_LV1", "LIGHTWEIGHT_LV2"}, {"SPOT", "BOA_UP"},
    {"PORT_POLISH_ROTARY", "SIDE_PORT_TUNING"}, {"SUPER_CHARGER", "ECU_TUNE"},
};
// Below the car data root.
inline constexpr const char* kTuningModelFolder = "SHOP_MODEL/TUNING";
inline constexpr const char* kBackdropModel = "TUNE_BG";

}  // namespace shop_preview
