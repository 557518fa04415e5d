// What the browse dialogs, the event editors and the list windows list, as data: the file
// names, the functions and the globals of the debug information in the order the boxes get
// them; the texts of the file, function and symbol list windows with their colour pairs and
// clickable tags; the on/off tag of a function line and what a click on it runs; the file a
// function line belongs to; and the saved and printed forms of the file and function lists.
//
// A repeated file (flag 0x01: another file of the same name came first) is listed once by
// name, but its functions are listed with those of the first. The Windows layer
// (kiv/views/lists.cpp, kiv/views/dialogs.cpp) puts these into combo boxes and list windows.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {
struct FileRecord;
struct FuncRecord;
struct VarRecord;
struct SymbolRecord;
struct ModuleSection;
}  // namespace kiv

namespace kiv::views {

inline constexpr std::uint32_t kRepeatedFile = 0x01;
inline constexpr const char* kAllFiles = "*.*";

// Names of the files that are not repeated files, in list order.
std::vector<std::string> browserfiles(const std::list<FileRecord>& files);
// The functions of every file (file empty or "*.*"), else of the files of that name; never a
// file scope nor a name beginning with '.'.
std::vector<const FuncRecord*> browserfunctions(const std::list<FileRecord>& files, std::string_view file);
// The globals of every file that is not repeated (file "*.*"), else of the first such file of
// that name: the file scope's named variables of classes other than 17, 18 and 19. The data
// event editor finds its chosen variable again by its place in this list.
std::vector<const VarRecord*> browserglobals(const std::list<FileRecord>& files, std::string_view file);

// The file list window's text: each file that is not repeated as an 'F' tag between blank
// lines of nine blanks.
std::string filelisttext(const std::list<FileRecord>& files);
// The function list window's text, of every file or of the first file of that name: a header
// line per file with an 'L' tag, then per function with code its on/off tag ('S'), return
// type, name ('E' tag), arguments and address.
std::string functionlisttext(const std::list<FileRecord>& files, const std::string* file);
// The on/off tag a function line begins with (15 bytes), and the 13 bytes a click on it
// writes over the line's start (the two blanks after them stay).
std::string onoffprefix(bool active);
std::string onoffreplacement(bool active);
// The command a click on a function line's on/off tag runs: "deact name()" for a line that
// shows "on", "activ name()" for one that shows "off"; none for a line without an 'E' tag.
std::optional<std::string> onoffcommand(std::string_view line);
// The function name of a line's 'E' tag, or empty.
std::string functiontagname(std::string_view line);
// The file of a function line: the text of the last 'L' tag on the lines above line n (from
// 1) of a list text; empty when there is none.
std::string listlinefile(std::string_view text, int n);

// The symbol list window's text in the order given (names beginning with '.' left out): the
// value in four hexadecimal digits, the name, "absolute" for a symbol without section, else
// its section's name and the module whose range holds the value, with a file tag when the
// module has source.
std::string symbollisttext(const std::vector<const SymbolRecord*>& order, const std::vector<std::string>& sectionnames,
                           const std::vector<std::list<ModuleSection>>& modulesections);
// The symbols in name order (byte order; equal names keep their value order).
std::vector<const SymbolRecord*> symbolsbyname(const std::list<SymbolRecord>& symbols);
std::vector<const SymbolRecord*> symbolsbyvalue(const std::list<SymbolRecord>& symbols);

// The saved .fls text: a heading, then one tab-indented file name per line.
std::string savedfilelisttext(const std::list<FileRecord>& files);
// The saved .fns text of every file (printed: no leading tabs, a shorter file header).
std::string savedfunctionlisttext(const std::list<FileRecord>& files, bool forprint);

}  // namespace kiv::views
