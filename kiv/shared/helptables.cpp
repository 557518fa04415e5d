// The help tables and their lookups.
#include "kiv/shared/helptables.h"

#include <cctype>
#include <iterator>

namespace kiv::shell {

namespace {

// Finds the help for a word of C or assembler source by scanning constant tables that are never
// changed at run time. C keywords and preprocessor words share one table search; mnemonics,
// library functions and directives each have their own loop. A hit reports the length of the
// matched word plus a help topic, a ready-made box text with colour markup, or neither, depending
// on the table. A miss returns a result without a length set. Only the directive search ignores
// case and depends on row order; static assertions guard that order and the size of each table.
struct KeywordRow {
  // 0 means the word is known but has no topic: keywordhit then reports a length and leaves the
  // topic empty.
  int context;
  const char* word;
};

// The context numbers are independent of the row order, so rows can move but a number must stay
// with its word. "if" and "else" share context 1, and 27 is not used here.
constexpr KeywordRow kCKeywords[] = {
    {14, "auto"},
    {8, "break"},
    {3, "case"},
    {18, "char"},
    {28, "const"},
    {9, "continue"},
    {4, "default"},
    {6, "do"},
    {23, "double"},
    {1, "else"},
    {26, "enum"},
    {12, "extern"},
    {22, "float"},
    {7, "for"},
    {10, "goto"},
    {1, "if"},
    {20, "int"},
    {21, "long"},
    {15, "register"},
    {11, "return"},
    {19, "short"},
    {29, "signed"},
    {31, "sizeof"},
    {13, "static"},
    {24, "struct"},
    {2, "switch"},
    {16, "typedef"},
    {25, "union"},
    {30, "unsigned"},
    {17, "void"},
    {32, "volatile"},
    {5, "while"},
};
// Adding or removing a row breaks the build until this count is changed too, which catches a row
// lost by accident while editing. The other tables are guarded in the same way.
static_assert(std::size(kCKeywords) == 32);

// The "#" is part of each word, so a caller has to pass "#define"; "define" alone finds nothing.
// With context 0 in each row, a hit from this table carries only a length.
constexpr KeywordRow kPreprocessor[] = {
    {0, "#define"},
    {0, "#elif"},
    {0, "#else"},
    {0, "#endif"},
    {0, "#if"},
    {0, "#ifdef"},
    {0, "#ifndef"},
    {0, "#include"},
    {0, "#line"},
    {0, "#pragma"},
    {0, "#undef"},
};
static_assert(std::size(kPreprocessor) == 11);

// Plain strings rather than rows, because helpinstruction has nothing but a length to report. The
// search compares whole words, so "asl", "asla" and "aslx" need separate entries, and their order
// does not affect the result.
constexpr const char* kMnemonics[] = {
    "adc",
    "add",
    "and",
    "asl",
    "asla",
    "aslx",
    "asr",
    "asra",
    "asrx",
    "bcc",
    "bclr",
    "bcs",
    "beq",
    "bhcc",
    "bhcs",
    "bhi",
    "bhs",
    "bih",
    "bil",
    "bit",
    "blo",
    "bls",
    "bmc",
    "bmi",
    "bms",
    "bne",
    "bpl",
    "bra",
    "brclr",
    "brn",
    "brset",
    "bset",
    "bsr",
    "clc",
    "cli",
    "clr",
    "clra",
    "clrx",
    "cmp",
    "com",
    "coma",
    "comx",
    "cpx",
    "dec",
    "deca",
    "decx",
    "eor",
    "inc",
    "inca",
    "incx",
    "jmp",
    "jsr",
    "lda",
    "ldx",
    "lsl",
    "lsla",
    "lslx",
    "lsr",
    "lsra",
    "lsrx",
    "mul",
    "neg",
    "nega",
    "negx",
    "nop",
    "ora",
    "rol",
    "rola",
    "rolx",
    "ror",
    "rora",
    "rorx",
    "rsp",
    "rti",
    "rts",
    "sbc",
    "sec",
    "sei",
    "sta",
    "stop",
    "stx",
    "sub",
    "swi",
    "tax",
    "tst",
    "tsta",
    "tstx",
    "txa",
    "wait",
};
static_assert(std::size(kMnemonics) == 89);

// Argument lists and results carry colour markup: types in colour 5, the name in colour 6,
// the description in colour 2.
struct LibraryRow {
  int context;
  // Ends in a space, or in a star for pointer results, because the name is joined on directly. The
  // pointer rows end the type colour before the star, so that the star is not drawn as part of the
  // type.
  const char* result;
  // Both the search key and the text shown in the box, so it must hold the bare name without
  // markup.
  const char* name;
  // The literals are split after each colour code for a reason: a hex escape takes in every hex
  // digit that follows it. Written in one piece, "\x05char" would be read as the single character
  // 0x5C followed by "har". Keep the split when adding rows, even before a word such as "int"
  // where it makes no difference.
  const char* arguments;
  // Brings its own two newlines and colour code, so helpclibrary appends it without a separator.
  // The split after the code matters here as well, since descriptions may begin with letters such
  // as A, C or F that are hex digits.
  const char* description;
};

// Contexts run from 2 to 89 without a gap, but not quite in row order: "abort" has 4 and "abs" has
// 3. The topic therefore has to come from the row and cannot be worked out from its index.
constexpr LibraryRow kLibrary[] = {
    {2, "int ", "_asm", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "...\x01\x01" ")", "\n\n\x01\x02" "Insert Assembler Code"},
    {4, "void ", "abort", "(\x01\x05" "void\x01\x01" ")", "\n\n\x01\x02" "Abort Program Execution"},
    {3, "int ", "abs", "(\x01\x05" "int\x01\x01" " i)", "\n\n\x01\x02" "Find Absolute Value"},
    {5, "double ", "acos", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Arc Cosine"},
    {6, "double ", "asin", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Arc Sine"},
    {7, "double ", "atan", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Arc Tangent"},
    {8, "double ", "atan2", "(\x01\x05" "double\x01\x01" " y, \x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Arc Tangent of y/x"},
    {9, "double ", "atof", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Convert String to Double"},
    {10, "int ", "atoi", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Convert String to Integer"},
    {11, "long ", "atol", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Convert String to Long"},
    {12, "void \x01\x01" "*", "calloc", "(\x01\x05" "unsigned int\x01\x01" " n, \x01\x05" "unsigned int\x01\x01" " size)", "\n\n\x01\x02" "Allocate and Clear Memory"},
    {13, "double ", "ceil", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Round Up to Integer"},
    {14, "double ", "cos", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Cosine"},
    {15, "double ", "cosh", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Hyperbolic Cosine"},
    {16, "div_t ", "div", "(\x01\x05" "int\x01\x01" " n, \x01\x05" "int\x01\x01" " d)", "\n\n\x01\x02" "Quotient and Remainder"},
    {17, "void ", "exit", "(\x01\x05" "int\x01\x01" " status)", "\n\n\x01\x02" "Exit Program"},
    {18, "double ", "exp", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Exponential"},
    {19, "double ", "fabs", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Absolute Value of a Double"},
    {20, "double ", "floor", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Round Down to Integer"},
    {21, "double ", "fmod", "(\x01\x05" "double\x01\x01" " x, \x01\x05" "double\x01\x01" " y)", "\n\n\x01\x02" "Floating Point Remainder"},
    {22, "void ", "free", "(\x01\x05" "void\x01\x01" " *p)", "\n\n\x01\x02" "Free Memory"},
    {23, "double ", "frexp", "(\x01\x05" "double\x01\x01" " x, \x01\x05" "int\x01\x01" " *e)", "\n\n\x01\x02" "Split into Fraction and Exponent"},
    {24, "int ", "getchar", "(\x01\x05" "void\x01\x01" ")", "\n\n\x01\x02" "Get a Character"},
    {25, "char \x01\x01" "*", "gets", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Get a Line"},
    {26, "int ", "isalnum", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: alnum"},
    {27, "int ", "isalpha", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: alpha"},
    {28, "int ", "iscntrl", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: cntrl"},
    {29, "int ", "isdigit", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: digit"},
    {30, "int ", "isgraph", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: graph"},
    {31, "int ", "islower", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: lower"},
    {32, "int ", "isprint", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: print"},
    {33, "int ", "ispunct", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: punct"},
    {34, "int ", "isspace", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: space"},
    {35, "int ", "isupper", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: upper"},
    {36, "int ", "isxdigit", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Character Test: xdigit"},
    {37, "long ", "labs", "(\x01\x05" "long\x01\x01" " l)", "\n\n\x01\x02" "Absolute Value of a Long"},
    {38, "double ", "ldexp", "(\x01\x05" "double\x01\x01" " x, \x01\x05" "int\x01\x01" " e)", "\n\n\x01\x02" "Multiply by a Power of Two"},
    {39, "ldiv_t ", "ldiv", "(\x01\x05" "long\x01\x01" " n, \x01\x05" "long\x01\x01" " d)", "\n\n\x01\x02" "Long Quotient and Remainder"},
    {40, "double ", "log", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Natural Logarithm"},
    {41, "double ", "log10", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Base 10 Logarithm"},
    {42, "void ", "longjmp", "(\x01\x05" "jmp_buf\x01\x01" " env, \x01\x05" "int\x01\x01" " v)", "\n\n\x01\x02" "Non Local Jump"},
    {43, "void \x01\x01" "*", "malloc", "(\x01\x05" "unsigned int\x01\x01" " size)", "\n\n\x01\x02" "Allocate Memory"},
    {44, "int ", "max", "(\x01\x05" "int\x01\x01" " a, \x01\x05" "int\x01\x01" " b)", "\n\n\x01\x02" "Larger of Two Values"},
    {45, "void \x01\x01" "*", "memchr", "(\x01\x05" "void\x01\x01" " *s, \x01\x05" "int\x01\x01" " c, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Find a Byte in Memory"},
    {46, "int ", "memcmp", "(\x01\x05" "void\x01\x01" " *s1, \x01\x05" "void\x01\x01" " *s2, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Compare Memory"},
    {47, "void \x01\x01" "*", "memcpy", "(\x01\x05" "void\x01\x01" " *d, \x01\x05" "void\x01\x01" " *s, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Copy Memory"},
    {48, "void \x01\x01" "*", "memmove", "(\x01\x05" "void\x01\x01" " *d, \x01\x05" "void\x01\x01" " *s, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Copy Overlapping Memory"},
    {49, "void \x01\x01" "*", "memset", "(\x01\x05" "void\x01\x01" " *s, \x01\x05" "int\x01\x01" " c, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Fill Memory"},
    {50, "int ", "min", "(\x01\x05" "int\x01\x01" " a, \x01\x05" "int\x01\x01" " b)", "\n\n\x01\x02" "Smaller of Two Values"},
    {51, "double ", "modf", "(\x01\x05" "double\x01\x01" " x, \x01\x05" "double\x01\x01" " *ip)", "\n\n\x01\x02" "Split into Integer and Fraction"},
    {52, "double ", "pow", "(\x01\x05" "double\x01\x01" " x, \x01\x05" "double\x01\x01" " y)", "\n\n\x01\x02" "Raise to a Power"},
    {53, "int ", "printf", "(\x01\x05" "char\x01\x01" " *fmt, \x01\x05" "...\x01\x01" ")", "\n\n\x01\x02" "Formatted Output"},
    {54, "int ", "putchar", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Put a Character"},
    {55, "int ", "puts", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Put a Line"},
    {56, "int ", "rand", "(\x01\x05" "void\x01\x01" ")", "\n\n\x01\x02" "Pseudo Random Number"},
    {57, "void \x01\x01" "*", "realloc", "(\x01\x05" "void\x01\x01" " *p, \x01\x05" "unsigned int\x01\x01" " size)", "\n\n\x01\x02" "Change Size of Allocated Memory"},
    {58, "void \x01\x01" "*", "sbreak", "(\x01\x05" "int\x01\x01" " size)", "\n\n\x01\x02" "Extend the Heap"},
    {59, "int ", "scanf", "(\x01\x05" "char\x01\x01" " *fmt, \x01\x05" "...\x01\x01" ")", "\n\n\x01\x02" "Formatted Input"},
    {60, "int ", "setjmp", "(\x01\x05" "jmp_buf\x01\x01" " env)", "\n\n\x01\x02" "Save Context for a Non Local Jump"},
    {61, "double ", "sin", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Sine"},
    {62, "double ", "sinh", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Hyperbolic Sine"},
    {63, "int ", "sprintf", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *fmt, \x01\x05" "...\x01\x01" ")", "\n\n\x01\x02" "Formatted Output to a String"},
    {64, "double ", "sqrt", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Square Root"},
    {65, "void ", "srand", "(\x01\x05" "unsigned int\x01\x01" " seed)", "\n\n\x01\x02" "Seed the Random Numbers"},
    {66, "int ", "sscanf", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *fmt, \x01\x05" "...\x01\x01" ")", "\n\n\x01\x02" "Formatted Input from a String"},
    {67, "char \x01\x01" "*", "strcat", "(\x01\x05" "char\x01\x01" " *d, \x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Append a String"},
    {68, "char \x01\x01" "*", "strchr", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Find a Character"},
    {69, "int ", "strcmp", "(\x01\x05" "char\x01\x01" " *s1, \x01\x05" "char\x01\x01" " *s2)", "\n\n\x01\x02" "Compare Strings"},
    {70, "char \x01\x01" "*", "strcpy", "(\x01\x05" "char\x01\x01" " *d, \x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Copy a String"},
    {71, "unsigned int ", "strcspn", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *set)", "\n\n\x01\x02" "Length not in a Set"},
    {72, "unsigned int ", "strlen", "(\x01\x05" "char\x01\x01" " *s)", "\n\n\x01\x02" "Length of a String"},
    {73, "char \x01\x01" "*", "strncat", "(\x01\x05" "char\x01\x01" " *d, \x01\x05" "char\x01\x01" " *s, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Append at most n Characters"},
    {74, "int ", "strncmp", "(\x01\x05" "char\x01\x01" " *s1, \x01\x05" "char\x01\x01" " *s2, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Compare at most n Characters"},
    {75, "char \x01\x01" "*", "strncpy", "(\x01\x05" "char\x01\x01" " *d, \x01\x05" "char\x01\x01" " *s, \x01\x05" "unsigned int\x01\x01" " n)", "\n\n\x01\x02" "Copy at most n Characters"},
    {76, "char \x01\x01" "*", "strpbrk", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *set)", "\n\n\x01\x02" "Find any Character of a Set"},
    {77, "char \x01\x01" "*", "strrchr", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Find a Character from the End"},
    {78, "unsigned int ", "strspn", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *set)", "\n\n\x01\x02" "Length in a Set"},
    {79, "char \x01\x01" "*", "strstr", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " *sub)", "\n\n\x01\x02" "Find a String"},
    {80, "double ", "strtod", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " **end)", "\n\n\x01\x02" "Convert String to Double"},
    {81, "long ", "strtol", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " **end, \x01\x05" "int\x01\x01" " base)", "\n\n\x01\x02" "Convert String to Long"},
    {82, "unsigned long ", "strtoul", "(\x01\x05" "char\x01\x01" " *s, \x01\x05" "char\x01\x01" " **end, \x01\x05" "int\x01\x01" " base)", "\n\n\x01\x02" "Convert String to Unsigned Long"},
    {83, "double ", "tan", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Tangent"},
    {84, "double ", "tanh", "(\x01\x05" "double\x01\x01" " x)", "\n\n\x01\x02" "Hyperbolic Tangent"},
    {85, "int ", "tolower", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Convert to Lower Case"},
    {86, "int ", "toupper", "(\x01\x05" "int\x01\x01" " c)", "\n\n\x01\x02" "Convert to Upper Case"},
    {87, "type ", "va_arg", "(\x01\x05" "va_list\x01\x01" " ap, \x01\x05" "type\x01\x01" ")", "\n\n\x01\x02" "Next Variable Argument"},
    {88, "void ", "va_end", "(\x01\x05" "va_list\x01\x01" " ap)", "\n\n\x01\x02" "End of Variable Arguments"},
    {89, "void ", "va_start", "(\x01\x05" "va_list\x01\x01" " ap, \x01\x05" "parmN\x01\x01" ")", "\n\n\x01\x02" "Start of Variable Arguments"},
};
static_assert(std::size(kLibrary) == 88);

// Unlike LibraryRow this has no context, so a directive's help is its box text alone. Both strings
// are without markup; helpasmdirective adds the colour codes.
struct DirectiveRow {
  // Must be in lower case, because the search lowers the word it is given and then compares
  // exactly.
  const char* directive;
  const char* description;
};

// Sorted by first letter: the search relies on it.
constexpr DirectiveRow kDirectives[] = {
    {"abs", "Absolute Section"},
    {"align", "Align next instruction"},
    {"base", "Set default number base"},
    {"bsct", "Zero page data section"},
    {"bss", "Uninitialised data section"},
    {"clist", "List conditional code"},
    {"dc", "Define constant"},
    {"dc.b", "Define byte constant"},
    {"dc.l", "Define long constant"},
    {"dc.w", "Define word constant"},
    {"dcb", "Define constant block"},
    {"dcb.b", "Define block of bytes"},
    {"dcb.l", "Define block of longs"},
    {"dcb.w", "Define block of words"},
    {"dlist", "List debug information"},
    {"ds.b", "Reserve bytes"},
    {"ds.l", "Reserve longs"},
    {"ds.w", "Reserve words"},
    {"else", "Start alternative of a condition"},
    {"elsec", "Start alternative of a condition"},
    {"end", "End of source"},
    {"endc", "End of conditional code"},
    {"endif", "End of conditional code"},
    {"endm", "End of macro definition"},
    {"equ", "Give permanent value to a symbol"},
    {"even", "Align on an even address"},
    {"fail", "Report an error"},
    {"fcb", ""},
    {"fcc", ""},
    {"fdb", ""},
    {"hilo", ""},
    {"if", "Assemble if expression is true"},
    {"ifc", "Assemble if strings are equal"},
    {"ifeq", "Assemble if expression is zero"},
    {"ifge", "Assemble if expression is positive or zero"},
    {"ifgt", "Assemble if expression is positive"},
    {"ifle", "Assemble if expression is negative or zero"},
    {"iflt", "Assemble if expression is negative"},
    {"ifnc", "Assemble if strings differ"},
    {"ifne", "Assemble if expression is not zero"},
    {"include", "Include a source file"},
    {"list", "Turn listing on"},
    {"macro", "Start macro definition"},
    {"mexit", "Leave macro expansion"},
    {"mlist", "List macro expansions"},
    {"nol", ""},
    {"nolist", "Turn listing off"},
    {"nopage", "No page breaks in listing"},
    {"offset", "Start offset section"},
    {"org", "Set location counter"},
    {"page", "New listing page"},
    {"plen", "Set listing page length"},
    {"rmb", ""},
    {"section", "Start named section"},
    {"set", "Give changeable value to a symbol"},
    {"spc", "Blank lines in listing"},
    {"switch", "Switch to section"},
    {"tabs", "Set listing tab width"},
    {"title", "Set listing title"},
    {"ttl", ""},
    {"xdef", "Export symbols"},
    {"xref", "Import symbols"},
    {"xrefb", "Import zero page symbols"},
    {"xref.b", "Import zero page symbols"},
    {"xref.l", "Import long symbols"},
    {"xref.w", "Import word symbols"},
    {"zpage", "Zero page symbols"},
};
static_assert(std::size(kDirectives) == 67);

// Evaluated by the compiler, so a misplaced row stops the build and nothing is checked at run
// time. Only first letters count: "xrefb" may stand before "xref.b", but a directive in "c" may
// not follow one in "d".
constexpr bool sortedbyfirstletter() {
  // Starts at 1 because each row is compared with the one before it. Neighbours in order are
  // enough to put the whole table in order, and equal letters pass.
  for (std::size_t i = 1; i < std::size(kDirectives); ++i)
    if (kDirectives[i].directive[0] < kDirectives[i - 1].directive[0]) return false;
  return true;
}
static_assert(sortedbyfirstletter());

// Help lengths are int while string_view counts in size_t; the table words are short enough for
// the cast to lose nothing.
int length(const char* s) { return static_cast<int>(std::string_view(s).size()); }

// A keyword table's hit: a popup topic of CPOP.HLP when the row has a context.
template <std::size_t N>
HelpHit keywordhit(const KeywordRow (&table)[N], std::string_view word) {
  // The table size N is deduced from the array, so one template serves both keyword tables.
  // Comparing a string_view with a C string compares the characters, not the pointers, and is
  // exact: "If" or "iff" does not match "if".
  for (const KeywordRow& row : table)
    if (word == row.word) {
      HelpHit hit{length(row.word), std::nullopt};
      // The topic is filled only for a context other than 0, so a caller must test it before use
      // even after a hit. "while" gives length 5 and context 5; "#if" gives length 3 and no topic.
      if (row.context) hit.topic = HelpTopic{kHelpPopup, row.context, true};
      return hit;
    }
  return {};
}

}  // namespace

HelpHit helpckeyword(std::string_view word) { return keywordhit(kCKeywords, word); }

HelpHit helppreprocessor(std::string_view word) { return keywordhit(kPreprocessor, word); }

// Takes the word as given, without lowering it: "lda" is found with length 3, while "LDA" gives an
// empty hit.
HelpHit helpinstruction(std::string_view word) {
  for (const char* m : kMnemonics)
    if (word == m) return {length(m), std::nullopt};  // no mnemonic has a topic of its own
  return {};
}

LibraryHelp helpclibrary(std::string_view word) {
  for (const LibraryRow& row : kLibrary)
    if (word == row.name) {
      LibraryHelp help;
      help.length = length(row.name);
      // Only the context is set; the other fields of the topic keep the values LibraryHelp starts
      // with.
      help.topic.context = row.context;
      // The first operand is made a std::string because two C strings cannot be added. For "abs"
      // the pieces are colour 5 with "int ", colour 6 with "abs", the code that ends the name's
      // colour, "(int i)" with its own markup, and the description two lines further down in
      // colour 2.
      help.boxtext = std::string("\x01\x05") + row.result + "\x01\x06" + row.name + "\x01\x01" + row.arguments +
                     row.description;
      return help;
    }
  return {};
}

DirectiveHelp helpasmdirective(std::string_view word) {
  DirectiveHelp help;
  // Must come before the loop, which reads lower[0] and needs at least one character. A word of
  // kHelpWordBuffer characters or more is turned away here too, before any row is counted.
  if (word.empty() || word.size() >= kHelpWordBuffer) return help;
  std::string lower(word);
  // tolower is defined only for unsigned char values and EOF, so a character with its high bit set
  // has to be converted first where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const DirectiveRow& row : kDirectives) {
    // Counted before either test, so the row that ends the search is included. "bss" is found in
    // the fifth row and gives 5.
    ++help.rowssearched;
    // Rows are sorted by first letter, so once a row's letter is past the word's, no later row can
    // match. "bad" passes the five rows in "a" and "b" and stops at "clist" with a count of 6. A
    // word in "z" never stops here and goes through all 67 rows.
    if (row.directive[0] > lower[0]) break;
    // The whole word has to match, suffix included: "DC.B" is lowered to "dc.b" and finds that
    // row, not the "dc" row just before it.
    if (lower == row.directive) {
      help.length = length(row.directive);
      // The box shows the table's lower-case spelling, not the word as typed. A row with an empty
      // description is still a hit, and its text ends after the second colour code.
      help.boxtext = std::string("\x01\x05") + row.directive + "\n\n\x01\x01" + row.description;
      return help;
    }
  }
  // Reached by the early stop as well as by the end of the table. The result has no length or text
  // set, but it keeps the number of rows looked at.
  return help;
}

}  // namespace kiv::shell
