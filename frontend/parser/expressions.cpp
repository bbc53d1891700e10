// Reads expressions: as trees of expression nodes (operator precedence with an operand and
// an operator stack, operands with their postfix parts, bracketed lists, constant values
// with array and record constants), and as source text rebuilt token by token.

#include <utility>
#include <vector>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/word_characters.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

using parser_detail::TokenSet;

namespace {

// A token of this set after an operand continues the expression.
constexpr TokenSet kBinaryOperatorTokens = {
    tkMul,    tkPlus,   tkMinus, tkDivision, tkLessThan, tkEqual, tkGreaterThan, tkNotEqual,
    tkLessEqualThan, tkGreaterEqualThan, tkPower, tkSymmetricalDifference, tkand, tkas, tkdiv,
    tkin,     tkis,     tkmod,   tkor,       tkshl,      tkshr,   tkxor};

// Where the tree readers' expressions end. No hint word is among them: the test is made
// where an operand is due (after a binary operator, at the start of a list), and there the
// word is a name; after an operand it ends the expression anyway, being no operator.
constexpr TokenSet kExprTreeEndTokens = {tkEOF,   tkBraceClose, tkComma, tkColon, tkSemicolon,
                                         tkSquaredBraceClose, tkdo, tkdownto, tkelse, tkend,
                                         tkof,    tkthen,       tkto};

// Where an expression text ends outside brackets.
constexpr TokenSet kExpressionEndTokens = {
    tkComma, tkColon,  tkSemicolon, tkDotDot, tkbegin,          tkdo,   tkdownto, tkelse, tkend,
    tkexcept, tkfinalization, tkfinally, tkinitialization, tkof, tkthen, tkto,     tkuntil};

constexpr TokenSet kPrefixOperatorTokens = {tkPlus, tkMinus, tkAt, tknot};

// The last tokens of an operand in an expression text: after one of them a word can only
// go on the declaration, never the expression. ("^" ends a dereference; a name after it
// would be no control character.)
constexpr TokenSet kOperandEndTokens = {tkIdentifier, tkNumber, tkString, tkChar, tkBraceClose,
                                        tkSquaredBraceClose, tknil, tktrue, tkfalse, tkCaret};

// The nodes a tree reader holds while it builds; whatever is still held when the reader
// returns or an exception passes is freed.
using OperandStack = std::vector<ElementRef<TPasExpr>>;

// The top node, handed to the caller; nil on an empty stack.
ElementRef<TPasExpr> Pop(OperandStack& stack) {
  if (stack.empty()) return {};
  ElementRef<TPasExpr> top = std::move(stack.back());
  stack.pop_back();
  return top;
}

}  // namespace

TExprOpCode TPasParser::TokenToOpCode(TToken token) {
  switch (token) {
    case tkMul: return eopMultiply;
    case tkPlus: return eopAdd;
    case tkMinus: return eopSubtract;
    case tkDot: return eopSubIdent;
    case tkDivision: return eopDivide;
    case tkLessThan: return eopLessThan;
    case tkEqual: return eopEqual;
    case tkGreaterThan: return eopGreaterThan;
    case tkAt: return eopAddress;
    case tkCaret: return eopDeref;
    case tkNotEqual: return eopNotEqual;
    case tkLessEqualThan: return eopLessthanEqual;
    case tkGreaterEqualThan: return eopGreaterThanEqual;
    case tkPower: return eopPower;
    case tkSymmetricalDifference: return eopSymmetricaldifference;
    case tkand: return eopAnd;
    case tkas: return eopAs;
    case tkdiv: return eopDiv;
    case tkin: return eopIn;
    case tkis: return eopIs;
    case tkmod: return eopMod;
    case tknot: return eopNot;
    case tkor: return eopOr;
    case tkshl: return eopShl;
    case tkshr: return eopShr;
    case tkxor: return eopXor;
    default:
      RaiseParseError(rtl::Format(pparser::SNotAnOperand,
                                  {static_cast<int>(token), std::string(TokenName(token))}));
  }
}

int TPasParser::OperatorPriority(TToken token) noexcept {
  switch (token) {
    case tkAt:
    case tknot:
      return 4;
    case tkMul:
    case tkDivision:
    case tkPower:
    case tkand:
    case tkas:
    case tkdiv:
    case tkmod:
    case tkshl:
    case tkshr:
      return 3;
    case tkPlus:
    case tkMinus:
    case tkor:
    case tkxor:
      return 2;
    case tkLessThan:
    case tkEqual:
    case tkGreaterThan:
    case tkNotEqual:
    case tkLessEqualThan:
    case tkGreaterEqualThan:
    case tkin:
    case tkis:
      return 1;
    default:
      return 0;
  }
}

