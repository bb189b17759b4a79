#pragma once

#include "User.h"
#include "ZeltoDocument.h"

#include <memory>

inline constexpr quint64 kHome = 10;
inline constexpr quint64 kWork = 11;
inline constexpr quint64 kGarden = 12;
inline constexpr quint64 kAnn = 20;
inline constexpr quint64 kBob = 21;
inline constexpr quint64 kTask = 30;

// Three categories, Ann and Bob, tags "Project", "Private" and "home" in that order, and one
// task in Home assigned to Ann.
std::unique_ptr<ZeltoDocument> makeTeamDocument();
// Ann, with every default right unless told otherwise.
User annAccount();
