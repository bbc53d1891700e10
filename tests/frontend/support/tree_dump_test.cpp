// The tree dump over hand-built trees: what each element class shows, shared elements and
// broken links, the comparison's message, and a tree far deeper than the stack would hold
// in calls.

#include "tests/frontend/support/tree_dump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/support/declare.h"
#include "tests/support/small_stack.h"

namespace {

using tree_dump::DumpIs;
using tree_dump::DumpOptions;
using tree_dump::DumpTree;
using tree_testing::Declare;

// A new element of class T, handed to the holder (a field or a list); the plain pointer
// that comes back borrows it.
template <typename T, typename Field>
T* Put(ElementRef<Field>& field, const std::string& name, TPasElement* parent) {
  // The field owns the element from here on. The returned pointer is good only while the field, or
  // another reference, still holds it.
  field = NewElement<T>(name, parent);
  return static_cast<T*>(field.Get());
}
template <typename T, typename Item>
T* Add(ElementRefList<Item>& list, const std::string& name, TPasElement* parent) {
  ElementRef<T> made = NewElement<T>(name, parent);
  // Taken before the move, since made no longer stands for the element once the list has it.
  T* element = made.Get();
  list.Add(std::move(made));
  return element;
}

// A leaf expression without a parent, for handing to the field, list or factory that will hold it.
ElementRef<TPasExpr> Value(TPasExprKind kind, const std::string& text) {
  return TPrimitiveExpr::CreateValue(nullptr, kind, text);
}

// One row of the table: a tree to build and the text it must dump as. The trees are built by hand,
// without scanner or parser, so a failure here points at the dump or at the tree classes.
struct DumpCase {
  const char* What;
  // A function and not a finished tree, so that the table holds no elements: each tree is made
  // when its row runs and goes away after it. The rows return references to different classes,
  // which convert to ElementRef<TPasElement>.
  std::function<ElementRef<TPasElement>()> Build;
  // Begins with the line end that follows the raw string's opening; DumpIs drops that one and
  // compares the rest exactly, including the last line end.
  const char* Expected;
};

const std::vector<DumpCase> kDumps = {
    {"a package, a unit, its sections, a class with members, the index lists",
     [] {
       auto package = NewElement<TPasPackage>("demo", nullptr);
       auto* unit = Add<TPasModule>(package->ModuleList, "Shapes", package.Get());
       unit->OwnerPackageName = "#demo";
       auto* intf = Put<TInterfaceSection>(unit->InterfacePart, "", unit);
       Add<TPasUnresolvedTypeRef>(intf->UsedUnits, "Inkwell", nullptr);
       // Declare enters the class in AllMembers and in the index list for its kind, which is why
       // the expected dump has a ClassMembers note that nothing here adds by hand.
       auto* shape = Declare<TPasClassType>(intf, "TShape");
       shape->StructKind = okClass;
       shape->ClassWords = {"abstract"};
       shape->Ancestor = NewElement<TPasUnresolvedTypeRef>("TSketch", nullptr);
       Add<TPasUnresolvedTypeRef>(shape->ImplementedInterfaces, "IDrawable", nullptr);
       auto* field = Add<TPasVariable>(shape->MemberList, "FName", shape);
       field->Visibility = visPrivate;
       field->DeclaredType = NewElement<TPasUnresolvedTypeRef>("string", nullptr);
       auto* area = Add<TPasProperty>(shape->MemberList, "Area", shape);
       area->Visibility = visPublic;
       area->ReaderName = "GetArea";
       // Sets print in the order of the enumeration's values, so the expected text is
       // hDeprecated,hPlatform because of their values and not because of the order written here.
       area->Hints = {hDeprecated, hPlatform};
       area->DeclaredType = NewElement<TPasUnresolvedTypeRef>("Double", nullptr);
       // Declared after the class, yet its ConstMembers note stands before ClassMembers: the notes
       // follow the fixed order in IndexLists, while AllMembers keeps the order of declaration.
       auto* side = Declare<TPasConst>(intf, "Sides");
       side->ValueExpr = Value(pekNumber, "4");
       Put<TImplementationSection>(unit->ImplementationPart, "", unit);
       // The initialization part is itself a block of statements, so it takes a command directly
       // and dumps it under StatementList.
       Put<TInitializationSection>(unit->InitializationPart, "", unit)->NewCommand("Setup");
       Put<TFinalizationSection>(unit->FinalizationPart, "", unit);
       return package;
     },
     R"(
TPasPackage #demo
  ModuleList[0]: TPasModule Shapes OwnerPackageName="#demo"
    InterfacePart: TInterfaceSection
      UsedUnits[0]: TPasUnresolvedTypeRef Inkwell
      AllMembers[0]: TPasClassType TShape StructKind=okClass ClassWords=("abstract")
        Ancestor: TPasUnresolvedTypeRef TSketch
        MemberList[0]: TPasVariable FName Visibility=visPrivate
          DeclaredType: TPasUnresolvedTypeRef string
        MemberList[1]: TPasProperty Area Visibility=visPublic Hints=hDeprecated,hPlatform ReaderName="GetArea"
          DeclaredType: TPasUnresolvedTypeRef Double
        ImplementedInterfaces[0]: TPasUnresolvedTypeRef IDrawable
      AllMembers[1]: TPasConst Sides
        ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="4"
      ConstMembers: Sides
      ClassMembers: TShape
    ImplementationPart: TImplementationSection
    InitializationPart: TInitializationSection
      StatementList[0]: TPasImplCommand CommandText="Setup"
    FinalizationPart: TFinalizationSection
)"},

    {"types and their element types",
     [] {
       auto section = NewElement<TInterfaceSection>("", nullptr);
       TInterfaceSection* s = section.Get();
       Declare<TPasPointerType>(s, "PInt")->Target =
           NewElement<TPasUnresolvedTypeRef>("Integer", nullptr);
       Declare<TPasAliasType>(s, "TSize")->Target =
           NewElement<TPasUnresolvedTypeRef>("Integer", nullptr);
       // This type and the TPasClassOfType below have no test of their own in the dump. They show
       // their Target because they pass for TPasAliasType, and the row fails if that stops being
       // so.
       Declare<TPasTypeAliasType>(s, "TCount")->Target =
           NewElement<TPasUnresolvedTypeRef>("Integer", nullptr);
       Declare<TPasClassOfType>(s, "TShapeClass")->Target =
           NewElement<TPasUnresolvedTypeRef>("TShape", nullptr);
       auto* range = Declare<TPasRangeType>(s, "TDigit");
       range->LowText = "0";
       range->HighText = "9";
       auto* grid = Declare<TPasArrayType>(s, "TGrid");
       grid->IndexText = "1..3, 'a'..'c'";
       grid->PackedLayout = true;
       // An element type may be a nested type without a name. Its line has the class alone after
       // the label, and its own ItemType follows one level deeper.
       Put<TPasSetType>(grid->ItemType, "", grid)->ItemType =
           NewElement<TPasUnresolvedTypeRef>("TDigit", nullptr);
       Declare<TPasArrayType>(s, "TArgs");  // an array of const: no element type
       Declare<TPasFileType>(s, "TLog")->ItemType =
           NewElement<TPasUnresolvedTypeRef>("Byte", nullptr);
       auto* colour = Declare<TPasEnumType>(s, "TColour");
       Add<TPasEnumValue>(colour->ValueList, "Red", colour);
       Add<TPasEnumValue>(colour->ValueList, "Blue", colour)->ValueText = "4";
       auto* record = Declare<TPasRecordType>(s, "TCell");
       // Two separate flags. Setting both shows that neither hides the other on the line.
       record->PackedLayout = record->BitPackedLayout = true;
       record->SelectorName = "Kind";
       Add<TPasVariable>(record->MemberList, "Row", record);
       record->SelectorType = NewElement<TPasUnresolvedTypeRef>("Byte", nullptr);
       // The variant list is optional and has to be created before the line below dereferences it.
       record->VariantList.emplace();
       auto* variant = Add<TPasVariant>(*record->VariantList, "", record);
       variant->CaseLabels = {"0", "1"};
       auto* fields = Put<TPasRecordType>(variant->VariantFields, "", variant);
       Add<TPasVariable>(fields->MemberList, "Text", fields);
       fields->VariantList.emplace();  // a variant part with no branch yet
       auto* handler = Declare<TPasProcedureType>(s, "THandler");
       handler->MethodPointer = true;
       auto* sender = Add<TPasArgument>(handler->ArgumentList, "Sender", handler);
       sender->AccessKind = argConst;
       sender->DefaultText = "nil";
       sender->DeclaredType = NewElement<TPasUnresolvedTypeRef>("TShape", nullptr);
       // Without a DeclaredType, as for an untyped parameter: the argument's line has no child
       // below it, because Child skips the null field.
       Add<TPasArgument>(handler->ArgumentList, "Data", handler)->AccessKind = argVar;
       auto* measure = Declare<TPasFunctionType>(s, "TMeasure");
       Put<TPasResultElement>(measure->ResultDecl, "Result", measure)->ValueType =
           NewElement<TPasUnresolvedTypeRef>("Double", nullptr);
       Declare<TPasTypeRef>(s, "TLater");
       return section;
     },
     R"(
TInterfaceSection
  AllMembers[0]: TPasPointerType PInt
    Target: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasAliasType TSize
    Target: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasTypeAliasType TCount
    Target: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasClassOfType TShapeClass
    Target: TPasUnresolvedTypeRef TShape
  AllMembers[4]: TPasRangeType TDigit LowText="0" HighText="9"
  AllMembers[5]: TPasArrayType TGrid IndexText="1..3, 'a'..'c'" PackedLayout
    ItemType: TPasSetType
      ItemType: TPasUnresolvedTypeRef TDigit
  AllMembers[6]: TPasArrayType TArgs
  AllMembers[7]: TPasFileType TLog
    ItemType: TPasUnresolvedTypeRef Byte
  AllMembers[8]: TPasEnumType TColour
    ValueList[0]: TPasEnumValue Red
    ValueList[1]: TPasEnumValue Blue ValueText="4"
  AllMembers[9]: TPasRecordType TCell PackedLayout BitPackedLayout SelectorName="Kind"
    MemberList[0]: TPasVariable Row
    SelectorType: TPasUnresolvedTypeRef Byte
    VariantList[0]: TPasVariant CaseLabels=("0", "1")
      VariantFields: TPasRecordType VariantList=()
        MemberList[0]: TPasVariable Text
  AllMembers[10]: TPasProcedureType THandler MethodPointer
    ArgumentList[0]: TPasArgument Sender AccessKind=argConst DefaultText="nil"
      DeclaredType: TPasUnresolvedTypeRef TShape
    ArgumentList[1]: TPasArgument Data AccessKind=argVar
  AllMembers[11]: TPasFunctionType TMeasure
    ResultDecl: TPasResultElement Result
      ValueType: TPasUnresolvedTypeRef Double
  AllMembers[12]: TPasTypeRef TLater
  TypeMembers: PInt, TSize, TCount, TShapeClass, TDigit, TGrid, TArgs, TLog, TColour, TCell, THandler, TMeasure, TLater
)"},

    {"the general classes, which the reader never makes, as what they are",
     [] {
       // These classes have no fields of their own in the dump, or are the bases of others. The
       // row checks that they print under their own class names and still show their lists.
       auto impl = NewElement<TPasProcedureImpl>("Run", nullptr);
       Add<TPasType>(impl->LocalList, "TAny", impl.Get());
       auto* block = Put<TPasImplBlock>(impl->BodyBlock, "", impl.Get());
       block->AddElement(NewElement<TPasImplStatement>("", block));
       block->AddElement(NewElement<TPasImplTryHandler>("", block));
       return impl;
     },
     R"(
TPasProcedureImpl Run
  LocalList[0]: TPasType TAny
  BodyBlock: TPasImplBlock
    StatementList[0]: TPasImplStatement
    StatementList[1]: TPasImplTryHandler
)"},

    {"a constructor implementation",
     [] {
       // Prints Signature, LocalList and BodyBlock although the dump names no TPasConstructorImpl:
       // it passes for TPasProcedureImpl. The destructor row below is the same with each field
       // empty, which leaves just the class and the name.
       auto impl = NewElement<TPasConstructorImpl>("Create", nullptr);
       Put<TPasProcedureType>(impl->Signature, "", impl.Get());
       Add<TPasConst>(impl->LocalList, "Max", impl.Get());
       Put<TPasImplBeginBlock>(impl->BodyBlock, "", impl.Get());
       return impl;
     },
     R"(
TPasConstructorImpl Create
  Signature: TPasProcedureType
  LocalList[0]: TPasConst Max
  BodyBlock: TPasImplBeginBlock
)"},

    {"a destructor implementation", [] { return ElementRef<TPasElement>(NewElement<TPasDestructorImpl>("Destroy", nullptr)); },
     R"(
TPasDestructorImpl Destroy
)"},

    {"resource strings, variables, properties and routines",
     [] {
       auto section = NewElement<TImplementationSection>("", nullptr);
       TImplementationSection* s = section.Get();
       Declare<TPasResString>(s, "SHello")->ValueText = "'Hello'";
       auto* counter = Declare<TPasVariable>(s, "Counter");
       counter->InitialText = "0";
       counter->ModifierText = "public name 'count'";
       // Has no type and no initial value, so the one field that is set is the only thing after
       // the name.
       Declare<TPasVariable>(s, "Alias")->AbsoluteTarget = "Counter";
       auto* items = Declare<TPasProperty>(s, "Items");
       items->IndexText = "2";
       items->WriterName = "SetItem";
       items->ImplementsText = "IList";
       items->StoredText = "False";
       items->DefaultText = "0";
       // NoDefault and DefaultText are set together here to cover both fields in one line; the
       // dump shows what is stored and does not check that the fields agree.
       items->DefaultProperty = items->NoDefault = true;
       Add<TPasArgument>(items->IndexArguments, "Index", items);
       auto* paint = Declare<TPasProcedure>(s, "Paint");
       paint->CallConv = ccStdCall;
       // The initial modifiers are empty, so the expected line lists just these two, joined by a
       // comma without a blank.
       paint->IncludeModifier(pmVirtual);
       paint->IncludeModifier(pmMessage);
       paint->MessageSelector = "'WM_PAINT'";
       // Has to differ from pmtInteger to be seen, since that value is left out.
       paint->MessageKind = pmtString;
       Put<TPasProcedureType>(paint->Signature, "", paint);
       // A routine body is a declarations container too. Its variable i appears in AllMembers and
       // in VariableMembers, and the StatementBlock comes after both.
       auto* body = Put<TProcedureBody>(paint->RoutineBody, "", paint);
       Declare<TPasVariable>(body, "i");
       Put<TPasImplBeginBlock>(body->StatementBlock, "", body)->NewCommand("Draw");
       // At first a plain member of the section. When the second Area is declared, a
       // TPasOverloadedProc takes its place at AllMembers[5] and lists both routines, and
       // RoutineMembers has the name Area once. The signature is put in before that, through the
       // pointer to the function itself, and must survive the regrouping.
       auto* first = Declare<TPasFunction>(s, "Area");
       auto* type = Put<TPasFunctionType>(first->Signature, "", first);
       Put<TPasResultElement>(type->ResultDecl, "Result", first);
       Declare<TPasClassFunction>(s, "Area");  // makes the group
       Declare<TPasConstructor>(s, "Create");
       Declare<TPasDestructor>(s, "Destroy");
       Declare<TPasClassProcedure>(s, "Register");
       Declare<TPasOperator>(s, "Add");
       return section;
     },
     R"(
TImplementationSection
  AllMembers[0]: TPasResString SHello ValueText="'Hello'"
  AllMembers[1]: TPasVariable Counter InitialText="0" ModifierText="public name 'count'"
  AllMembers[2]: TPasVariable Alias AbsoluteTarget="Counter"
  AllMembers[3]: TPasProperty Items IndexText="2" WriterName="SetItem" ImplementsText="IList" StoredText="False" DefaultText="0" DefaultProperty NoDefault
    IndexArguments[0]: TPasArgument Index
  AllMembers[4]: TPasProcedure Paint CallConv=ccStdCall ModifierSet=pmVirtual,pmMessage MessageSelector="'WM_PAINT'" MessageKind=pmtString
    Signature: TPasProcedureType
    RoutineBody: TProcedureBody
      AllMembers[0]: TPasVariable i
      VariableMembers: i
      StatementBlock: TPasImplBeginBlock
        StatementList[0]: TPasImplCommand CommandText="Draw"
  AllMembers[5]: TPasOverloadedProc Area
    OverloadList[0]: TPasFunction Area
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
    OverloadList[1]: TPasClassFunction Area
  AllMembers[6]: TPasConstructor Create
  AllMembers[7]: TPasDestructor Destroy
  AllMembers[8]: TPasClassProcedure Register
  AllMembers[9]: TPasOperator Add
  ResStringMembers: SHello
  RoutineMembers: Paint, Area, Create, Destroy, Register, Add
  VariableMembers: Counter, Alias
  PropertyMembers: Items
)"},

    {"every expression node",
     [] {
       auto constant = NewElement<TPasConst>("Table", nullptr);
       auto call = TParamsExpr::CreateParams(nullptr, pekFuncParams);
       call->Target.Adopt(AdoptFresh, Value(pekIdent, "Scale").Release());
       call->AppendParam(TUnaryExpr::CreateUnary(nullptr, Value(pekIdent, "x"), eopSubtract));
       // A null parameter is a case of its own: it must show as "ParamList[1]: nil" and leave the
       // next one at index 2.
       call->AppendParam(nullptr);
       // A binary expression with eopNone, so the expected line has NodeKind=pekBinary and no
       // OperatorCode.
       call->AppendParam(TBinaryExpr::CreateBinary(
           nullptr, TInheritedExpr::CreateInherited(nullptr), TSelfExpr::CreateSelf(nullptr),
           eopNone));
       auto set = TParamsExpr::CreateParams(nullptr, pekSet);
       // The same class as above with another kind: a range inside a set is a TBinaryExpr whose
       // NodeKind is pekRange. The set has no Target, so its ParamList stands alone.
       set->AppendParam(TBinaryExpr::CreateRangeExpr(nullptr, Value(pekNumber, "1"),
                                                     Value(pekNumber, "5")));
       auto record = TRecordValues::CreateRecordValues(nullptr);
       record->AppendField("Done", TBoolConstExpr::CreateBool(nullptr, pekBoolConst, true));
       record->AppendField("Next", TNilExpr::CreateNil(nullptr));
       // Beside "Done", this shows both values of a constant: true prints the flag BoolValue,
       // false prints nothing after the kind.
       record->AppendField("Off", TBoolConstExpr::CreateBool(nullptr, pekBoolConst, false));
       auto array = TArrayValues::CreateArrayValues(nullptr);
       array->AppendValue(std::move(call));
       array->AppendValue(std::move(set));
       array->AppendValue(std::move(record));
       // The #9 is two plain characters of source text and not a tab, so it passes unchanged. Only
       // the two double quotes get a backslash in the dump.
       array->AppendValue(Value(pekString, "'say \"hi\"'#9"));
       constant->ValueExpr = std::move(array);
       return constant;
     },
     R"(
TPasConst Table
  ValueExpr: TArrayValues NodeKind=pekListOfExp
    Elements[0]: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Scale"
      ParamList[0]: TUnaryExpr NodeKind=pekUnary OperatorCode=eopSubtract
        OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
      ParamList[1]: nil
      ParamList[2]: TBinaryExpr NodeKind=pekBinary
        LeftExpr: TInheritedExpr NodeKind=pekInherited
        RightExpr: TSelfExpr NodeKind=pekSelf
    Elements[1]: TParamsExpr NodeKind=pekSet
      ParamList[0]: TBinaryExpr NodeKind=pekRange
        LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
        RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="5"
    Elements[2]: TRecordValues NodeKind=pekListOfExp
      FieldItems[0] "Done": TBoolConstExpr NodeKind=pekBoolConst BoolValue
      FieldItems[1] "Next": TNilExpr NodeKind=pekNil
      FieldItems[2] "Off": TBoolConstExpr NodeKind=pekBoolConst
    Elements[3]: TPrimitiveExpr NodeKind=pekString SourceText="'say \"hi\"'#9"
)"},

    {"every statement",
     [] {
       auto program = NewElement<TPasProgram>("Demo", nullptr);
       auto* main = Put<TInitializationSection>(program->InitializationPart, "", program.Get());
       TPasImplBeginBlock* block = main->NewBeginBlock();
       // No branch is named: the first statement added becomes the ThenPart and the second the
       // ElsePart, hence the positions 0 and 1 in the expected dump.
       TPasImplIfElse* test = block->NewIfElse("Ready");
       test->NewCommand("Go");
       test->NewBeginBlock();
       block->NewWhileDo("not Done")->NewLabelMark("Again");
       TPasImplWithDo* with = block->NewWithDo("Canvas");
       // Joins "Canvas" in ScopeTexts, so one statement has two scopes and a single
       // InnerStatement.
       with->AppendExpression("Brush");
       with->NewSimple(Value(pekIdent, "Paint"));
       TPasImplCaseOf* choice = block->NewCaseOf("Key");
       TPasImplCaseStatement* branch = choice->NewCase("1");
       branch->AppendExpression("3..5");
       branch->NewCommand("One");
       // The else branch is an item of the StatementList like the cases. It comes after one case,
       // so ElsePart is 1.
       choice->NewCaseElse()->NewCommand("Other");
       // The texts are the start and then the end, with true for counting down: from 10 to 1. The
       // assignment chained on becomes the loop's InnerStatement.
       block->NewForLoop("i", "10", "1", true)
           ->NewAssign(Value(pekIdent, "x"), Value(pekIdent, "i"));
       // The other form of the loop holds a variable element in place of a name, so
       // LoopVariableName is left out and LoopVariable is a child. It has no body, and so no
       // InnerStatement either.
       block->NewForLoopOnVariable(NewElement<TPasVariable>("j", nullptr), "0", "9");
       block->NewRepeatUntil()->ConditionText = "Done";
       TPasImplTry* guard = block->NewTry();
       guard->NewCommand("Work");
       TPasImplTryExcept* handler = guard->NewExceptPart();
       handler->NewExceptOn("E", "EConvertError")->NewRaise();
       // The else part belongs to the try and not to the except part, so it prints as
       // ExceptElsePart beside HandlerPart, one level above the "on" clause.
       guard->NewExceptElsePart()->NewCommand("Log");
       block->NewTry()->NewFinallyPart();
       block->NewCommandList()->CommandTexts = {"a", "b"};
       auto labels = NewElement<TPasLabels>("", main);
       labels->LabelNames = {"Again", "Out"};
       // Added to the section and not to the block, so it is StatementList[1] on the outer level,
       // after the ten statements of the block.
       main->AddElement(std::move(labels));
       return program;
     },
     R"(
TPasProgram Demo
  InitializationPart: TInitializationSection
    StatementList[0]: TPasImplBeginBlock
      StatementList[0]: TPasImplIfElse ConditionText="Ready" ThenPart=0 ElsePart=1
        StatementList[0]: TPasImplCommand CommandText="Go"
        StatementList[1]: TPasImplBeginBlock
      StatementList[1]: TPasImplWhileDo ConditionText="not Done" InnerStatement=0
        StatementList[0]: TPasImplLabelMark MarkName="Again"
      StatementList[2]: TPasImplWithDo ScopeTexts=("Canvas", "Brush") InnerStatement=0
        StatementList[0]: TPasImplSimple
          StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Paint"
      StatementList[3]: TPasImplCaseOf SelectorText="Key" ElsePart=1
        StatementList[0]: TPasImplCaseStatement LabelTexts=("1", "3..5") InnerStatement=0
          StatementList[0]: TPasImplCommand CommandText="One"
        StatementList[1]: TPasImplCaseElse
          StatementList[0]: TPasImplCommand CommandText="Other"
      StatementList[4]: TPasImplForLoop LoopVariableName="i" StartText="10" EndText="1" CountsDown InnerStatement=0
        StatementList[0]: TPasImplAssign
          TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
          ValueExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="i"
      StatementList[5]: TPasImplForLoop StartText="0" EndText="9"
        LoopVariable: TPasVariable j
      StatementList[6]: TPasImplRepeatUntil ConditionText="Done"
      StatementList[7]: TPasImplTry
        StatementList[0]: TPasImplCommand CommandText="Work"
        HandlerPart: TPasImplTryExcept
          StatementList[0]: TPasImplExceptOn ExceptVarName="E" ExceptTypeText="EConvertError" InnerStatement=0
            StatementList[0]: TPasImplRaise
        ExceptElsePart: TPasImplTryExceptElse
          StatementList[0]: TPasImplCommand CommandText="Log"
      StatementList[8]: TPasImplTry
        HandlerPart: TPasImplTryFinally
      StatementList[9]: TPasImplCommands CommandTexts=("a", "b")
    StatementList[1]: TPasLabels LabelNames=("Again", "Out")
)"},
};

TEST(TreeDumpTest, EachElementShowsItsClassNameFieldsAndChildren) {
  for (const DumpCase& c : kDumps) {
    SCOPED_TRACE(c.What);
    // Owns the tree for the length of the comparison; DumpIs gets a borrowed pointer.
    ElementRef<TPasElement> root = c.Build();
    EXPECT_TRUE(DumpIs(root.Get(), c.Expected));
  }
}

TEST(TreeDumpTest, AnElementMetAgainIsOneLine) {
  // A class whose field has the class as its type, and a type shared by two variables.
  auto section = NewElement<TInterfaceSection>("", nullptr);
  auto* node = Declare<TPasClassType>(section.Get(), "TNode");
  node->Ancestor = NewElement<TPasUnresolvedTypeRef>("TItem", nullptr);
  // Share adds a holder to an element that AllMembers already holds. The walk is still inside
  // TNode when it comes to this field, so the line has to be a reference back, or the dump would
  // not end.
  Add<TPasVariable>(node->MemberList, "Next", node)->DeclaredType.Share(node);
  // No name, which leaves the TypeMembers note with nothing after its label but the blank. That
  // blank at the end of the expected line is needed.
  auto* list = Declare<TPasArrayType>(section.Get(), "");
  list->ItemType.Share(node);
  auto* a = Declare<TPasVariable>(section.Get(), "A");
  auto* b = Declare<TPasVariable>(section.Get(), "B");
  a->DeclaredType = NewElement<TPasUnresolvedTypeRef>("Integer", nullptr);
  // The shared type is printed in full under A, which comes first, and as a "->" line under B.
  b->DeclaredType.Share(a->DeclaredType.Get());
  EXPECT_TRUE(DumpIs(section.Get(), R"(
TInterfaceSection
  AllMembers[0]: TPasClassType TNode StructKind=okObject
    Ancestor: TPasUnresolvedTypeRef TItem
    MemberList[0]: TPasVariable Next
      DeclaredType: -> TPasClassType TNode
  AllMembers[1]: TPasArrayType
    ItemType: -> TPasClassType TNode
  AllMembers[2]: TPasVariable A
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasVariable B
    DeclaredType: -> TPasUnresolvedTypeRef Integer
  TypeMembers: 
  ClassMembers: TNode
  VariableMembers: A, B
)"));
  // The class holds itself through its field; the cycle is broken by hand.
  node->MemberList[0]->As<TPasVariable>()->DeclaredType.Reset();
}

TEST(TreeDumpTest, BorrowingFieldsThatPointOutsideTheirListShowIt) {
  auto test = NewElement<TPasImplIfElse>("", nullptr);
  auto other = NewElement<TPasImplCommand>("", nullptr);
  // The command is not in the StatementList, which is empty here. The dump must say so with "?",
  // and must not walk into the command or pass over the field.
  test->ThenPart = other.Get();
  EXPECT_EQ(DumpTree(test.Get()), "TPasImplIfElse ThenPart=?\n");
}

TEST(TreeDumpTest, PositionsOnRequest) {
  auto unit = NewElement<TPasModule>("Shapes", nullptr);
  unit->SourceFile = "shapes.pp";
  unit->SourceLine = 1;
  // Gets no position, so its line has no "@" even when positions are asked for.
  auto* intf = Put<TInterfaceSection>(unit->InterfacePart, "", unit.Get());
  auto* field = Declare<TPasVariable>(intf, "Count");
  field->SourceFile = "shapes.inc";
  field->SourceLine = 12;
  EXPECT_TRUE(DumpIs(unit.Get(), R"(
TPasModule Shapes @shapes.pp:1
  InterfacePart: TInterfaceSection
    AllMembers[0]: TPasVariable Count @shapes.inc:12
    VariableMembers: Count
)",
                     DumpOptions{.Positions = true}));
  EXPECT_EQ(DumpTree(unit.Get()).find('@'), std::string::npos) << "positions only when asked";
}

TEST(TreeDumpTest, NilAndTextsWithUnprintableBytes) {
  EXPECT_EQ(DumpTree(nullptr), "nil\n");
  auto command = NewElement<TPasImplCommand>("", nullptr);
  // Seven bytes in source order: a, backslash, b, line feed, c and the byte 1 make six, and each
  // of the three special ones takes its own form of escape. The letter c follows \x0A directly,
  // which shows that the code has exactly two digits.
  command->CommandText = "a\\b\nc\x01";
  EXPECT_EQ(DumpTree(command.Get()), "TPasImplCommand CommandText=\"a\\\\b\\x0Ac\\x01\"\n");
}

TEST(TreeDumpTest, AFailedComparisonShowsBothDumpsAndTheFirstDifference) {
  auto unit = NewElement<TPasModule>("Shapes", nullptr);
  Put<TInterfaceSection>(unit->InterfacePart, "", unit.Get());
  EXPECT_TRUE(DumpIs(unit.Get(), "TPasModule Shapes\n  InterfacePart: TInterfaceSection\n"));
  const ::testing::AssertionResult result =
      DumpIs(unit.Get(), "\nTPasModule Shapes\n  ImplementationPart: TImplementationSection\n");
  ASSERT_FALSE(result);
  EXPECT_EQ(std::string(result.message()),
            "the dumps differ at line 2:\n"
            "  expected:   ImplementationPart: TImplementationSection\n"
            "  actual:     InterfacePart: TInterfaceSection\n"
            "expected dump:\n"
            "TPasModule Shapes\n"
            "  ImplementationPart: TImplementationSection\n"
            "actual dump:\n"
            "TPasModule Shapes\n"
            "  InterfacePart: TInterfaceSection\n");
  // The expected text runs out after one matching line. The comparison must stop at its end and
  // report "(no line)" there.
  const ::testing::AssertionResult shorter = DumpIs(unit.Get(), "TPasModule Shapes");
  ASSERT_FALSE(shorter);
  EXPECT_NE(std::string(shorter.message()).find("  expected: (no line)\n"), std::string::npos);
}

TEST(TreeDumpTest, ATreeDeeperThanTheStackIsDumpedWithoutNesting) {
  constexpr int kDepth = 100000;
  // The tree is built, dumped and destroyed inside the function, so none of the three may use a
  // call per level.
  testing_support::RunOnSmallStack(testing_support::kSmallStackBytes, [] {
    // Blocks nested in blocks, as far as the input goes.
    auto root = NewElement<TPasImplBeginBlock>("", nullptr);
    TPasImplBlock* innermost = root.Get();
    // Each new block becomes the parent of the next, which gives kDepth blocks below the root, one
    // per level.
    for (int i = 0; i < kDepth; ++i) innermost = innermost->NewBeginBlock();
    innermost->NewCommand("Deep");
    const std::string dump = DumpTree(root.Get());
    size_t lines = 0;
    for (const char c : dump) lines += c == '\n' ? 1 : 0;
    // The root, its 100000 nested blocks and the command make 100002 lines.
    EXPECT_EQ(lines, static_cast<size_t>(kDepth) + 2);
    // Indented by blanks down to depth 50, then by the depth's number.
    EXPECT_LT(dump.size(), size_t{100} * kDepth) << "linear in the depth";
    // Depth 50 is the last one shown with blanks, two per level and so 100. Two blanks per level
    // all the way down would come to about ten thousand million bytes, against the limit of ten
    // million above.
    const std::string deepestIndented =
        std::string(100, ' ') + "StatementList[0]: TPasImplBeginBlock\n";
    EXPECT_NE(dump.find(deepestIndented), std::string::npos);
    // The line end in front makes sure that the number starts the line, with no blanks before it.
    EXPECT_NE(dump.find("\n<51> StatementList[0]: TPasImplBeginBlock\n"), std::string::npos);
    // The command is one level below the innermost block, at depth 100001.
    const std::string last = "<" + std::to_string(kDepth + 1) +
                             "> StatementList[0]: TPasImplCommand CommandText=\"Deep\"\n";
    // Stops the test here if the dump is too short, since the subtraction below would wrap around
    // and substr would throw.
    ASSERT_GE(dump.size(), last.size());
    EXPECT_EQ(dump.substr(dump.size() - last.size()), last);
  });
}

}  // namespace
