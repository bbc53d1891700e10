#pragma once
// Version and build date shown in tarvik's banner.

inline constexpr const char* kTarvikVersion = "0.1";
inline constexpr const char* kTarvikBuildDate = "2026/12/19";
