// Source text of the views: the language of a file, the C and assembler colouring with its
// markup (raw markup bytes of a file shown as text, untouched by printing), raw lines as the run
// loops print them, and the names tried along the source path.
#include "kiv/views/model/sourcetext.h"

#include <gtest/gtest.h>

#include "kiv/core/debugger.h"
#include "kiv/shared/printing.h"

namespace {

using namespace kiv::views;

// Markup written readably: "{5}" is the colour pair 0x01 0x05.
std::string m(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '{') {
      std::size_t e = s.find('}', i);
      out += kColour;
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, e - i - 1))));
      i = e;
    } else {
      out += s[i];
    }
  }
  return out;
}

WordTables tables() {
  WordTables t = WordTables::help();
  t.define = [](std::string_view w) { return w == "SIZE"; };
  t.typedefname = [](std::string_view w) { return w == "byte"; };
  return t;
}

TEST(SourceLanguage, ByNameAndByDebugInformation) {
  struct Case {
    const char* name;
    SourceLang lang;
  };
  const Case cases[] = {
      {"main.c", langc}, {"io.H", langc},     {"boot.s", langasm},   {"boot.S", langasm},
      {"x.asm", langasm}, {".asm", langplain}, {"ab", langplain},    {"notes.txt", langplain},
      {"m.ASM", langasm}, {"a.c", langc},      {"readme", langplain},
  };
  for (const Case& c : cases) EXPECT_EQ(sourcelanguage(c.name, nullptr), c.lang) << c.name;

  kiv::FileRecord f;
  f.name = "odd.txt";
  EXPECT_EQ(sourcelanguage(f.name, &f), langasm);  // no function at all
  f.funcs.emplace_back().name = "";                // the file scope names none
  EXPECT_EQ(sourcelanguage(f.name, &f), langasm);
  f.funcs.emplace_front().name = ".";
  EXPECT_EQ(sourcelanguage(f.name, &f), langasm);
  f.funcs.front().name = "main";
  EXPECT_EQ(sourcelanguage(f.name, &f), langc);
}

TEST(Colouring, CText) {
  struct Case {
    const char* source;
    const char* display;
  };
  const Case cases[] = {
      {"while (x) y;", "{5}while{1} (x) y;"},
      {"printf (\"a\");", "{6}printf{1} (\"a\");"},
      {"printf;", "printf;"},  // no call: no library colour
      {"SIZE byte b;", "{16}SIZE{1} {17}byte{1} b;"},
      {"\"while\" if", "\"while\" {5}if{1}"},
      {"\"a\\\"while\" if", "\"a\\\"while\" {5}if{1}"},  // an escaped quote keeps the string open
      {"c = '\"'; if", "c = '\"'; {5}if{1}"},           // a quote between single quotes opens none
      {"a /* x\ny */ b", "a {7}/* x\n{7}y */{1} b"},    // the colour repeated on each line
      {"a /* open", "a {7}/* open{1}"},
      {"x // if\nif", "x {7}// if\n{1}{5}if{1}"},
      {"#include <a.h>\n#pragma x", "{14}#include{1} <a.h>\n{14}#pragma{1} x"},
      {"#nothing", "#nothing"},
      {"\"/* no\" // c", "\"/* no\" {7}// c{1}"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(colourctext(c.source, tables()), m(c.display)) << c.source;
}

TEST(Colouring, AsmText) {
  struct Case {
    const char* source;
    const char* display;
  };
  const Case cases[] = {
      {"\tlda #1 ; load\nx", "\t{11}lda{1} #1 {7}; load\n{1}x"},
      {"loop: bra loop", "loop: {11}bra{1} loop"},
      {"\t.area CODE", "\t.area CODE"},
      {"\tclra;x", "\tclra;x"},  // ';' right after a word belongs to the word
      {"a,lda", "a,{11}lda{1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(colourasmtext(c.source, tables()), m(c.display)) << c.source;
}

TEST(Colouring, RawMarkupBytesOfAFileShowAsText) {
  const char raw[] = {'a', 0x01, 0x05, 'b', 0x0E, 0x0F, 0x13, 0x15, 'F', 0x1A, '\t', '\r', '\n', 0};
  for (SourceLang lang : {langc, langasm, langplain}) {
    std::string shown = coloursourcetext(raw, lang, tables());
    EXPECT_EQ(shown, std::string("a") + kRawControlShown + "\x05" "b" + std::string(4, kRawControlShown) + "F" +
                         kRawControlShown + "\t\r\n")
        << lang;
    EXPECT_EQ(kiv::shell::printableline(shown.substr(0, shown.size() - 2)), shown.substr(0, shown.size() - 2));
  }
}

TEST(SourceLine, TabsLocationAndEnds) {
  std::string src = "a\tb\r\n\tx\n1234567\ty\nlast";
  struct Case {
    int line;
    bool located;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "a      b"},  // tab at column 1: 6 blanks
      {2, false, "       x"},
      {3, false, "1234567y"},  // tab at column 7: none
      {4, false, "last"},      // no final newline
      {5, false, ""},
      {0, false, ""},
      {1, true, "f.c:1 | a      b"},
      {9, true, "f.c:9 | "},
  };
  for (const Case& c : cases) EXPECT_EQ(sourcelinetext("f.c", c.line, &src, c.located), c.text) << c.line;
  EXPECT_EQ(sourcelinetext("gone.c", 3, nullptr, true), "gone.c:3");
  EXPECT_EQ(sourcelinetext("gone.c", 3, nullptr, false), "");
  std::string longLine(2000, 'x');
  EXPECT_EQ(sourcelinetext("f.c", 1, &longLine, true).size(), kSrcLineMax);
  std::string tabs;
  for (int i = 0; i < 300; ++i) tabs += "\tx";
  EXPECT_EQ(sourcelinetext("f.c", 1, &tabs, false).size(), kSrcLineMax);
  std::string twoTabs = "\t\tx";  // the second tab stands at column 7
  EXPECT_EQ(sourcelinetext("f.c", 1, &twoTabs, false), "       x");
}

TEST(SourcePath, Candidates) {
  using V = std::vector<std::string>;
  EXPECT_EQ(sourcecandidates("src\\|lib", "m.c"), (V{"src\\m.c", "lib\\m.c", ".\\m.c"}));
  EXPECT_EQ(sourcecandidates("src||lib", "m.c"), (V{"src\\m.c", ".\\m.c"}));  // cut at the empty element
  EXPECT_EQ(sourcecandidates("|src", "m.c"), (V{".\\m.c"}));
  EXPECT_EQ(sourcecandidates("", "c:\\x\\m.c"), (V{"c:\\x\\m.c"}));
  EXPECT_EQ(sourcecandidates("", "\\x\\m.c"), (V{"\\x\\m.c"}));
  EXPECT_EQ(sourcecandidates(std::string(600, 'd'), "m.c"), (V{".\\m.c"}));  // too long for the buffer
}

}  // namespace
