// The version numbers built into each program. The programs and their tests both take them from here,
// so every text that shows a version is tested with the numbers the program really carries.
#pragma once

namespace tovik {

struct ProgramVersion {
    int major;
    int minor;
    int revision;
};

inline constexpr ProgramVersion kTovikVersion{3, 1, 203};
inline constexpr ProgramVersion kEmailVersion{1, 3, 28};

} // namespace tovik
