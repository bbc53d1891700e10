#pragma once
// TPasParser, the recursive-descent parser of the front end. The core (parser_core.cpp) reads
// significant tokens from the scanner with a history that lets two tokens be put back,
// requires tokens and identifiers, raises parse errors that name the file, line and column,
// reads hint words, and creates elements through the tree container at the scanner's
// position. The grammar readers stand on it, one file per grammar area: modules.cpp
// (modules, sections, declaration lists, uses clauses, constants, resource strings, overload
// groups), expressions.cpp, types.cpp, variables.cpp (type declarations, variables, fields,
// arguments), routines.cpp (routine headers, bodies, properties), classes.cpp (routine
// declarations, records, classes) and statements.cpp.
//
// Every reader returns with the current token on the last token it read (normally the
// closing ";"), unless its comment says otherwise. Elements under construction are held in
// ElementRef until their holder takes them, so that a parse error leaks nothing; each
// recursive reader counts its depth (NestingGuard), so no input nests the parser deeper
// than kMaxNestingDepth.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/tokens.h"
#include "frontend/tree/enums.h"
#include "frontend/tree/tree.h"
#include "rtl/exceptions.h"

// A parse error, with the position where it arose. Scanner errors met while the parser reads
// tokens arrive as this class too.
class EParserError : public Exception {
 public:
  // EParserError.CreateAt: the message as given, and the position.
  EParserError(std::string message, std::string fileName, int32_t row, int32_t column)
      : Exception(std::move(message)),
        ErrorFile(std::move(fileName)),
        ErrorRow(row),
        ErrorColumn(column) {}
  const char* ClassName() const noexcept override { return "EParserError"; }

  std::string ErrorFile;
  int32_t ErrorRow;     // first line 1
  int32_t ErrorColumn;  // 0-based
};

// The kind of routine declaration that the declaration loop hands to the routine readers.
enum TRoutineKind : int32_t {
  rkProcedure,
  rkFunction,
  rkOperator,
  rkConstructor,
  rkDestructor,
  rkClassProcedure,
  rkClassFunction,
};

// What an identifier at the start of a declaration begins, in one run of the declaration
// loop; set by the declaration keywords.
enum TDeclarationMode : int32_t {
  dmNone,
  dmConst,
  dmResourceString,
  dmType,
  dmVar,
  dmThreadVar,
  dmProperty,
};

class TPasParser {
 public:
  // The parser owns none of the three.
  TPasParser(TPascalScanner* scanner, TFileResolver* resolver, TPasTreeContainer* container);
  TPasParser(const TPasParser&) = delete;
  TPasParser& operator=(const TPasParser&) = delete;

  // Makes the next significant token current: a token put back first, else the scanner's
  // next one that is no blank, tab, comment or line end. A token put back comes again here
  // inline: the readers step back and forth over tokens millions of times a run.
  void ReadNextToken() {
    if (ReplayIndex < RecentCount) {
      ActiveToken = RecentTokens[Slot(ReplayIndex)];
      ActiveText = RecentTexts[Slot(ReplayIndex)];
      ++ReplayIndex;
      return;
    }
    ReadScannedToken();
  }
  // Steps back one token; at most two in a row (one while only one has been read).
  void PushBackToken();
  // Reads the next token; a parse error unless it is the given one.
  void RequireToken(TToken token);
  // RequireToken(tkIdentifier), then the identifier's text.
  std::string RequireIdentifier();
  // Raises an EParserError for the message at the scanner's position.
  [[noreturn]] void RaiseParseError(const std::string& message) const;

  // The current token as messages name it: "Identifier " and the text for an identifier,
  // else its name in TokenNames.
  std::string TokenNameForMessage() const;
  // The current token as source text: the text of an identifier, string, number or
  // character, else its name in TokenNames.
  std::string TokenDisplayText() const;