bool TPasParser::AtExpressionEnd() const {
  return kExprTreeEndTokens.Contains(ActiveToken);
}

ElementRef<TPasExpr> TPasParser::ReadExprTree(TPasElement* parent, ElementRef<TPasExpr> first) {
  NestingGuard nesting(*this);
  OperandStack operands;
  std::vector<TToken> operators;

  // Pops the top operator and its two operands and pushes their binary node.
  auto reduceTopOperator = [&] {
    const TToken op = operators.back();
    operators.pop_back();
    ElementRef<TPasExpr> right = Pop(operands);
    ElementRef<TPasExpr> left = Pop(operands);
    operands.push_back(
        TBinaryExpr::CreateBinary(parent, std::move(left), std::move(right), TokenToOpCode(op)));
  };

  // The first operand when the caller has read it already; taken in the first round only.
  bool firstGiven = static_cast<bool>(first);
  bool sawBinary = false;
  for (;;) {
    sawBinary = false;
    if (std::exchange(firstGiven, false)) {
      operands.push_back(std::move(first));
    } else {
      size_t prefixCount = 0;
      while (kPrefixOperatorTokens.Contains(ActiveToken)) {
        operators.push_back(ActiveToken);
        ++prefixCount;
        ReadNextToken();
      }
      ElementRef<TPasExpr> operand;
      if (ActiveToken == tkBraceOpen) {
        ReadNextToken();
        operand = ReadExprTree(parent, nullptr);
        if (!operand || ActiveToken != tkBraceClose) return nullptr;
        ReadNextToken();
        if (ActiveToken == tkDot) {
          ReadNextToken();
          ElementRef<TPasExpr> member = ReadOperand(parent);
          if (!member) return nullptr;
          operand = TBinaryExpr::CreateBinary(parent, std::move(operand), std::move(member),
                                              eopSubIdent);
        }
      } else {
        operand = ReadOperand(parent);
        if (!operand) return nullptr;
      }
      // The prefix nearest to the operand applies first; prefixes bind tighter than any
      // binary operator.
      for (size_t i = 0; i < prefixCount; ++i) {
        const TToken op = operators.back();
        operators.pop_back();
        operand = TUnaryExpr::CreateUnary(parent, std::move(operand), TokenToOpCode(op));
      }
      operands.push_back(std::move(operand));
    }
    if (kBinaryOperatorTokens.Contains(ActiveToken)) {
      sawBinary = true;
      // Equal priority reduces first, so operators of one priority group to the left.
      while (!operators.empty() &&
             OperatorPriority(operators.back()) >= OperatorPriority(ActiveToken))
        reduceTopOperator();
      operators.push_back(ActiveToken);
      ReadNextToken();
    }
    if (!sawBinary || AtExpressionEnd()) break;
  }
  if (sawBinary) RaiseParseError(pparser::SParserExpectedIdentifier.Text());
  while (!operators.empty()) reduceTopOperator();
  return Pop(operands);
}

