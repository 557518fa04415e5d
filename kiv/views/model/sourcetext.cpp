// Colouring, raw lines, markup removal and the source path of the code views.
#include "kiv/views/model/sourcetext.h"

#include "kiv/core/debugger.h"
#include "kiv/gui/model/helptables.h"

namespace kiv::views {

bool isMarkupByte(unsigned char c) {
  return c == 0x01 || c == 0x0E || c == 0x0F || (c >= 0x13 && c <= 0x1A);
}

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The display text under construction: source bytes go in with markup bytes neutralised,
// markup goes in as it is.
struct DisplayText {
  std::string out;
  void source(std::string_view s) {
    for (char c : s) out += isMarkupByte(static_cast<unsigned char>(c)) ? kRawControlShown : c;
  }
  void colour(char entry) {
    out += kColour;
    out += entry;
  }
  void wrapped(char entry, std::string_view s) {
    colour(entry);
    source(s);
    colour(colPlain);
  }
};

bool isAsmWordByte(unsigned char c) { return c >= 33 && c <= 126 && c != ',' && c != ':'; }
bool isIdentByte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; }
bool found(const std::function<bool(std::string_view)>& f, std::string_view w) { return f && f(w); }

}  // namespace

SourceLang sourceLanguage(std::string_view name, const FileRecord* known) {
  if (known) {
    for (const FuncRecord& f : known->funcs) {
      if (f.name.empty()) continue;  // the file scope names no function
      return f.name[0] == '.' ? langAsm : langC;
    }
    return langAsm;
  }
  if (name.size() > 4 && (endsWith(name, ".asm") || endsWith(name, ".ASM"))) return langAsm;
  if (name.size() < 3) return langPlain;
  for (std::string_view e : {".c", ".C", ".h", ".H"})
    if (endsWith(name, e)) return langC;
  if (endsWith(name, ".s") || endsWith(name, ".S")) return langAsm;
  return langPlain;
}

WordTables WordTables::help() {
  WordTables t;
  t.keyword = [](std::string_view w) { return shell::helpCKeyword(w).length > 0; };
  t.library = [](std::string_view w) { return shell::helpCLibrary(w).length > 0; };
  t.preprocessor = [](std::string_view w) { return shell::helpPreprocessor(w).length > 0; };
  t.mnemonic = [](std::string_view w) { return shell::helpInstruction(w).length > 0; };
  t.directive = [](std::string_view w) { return shell::helpAsmDirective(w).length > 0; };
  return t;
}

// Assembler: ';' comments to the line end, words of printable bytes up to ',' or ':'
// (mnemonics and directives coloured), everything else as it is.
std::string colourAsmText(std::string_view s, const WordTables& words) {
  DisplayText d;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ';') {
      std::size_t e = s.find('\n', i);
      e = e == std::string_view::npos ? s.size() : e + 1;
      d.wrapped(colComment, s.substr(i, e - i));
      i = e;
    } else if (isAsmWordByte(c)) {
      std::size_t e = i;
      while (e < s.size() && isAsmWordByte(static_cast<unsigned char>(s[e]))) ++e;
      std::string_view w = s.substr(i, e - i);
      if (found(words.mnemonic, w)) d.wrapped(colMnemonic, w);
      else if (found(words.directive, w)) d.wrapped(colKeyword, w);
      else d.source(w);
      i = e;
    } else {
      d.source(s.substr(i++, 1));
    }
  }
  return std::move(d.out);
}

