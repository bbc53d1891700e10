// The directives of brace comments: conditionals (IFDEF, IFNDEF, IF, IFOPT, ELSE, ENDIF,
// IFEND), symbols (DEFINE, UNDEF) and includes (I, INCLUDE), with the include stack that
// brings the scan back behind the directive when an included file ends.

#include "frontend/scanner/scanner.h"
#include "frontend/scanner/scanner_messages.h"
#include "rtl/string_list.h"

namespace {

enum class Directive { Unknown, Include, Define, Undef, IfDef, IfNDef, IfOpt, If, Else, EndIf };

struct DirectiveName {
  std::string_view Name;
  Directive Kind;
};

constexpr DirectiveName kDirectives[] = {
    {"I", Directive::Include},   {"INCLUDE", Directive::Include}, {"DEFINE", Directive::Define},
    {"UNDEF", Directive::Undef}, {"IFDEF", Directive::IfDef},     {"IFNDEF", Directive::IfNDef},
    {"IFOPT", Directive::IfOpt}, {"IF", Directive::If},           {"ELSE", Directive::Else},
    {"ENDIF", Directive::EndIf}, {"IFEND", Directive::EndIf},
};

Directive FindDirective(std::string_view name) {
  for (const DirectiveName& d : kDirectives)
    if (rtl::SameText(d.Name, name)) return d.Kind;
  return Directive::Unknown;
}

}  // namespace

// The comment's text is "$" NAME [" " PARAMETER]: the name ends at the first blank only, so
// a line end inside the comment belongs to the name, and the parameter is kept untrimmed.
TToken TPascalScanner::HandleDirective(TToken token) {
  const std::string_view text = std::string_view(*TextBuffer).substr(1);
  const size_t blank = text.find(' ');
  const std::string_view name = text.substr(0, blank);
  const std::string_view param =
      blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  if (name.empty()) return token;

  switch (FindDirective(name)) {
    case Directive::Unknown:
      break;
    case Directive::Include:
      if (!Skipping) return HandleInclude(param);
      break;
    case Directive::Define:
      if (!Skipping) Define(param);
      break;
    case Directive::Undef:
      if (!Skipping) Undefine(param);
      break;
    case Directive::IfDef: {
      const bool defined = !Skipping && IsDefined(param);
      OpenConditional(defined ? ppSkipElseBranch : ppSkipIfBranch, !defined);
      break;
    }
    case Directive::IfNDef: {
      const bool defined = !Skipping && IsDefined(param);
      OpenConditional(defined ? ppSkipIfBranch : ppSkipElseBranch, defined);
      break;
    }
    case Directive::IfOpt:
    case Directive::If:
      // The condition is never evaluated: it counts as false.
      OpenConditional(ppSkipIfBranch, true);
      break;
    case Directive::Else:
      HandleElse();
      break;
    case Directive::EndIf:
      HandleEndif();
      break;
  }
  return token;
}

// Saves the enclosing mode and skipping flag at the current depth. Inside a skipped branch
// the whole conditional is skipped, whatever its test would say.
void TPascalScanner::OpenConditional(TPascalScannerPPSkipMode modeWhenReading, bool startSkipping) {
  if (Depth >= kMaxSkipDepth) RaiseError(pscanner::SErrIfXXXNestingLimitReached.Text());
  SavedSkipModes[static_cast<size_t>(Depth)] = SkipModeValue;
  SavedSkipFlags[static_cast<size_t>(Depth)] = Skipping;
  ++Depth;
  if (Skipping) {
    SkipModeValue = ppSkipAll;
  } else {
    SkipModeValue = modeWhenReading;
    Skipping = startSkipping;
  }
}

// The mode stays as it is, so a second ELSE acts like the first.
void TPascalScanner::HandleElse() {
  if (Depth == 0) RaiseError(pscanner::SErrInvalidPPElse.Text());
  if (SkipModeValue == ppSkipIfBranch)
    Skipping = false;
  else if (SkipModeValue == ppSkipElseBranch)
    Skipping = true;
}

void TPascalScanner::HandleEndif() {
  if (Depth == 0) RaiseError(pscanner::SErrInvalidPPEndif.Text());
  --Depth;
  SkipModeValue = SavedSkipModes[static_cast<size_t>(Depth)];
  Skipping = SavedSkipFlags[static_cast<size_t>(Depth)];
}

// The symbol is compared whole: blanks before it are part of it.
bool TPascalScanner::IsDefined(std::string_view symbol) const {
  return DefinedSymbols.Contains(symbol);
}

void TPascalScanner::Define(std::string_view symbol) { DefinedSymbols.Include(symbol); }

void TPascalScanner::Undefine(std::string_view symbol) { DefinedSymbols.Remove(symbol); }

// Switches the scan to the included file's first line; the including file's state waits on
// the include stack. A parameter beginning with "%" is no file but a string token.
TToken TPascalScanner::HandleInclude(std::string_view param) {
  if (!param.empty() && param[0] == '%') {
    std::string text;
    text.reserve(param.size() + 5);
    text.append("{$i ").append(param).append("}");
    *TextBuffer = std::move(text);
    return tkString;
  }
  std::string name(param);
  if (name.size() > 1 && name.front() == '\'' && name.back() == '\'')
    name = name.substr(1, name.size() - 2);
  if (IncludeStack.size() >= kMaxIncludeDepth)
    RaiseErrorFmt(pscanner::SErrIncludeNestingTooDeep.Text(),
                  {static_cast<unsigned long>(kMaxIncludeDepth)});
  std::unique_ptr<TFileLineReader> reader = Resolver->OpenIncludeFile(name);
  if (!reader) RaiseErrorFmt(pscanner::SErrIncludeFileNotFound.Text(), {name});

  TIncludeStackItem item;
  item.SavedSource = std::move(LineSource);
  item.SavedName = std::move(sourceName_);
  item.SavedLine = std::move(lineText_);
  item.SavedLineNumber = lineNumber_;
  item.SavedPos = ScanPos;
  IncludeStack.push_back(std::move(item));

  sourceName_ = reader->PathName;
  LineSource = std::move(reader);
  lineText_.clear();
  lineNumber_ = 0;
  ScanPos = kNoPos;
  return tkComment;
}

// The included file has ended: the scan goes on right behind its directive.
void TPascalScanner::PopIncludeFile() {
  TIncludeStackItem& item = IncludeStack.back();
  LineSource = std::move(item.SavedSource);
  sourceName_ = std::move(item.SavedName);
  lineText_ = std::move(item.SavedLine);
  lineNumber_ = item.SavedLineNumber;
  ScanPos = item.SavedPos;
  IncludeStack.pop_back();
}