ElementRef<TPasExpr> TPasParser::ReadOperand(TPasElement* parent) {
  NestingGuard nesting(*this);
  ElementRef<TPasExpr> operand;
  bool moveOn = true;  // read the token after the operand
  bool isIdentifier = false;
  switch (ActiveToken) {
    case tkIdentifier:
      operand = TPrimitiveExpr::CreateValue(parent, pekIdent, std::string(ActiveText));
      isIdentifier = true;
      break;
    case tkNumber:
      operand = TPrimitiveExpr::CreateValue(parent, pekNumber, std::string(ActiveText));
      break;
    case tkString:
    case tkChar:
      operand = TPrimitiveExpr::CreateValue(parent, pekString, std::string(ActiveText));
      break;
    case tktrue:
    case tkfalse:
      operand = TBoolConstExpr::CreateBool(parent, pekBoolConst, ActiveToken == tktrue);
      break;
    case tknil:
      operand = TNilExpr::CreateNil(parent);
      break;
    case tkSquaredBraceOpen:
      operand = ReadParamsExpr(parent, pekSet);
      if (!operand) return nullptr;
      moveOn = false;  // the set reader stops past "]"
      break;
    case tkinherited:
      // The whole rest of the expression is the right side: inherited Create(x).
      operand = TInheritedExpr::CreateInherited(parent);
      ReadNextToken();
      if (ActiveToken == tkIdentifier) {
        ElementRef<TPasExpr> rest = ReadExprTree(parent, nullptr);
        if (!rest) return nullptr;
        operand = TBinaryExpr::CreateBinary(parent, std::move(operand), std::move(rest), eopNone);
      }
      PushBackToken();
      break;
    case tkself:
      operand = TSelfExpr::CreateSelf(parent);
      ReadNextToken();
      if (ActiveToken == tkDot) {
        ReadNextToken();
        ElementRef<TPasExpr> member = ReadOperand(parent);
        if (!member) return nullptr;
        operand = TBinaryExpr::CreateBinary(parent, std::move(operand), std::move(member),
                                            eopSubIdent);
        moveOn = false;  // the member reader has moved past the member
      } else {
        PushBackToken();
      }
      break;
    case tkAt:
      ReadNextToken();
      if (ActiveToken != tkIdentifier) {
        PushBackToken();
        RaiseParseError(pparser::SParserExpectedIdentifier.Text());
      }
      operand = TPrimitiveExpr::CreateValue(parent, pekString, "@" + std::string(ActiveText));
      break;
    case tkCaret: {
      // A control-character literal such as ^M.
      ReadNextToken();
      const std::string text = TokenDisplayText();
      if (text.size() != 1 || text[0] < 'A' || text[0] > '_') {
        PushBackToken();
        RaiseParseError(pparser::SParserExpectedIdentifier.Text());
      }
      operand = TPrimitiveExpr::CreateValue(parent, pekString, "^" + text);
      break;
    }
    default:
      RaiseParseError(pparser::SParserExpectedIdentifier.Text());
  }
  if (moveOn) ReadNextToken();

  // Calls, indexes, dereferences and member access only follow an identifier.
  if (isIdentifier) {
    while (ActiveToken == tkBraceOpen || ActiveToken == tkSquaredBraceOpen ||
           ActiveToken == tkCaret) {
      if (ActiveToken == tkCaret) {
        operand = TUnaryExpr::CreateUnary(parent, std::move(operand), eopDeref);
        ReadNextToken();
        continue;
      }
      const TPasExprKind kind = ActiveToken == tkBraceOpen ? pekFuncParams : pekArrayParams;
      ElementRef<TParamsExpr> list = ReadParamsExpr(parent, kind);
      if (!list) return nullptr;
      list->Target = std::move(operand);
      operand = std::move(list);
    }
    if (ActiveToken == tkDot || ActiveToken == tkas) {
      const TExprOpCode op = ActiveToken == tkDot ? eopSubIdent : eopAs;
      ReadNextToken();
      ElementRef<TPasExpr> member = ReadOperand(parent);
      if (!member) return nullptr;
      operand = TBinaryExpr::CreateBinary(parent, std::move(operand), std::move(member), op);
    }
  }
  // A range takes the single operand before ".." as its low bound and the rest of the
  // expression as its high bound.
  if (ActiveToken == tkDotDot) {
    ReadNextToken();
    ElementRef<TPasExpr> high = ReadExprTree(parent, nullptr);
    if (!high) return nullptr;
    operand = TBinaryExpr::CreateRangeExpr(parent, std::move(operand), std::move(high));
  }
  return operand;
}

ElementRef<TParamsExpr> TPasParser::ReadParamsExpr(TPasElement* parent, TPasExprKind kind) {
  const bool square = kind == pekSet || kind == pekArrayParams;
  const TToken open = square ? tkSquaredBraceOpen : tkBraceOpen;
  const TToken close = square ? tkSquaredBraceClose : tkBraceClose;
  if (ActiveToken != open) return nullptr;
  ElementRef<TParamsExpr> list = TParamsExpr::CreateParams(parent, kind);
  ReadNextToken();
  if (AtExpressionEnd()) {
    // An empty list; the token that ended it need not be the closing bracket.
    ReadNextToken();
    return list;
  }
  for (;;) {
    ElementRef<TPasExpr> param = ReadExprTree(parent, nullptr);
    if (!param) return nullptr;
    list->AppendParam(std::move(param));
    if (ActiveToken == tkComma) {
      ReadNextToken();
      if (ActiveToken == close) return nullptr;  // a trailing ","
      continue;
    }
    if (ActiveToken != close) return nullptr;
    break;
  }
  ReadNextToken();
  return list;
}