  // Whether the current token is a hint word, and which (hint is left alone when not).
  bool TokenIsHint(TPasMemberHint& hint) const;
  bool IsHintToken() const;
  // Reads the hint words that follow; they become the element's hints when one is given.
  // The token behind them is put back, or required to be ";" when semicolonRequired.
  TPasMemberHints ReadHints(TPasElement* element, bool semicolonRequired);

  // New elements through the container, at the scanner's file and line: with visibility
  // visDefault, or with the member's visibility. The caller gets the one reference and hands
  // it on to the element's holder.
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent);
  ElementRef<TPasElement> MakeMember(TPTreeElement elementClass, const std::string& name,
                                     TPasElement* parent, TPasMemberVisibility visibility);
  template <typename T>
  ElementRef<T> MakeElementOf(const std::string& name, TPasElement* parent) {
    return Container->MakeElementOf<T>(name, parent, visDefault, TokenSource->SourceName,
                                       TokenSource->LineNumber);
  }
  template <typename T>
  ElementRef<T> MakeMemberOf(const std::string& name, TPasElement* parent,
                             TPasMemberVisibility visibility) {
    return Container->MakeElementOf<T>(name, parent, visibility, TokenSource->SourceName,
                                       TokenSource->LineNumber);
  }

  // --- Modules, sections and declaration lists (modules.cpp).

  // Reads one unit or program; Module is the TPasModule or TPasProgram read. Without an
  // owner package the caller holds the module it gets.
  void ReadMain(TPasModule*& module);
  // Called after their keyword.
  void ReadUnit(TPasModule*& module);
  void ReadProgram(TPasModule*& module);
  // Create the section in ModuleInProgress and read it.
  void ReadInterfacePart();
  void ReadImplementationPart();
  void ReadInitializationPart();
  void ReadFinalizationPart();
  // The statements of an initialization or finalization part, up to the module's closing
  // "end" and "."; only an initialization part may hand over to "finalization".
  void ReadModuleStatements(TPasImplBlock* part, bool finalizationMayFollow);
  // The declaration loop: files every declaration of the container up to the word that
  // hands over to the next part (or ends the module, or starts a routine's statements).
  void ReadDeclarations(TPasDeclarations* declarations);
  // After "uses": the used units into the section's UsedUnits, up to the closing ";".
  void ReadUsesClause(TPasSection* section);
  // On the constant's or resource string's name; up to its closing ";".
  ElementRef<TPasConst> ReadConstDecl(TPasDeclarations* parent);
  ElementRef<TPasResString> ReadResourceStringDecl(TPasDeclarations* parent);
  // Files a routine in the container's lists, grouping it with an earlier routine of its
  // name into a TPasOverloadedProc.
  void AddProcToSection(TPasDeclarations* declarations, ElementRef<TPasProcedure> routine);
  // The element that is to hold a new member routine called name: the class itself, or the
  // overload group of that name (made here from an earlier member of that name).
  TPasElement* AddProcToClass(TPasClassType* classType, const std::string& name);

  // --- Expressions (expressions.cpp).

  // The operator code and binding priority (0 to 4) of an operator token; TokenToOpCode
  // raises "Not an operand" for any other token.
  TExprOpCode TokenToOpCode(TToken token);
  static int OperatorPriority(TToken token) noexcept;
  // Whether the current token ends an expression of the tree readers.
  bool AtExpressionEnd() const;
  // The tree readers start on the expression's first token and return on the first token
  // after it; nil means they gave up (a list or bracket not closed), having freed what they
  // built. Every node gets parent as its parent.
  ElementRef<TPasExpr> ReadExprTree(TPasElement* parent, ElementRef<TPasExpr> first);
  ElementRef<TPasExpr> ReadOperand(TPasElement* parent);
  ElementRef<TParamsExpr> ReadParamsExpr(TPasElement* parent, TPasExprKind kind);
  // A constant's value, which may be an array or record constant in brackets.
  ElementRef<TPasExpr> ReadConstValue(TPasElement* parent);
  // The expression's source text rebuilt token by token. Starts on the token before the
  // expression and returns on its last token, so the token that ended it comes next. A hint
  // word outside brackets right after an operand ends it, as after a declaration's value
  // (5 deprecated); where an operand is due it is a name (0..Platform). With hintWordsEnd
  // clear it is always a name: statements, where no hint follows a text.
  std::string ReadExpressionText(TPasElement* parent, bool propertyMode, bool hintWordsEnd = true);

  // --- Types written in place (types.cpp). Start on the token before the type, return on
  // its last token.

  ElementRef<TPasType> ReadType(TPasElement* parent);
  // prefix: a unit name already read with its "." (joined to the type name).
  // "packed" or "bitpacked" when it is the current token, with the token after it current;
  // only "array", "class", "object" or "record" may follow it.
  struct TPackedMark {
    bool Packed;
    bool BitPacked;
  };
  TPackedMark ReadPackedMark();
  ElementRef<TPasType> ReadTypeWithPrefix(TPasElement* parent, const std::string& prefix);
  // A variable's or field's type: a procedure or function type is read here, and the ";"
  // that ended its header is put back for the caller.
  ElementRef<TPasType> ReadVariableType(TPasElement* parent);
  // The rest after "array" / "file".
  void ReadArrayType(TPasArrayType* arrayType);
  void ReadFileType(TPasFileType* fileType);

  // --- Type declarations, variables, fields and arguments (variables.cpp).

  // On the type's name; returns on the closing ";" with the new element (never nil), which
  // the caller files.
  ElementRef<TPasType> ReadTypeDecl(TPasDeclarations* parent);
  // One field list ("a, b: T"), one TPasVariable per name appended to fields. On the first
  // name; returns on the token that ended the list: ";", "end", or ")" with
  // closingBracketEnds.
  void ReadFields(TPasElement* parent, ElementRefList<TPasElement>& fields,
                  TPasMemberVisibility visibility, bool closingBracketEnds);
  // One variable declaration with its modifiers, one TPasVariable per name appended to
  // variables (the caller files or releases them). On the first name.
  void ReadVarDecls(TPasElement* parent, ElementRefList<TPasElement>& variables);
  // Argument groups up to endToken, one TPasArgument per name. On the token before the
  // first argument; returns on endToken.
  void ReadArgList(TPasElement* parent, ElementRefList<TPasArgument>& arguments, TToken endToken);

  // --- Routine headers, bodies and properties (routines.cpp).

  // What follows a routine's name, or the word of a procedural type: arguments, result,
  // "of object", directives, and the body where one follows. owner is the routine, or the
  // procedure type itself (then signature == owner and procType is set).
  void ReadProcHeader(TPasElement* owner, TPasProcedureType* signature, TRoutineKind kind,
                      bool procType);
  // The routine's local declarations and statement block into a new TProcedureBody.
  void ReadProcBody(TPasProcedure* routine);
  // On the property's name; returns on the last token of the declaration.
  void ReadProperty(TPasProperty* property);
  // Appends each "." and identifier that follows; the first other token stays current.
  void ReadDottedName(std::string& text);

  // --- Routine declarations, records and classes (classes.cpp).

  // On the routine's keyword (for the class kinds the word after "class"); returns the new
  // routine, which the caller files.
  ElementRef<TPasProcedure> ReadProcDecl(TPasElement* parent, TRoutineKind kind);
  // On "record" (or on the "(" of a variant's fields with inVariant); returns on the "end"
  // (or ")") that closes the members.
  void ReadRecordMembers(TPasRecordType* record, bool inVariant);
  // On "class", "object" or "interface"; returns on the closing ";" with a TPasClassType, or
  // a TPasClassOfType for "class of".
  ElementRef<TPasType> ReadClassDecl(TPasElement* parent, const std::string& name,
                                     TPasObjKind kind);

  // --- Statements (statements.cpp).

  // After "begin" in a routine body: its statements into a new TPasImplBeginBlock.
  void ReadBeginBlock(TProcedureBody* body);
  // One statement at parent's level and those nested in it; first is the first statement
  // element recorded, nil when none was.
  void ReadStatement(TPasImplBlock* parent, TPasImplElement*& first);
  // After "label": the label names.
  void ReadLabelDecls(TPasDeclarations* declarations);

  // Nesting of the recursive readers beyond which the parse fails with "Nesting too deep",
  // so that no input overflows the stack.
  static constexpr int32_t kMaxNestingDepth = 256;

  // Immutable after creation; not owned.
  TFileResolver* const Resolver;
  TPascalScanner* const TokenSource;
  TPasTreeContainer* const Container;

  // The current token and its text, as the scanner gave them; tkEOF before the first read.
  // The text is a view of the token history's copy, which lasts until the next tokens are
  // read: a reader that keeps the text keeps a std::string of it. (Tokens are read by the
  // million and most texts are only compared, so the text is copied once, not per step.)
  TToken ActiveToken = tkEOF;
  std::string_view ActiveText;
  // The unit or program being read, while its readers run; not owned.
  TPasModule* ModuleInProgress = nullptr;

 private:
  class NestingGuard;
  class ActiveFiler;
  class ClassMemberNames;

  // ReadNextToken's step when no token was put back.
  void ReadScannedToken();
  // The scanner's next token that is no blank, tab, comment or line end, its text in text.
  TToken ScanSignificantToken(std::string& text);
  // The token that the next ReadNextToken makes current, and its text, leaving the current
  // token and the history as they are: for a reader that must look one token further than
  // the two it can put back. A token taken from the scanner for it waits here until read.
  TToken PeekNextToken(std::string_view& text);

  // Readers nested in those above.
  ElementRef<TPasType> ReadTypeName(const std::string& prefix);
  void ReadEnumValues(TPasEnumType* enumType);
  ElementRef<TPasRangeType> ReadTypeRange(TPasElement* parent, const std::string& name);
  ElementRef<TPasRangeType> ReadRangeDecl(TPasDeclarations* parent, const std::string& name);
  bool RecordValueEnds();
  void ReadVariantPart(TPasRecordType* record);
  void ReadClassMembers(TPasClassType* classType);
  void ReadClassMemberProc(TPasClassType* classType, TRoutineKind kind,
                           TPasMemberVisibility visibility);
  std::string QualifiedProcName(TPasElement* parent);
  std::string ReadAccessorText();
  void ReadTrailingHint();
  void ReadExternalClause();
  // Reads tokens up to and including the next `closing`; the end of the input before it is
  // the parse error "Expected" that token. Each token's display text is appended to text
  // when one is given.
  void SkipPast(TToken closing, std::string* text);
  TPasElement* AddUsedUnit(TPasSection* section, const std::string& name);

  // How deep the recursive readers are nested now (NestingGuard).
  int32_t NestingDepth = 0;
  // The filer of each declarations container whose declaration loop is running, innermost
  // last; AddProcToSection files through it.
  std::vector<TPasDeclarationFiler*> ActiveFilers;
  // The member names of the class whose body is being read; AddProcToClass looks up there.
  ClassMemberNames* ActiveClassMembers = nullptr;

  // The last tokens taken from the scanner, oldest first. Entries below ReplayIndex have been
  // delivered; entries from it on were put back and come again before the scanner is asked.
  // A ring of two: entry i of the history is slot (RecentStart + i) mod 2.
  std::array<TToken, 2> RecentTokens{};
  std::array<std::string, 2> RecentTexts;
  size_t RecentStart = 0;
  size_t Slot(int32_t entry) const noexcept { return (RecentStart + static_cast<size_t>(entry)) & 1; }
  int32_t ReplayIndex = 0;
  int32_t RecentCount = 0;
  // The token PeekNextToken took from the scanner, until ReadNextToken takes it.
  bool HasLookahead = false;
  TToken LookaheadToken = tkEOF;
  std::string LookaheadText;
};
