#pragma once
// The program-wide settings of tarvik: filled by the command line, read by the main road.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/tree/enums.h"
#include "rtl/string_list.h"

enum TOutputFormat : int32_t {
  ofXML,
  ofPostscript,
  ofGraphViz,
};

inline constexpr std::array<std::string_view, 3> OutputFormatValueNames = {"ofXML", "ofPostscript",
                                                                           "ofGraphViz"};

// The root element of the class tree, by object kind.
inline constexpr std::array<std::string_view, 3> RootElementNames = {"Objects", "Classes",
                                                                     "Interfaces"};

struct TarvikSettings {
  rtl::StringList<> InputSpecs;      // one command line for the parse entry each, in order given
  rtl::StringList<> MergeFileNames;  // saved class trees that existed when named
  std::string OutputFileName;
  std::string CatalogueLanguage;
  TPasObjKind SelectedObjectKind = okClass;
  TOutputFormat ChosenFormat = ofXML;
  std::string TargetOS = "Go32v2";
  std::string TargetCPU = "i386";
};
