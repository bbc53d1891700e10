/*
 * Builds the engine catalogue's file name and replaces the resource strings from that file. An
 * empty directory with language "de" gives "intl\dglobals.de.mo"; that default also keeps
 * path.back() from meeting an empty string.
 */
#include "classchart/quillet_translation.h"

#include "classchart/quillet_globals.h"
#include "rtl/format.h"
#include "rtl/mo_catalogue.h"
#include "rtl/resource_string.h"

std::string EngineCatalogueFileName(std::string_view directory, const std::string& language) {
  std::string path(directory.empty() ? std::string_view("intl") : directory);
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  return path + rtl::Format("dglobals.%s.mo", {language});
}

void TranslateEngineMessages(const std::string& language) {
  const rtl::MoCatalogue catalogue(EngineCatalogueFileName(CatalogueDirectory, language));
  rtl::TranslateResourceStrings(catalogue);
}
