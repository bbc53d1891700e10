#pragma once
// TPasParser, the recursive-descent parser of the front end. Outside code makes one over a
// scanner and calls ReadMain; everything else is the readers' own. The core
// (parser_core.cpp) reads significant tokens from the scanner with a history that lets two
// tokens be put back, requires tokens and identifiers, raises parse errors that name the
// file, line and column, reads hint words, and creates elements through the tree container
// at the scanner's position. The grammar readers stand on it, one file per grammar area,
// each named after it: modules.cpp (with the declaration loop), constants.cpp, types.cpp,
// variables.cpp, routines.cpp, properties.cpp, classes.cpp, expressions.cpp and
// statements.cpp.
//
// Every reader returns with the current token on the last token it read (normally the
// closing ";"), unless its comment says otherwise. Elements under construction are held in
// ElementRef until their holder takes them, so that a parse error leaks nothing; each
// recursive reader counts its depth (NestingGuard), so no input nests the parser deeper
// than kMaxNestingDepth.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/tokens.h"
#include "frontend/tree/enums.h"
#include "frontend/tree/tree.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace parser_testing {
class ParserAccess;
}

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

  // Reads one unit or program: the TPasModule or TPasProgram read, with a reference of the
  // caller's own. With an owner package the package holds it as well, also when the parse
  // fails; without one the returned reference is the only one.
  ElementRef<TPasModule> ReadMain();

  // Nesting of the recursive readers beyond which the parse fails with "Nesting too deep",
  // so that no input overflows the stack.
  static constexpr int32_t kMaxNestingDepth = 256;

 private:
  // The core steps, opened to the parser's tests.
  friend class parser_testing::ParserAccess;

  class NestingGuard;
  class ClassMemberNames;
  class StatementReader;

  // --- The core (parser_core.cpp).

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
  // When a "." comes next, appends it and the identifier after it to name; else the token
  // is put back.
  void AppendDotIdentifier(std::string& name);
  // Raises an EParserError for the message at the scanner's position.
  [[noreturn]] void RaiseParseError(const std::string& message) const;
  // The parse error "Expected" what, or the token's name.
  [[noreturn]] void RaiseExpected(std::string_view what) const;
  [[noreturn]] void RaiseExpected(TToken token) const;

  // Whether the current token is the identifier word, ignoring ASCII case.
  bool IsWord(std::string_view word) const {
    return ActiveToken == tkIdentifier && rtl::SameText(ActiveText, word);
  }
  // The row of a word table (rows with a field Word) whose word the current token is, or
  // nil.
  template <typename Row, size_t N>
  const Row* FindWord(const Row (&rows)[N]) const {
    for (const Row& row : rows)
      if (IsWord(row.Word)) return &row;
    return nullptr;
  }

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
    return Container->MakeElementOf<T>(name, parent, visDefault, TokenSource->SourceName(),
                                       TokenSource->LineNumber());
  }
  template <typename T>
  ElementRef<T> MakeMemberOf(const std::string& name, TPasElement* parent,
                             TPasMemberVisibility visibility) {
    return Container->MakeElementOf<T>(name, parent, visibility, TokenSource->SourceName(),
                                       TokenSource->LineNumber());
  }
  // A function type through the container at the scanner's position, with its result
  // element named resultName.
  ElementRef<TPasFunctionType> MakeFunctionType(const std::string& name,
                                                const std::string& resultName,
                                                TPasElement* parent, bool resultUnderParent);

  // ReadNextToken's step when no token was put back.
  void ReadScannedToken();
  // The scanner's next token that is no blank, tab, comment or line end, its text in text.
  TToken ScanSignificantToken(std::string& text);
  // The token that the next ReadNextToken makes current, and its text, leaving the current
  // token and the history as they are: for a reader that must look one token further than
  // the two it can put back. A token taken from the scanner for it waits here until read.
  TToken PeekNextToken(std::string_view& text);
  // Reads tokens up to and including the next `closing`; the end of the input before it is
  // the parse error "Expected" that token. Each token's display text is appended to text
  // when one is given.
  void SkipPast(TToken closing, std::string* text);

  // --- Modules, sections and the declaration loop (modules.cpp).

  // Called after their keyword.
  ElementRef<TPasModule> ReadUnit();
  ElementRef<TPasModule> ReadProgram();
  // Makes the module of class Module and lets it join the owner package, which holds it
  // from then on, also when it is only partly read; the reference returned is the
  // caller's.
  template <typename Module>
  ElementRef<TPasModule> JoinModule(const std::string& name);
  // Create the section in ModuleInProgress and read it.
  void ReadInterfacePart();
  void ReadImplementationPart();
  void ReadInitializationPart();
  void ReadFinalizationPart();
  // The declaration loop: files every declaration of the container up to the word that
  // hands over to the next part (or ends the module, or starts a routine's statements).
  void ReadDeclarations(TPasDeclarations* declarations);
  // Files a routine in the lists of the container that the declaration loop's filer keeps,
  // grouping it with an earlier routine of its name into a TPasOverloadedProc.
  void AddProcToSection(TPasDeclarationFiler& declarations, ElementRef<TPasProcedure> routine);
  // After "uses": the used units into the section's UsedUnits, up to the closing ";".
  void ReadUsesClause(TPasSection* section);
  TPasElement* AddUsedUnit(TPasSection* section, const std::string& name);

  // --- Constants and resource strings (constants.cpp).

  // On the constant's or resource string's name; up to its closing ";".
  ElementRef<TPasConst> ReadConstDecl(TPasDeclarations* parent);
  ElementRef<TPasResString> ReadResourceStringDecl(TPasDeclarations* parent);

  // --- Types: written in place, declared in a type section, and records (types.cpp).

  // A type written in place. Starts on the token before the type, returns on its last token.
  ElementRef<TPasType> ReadType(TPasElement* parent);
  // prefix: a unit name already read with its "." (joined to the type name).
  ElementRef<TPasType> ReadTypeWithPrefix(TPasElement* parent, const std::string& prefix);
  // On the type's name in a type section; returns on the closing ";" with the new element
  // (never nil), which the caller files.
  ElementRef<TPasType> ReadTypeDecl(TPasDeclarations* parent);
  // Whether a type is declared with a name in a type section or written in place.
  enum class TypePlace { InPlace, Declared };
  // The one reader of a type's form, on its first token ("packed" included): the element of
  // the form it finds. A declared type (named name) may also take the forms that only a type
  // section has: classes, objects and interfaces, "type" aliases and names with a length;
  // its hint words and ";" are its caller's. A type in place is unnamed; prefix as for
  // ReadTypeWithPrefix.
  ElementRef<TPasType> ReadTypeForm(TPasElement* parent, const std::string& name,
                                    const std::string& prefix, TypePlace place);
  // The identifier forms of a declared type: an alias, a name with a length, or a range
  // whose low bound begins with a name. On the identifier.
  ElementRef<TPasType> ReadNamedTypeDecl(TPasElement* parent, const std::string& name);
  // "packed" or "bitpacked" when it is the current token, with the token after it current;
  // only "array", "class", "object" or "record" may follow it.
  struct TPackedMark {
    bool Packed;
    bool BitPacked;
  };
  TPackedMark ReadPackedMark();
  // A variable's or field's type: a procedure or function type is read here, and the ";"
  // that ended its header is put back for the caller.
  ElementRef<TPasType> ReadVariableType(TPasElement* parent);
  // On the type name's first identifier.
  ElementRef<TPasType> ReadTypeName(const std::string& prefix);
  // The rest after "array" / "file" / "(".
  void ReadArrayType(TPasArrayType* arrayType);
  void ReadFileType(TPasFileType* fileType);
  void ReadEnumValues(TPasEnumType* enumType);
  ElementRef<TPasRangeType> ReadTypeRange(TPasElement* parent, const std::string& name);
  // On "record" (or on the "(" of a variant's fields with inVariant); returns on the "end"
  // (or ")") that closes the members.
  void ReadRecordMembers(TPasRecordType* record, bool inVariant);
  void ReadVariantPart(TPasRecordType* record);

  // --- Fields, variables and arguments (variables.cpp).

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

  // --- Routine declarations, headers and bodies (routines.cpp).

  // On the routine's keyword (for the class kinds the word after "class"); returns the new
  // routine, which the caller files.
  ElementRef<TPasProcedure> ReadProcDecl(TPasElement* parent, TRoutineKind kind);
  std::string QualifiedProcName(TPasElement* parent);
  // What follows a routine's name, or the word of a procedural type: arguments, result,
  // "of object", directives, and the body where one follows. owner is the routine, or the
  // procedure type itself (then signature == owner and procType is set).
  void ReadProcHeader(TPasElement* owner, TPasProcedureType* signature, TRoutineKind kind,
                      bool procType);
  void ReadExternalClause();
  void ReadTrailingHint();
  // The routine's local declarations and statement block into a new TProcedureBody.
  void ReadProcBody(TPasProcedure* routine);

  // --- Properties (properties.cpp).

  // On the property's name; returns on the last token of the declaration.
  void ReadProperty(TPasProperty* property);
  std::string ReadAccessorText();
  // Appends each "." and identifier that follows; the first other token stays current.
  void ReadDottedName(std::string& text);

  // --- Classes, objects and interfaces (classes.cpp).

  // On "class", "object" or "interface"; returns on the closing ";" with a TPasClassType, or
  // a TPasClassOfType for "class of".
  ElementRef<TPasType> ReadClassDecl(TPasElement* parent, const std::string& name,
                                     TPasObjKind kind);
  void ReadClassMembers(TPasClassType* classType);
  void ReadClassMemberProc(TPasClassType* classType, TRoutineKind kind,
                           TPasMemberVisibility visibility);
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
  bool RecordValueEnds();
  // The expression's source text rebuilt token by token. Starts on the token before the
  // expression and returns on its last token, so the token that ended it comes next. A hint
  // word outside brackets right after an operand ends it, as after a declaration's value
  // (5 deprecated); where an operand is due it is a name (0..Platform). With hintWordsEnd
  // clear it is always a name: statements, where no hint follows a text.
  std::string ReadExpressionText(TPasElement* parent, bool propertyMode, bool hintWordsEnd = true);

  // --- Statements (statements.cpp).

  // After "begin" in a routine body: its statements into a new TPasImplBeginBlock.
  void ReadBeginBlock(TProcedureBody* body);
  // The statements of a statement part up to its "end" and the closing token after it ("."
  // or ";"); an initialization part may hand over to "finalization" instead.
  void ReadStatementPart(TPasImplBlock* part, TToken closing, bool finalizationMayFollow);
  // One statement at parent's level and those nested in it; first is the first statement
  // element recorded, nil when none was.
  void ReadStatement(TPasImplBlock* parent, TPasImplElement*& first);
  // After "label": the label names.
  void ReadLabelDecls(TPasDeclarations* declarations);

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

  // How deep the recursive readers are nested now (NestingGuard).
  int32_t NestingDepth = 0;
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
