// The lookups behind the debug-information exports: name lists of files, functions and
// variables, and the addresses and line ranges of functions, labels, lines and file-scope
// variables, read from the symbolic core's files, functions and records.
//
// Names compare exactly everywhere. A file name that is none (an empty optional) selects every
// file, in the order of the file list; a given one selects each file of that name. The file
// scope (a file's last function) is never a function here; its variables are the file-scope
// variables. The exports in kiv.exe turn these answers into heap blocks and out-parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kiv/core/debugger.h"

namespace kiv::ext {

using FileName = std::optional<std::string_view>;

// Storage classes of file-scope variables.
inline constexpr std::uint8_t kClassStatic = 1, kClassExtern = 6, kClassAbsolute = 8;
inline constexpr std::uint8_t kClassLabel = 18, kClassLabel2 = 19;
inline constexpr const char* kEnumOutOfBounds = "ENUM VALUE OUT OF BOUNDS!!!!";
// The longest enumerator name written to a caller's text: a symbol name's limit. The caller's
// buffer holds it and its NUL.
inline constexpr std::size_t kMaxEnumName = 255;

// A list of names as extensions get it: each name and its NUL, one more NUL at the end; empty
// when no name was added (the export then returns none).
class NameList {
 public:
  void add(std::string_view name) {
    text_.append(name);
    text_.push_back('\0');
  }
  bool empty() const { return text_.empty(); }
  // The whole block with its closing NUL.
  std::string block() const { return text_.empty() ? text_ : text_ + '\0'; }

 private:
  std::string text_;
};

NameList filelist(Debugger& dbg);
NameList functionlist(Debugger& dbg, FileName file);
// Class 8 and 6 variables; with a size, only those of that size.
NameList varlist(Debugger& dbg, FileName file, std::optional<std::uint32_t> size);
NameList filevariables(Debugger& dbg, std::string_view file);

FuncRecord* findfunction(Debugger& dbg, std::string_view name, FileName file);
const VarRecord* findvariable(Debugger& dbg, std::string_view name, FileName file,
                              std::initializer_list<std::uint8_t> classes, bool enumonly = false);
// The lookup of GetVarAddress: classes 8 and 6, and 1 only when a file is named.
const VarRecord* addressvariable(Debugger& dbg, std::string_view name, FileName file, bool enumonly = false);

// start: the function's start record; end: the first function end from there on.
std::optional<std::pair<std::uint32_t, std::uint32_t>> functionrange(Debugger& dbg, const FuncRecord& func);
std::optional<std::uint32_t> labeladdress(Debugger& dbg, std::string_view func, FileName file, std::string_view label);
std::optional<std::uint32_t> lineaddress(Debugger& dbg, std::string_view file, std::uint32_t line);
// The name of the enumerator that the variable's value stands for; none when no enumeration
// variable of that name is found.
std::optional<std::string> enumvalue(Debugger& dbg, std::string_view variable, FileName file);

// The record of a source line of a file: in a file of named functions, the first line,
// function-start or function-end record of the line within a function whose lines hold it;
// in a file without, the first record of the line named by the file. None without a file or
// a match.
const DebugRecord* linematch(Debugger& dbg, const FileRecord* file, int line);

// A line of a source file as GetSrcLine gives it: the raw text (none when the file could not
// be read), a tab replaced by 7 - (column mod 8) blanks, '\r' dropped; with the location,
// the file name, ':', the line number and " | " before it. A line that the file does not have
// is an empty text; an unread file gives the location alone ("name:line"), without it nothing.
std::string sourceline(std::string_view name, const std::optional<std::string>& text, int line, bool location);

// A position specification as an extension's record holds it (AnalyzeString fills it):
// u8 absolute, u8 valid, u8 colon form, u32 line, i32 column, u32 end line, i32 end column,
// u32 address, and the file, function and name texts (or none), which point into `texts`
// and stay until the next analysis.
struct PosSpecRecord {
  std::uint8_t absolute, valid, colonform;
  std::uint32_t line;
  std::int32_t column;
  std::uint32_t endline;
  std::int32_t endcolumn;
  std::uint32_t address;
  const char* file;
  const char* function;
  const char* name;
};
struct SpecTexts {
  std::string file, function, name;
};
void fillspec(const PosSpec& spec, PosSpecRecord& record, SpecTexts& texts);

}  // namespace kiv::ext
