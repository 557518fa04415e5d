// The parser's messages: one table, raised by name.
//
// A text that begins with 'W' and a digit is a warning of that level; every other text is an
// error. The reporter (diag.cpp) decides what is shown; this table only holds the words.
#pragma once

#include <string>
#include <string_view>

namespace cp05 {

// Names each parser message so that code raises it by enumerator, and cpmsg turns the enumerator
// and at most one argument into the text. The values are implicit and count up from zero, so
// missingoutput is 0, cantopen is 8, and a name inserted in the middle renumbers all that follow
// it; whatever is matched to the enumerators by position must change with them. A zero-initialized
// CpMsg is therefore a real message, missingoutput, and not "no message". The enum is scoped,
// which lets plain words such as missing or undefined serve as names without clashing with other
// declarations.
enum class CpMsg : int {
  // pass driver
  missingoutput, cantcreate, errorsreported, missingobjectdecl, missinginput, cantwrite, overwritesinput, isoutput,
  // source input
  cantopen, pathtoolong, linetoolong, loglinetoolong, unbalanced, unclosedcomment, encrypted, includetoodeep,
  // directives
  baddirective, badsyntax, missinggt, badinclude, missingfilename, baddefine, cantredefine, badsymboldef,
  badundef, cantundef, unexpectedtoken, badifdef, badifndef, badifexpr, incompleteif, badelse, badelifexpr,
  incompleteelif, badendif, missinglinenumber, invalidlinenumber, stringexpected, badasm, badendasm,
  badspacepragma, badsectionpragma, misplacedsection, badattributepragma, missingendif, missingendasm, reservedlabel,
  // macros
  badmacroarg, redeclaredparam, badmacroargsyntax, badinvocation, missingargument, toomanyarguments,
  badhashargument, missinghashhash, badpaste, unbalancedstring, baddefined, missingdefinedparen, expansiontoolarge,
  // lexer
  tokenoverflow, missingexponent, exponentoverflow, badreal, realrange, invalidbinary, invalidhex,
  integertoolarge, badinteger, invalidhexchar, hextoolarge, badcharacter,
  // declarations, types and the intermediate file
  missing, syntaxerror, repeatedtype, illegaltype, repeatedqualifier, invalidstorage, illegalstorage, ambiguousspace, badspacemodifier, toomanyspaces, invalidpointer, invalidreturn, invalidarray, invalidarraydim, badvoidarg, redeclaredproto, badprotoarg, redeclaredarg, missingenummember, redeclaredenum, missingenumbrace, enumoutofrange, redefinedtagtype, redefinedtag, undefinedenum, incompletetype, unexpectedstorage, implicitmember, embeddedtag, incompleteenum, functionmember, redefinedmember, missingmembername, redefinedanon, signedbitfield, invalidbitfieldtype, invalidbitfieldsize, missingmembersemi, missingrecordbrace, missingmemberdecl, implicitglobal, incompletedecl, missingname, redeclaredtypedef, redeclaredlocalized, redeclaredexternal, spaceconflict, uselessarglist, invalidfndecl, redefinedalias, badalias, badbit, enumsizeunknown, recordsizeunknown, arraysizeunknown, sizeunknown, valueoutofrange, truncating, staticundefined, arraysizeunknownof, undefined, arrayofunknownsize, labellimit, constantexpected, nametoolong, linetoolarge,
  badattributesyntax, missingattributename, duplicateattribute, redeclaredattribute, attributespace, attributetype, attributepointer, attributeprototype, attributeargs,
  // the writer of functions and block-scope declarations
  badtypecode, unknownop, missingasmarg, badasmarg, asmtoolong, debugtoocomplex, redeclaredlocal, missinglocalname,
  // nestedtoodeep is a separate value from expressiontoodeep and statementtoodeep at the end of
  // the list, just as redeclaredlocal is separate from redeclaredlocalized among the declarations.
  // The compiler accepts either of such a pair, so a mix-up shows only in the text that is
  // printed.
  implicitlocal, invalidlocalspace, missinglocalsemi, nestedtoodeep,
  // expressions
  invalidlvalue, invalidaddrtype, invalidaddroperand, invalidaddrexpr, invalidindirection, invalidoperandtype, invalidcasttype, invalidptrcastoperand, invalidnarrowcast, invalidcastoperand, floattoolarge, illegalvoidop, incompatiblerecordop, incompatiblecompare, invalidqtest, incompatibleoperands, invalidcondoperand, invalidvoidptr, invalidptrtypes, invalidptroperand, invalidptrop, invalidshiftcount, invalidfloatop, compareoutofrange, shiftoutofrange, constassignintest, invalidtypedefuse, missingexpression, invalidexpression, invalidarithoperand, invalidsizeof, badrecordoperand, undefinedrecord, notamember, missingsubscript, recursiveinline, invalidfntype, incompleterecordtype, missingprototype, toomanyargs, incompatibleargument, missingargexpr, missingqtest, nameinabstract, invalidconstant, varargsnostack, invalidindirectcall, invalidbitassign, invalidassigntype, constassign, incompleteassign, incompatiblerecordtypes, invalidrecordop, incompatibleptrtypes, incompatibleptroperand, incompatibleptroperation, incompatibleptrassign, incompatiblerecordassign, illegalvoidusage, zerodivide, zeromodulus,
  // statements, functions and initializers
  redefinedlabel, missinggotolabel, invalidbreak, invalidcontinue, unexpectedelse, missingiftest, invalidiftest, missingdotest, invaliddotest, missingwhiletest, invalidwhiletest, invalidfortest, missingswitchtest, invalidswitchtest, unexpectedreturn, badstructreturn, incompatiblereturn, misplacedlocal, invalidlabel, duplicatelabel, unexpectedeof, unreachable, missingreturnexpr, missingexplicitreturn, oldstyleargs, missingargname, notanargument, missingargsemi, invalidargspace, redeclaredfunction, incompletereturn, undefinedlabel, usedbeforeset, missinginitializer, invalidbitinit, invalidvoidinit, invalidptrinit, invalidinit, invalidinitexpr, stringtoolong, missinginitbrace, toomanyinits, unknownstruct, unknownunion, invalidvoiddecl, invalidexterninit, invalidlocalinit, missinginitexpr, usageconflict,
  // Narrowing::call raises invalidinlineusage when the called symbol carries kSInline and is still
  // found in ctx.inlines. It goes through diagmsg, which is given no line or column there. The
  // strlen case is tried first and returns early: a call on a string literal, looked at through
  // any casts, becomes an integer constant, so it cannot raise this message. The constant counts
  // the bytes before the first zero byte, or all of them if there is none: "abc" gives 3 and
  // "ab\0c" gives 2.
  invalidinlineusage, inlinestatic, inlinenoprototype, inlinebadprototype, varargsnostackfn, badfndecl, implicitarg,
  frametoolarge, resulttoolarge, selfaddress, objecttoolarge,
  // limits of the pass
  toomanyerrors, expressiontoocomplex, expressiontoodeep, statementtoodeep,
};

// The text of a message; `argument` takes the place of its one conversion (%s, %.*s, %c, %x, %o).
std::string cpmsg(CpMsg message, std::string_view argument = {});

}  // namespace cp05
