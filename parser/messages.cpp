// The parser's message texts, one row per message, in the order of CpMsg.
#include "parser/messages.h"

#include <iterator>

namespace cp05 {

namespace {

// Rows are found by position alone: the trailing names are comments that the compiler ignores, so
// a row put in the wrong place pairs the wrong text with a message. A new message needs its row at
// the same position as its enumerator. The array bound is left to be deduced, because with a fixed
// bound a forgotten row would become a null pointer at the end instead of changing the size. Each
// row holds at most one conversion, which is all that cpmsg fills in. A leading W and digit, as in
// "W5implicit int type in local declaration", is part of the stored text.
constexpr const char* kMessages[] = {
    "missing output file name",                 // missingoutput
    "can't create %s",                          // cantcreate
    "errors reported in %s",                    // errorsreported
    "missing object declaration",               // missingobjectdecl
    "missing input file",                       // missinginput
    "can't write %s",                           // cantwrite
    "can't create %s: it is an input",          // overwritesinput
    "can't create %s: it is the output file",   // isoutput
    "can't open %s",                            // cantopen
    "path too long: %.*s...",                   // pathtoolong
    "line too long",                            // linetoolong
    "logical line too long",                    // loglinetoolong
    "unbalanced %c",                            // unbalanced
    "unclosed comment at end of file",          // unclosedcomment
    "incompatible option for encrypted source", // encrypted
    "#include nested too deeply: %s",           // includetoodeep
    "bad # directive: %.*s",                    // baddirective
    "bad # syntax",                             // badsyntax
    "missing '>' in #include",                  // missinggt
    "bad #include syntax",                      // badinclude
    "missing file name in #include",            // missingfilename
    "bad #define syntax",                       // baddefine
    "can't redefine macro %.*s",                // cantredefine
    "bad symbol definition",                    // badsymboldef
    "bad #undef syntax",                        // badundef
    "can't undef macro %.*s",                   // cantundef
    "unexpected token",                         // unexpectedtoken
    "bad #ifdef syntax",                        // badifdef
    "bad #ifndef syntax",                       // badifndef
    "bad #if expression",                       // badifexpr
    "incomplete #if expression",                // incompleteif
    "bad #else",                                // badelse
    "bad #elif expression",                     // badelifexpr
    "incomplete #elif expression",              // incompleteelif
    "bad #endif",                               // badendif
    "missing line number",                      // missinglinenumber
    "invalid line number",                      // invalidlinenumber
    "string constant expected",                 // stringexpected
    "bad #asm directive",                       // badasm
    "bad #endasm directive",                    // badendasm
    "bad #pragma space directive",              // badspacepragma
    "bad #pragma section directive",            // badsectionpragma
    "misplaced #pragma section directive",      // misplacedsection
    "bad #pragma attribute directive",          // badattributepragma
    "missing #endif directive",                 // missingendif
    "missing #endasm directive",                // missingendasm
    "reserved label %.*s in assembly text",     // reservedlabel
    "bad macro argument",                       // badmacroarg
    "redeclared parameter",                     // redeclaredparam
    "bad macro argument syntax",                // badmacroargsyntax
    "bad invocation of macro %.*s",             // badinvocation
    "missing argument for macro %.*s",          // missingargument
    "too many arguments for macro %.*s",        // toomanyarguments
    "bad # argument in macro %.*s",             // badhashargument
    "missing ## argument in macro %.*s",        // missinghashhash
    "bad ## arguments in macro %.*s",           // badpaste
    "unbalanced \" in string constant",         // unbalancedstring
    "bad defined syntax",                       // baddefined
    "missing ) in defined expansion",           // missingdefinedparen
    "macro expansion too large",                // expansiontoolarge
    "token overflow",                           // tokenoverflow
    "missing exponent in real",                 // missingexponent
    "exponent overflow in real",                // exponentoverflow
    "bad real constant %.*s",                   // badreal
    "real constant out of range %.*s",          // realrange
    "invalid binary number",                    // invalidbinary
    "invalid hexadecimal number",               // invalidhex
    "integer constant too large",               // integertoolarge
    "bad integer constant ",                    // badinteger
    "invalid hexadecimal character",            // invalidhexchar
    "hexadecimal constant too large",           // hextoolarge
    "bad character %c",                         // badcharacter
    "missing %s",                                // missing
    "syntax error",                              // syntaxerror
    "repeated type specification",               // repeatedtype
    "illegal type specification",                // illegaltype
    "repeated qualifier specification",          // repeatedqualifier
    "invalid storage class",                     // invalidstorage
    "illegal storage class",                     // illegalstorage
    "ambiguous space modifier",                  // ambiguousspace
    "bad space modifier",                        // badspacemodifier
    "too many space modifiers",                  // toomanyspaces
    "invalid pointer type",                      // invalidpointer
    "invalid function return type",              // invalidreturn
    "invalid array type",                        // invalidarray
    "invalid array dimension",                   // invalidarraydim
    "bad void argument",                         // badvoidarg
    "redeclared proto argument %.*s",            // redeclaredproto
    "bad proto argument type",                   // badprotoarg
    "redeclared argument %.*s",                  // redeclaredarg
    "missing enumeration member",                // missingenummember
    "redeclared enum member %.*s",               // redeclaredenum
    "missing } in enum definition",              // missingenumbrace
    "enum value out of int range",               // enumoutofrange
    "redefined tag type %.*s",                   // redefinedtagtype
    "redefined tag name %.*s",                   // redefinedtag
    "undefined enum type",                       // undefinedenum
    "incomplete type",                           // incompletetype
    "unexpected storage class",                  // unexpectedstorage
    "W5implicit int type in struct/union declaration", // implicitmember
    "embedded usage of tag name %.*s",           // embeddedtag
    "incomplete enum type",                      // incompleteenum
    "invalid function member",                   // functionmember
    "redefined member %.*s",                     // redefinedmember
    "missing member name",                       // missingmembername
    "redefined anonymous member %.*s",           // redefinedanon
    "signed bitfield not supported",             // signedbitfield
    "invalid bitfield type",                     // invalidbitfieldtype
    "invalid bitfield size",                     // invalidbitfieldsize
    "missing ; in member definition",            // missingmembersemi
    "missing } in struct/union definition",      // missingrecordbrace
    "missing member declaration",                // missingmemberdecl
    "W5implicit int type in global declaration", // implicitglobal
    "incomplete declaration",                    // incompletedecl
    "missing name in declaration",               // missingname
    "redeclared typedef %.*s",                   // redeclaredtypedef
    "redeclared localized %.*s",                 // redeclaredlocalized
    "redeclared external %.*s",                  // redeclaredexternal
    "space attribute conflict",                  // spaceconflict
    "useless argument list",                     // uselessarglist
    "invalid function declaration",              // invalidfndecl
    "redefined alias %.*s",                      // redefinedalias
    "bad alias expression",                      // badalias
    "bad bit number",                            // badbit
    "enum size unknown",                         // enumsizeunknown
    "struct/union size unknown",                 // recordsizeunknown
    "array size unknown",                        // arraysizeunknown
    "size unknown",                              // sizeunknown
    "W2value out of range",                      // valueoutofrange
    "W1truncating assignment",                   // truncating
    "static function %.*s undefined",            // staticundefined
    "array size unknown %.*s",                   // arraysizeunknownof
    "%.*s undefined",                            // undefined
    "array %.*s size unknown",                   // arrayofunknownsize
    "file too large for label information",      // labellimit
    "constant expression expected",              // constantexpected
    "identifier too long for the intermediate file (254 characters at most): %.*s", // nametoolong
    "W1line number above 32767 written as 32767", // linetoolarge
    "invalid #pragma attribute syntax",          // badattributesyntax
    "missing #pragma attribute name",            // missingattributename
    "duplicate #pragma attribute name %.*s",     // duplicateattribute
    "redeclared #pragma attribute name %.*s",    // redeclaredattribute
    "space conflict with #pragma attribute for %.*s", // attributespace
    "type mismatch with #pragma attribute for %.*s", // attributetype
    "pointer space conflict with #pragma attribute for %.*s", // attributepointer
    "missing prototype for #pragma attribute usage", // attributeprototype
    "argument mismatch in #pragma attribute for %.*s", // attributeargs
    "PANIC! bad type code: %x",                  // badtypecode
    "PANIC! unknown op %o",                      // unknownop
    "missing _asm() argument",                   // missingasmarg
    "bad _asm() argument type",                  // badasmarg
    "_asm string too long",                      // asmtoolong
    "type too complex for debug",                // debugtoocomplex
    "redeclared local %.*s",                     // redeclaredlocal
    "missing local name",                        // missinglocalname
    "W5implicit int type in local declaration",  // implicitlocal
    "invalid space for local %.*s",              // invalidlocalspace
    "missing ; in local declaration",            // missinglocalsemi
    "declaration nested too deeply",             // nestedtoodeep
    "invalid lvalue",                            // invalidlvalue
    "invalid address type",                      // invalidaddrtype
    "invalid address operand",                   // invalidaddroperand
    "invalid address expression",                // invalidaddrexpr
    "invalid indirection operand",               // invalidindirection
    "invalid operand type",                      // invalidoperandtype
    "invalid cast type",                         // invalidcasttype
    "invalid pointer cast operand",              // invalidptrcastoperand
    "invalid narrow pointer cast",               // invalidnarrowcast
    "invalid cast operand",                      // invalidcastoperand
    "W1float value too large for integer cast",  // floattoolarge
    "illegal void operation",                    // illegalvoidop
    "incompatible struct/union operation",       // incompatiblerecordop
    "incompatible compare types",                // incompatiblecompare
    "invalid ? test expression",                 // invalidqtest
    "incompatible operand types",                // incompatibleoperands
    "invalid conditional operand",               // invalidcondoperand
    "invalid void pointer",                      // invalidvoidptr
    "invalid pointer types",                     // invalidptrtypes
    "invalid pointer operand",                   // invalidptroperand
    "invalid pointer operation",                 // invalidptrop
    "invalid shift count type",                  // invalidshiftcount
    "invalid floating point operation",          // invalidfloatop
    "W2compare out of range",                    // compareoutofrange
    "W2shift count out of range",                // shiftoutofrange
    "W4constant assignment in a test",           // constassignintest
    "invalid typedef usage",                     // invalidtypedefuse
    "missing expression",                        // missingexpression
    "invalid expression",                        // invalidexpression
    "invalid arithmetic operand",                // invalidarithoperand
    "invalid sizeof(type)",                      // invalidsizeof
    "bad struct/union operand",                  // badrecordoperand
    "undefined struct/union",                    // undefinedrecord
    "%.*s not a member",                         // notamember
    "missing array subscript",                   // missingsubscript
    "invalid recursive inline function",         // recursiveinline
    "invalid function type",                     // invalidfntype
    "incomplete struct/union type",              // incompleterecordtype
    "missing prototype",                         // missingprototype
    "too many arguments",                        // toomanyargs
    "incompatible argument type",                // incompatibleargument
    "missing argument",                          // missingargexpr
    "missing ? test expression",                 // missingqtest
    "name unexpected in abstract type",          // nameinabstract
    "invalid constant expression",               // invalidconstant
    "W3variable arguments in nostack mode",      // varargsnostack
    "invalid indirect call",                     // invalidindirectcall
    "invalid bit assignment",                    // invalidbitassign
    "invalid assignment type",                   // invalidassigntype
    "const assignment",                          // constassign
    "incomplete type for assignment",            // incompleteassign
    "incompatible types in struct/union assignment", // incompatiblerecordtypes
    "invalid struct/union operation",            // invalidrecordop
    "incompatible pointer types",                // incompatibleptrtypes
    "incompatible pointer operand",              // incompatibleptroperand
    "incompatible pointer operation",            // incompatibleptroperation
    "incompatible pointer assignment",           // incompatibleptrassign
    "incompatible struct/union assignment",      // incompatiblerecordassign
    "illegal void usage",                        // illegalvoidusage
    "zero divide",                               // zerodivide
    "zero modulus",                              // zeromodulus
    "redefined label %.*s",                      // redefinedlabel
    "missing goto label",                        // missinggotolabel
    "invalid break",                             // invalidbreak
    "invalid continue",                          // invalidcontinue
    "unexpected else statement",                 // unexpectedelse
    "missing if test expression",                // missingiftest
    "invalid if test type",                      // invalidiftest
    "missing do test expression",                // missingdotest
    "invalid do test type",                      // invaliddotest
    "missing while test expression",             // missingwhiletest
    "invalid while test type",                   // invalidwhiletest
    "invalid for test type",                     // invalidfortest
    "missing switch test expression",            // missingswitchtest
    "invalid switch test type",                  // invalidswitchtest
    "unexpected return expression",              // unexpectedreturn
    "bad structure for return",                  // badstructreturn
    "incompatible return type",                  // incompatiblereturn
    "misplaced local declaration",               // misplacedlocal
    "invalid %s",                                // invalidlabel
    "duplicate %s",                              // duplicatelabel
    "unexpected end of file",                    // unexpectedeof
    "W4unreachable code",                        // unreachable
    "W6missing return expression",               // missingreturnexpr
    "W6missing explicit return",                 // missingexplicitreturn
    "old style argument declaration",            // oldstyleargs
    "missing argument name",                     // missingargname
    "%.*s not an argument",                      // notanargument
    "missing ; in argument declaration",         // missingargsemi
    "invalid space for argument %.*s",           // invalidargspace
    "redeclared function %.*s",                  // redeclaredfunction
    "incomplete return type",                    // incompletereturn
    "undefined label %.*s",                      // undefinedlabel
    "W7%.*s used before set",                    // usedbeforeset
    "missing initializer",                       // missinginitializer
    "invalid bit initializer",                   // invalidbitinit
    "invalid void initialization",               // invalidvoidinit
    "invalid pointer initializer",               // invalidptrinit
    "invalid initializer",                       // invalidinit
    "invalid initializer expression",            // invalidinitexpr
    "string too long",                           // stringtoolong
    "missing {",                                 // missinginitbrace
    "too many initializers",                     // toomanyinits
    "unknown structure",                         // unknownstruct
    "unknown union",                             // unknownunion
    "invalid void declaration",                  // invalidvoiddecl
    "invalid external initialization",           // invalidexterninit
    "invalid local initialization",              // invalidlocalinit
    "missing initialization expression",         // missinginitexpr
    "usage conflict for inline function %.*s",   // usageconflict
    "invalid inline function usage",             // invalidinlineusage
    "invalid static %.*s in inline function",    // inlinestatic
    "missing prototype for inline function %.*s", // inlinenoprototype
    "invalid prototype for inline function %.*s", // inlinebadprototype
    "variable arguments not allowed in nostack mode", // varargsnostackfn
    "bad function declaration",                  // badfndecl
    "W5implicit int type in argument declaration", // implicitarg
    "frame of %s too large for page zero (256 bytes at most)", // frametoolarge
    "structure result of %s too large for page zero (256 bytes at most)", // resulttoolarge
    "address of %s: a function that calls itself has one frame for all its calls", // selfaddress
    "%s too large for the address space (65535 bytes at most)", // objecttoolarge
    "too many errors (%s), compilation given up", // toomanyerrors
    "expression too complex",                    // expressiontoocomplex
    "expression nested too deeply",              // expressiontoodeep
    "statement nested too deeply",               // statementtoodeep
};
// Ties the table to the enumeration at build time. Enumerators count from zero, so if
// statementtoodeep had the value 9, ten rows would be needed, hence the + 1. A forgotten or extra
// row stops the build, and so does a missing comma, since the compiler joins two adjacent literals
// into one row. Two swapped rows keep the count right and are not noticed, so the order must be
// checked by eye. The test holds only while statementtoodeep is the last enumerator: when a
// message is added after it, name the new last one here.
static_assert(std::size(kMessages) == static_cast<std::size_t>(CpMsg::statementtoodeep) + 1);

}  // namespace

// Builds the finished text by copying the row for the message and putting the argument in place of
// its conversion. The conversions look like printf ones, but no printf call is made and nothing is
// formatted: the argument is text the caller has already prepared, even for %c, %x and %o, so a
// number for %x must arrive as its hexadecimal digits. For a row without a conversion, such as
// "syntax error", the argument has no effect. An empty argument just removes the conversion, so
// "can't open %s" becomes "can't open " with its trailing space.
std::string cpmsg(CpMsg message, std::string_view argument) {
  // The enumerator's value is used directly as the row index, with no range check at run time, so
  // the message must be one of the named enumerators; a value made up by a cast could read past
  // the table. The first row, "missing output file name", has index 0 and "can't create %s" has
  // index 1. Assigning to a std::string makes a private copy of the row, which the replacement
  // below needs: the table is constant and shared by all calls, and the text may have to grow to
  // fit the argument.
  std::string text = kMessages[static_cast<int>(message)];
  // Lists every form of conversion the rows use; a row with a new form, say %d, would come out
  // with those characters still in it until the form is added here. The forms are tried in this
  // order, not in the order they stand in the row. That makes no difference while a row has at
  // most one, and "%s" can't match inside "%.*s" because other characters stand between its % and
  // s. Holding them as string_view gives the length that the replacement needs, four characters
  // for "%.*s" and two for the others.
  for (std::string_view conversion : {"%.*s", "%s", "%c", "%x", "%o"}) {
    // The position has to be compared with npos and not just tested for being nonzero, because 0
    // is a valid result: "%.*s undefined" and "%s too large for the address space (65535 bytes at
    // most)" begin with their conversion. When a form isn't in the row, the loop goes on to the
    // next one. For "bad character %c" the first two forms fail and the third is found at position
    // 14.
    if (auto at = text.find(conversion); at != std::string::npos) {
      // Cuts out the whole conversion and inserts the argument, whatever their lengths. With
      // "redeclared local %.*s" and the argument "count", the conversion is found at position 17,
      // four characters go and five come in, giving "redeclared local count". In printf "%.*s"
      // takes a length and a pointer; here the string_view carries both, so one argument is
      // enough, it needs no terminating null, and it may be a slice of a longer buffer. It is
      // inserted in full, so any shortening, as for "path too long: %.*s...", has to be done by
      // the caller.
      text.replace(at, conversion.size(), argument);
      // Stops after one replacement so that the inserted argument is never searched itself.
      // Without this, an argument containing a later form would be damaged: "can't open %s" with a
      // file named "a%c" would first become "can't open a%c", and the pass for "%c" would then
      // find that piece of the name and replace it with the whole argument, giving "can't open
      // aa%c". It also means that a row with two conversions would keep one of them, so a message
      // that needs two values must have them joined into one argument first.
      break;
    }
  }
  // Reached both after a replacement and when no form matched, in which case the text is the row
  // unchanged. A leading W and digit is still there: "W7%.*s used before set" with the argument
  // "n" comes back as "W7n used before set", so code that shows the text has to take the two
  // characters off itself if they aren't wanted. The result owns its characters and keeps no
  // reference to the argument, whose buffer may be reused or freed once the call returns.
  return text;
}

}  // namespace cp05
