#pragma once
// The three small enumerations of the syntax tree that reach beyond it: the visibility of a
// declaration, the hint directives after it and the kind of a structured type, with their
// value names (looked up at run time) and the texts the syntax tree keeps for them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rtl/ascii_case.h"
#include "rtl/enum_set.h"

enum TPasMemberVisibility : int32_t {
  visDefault,
  visPrivate,
  visProtected,
  visPublic,
  visPublished,
  visAutomated,
  visStrictPrivate,
  visStrictProtected,
};

enum TPasMemberHint : int32_t {
  hDeprecated,
  hLibrary,
  hPlatform,
  hExperimental,
  hUnimplemented,
};

enum TPasObjKind : int32_t {
  okObject,
  okClass,
  okInterface,
};

using TPasMemberVisibilities = rtl::EnumSet<TPasMemberVisibility>;
using TPasMemberHints = rtl::EnumSet<TPasMemberHint>;

inline constexpr std::array<std::string_view, 8> VisibilityTexts = {
    "default", "private", "protected", "public",
    "published", "automated", "strict private", "strict protected"};

inline constexpr std::array<std::string_view, 5> HintTexts = {
    "deprecated", "library", "platform", "experimental", "unimplemented"};

inline constexpr std::array<std::string_view, 3> ObjKindTexts = {"object", "class", "interface"};

// Value names, as the run-time's lookup of an enumeration value by its name sees them.
inline constexpr std::array<std::string_view, 8> VisibilityValueNames = {
    "visDefault", "visPrivate", "visProtected", "visPublic",
    "visPublished", "visAutomated", "visStrictPrivate", "visStrictProtected"};
inline constexpr std::array<std::string_view, 5> HintValueNames = {
    "hDeprecated", "hLibrary", "hPlatform", "hExperimental", "hUnimplemented"};
inline constexpr std::array<std::string_view, 3> ObjKindValueNames = {"okObject", "okClass",
                                                                      "okInterface"};

// The index of the value whose name equals name ignoring ASCII case, or nothing.
template <size_t N>
constexpr std::optional<size_t> LookupValueName(const std::array<std::string_view, N>& names,
                                                std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    const std::string_view candidate = names[i];
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k)
      same = rtl::AsciiLower(candidate[k]) == rtl::AsciiLower(name[k]);
    if (same) return i;
  }
  return std::nullopt;
}

constexpr std::optional<TPasObjKind> ObjKindFromValueName(std::string_view name) {
  if (auto index = LookupValueName(ObjKindValueNames, name))
    return static_cast<TPasObjKind>(*index);
  return std::nullopt;
}
