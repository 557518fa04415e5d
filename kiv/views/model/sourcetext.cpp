// Colouring, raw lines, markup removal and the source path of the code views.
#include "kiv/views/model/sourcetext.h"

#include "kiv/core/debugger.h"
#include "kiv/shared/helptables.h"

namespace kiv::views {

// The colourers replace these bytes in source text, while the measuring and painting code skips
// them. Both sides rely on this one set; a byte known to only one of them would shift the columns.
bool ismarkupbyte(unsigned char c) {
  return c == 0x01 || c == 0x0E || c == 0x0F || (c >= 0x13 && c <= 0x1A);
}

namespace {

bool endswith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The display text under construction: source bytes go in with markup bytes neutralised,
// markup goes in as it is.
struct DisplayText {
  std::string out;
  // Replaces byte for byte, so a neutralised source keeps its length and its columns.
  void source(std::string_view s) {
    for (char c : s) out += ismarkupbyte(static_cast<unsigned char>(c)) ? kRawControlShown : c;
  }
  void colour(char entry) {
    out += kColour;
    out += entry;
  }
  // Returns to the plain colour afterwards, so callers need not reset it before the next piece.
  void wrapped(char entry, std::string_view s) {
    colour(entry);
    source(s);
    colour(colplain);
  }
};

bool isasmwordbyte(unsigned char c) { return c >= 33 && c <= 126 && c != ',' && c != ':'; }
// Takes an unsigned char because isalnum is undefined for negative values, which bytes above 0x7F
// would be as plain char.
bool isidentbyte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; }
// Calling an empty std::function throws, so an unset table is tested first and simply finds
// nothing.
bool found(const std::function<bool(std::string_view)>& f, std::string_view w) { return f && f(w); }

}  // namespace

// A file known to the debug information is judged by its first named function alone: a leading '.'
// means assembler, any other name C. With no named function it counts as assembler, whatever its
// extension.
SourceLang sourcelanguage(std::string_view name, const FileRecord* known) {
  if (known) {
    for (const FuncRecord& f : known->funcs) {
      if (f.name.empty()) continue;  // the file scope names no function
      return f.name[0] == '.' ? langasm : langc;
    }
    return langasm;
  }
  if (name.size() > 4 && (endswith(name, ".asm") || endswith(name, ".ASM"))) return langasm;
  // At least one character must precede a one-letter extension: "a.c" is C, while ".c" alone is
  // plain text.
  if (name.size() < 3) return langplain;
  for (std::string_view e : {".c", ".C", ".h", ".H"})
    if (endswith(name, e)) return langc;
  if (endswith(name, ".s") || endswith(name, ".S")) return langasm;
  return langplain;
}

// Leaves define and typedefname empty, since they depend on the file being coloured; until the
// caller sets them, such words stay plain.
WordTables WordTables::help() {
  WordTables t;
  t.keyword = [](std::string_view w) { return shell::helpckeyword(w).length > 0; };
  t.library = [](std::string_view w) { return shell::helpclibrary(w).length > 0; };
  t.preprocessor = [](std::string_view w) { return shell::helppreprocessor(w).length > 0; };
  t.mnemonic = [](std::string_view w) { return shell::helpinstruction(w).length > 0; };
  t.directive = [](std::string_view w) { return shell::helpasmdirective(w).length > 0; };
  return t;
}

// Assembler: ';' comments to the line end, words of printable bytes up to ',' or ':'
// (mnemonics and directives coloured), everything else as it is.
std::string colourasmtext(std::string_view s, const WordTables& words) {
  DisplayText d;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ';') {
      std::size_t e = s.find('\n', i);
      // The line feed belongs to the comment, so the switch back to plain falls at the start of
      // the next line.
      e = e == std::string_view::npos ? s.size() : e + 1;
      d.wrapped(colcomment, s.substr(i, e - i));
      i = e;
    } else if (isasmwordbyte(c)) {
      std::size_t e = i;
      while (e < s.size() && isasmwordbyte(static_cast<unsigned char>(s[e]))) ++e;
      std::string_view w = s.substr(i, e - i);
      // The order matters for a word in both tables: it is coloured as a mnemonic.
      if (found(words.mnemonic, w)) d.wrapped(colmnemonic, w);
      else if (found(words.directive, w)) d.wrapped(colkeyword, w);
      else d.source(w);
      i = e;
    } else {
      d.source(s.substr(i++, 1));
    }
  }
  // A returned member is not moved implicitly, so the explicit move saves a copy of the whole
  // display text.
  return std::move(d.out);
}

