#pragma once
// Small tests on link texts and on description-file elements that the documentation engine
// offers beside its link tree (TQuilletEngine::RegisterLink and its neighbours).

#include <string_view>

#include "rtl/xml_document.h"

// The link begins with one of AbsoluteLinkPrefixes, ignoring ASCII case.
bool LinkIsAbsolute(std::string_view link);
// The node is an element named exactly "link" / "example".
bool IsLinkElement(rtl::xml::Node node);
bool IsExampleElement(rtl::xml::Node node);