// C: comments (the colour repeated on every line of a block comment), string literals left
// alone, identifiers looked up as keyword, library call, #define and typedef, and
// preprocessor words.
std::string colourCText(std::string_view s, const WordTables& words) {
  DisplayText d;
  bool inString = false;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!inString && s.substr(i, 2) == "/*") {
      std::size_t e = s.find("*/", i + 2);
      e = e == std::string_view::npos ? s.size() : e + 2;
      d.colour(colComment);
      for (; i < e; ++i) {
        d.source(s.substr(i, 1));
        if (s[i] == '\n') d.colour(colComment);
      }
      d.colour(colPlain);
    } else if (!inString && s.substr(i, 2) == "//") {
      std::size_t e = s.find('\n', i);
      e = e == std::string_view::npos ? s.size() : e + 1;
      d.wrapped(colComment, s.substr(i, e - i));
      i = e;
    } else if (c == '"') {
      bool escaped = i > 0 && s[i - 1] == '\\';
      bool quotedChar = i > 0 && s[i - 1] == '\'' && i + 1 < s.size() && s[i + 1] == '\'';
      if (!escaped && !quotedChar) inString = !inString;
      d.source(s.substr(i++, 1));
    } else if (!inString && isIdentByte(c)) {
      std::size_t e = i;
      while (e < s.size() && isIdentByte(static_cast<unsigned char>(s[e]))) ++e;
      std::string_view w = s.substr(i, e - i);
      std::size_t after = e;
      while (after < s.size() && (s[after] == ' ' || s[after] == '\t')) ++after;
      bool call = after < s.size() && s[after] == '(';
      if (found(words.keyword, w)) d.wrapped(colKeyword, w);
      else if (call && found(words.library, w)) d.wrapped(colLibrary, w);
      else if (found(words.define, w)) d.wrapped(colDefine, w);
      else if (found(words.typedefName, w)) d.wrapped(colTypedef, w);
      else d.source(w);
      i = e;
    } else if (!inString && c == '#') {
      std::size_t e = i + 1;
      while (e < s.size() && static_cast<unsigned char>(s[e]) >= 33 && static_cast<unsigned char>(s[e]) <= 126) ++e;
      std::string_view w = s.substr(i, e - i);
      if (found(words.preprocessor, w)) d.wrapped(colPreprocessor, w);
      else d.source(w);
      i = e;
    } else {
      d.source(s.substr(i++, 1));
    }
  }
  return std::move(d.out);
}

std::string colourPlainText(std::string_view s) {
  DisplayText d;
  d.source(s);
  return std::move(d.out);
}

std::string colourSourceText(std::string_view s, SourceLang lang, const WordTables& words) {
  switch (lang) {
    case langC: return colourCText(s, words);
    case langAsm: return colourAsmText(s, words);
    default: return colourPlainText(s);
  }
}

std::string sourceLineText(std::string_view file, int line, const std::string* source, bool located) {
  std::string out;
  if (located || !source) {
    if (!located) return out;
    out.append(file).append(":").append(std::to_string(line));
    if (!source) return out.substr(0, kSrcLineMax);
    out += " | ";
  }
  std::string_view s = *source;
  std::size_t start = 0;
  for (int n = 1; n < line && start != std::string_view::npos; ++n) {
    start = s.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (line >= 1 && start != std::string_view::npos) {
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
      out += isMarkupByte(c) ? kRawControlShown : static_cast<char>(c);
      ++column;
    }
  }
  if (out.size() > kSrcLineMax) out.resize(kSrcLineMax);
  return out;
}

std::vector<std::string> sourceCandidates(std::string_view path, std::string_view name) {
  std::vector<std::string> out;
  auto add = [&](std::string s) {
    if (s.size() < kPathBuffer) out.push_back(std::move(s));
  };
  while (!path.empty()) {
    std::size_t bar = path.find('|');
    std::string_view dir = path.substr(0, bar);
    if (dir.empty()) break;
    if (dir.back() == '\\') dir.remove_suffix(1);
    add(std::string(dir) + "\\" + std::string(name));
    if (bar == std::string_view::npos) break;
    path.remove_prefix(bar + 1);
  }
  bool absolute = (!name.empty() && name[0] == '\\') || (name.size() > 1 && name[1] == ':');
  add(absolute ? std::string(name) : ".\\" + std::string(name));
  return out;
}

}  // namespace kiv::views
