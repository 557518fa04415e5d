// The help lookups: whole words with case, the topic each table opens (or none), the
// library box text, the assembler directive search in lower case that stops past the word's
// letter, and a word longer than the lookup buffer.
#include "kiv/gui/model/helptables.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(Help, KeywordsDirectivesMnemonics) {
  struct Case {
    HelpHit (*lookup)(std::string_view);
    const char* word;
    int length;
    int context;  // 0: no topic
  };
  const Case cases[] = {
      {helpCKeyword, "while", 5, 5},    {helpCKeyword, "else", 4, 1},  {helpCKeyword, "volatile", 8, 32},
      {helpCKeyword, "auto", 4, 14},    {helpCKeyword, "While", 0, 0}, {helpCKeyword, "whil", 0, 0},
      {helpCKeyword, "whiles", 0, 0},   {helpCKeyword, "", 0, 0},
      {helpPreprocessor, "#define", 7, 0}, {helpPreprocessor, "define", 0, 0},
      {helpInstruction, "brclr", 5, 0},  {helpInstruction, "wait", 4, 0}, {helpInstruction, "LDA", 0, 0},
  };
  for (const Case& c : cases) {
    HelpHit hit = c.lookup(c.word);
    EXPECT_EQ(hit.length, c.length) << c.word;
    if (c.context) {
      ASSERT_TRUE(hit.topic) << c.word;
      EXPECT_EQ(*hit.topic, (HelpTopic{"CPOP.HLP", c.context, true})) << c.word;
    } else {
      EXPECT_FALSE(hit.topic) << c.word;
    }
  }
}

TEST(Help, LibraryFunctions) {
  LibraryHelp abs = helpCLibrary("abs");
  EXPECT_EQ(abs.length, 3);
  EXPECT_EQ(abs.topic, (HelpTopic{"CLIB.HLP", 3, false}));
  EXPECT_EQ(abs.boxText, std::string("\x01\x05int \x01\x06" "abs\x01\x01(\x01\x05int\x01\x01 i)\n\n\x01\x02" "Find Absolute Value"));
  EXPECT_EQ(helpCLibrary("abort").topic.context, 4);
  EXPECT_EQ(helpCLibrary("_asm").topic.context, 2);
  EXPECT_EQ(helpCLibrary("va_start").topic.context, 89);
  EXPECT_EQ(helpCLibrary("strcpy").length, 6);
  EXPECT_EQ(helpCLibrary("calloc").boxText.rfind("\x01\x05void \x01\x01*\x01\x06" "calloc", 0), 0u);
  EXPECT_EQ(helpCLibrary("Strcpy").length, 0);
  EXPECT_TRUE(helpCLibrary("printf_").boxText.empty());
}

TEST(Help, AssemblerDirectives) {
  DirectiveHelp equ = helpAsmDirective("EQU");
  EXPECT_EQ(equ.length, 3);
  EXPECT_EQ(equ.boxText, "\x01\x05" "equ\n\n\x01\x01" "Give permanent value to a symbol");
  EXPECT_EQ(helpAsmDirective("fcb").boxText, "\x01\x05" "fcb\n\n\x01\x01");
  EXPECT_EQ(helpAsmDirective("Dc.W").length, 4);
  DirectiveHelp nop = helpAsmDirective("nop");
  EXPECT_EQ(nop.length, 0);
  DirectiveHelp org = helpAsmDirective("org");
  EXPECT_EQ(nop.rowsSearched, org.rowsSearched - 1);  // stopped at the first row past 'n'
  EXPECT_EQ(helpAsmDirective("zzz").length, 0);
  EXPECT_EQ(helpAsmDirective("").length, 0);
  EXPECT_EQ(helpAsmDirective(std::string(600, 'e')).length, 0);  // longer than the buffer
  EXPECT_EQ(helpAsmDirective("equ" + std::string(1, '\0')).length, 0);
}

}  // namespace