bool TPasParser::RecordValueEnds() {
  if (ActiveToken != tkSemicolon) return true;
  ReadNextToken();
  if (ActiveToken == tkBraceClose) return true;  // a trailing ";"
  PushBackToken();
  return false;
}

ElementRef<TPasExpr> TPasParser::ReadConstValue(TPasElement* parent) {
  if (ActiveToken != tkBraceOpen) return ReadExprTree(parent, nullptr);
  NestingGuard nesting(*this);
  ReadNextToken();
  ElementRef<TPasExpr> value = ReadConstValue(parent);
  if (!value) return nullptr;

  ElementRef<TPasExpr> list;
  if (ActiveToken == tkComma) {
    ElementRef<TArrayValues> values = TArrayValues::CreateArrayValues(parent);
    values->AppendValue(std::move(value));
    while (ActiveToken == tkComma) {
      ReadNextToken();
      ElementRef<TPasExpr> element = ReadConstValue(parent);
      if (!element) return nullptr;
      values->AppendValue(std::move(element));
    }
    list = std::move(values);
  } else if (ActiveToken == tkColon) {
    std::string fieldName;
    if (value->IsExactly<TPrimitiveExpr>() && value->NodeKind == pekIdent)
      fieldName = static_cast<TPrimitiveExpr*>(value.Get())->SourceText;
    value.Reset();
    ElementRef<TRecordValues> values = TRecordValues::CreateRecordValues(parent);
    ReadNextToken();
    ElementRef<TPasExpr> fieldValue = ReadConstValue(parent);
    if (!fieldValue) return nullptr;
    values->AppendField(std::move(fieldName), std::move(fieldValue));
    while (!RecordValueEnds()) {
      std::string name = RequireIdentifier();
      RequireToken(tkColon);
      ReadNextToken();
      fieldValue = ReadConstValue(parent);
      if (!fieldValue) return nullptr;
      values->AppendField(std::move(name), std::move(fieldValue));
    }
    list = std::move(values);
  } else {
    // A plain expression in brackets, which may go on after the ")": (1 + 2) * 3.
    ElementRef<TPasExpr> expr = ReadExprTree(parent, std::move(value));
    if (!expr) return nullptr;
    if (ActiveToken != tkBraceClose)
      RaiseParseError(pparser::SParserExpectedCommaRBracket.Text());
    ReadNextToken();
    if (ActiveToken != tkSemicolon) expr = ReadExprTree(parent, std::move(expr));
    return expr;
  }
  if (ActiveToken != tkBraceClose) RaiseParseError(pparser::SParserExpectedCommaRBracket.Text());
  ReadNextToken();
  return list;
}

std::string TPasParser::ReadExpressionText(TPasElement* /*parent*/, bool propertyMode,
                                           bool hintWordsEnd) {
  std::string text;
  int depth = 0;
  bool previousWasWord = false;
  // Whether the last token appended completes an operand, so that a hint word after it
  // belongs to the declaration ('x' deprecated); before an operand it is a name (0..Platform).
  bool operandEnded = false;
  for (;;) {
    ReadNextToken();
    if (ActiveToken == tkEOF) break;
    if (ActiveToken == tkBraceOpen || ActiveToken == tkSquaredBraceOpen) {
      ++depth;
    } else if (ActiveToken == tkBraceClose || ActiveToken == tkSquaredBraceClose) {
      if (depth == 0) break;
      --depth;
    } else if (depth == 0) {
      if (kExpressionEndTokens.Contains(ActiveToken)) break;
      if (hintWordsEnd && operandEnded && IsHintToken()) break;
      if (propertyMode && ActiveToken == tkIdentifier) {
        const std::string word = rtl::LowerCase(ActiveText);
        if (word == "read" || word == "write" || word == "default" || word == "nodefault" ||
            word == "implements")
          break;
      }
    }
    // One blank between two words, none elsewhere; digits are no word characters.
    const bool isWord =
        !ActiveText.empty() && kIsLetterOrUnderscore[static_cast<unsigned char>(ActiveText[0])];
    if (isWord && previousWasWord) text += ' ';
    previousWasWord = isWord;
    operandEnded = kOperandEndTokens.Contains(ActiveToken);
    text += TokenDisplayText();
  }
  if (text.empty()) RaiseParseError(pparser::SParserSyntaxError.Text());
  PushBackToken();
  return text;
}
