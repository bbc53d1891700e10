/*
 * Turns the argument list into TarvikSettings and then switches the message language.
 * ReadArguments passes the arguments one by one to HandleArgument, which stores values, adds to
 * the input and merge lists, or ends the run. Catalogues are loaded only after the last argument,
 * so complaints about arguments use the built-in texts wherever the language option stands.
 */
#include "classchart/tarvik_command_line.h"

#include <unistd.h>

#include <climits>

#include "classchart/quillet_translation.h"
#include "classchart/tarvik_messages.h"
#include "rtl/dos_path.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/mo_catalogue.h"
#include "rtl/program.h"
#include "rtl/resource_string.h"
#include "rtl/text_file.h"

namespace {

// The running program's file name without its directory, as the usage shows it.
std::string ProgramFileName() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the length n bounds the text; a failed or empty read
  // falls back to a fixed name.
  if (n <= 0) return "tarvik";
  return rtl::ExtractFileName(std::string_view(buffer, static_cast<size_t>(n)));
}

// Does not return, which is why HandleArgument may dereference its lookup results right after
// calling it.
[[noreturn]] void RejectArgument(const std::string& arg) {
  rtl::StdErr().WriteLine(rtl::Format(tarvik::SCmdLineInvalidOption.Text(), {arg}));
  PrintUsage();
  rtl::Halt(1);
}

// Loads the program's own catalogue; a catalogue that cannot be read is left alone.
void LoadProgramCatalogue(const std::string& path) {
  try {
    const rtl::MoCatalogue catalogue(path);
    rtl::TranslateResourceStrings(catalogue);
  } catch (const Exception&) {
  }
}

}  // namespace

void PrintUsage() {
  rtl::TextOutput& out = rtl::StdOut();
  out.WriteLine("Usage : " + ProgramFileName() + " [options]");
  out.WriteLine("Where [options] is one or more of :");
  out.WriteLine(" --merge=filename    Filename with object tree to merge.");
  out.WriteLine(" --help              Emit help.");
  out.WriteLine(" --input=cmdline     Input file to create skeleton for.");
  out.WriteLine("                     Use options are as for compiler.");
  out.WriteLine(" --kind=objectkind   Specify object kind. One of object, class, interface.");
  out.WriteLine(" --lang=language     Use selected language.");
  out.WriteLine(" --output=filename   Send output to file.");
  out.WriteLine(" --format=name       Kind of output to create: XML, PostScript, GraphViz.");
}

void AppendInputSpec(TarvikSettings& settings, const std::string& value) {
  // The empty test must come first, because value[0] is looked at next; an empty value is itself
  // added as an input.
  if (value.empty() || value[0] != '@') {
    settings.InputSpecs.Add(value);
    return;
  }
  // "@list.txt" opens "list.txt". Its lines are added as they stand, so a line that begins with
  // "@" is not opened as a further list.
  rtl::TextInput list(rtl::CutTo255(std::string_view(value).substr(1)));
  std::string line;
  while (list.ReadLine(line)) settings.InputSpecs.Add(line);
}

void HandleArgument(TarvikSettings& settings, const std::string& arg) {
  if (arg == "-h" || arg == "--help") {
    PrintUsage();
    rtl::Halt(0);
  }
  // Only the first "=" separates: "--input=a=b" gives the word "--input" and the value "a=b".
  // Without "=", the whole argument is the word and the value is empty.
  const size_t eq = arg.find('=');
  const std::string word = arg.substr(0, eq);
  const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);

  if (word == "-i" || word == "--input") {
    AppendInputSpec(settings, value);
  } else if (word == "-l" || word == "--lang") {
    settings.CatalogueLanguage = value;
  } else if (word == "-o" || word == "--output") {
    settings.OutputFileName = value;
  } else if (word == "-k" || word == "--kind") {
    // A value that names no kind would leave the tree without a root name: refuse it.
    auto kind = LookupValueName(ObjKindValueNames, "ok" + value);
    if (!kind) RejectArgument(arg);
    settings.SelectedObjectKind = static_cast<TPasObjKind>(*kind);
  } else if (word == "-f" || word == "--format") {
    // A value that names no format would parse everything and write nothing: refuse it.
    auto format = LookupValueName(OutputFormatValueNames, "of" + value);
    if (!format) RejectArgument(arg);
    // The position in the name table becomes the enum value, so both must keep the same order:
    // "--format=GraphViz" is looked up as "ofGraphViz", position 2.
    settings.ChosenFormat = static_cast<TOutputFormat>(*format);
  } else if (word == "--merge") {
    // A missing merge file is only reported; the run goes on without it.
    if (rtl::FileExists(value))
      settings.MergeFileNames.Add(value);
    else
      rtl::StdErr().WriteLine(rtl::Format(tarvik::SErrNoSuchMergeFile.Text(), {value}));
  } else {
    RejectArgument(arg);
  }
}

void ReadArguments(TarvikSettings& settings, const std::vector<std::string>& args) {
  if (args.empty()) {
    PrintUsage();
    rtl::Halt(0);
  }
  settings.CatalogueLanguage.clear();
  for (const std::string& arg : args) HandleArgument(settings, arg);
  if (settings.CatalogueLanguage.empty()) return;

  const std::string path = rtl::Format("intl/brindle.%s.mo", {settings.CatalogueLanguage});
  if (rtl::FileExists(path))
    LoadProgramCatalogue(path);
  else
    rtl::StdOut().WriteLine("NOTE: unable to find tranlation file " + path);
  // Called outside any try block: an unreadable engine catalogue raises out of ReadArguments,
  // whereas the program's own may be missing or unreadable.
  TranslateEngineMessages(settings.CatalogueLanguage);
}
