// The breakpoint browser's lines: each kind of event, internal events left out and never
// shifting a click, the code event on a source line, and the saved list.
#include "kiv/views/model/eventlist.h"

#include <gtest/gtest.h>

#include "kiv/core/debugger.h"

namespace {

using namespace kiv::views;

struct Program {
  kiv::FileRecord file;
  kiv::FuncRecord* main = nullptr;
  std::list<kiv::EventRecord> events;
  Program() {
    file.name = "prog.c";
    main = &file.funcs.emplace_back();
    main->name = "main";
    main->file = &file;
  }
  kiv::EventRecord& add(int number, char subkind, bool user = true) {
    kiv::EventRecord& e = events.emplace_back();
    e.number = number;
    e.kind = 'B';
    e.subkind = subkind;
    e.temporary = !user;
    e.left = e.count;
    return e;
  }
  kiv::EventRecord& source(int number, std::uint32_t first, std::uint32_t last, bool user = true) {
    kiv::EventRecord& e = add(number, 't', user);
    e.file = &file;
    e.func = main;
    e.firstline = first;
    e.lastline = last;
    return e;
  }
};

TEST(EventList, LineOfEachKind) {
  Program p;
  p.source(2, 12, 20);
  kiv::EventRecord& any = p.source(3, 0, 0);
  any.func = nullptr;
  any.on = false;
  kiv::EventRecord& sym = p.add(4, 's');
  sym.text = "counter";
  sym.address = 0x1A0;
  sym.watch = true;
  sym.block = "print x";
  kiv::EventRecord& abs = p.add(5, 'a');
  abs.address = 0x200;
  abs.count = 3;
  abs.left = 2;
  kiv::EventRecord& data = p.add(6, 'W');
  data.kind = 'D';
  data.access = 'W';
  data.text = "speed";
  kiv::EventRecord& var = p.add(7, 'd');
  var.text = "x";
  const char* lines[] = {
      "\x0F(2)  B  prog.c main():12:20  {} (user) (count = 1, left = 1) (on) \n",
      "\x0E(3)  B  prog.c:anyline  {} (user) (count = 1, left = 1) (off)\n",
      "\x0F(4)  W at: counter (0x1a0)  {print x} (user) (count = 1, left = 1) (on) \n",
      "\x0F(5)  B at Absolute address: 0x200    {} (user) (count = 3, left = 2) (on) \n",
      "\x0F(6)  B  speed (write)   {} (user) (count = 1, left = 1) (on) \n",
      "\x0F(7)  B x   {} (user) (count = 1, left = 1) (on) \n",
  };
  std::string all;
  for (const char* l : lines) all += l;
  EXPECT_EQ(eventlisttext(p.events), all);
  EXPECT_EQ(eventpaintline(abs), "(5)  B At Absolute address: 0x200    {} (user) (count = 3, left = 2) (on)");
  EXPECT_EQ(eventpaintline(p.events.front()), "(2)  B  prog.c main():12:20  {} (user) (count = 1, left = 1) (on)");
  std::string saved = "\n\tEvents\n\n";
  for (const char* l : lines) saved += l + 1;
  EXPECT_EQ(savedeventstext(eventlisttext(p.events)), saved);
  EXPECT_EQ(savedeventstext(""), "\n\tEvents\n\n");
}

TEST(EventList, InternalEventsNeitherShownNorCounted) {
  Program p;
  p.source(1, 5, 5, false);  // a temporary event of a go command
  p.source(2, 7, 7);
  p.source(3, 9, 9, false);
  p.source(4, 11, 11);
  std::string text = eventlisttext(p.events);
  EXPECT_EQ(text.find("(1)"), std::string::npos);
  EXPECT_EQ(text.find("internal"), std::string::npos);
  struct Case {
    int line;
    int number;  // 0: none
  };
  const Case clicks[] = {{0, 2}, {1, 4}, {2, 0}, {-1, 0}};
  for (const Case& c : clicks) {
    const kiv::EventRecord* e = usereventatline(p.events, c.line);
    EXPECT_EQ(e ? e->number : 0, c.number) << c.line;
  }
}

TEST(EventList, CodeEventOnASourceLine) {
  Program p;
  p.source(1, 5, 5, false);
  p.source(2, 10, 14);
  p.source(3, 20, 0);
  kiv::FileRecord other;
  other.name = "io.c";
  p.source(4, 0, 0).file = &other;
  struct Case {
    const char* file;
    int line, number;
  };
  const Case cases[] = {
      {"prog.c", 5, 0}, {"prog.c", 10, 2}, {"prog.c", 14, 2}, {"prog.c", 15, 0},
      {"prog.c", 20, 3}, {"io.c", 99, 4},  {"x.c", 10, 0},
  };
  for (const Case& c : cases) {
    const kiv::EventRecord* e = codeeventatline(p.events, c.file, c.line);
    EXPECT_EQ(e ? e->number : 0, c.number) << c.file << ":" << c.line;
  }
}

// An address of the disassembly: its absolute-address event before a symbol event there;
// internal, data and source-position events never count.
TEST(EventList, AddressEventOfTheDisassembly) {
  Program p;
  p.add(1, 's').address = 0x108;
  p.add(2, 'a').address = 0x108;
  p.add(3, 'a', false).address = 0x10a;
  p.add(4, 's').address = 0x10c;
  p.add(5, 'W').address = 0x10e;
  p.source(6, 5, 5).address = 0x110;
  struct Case {
    std::uint16_t address;
    int number;
  };
  const Case cases[] = {{0x108, 2}, {0x10a, 0}, {0x10c, 4}, {0x10e, 0}, {0x110, 0}, {0x200, 0}};
  for (const Case& c : cases) {
    const kiv::EventRecord* e = addresseventat(p.events, c.address);
    EXPECT_EQ(e ? e->number : 0, c.number) << c.address;
  }
}

// Each kind of event keeps an address field of its own: a source position none (0), a value
// event its variable's, a label event the label's. Only an absolute-address event and a
// symbol event are events at an address, also at the ends of memory.
TEST(EventList, OnlyAddressAndSymbolEventsStandAtAnAddress) {
  Program p;
  p.source(1, 24, 24);  // made with no address
  p.add(2, 'd').address = 0x111;
  p.add(3, 'l').address = 0x120;
  kiv::EventRecord& data = p.add(4, 'A');
  data.kind = 'D';
  data.start = 0x130;
  p.add(5, 'a').address = 0xFFFF;
  p.add(6, 's').address = 0x109;
  struct Case {
    std::uint16_t address;
    int number;
  };
  const Case cases[] = {{0x0000, 0}, {0x111, 0}, {0x120, 0}, {0x130, 0}, {0xFFFF, 5}, {0x109, 6}, {0xFFFE, 0}};
  for (const Case& c : cases) {
    const kiv::EventRecord* e = addresseventat(p.events, c.address);
    EXPECT_EQ(e ? e->number : 0, c.number) << c.address;
  }
  p.add(7, 'a').address = 0x0000;
  const kiv::EventRecord* e = addresseventat(p.events, 0);
  EXPECT_EQ(e ? e->number : 0, 7);
}

}  // namespace