// C: comments (the colour repeated on every line of a block comment), string literals left
// alone, identifiers looked up as keyword, library call, #define and typedef, and
// preprocessor words.
std::string colourctext(std::string_view s, const WordTables& words) {
  DisplayText d;
  bool instring = false;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!instring && s.substr(i, 2) == "/*") {
      std::size_t e = s.find("*/", i + 2);
      e = e == std::string_view::npos ? s.size() : e + 2;
      d.colour(colcomment);
      for (; i < e; ++i) {
        d.source(s.substr(i, 1));
        // The painter starts each line in the default colour, so the comment colour must be
        // written again after every line feed.
        if (s[i] == '\n') d.colour(colcomment);
      }
      d.colour(colplain);
    } else if (!instring && s.substr(i, 2) == "//") {
      std::size_t e = s.find('\n', i);
      e = e == std::string_view::npos ? s.size() : e + 1;
      d.wrapped(colcomment, s.substr(i, e - i));
      i = e;
    } else if (c == '"') {
      bool escaped = i > 0 && s[i - 1] == '\\';
      // The character constant '"' must not open or close a string.
      bool quotedchar = i > 0 && s[i - 1] == '\'' && i + 1 < s.size() && s[i + 1] == '\'';
      if (!escaped && !quotedchar) instring = !instring;
      d.source(s.substr(i++, 1));
    } else if (!instring && isidentbyte(c)) {
      // The whole run is taken before any lookup, so the "int" inside "print" is not coloured as a
      // keyword.
      std::size_t e = i;
      while (e < s.size() && isidentbyte(static_cast<unsigned char>(s[e]))) ++e;
      std::string_view w = s.substr(i, e - i);
      std::size_t after = e;
      while (after < s.size() && (s[after] == ' ' || s[after] == '\t')) ++after;
      // A library name is coloured only as a call. Blanks and tabs may stand before the '(', but a
      // line feed may not.
      bool call = after < s.size() && s[after] == '(';
      // The first table that knows the word wins, so a keyword stays a keyword even if the file
      // also defines it.
      if (found(words.keyword, w)) d.wrapped(colkeyword, w);
      else if (call && found(words.library, w)) d.wrapped(collibrary, w);
      else if (found(words.define, w)) d.wrapped(coldefine, w);
      else if (found(words.typedefname, w)) d.wrapped(coltypedef, w);
      else d.source(w);
      i = e;
    } else if (!instring && c == '#') {
      // The '#' is part of the word looked up. Starting behind it also ensures that at least one
      // byte is consumed and the loop moves on.
      std::size_t e = i + 1;
      while (e < s.size() && static_cast<unsigned char>(s[e]) >= 33 && static_cast<unsigned char>(s[e]) <= 126) ++e;
      std::string_view w = s.substr(i, e - i);
      if (found(words.preprocessor, w)) d.wrapped(colpreprocessor, w);
      else d.source(w);
      i = e;
    } else {
      d.source(s.substr(i++, 1));
    }
  }
  return std::move(d.out);
}

std::string colourplaintext(std::string_view s) {
  DisplayText d;
  d.source(s);
  return std::move(d.out);
}

std::string coloursourcetext(std::string_view s, SourceLang lang, const WordTables& words) {
  switch (lang) {
    case langc: return colourctext(s, words);
    case langasm: return colourasmtext(s, words);
    default: return colourplaintext(s);
  }
}

std::string sourcelinetext(std::string_view file, int line, const std::string* source, bool located) {
  std::string out;
  if (located || !source) {
    if (!located) return out;
    out.append(file).append(":").append(std::to_string(line));
    if (!source) return out.substr(0, kSrcLineMax);
    out += " | ";
  }
  std::string_view s = *source;
  std::size_t start = 0;
  // Steps over line - 1 line feeds. start becomes npos when the source has fewer lines; then, as
  // for a line below 1, only the prefix is returned.
  for (int n = 1; n < line && start != std::string_view::npos; ++n) {
    start = s.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (line >= 1 && start != std::string_view::npos) {
    // Counts from the start of the source line and not of out, so the "file:line | " prefix does
    // not change the width of tabs.
    std::size_t column = 0;
    for (std::size_t i = start; i < s.size() && s[i] != '\n' && out.size() < kSrcLineMax; ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '\r') continue;
      if (c == '\t') {
        std::size_t blanks = 7 - column % 8;
        out.append(blanks, ' ');
        column += blanks;
        continue;
      }
      out += ismarkupbyte(c) ? kRawControlShown : static_cast<char>(c);
      ++column;
    }
  }
  // The loop checks the length only before each byte, and a tab adds several blanks at once, so
  // the text can end slightly over the limit.
  if (out.size() > kSrcLineMax) out.resize(kSrcLineMax);
  return out;
}

std::vector<std::string> sourcecandidates(std::string_view path, std::string_view name) {
  std::vector<std::string> out;
  auto add = [&](std::string s) {
    // Strictly less, to leave room for the final NUL: the longest name tried has 511 characters.
    if (s.size() < kPathBuffer) out.push_back(std::move(s));
  };
  while (!path.empty()) {
    std::size_t bar = path.find('|');
    std::string_view dir = path.substr(0, bar);
    // An empty element ends the path, so "a||b" tries a and never b.
    if (dir.empty()) break;
    // Without this, "src\" and "m.c" would join with two backslashes.
    if (dir.back() == '\\') dir.remove_suffix(1);
    add(std::string(dir) + "\\" + std::string(name));
    if (bar == std::string_view::npos) break;
    path.remove_prefix(bar + 1);
  }
  // Decides only the last candidate; the path's directories are put before an absolute name too.
  bool absolute = (!name.empty() && name[0] == '\\') || (name.size() > 1 && name[1] == ':');
  add(absolute ? std::string(name) : ".\\" + std::string(name));
  return out;
}

}  // namespace kiv::views
