// The intermediate-file reader: the record stream over the shared codec, names, types and
// space words, and the data records, which become assembly lines at once.
//
// The file is read in pieces, and the codec decodes one record at a time by its schema from
// the bytes in hand; the stream hands the records out one by one (a record may be looked at
// before it is taken, which is how an object finds out that it was uninitialised). Where the
// codec stops, the stream looks at the byte itself: the reader's own records 0 (end), 208 and
// 209 (ignored) are read here and decoding resumes after them; a record that is cut short or
// damaged becomes a panic when the run reaches it, so that what came before it is handled
// first.
#include <algorithm>
#include <iterator>

#include "codegen/asmcalls.h"
#include "codegen/context.h"
#include "codegen/emitcodes.h"
#include "codegen/messages.h"
#include "codegen/recursion.h"
#include "support/process.h"

namespace cg05 {

using emitcode::calledgeline;
using emitcode::verbatim;

namespace {

constexpr std::uint8_t kEndCode = 0;
// Where a damaged record stands in the stream: a code above every record's, with the panic
// it ends the run with when taken.
constexpr std::uint8_t kDamaged = 255;

// The input is read in pieces of this size; a record longer than what is in hand reads on.
constexpr std::size_t kPiece = 64 * 1024;

[[noreturn]] void readfailed(CgContext& ctx) {
  ctx.err << formatline(CgLine::cantopen, ctx.inputname) << std::flush;
  ctx.errors = true;
  closeerrfile(ctx);
  ctx.outfile.abandon();
  support::stop(1);
}

// Reads on until `n` bytes from the next one not yet decoded are in hand; false when the file
// ends first. The bytes already decoded are dropped as the window moves on.
bool inhand(CgContext& ctx, std::size_t n) {
  InputWindow& in = ctx.input;
  while (in.bytes.size() - (in.pos - in.start) < n) {
    if (in.ended) return false;
    std::size_t done = in.pos - in.start;
    if (done >= kPiece && done >= in.bytes.size() / 2) {
      in.bytes.erase(0, done);
      in.start = in.pos;
    }
    std::size_t have = in.bytes.size();
    in.bytes.resize(have + kPiece);
    std::size_t got = std::fread(in.bytes.data() + have, 1, kPiece, in.file);
    in.bytes.resize(have + got);
    if (got < kPiece) {
      if (std::ferror(in.file)) readfailed(ctx);
      in.ended = true;
    }
  }
  return true;
}

// The bytes in hand from the next one not yet decoded.
std::string_view ahead(const CgContext& ctx) {
  return std::string_view(ctx.input.bytes).substr(ctx.input.pos - ctx.input.start);
}

// Decodes the next record into the queue.
void decodemore(CgContext& ctx) {
  InputWindow& in = ctx.input;
  if (!inhand(ctx, 1)) {
    ctx.records.push_back({kEndCode, {}, {}, {}});
    return;
  }
  auto code = static_cast<std::uint8_t>(ahead(ctx)[0]);
  if (!ir::recordrow(code)) {
    // 0, 208, 209 and any code the caller will refuse.
    ctx.records.push_back({code, {}, {}, {}});
    ++in.pos;
    return;
  }
  ir::Record r;
  std::string error;
  for (;;) {
    std::string_view bytes = ahead(ctx);
    std::size_t at = 0;
    bool cut = false;
    if (ir::decoderecord(bytes, at, r, error, cut)) {
      r.offset = in.pos;
      in.pos += at;
      break;
    }
    // A record cut short by the bytes in hand reads on; one cut short by the end of the file,
    // or holding a code no type or tree has, ends the run when it is taken (what came before
    // it is handled first), and nothing after it is read.
    if (cut && inhand(ctx, bytes.size() + 1)) continue;
    ctx.records.push_back({kDamaged, {}, cut ? "EOF" : "BAD INPUT", {}});
    in.pos = in.start + in.bytes.size();
    in.ended = true;
    return;
  }
  // Each record's values are checked against their fields' ranges here, where the codec has
  // read them: one out of range ends the run when it is taken.
  std::optional<std::string> fault = ir::rangefault(r, ctx.rangeswitch);
  ctx.records.push_back({r.code, std::move(r.fields), {}, fault.value_or(""), r.offset});
}

}  // namespace

bool openinput(CgContext& ctx, const std::string& path) {
  if (support::pathkind(path) != support::PathKind::file) return false;
  ctx.input.file = std::fopen(path.c_str(), "rb");
  return ctx.input.file != nullptr;
}

std::uint8_t getbyte(CgContext& ctx) {
  if (!inhand(ctx, 1)) panic(ctx, "EOF");
  auto byte = static_cast<std::uint8_t>(ahead(ctx)[0]);
  ++ctx.input.pos;
  return byte;
}

std::string getstr(CgContext& ctx) {
  std::size_t n = getbyte(ctx);
  if (!inhand(ctx, n)) panic(ctx, "EOF");
  std::string s(ahead(ctx).substr(0, n));
  ctx.input.pos += n;
  return s;
}

InRecord& peekrecord(CgContext& ctx) {
  if (ctx.records.empty()) decodemore(ctx);
  return ctx.records.front();
}

InRecord takerecord(CgContext& ctx) {
  InRecord r = std::move(peekrecord(ctx));
  ctx.records.pop_front();
  if (!r.damage.empty()) panic(ctx, r.damage);
  if (!r.fault.empty()) fatal(ctx, CgMsg::badfile, r.fault);
  if (r.code == kEndCode) ctx.records.push_front({kEndCode, {}, {}, {}});  // the end stays the end
  return r;
}

// ---- names, types, space words -------------------------------------------------------------

NameText getname(const ir::SymbolName& name) {
  NameText n;
  if (name.label) n.text = labelname(name.label);
  if (!name.hastext) return n;
  n.chars = name.text;
  std::uint8_t cls = name.cls;
  int low = cls & 7;
  if (cls & 0x80) {
    if (low == 4) n.mark = '@';
    else if (low == 5) n.mark = '^';
    else if (low == 6) n.mark = '&';
    else if (low >= 1 && low <= 3 && (cls & ir::kClassBit)) n.mark = '!';
  }
  n.text += '<';
  if (n.mark) n.text += n.mark;
  n.text += name.text;
  return n;
}

namespace {

struct SpaceEntry {
  std::string_view name;
  std::uint16_t bit;   // 0: assigned by a space record
  std::uint16_t flag;
};

constexpr SpaceEntry kSpaces[] = {
    {"eeprom", 0, kModEeprom},
    {"builtin", 0, kModBuiltin},
    {"interrupt", 0, kModInterrupt},
    {"noshare", 0, kModNoShare},
    {"axreg", 0, kModAxReg},
    {"nosvf", 0, kModNoSave},
    {"svlreg", 0, kModSaveLong},
    {"usea", 0, kModAxReg},
    {"usex", 0, kModNoSave},
    {"inline", 0x0200, kModBuiltin},
    {"func", 0x0800, kModFunction},
    {"vol", 0x4000, kModVolatile},
    {"cons", 0x8000, kModConst},
    {"far", 0x3000, kModFar},
    {"tiny", 0x1000, kModTiny},
    {"near", 0x2000, kModNear},
};
static_assert(std::size(kSpaces) == 16);

std::uint16_t spacebit(const CgContext& ctx, std::size_t row) {
  return kSpaces[row].bit ? kSpaces[row].bit : ctx.spacebits[row];
}

}  // namespace

std::uint16_t mapspaces(CgContext& ctx, std::uint16_t word) {
  if (word == 0) return 0;
  std::uint16_t flags = 0;
  bool matched = false;
  for (std::size_t row = 0; row < std::size(kSpaces); ++row) {
    std::uint16_t bit = spacebit(ctx, row);
    if (!bit) continue;
    bool model = (bit & ~kSpaceModel) == 0;
    if (model ? bit == (word & kSpaceModel) : (word & bit) == bit) {
      flags |= kSpaces[row].flag;
      matched = true;
    }
  }
  if (!matched) reporterr(ctx, CgMsg::unknownmodifier);
  if (flags & kModVolatile) flags &= ~kModConst;
  if (flags & kModTiny) flags = static_cast<std::uint16_t>((flags & ~kModConst) | kModZeroPage);
  return flags & ~kModNear;
}

namespace {

// space = record 186: a name of the first nine rows gets the next free bit.
void defspace(CgContext& ctx, const NameText& name) {
  for (std::size_t row = 0; row < std::size(kSpaces); ++row) {
    if (kSpaces[row].name != name.chars) continue;
    if (spacebit(ctx, row)) {
      reporterr(ctx, CgMsg::redefinedspace, name.chars);
    } else {
      ctx.spacebits[row] = ctx.nextspace;
      ctx.nextspace >>= 1;
    }
    return;
  }
  reporterr(ctx, CgMsg::unknownspace, name.chars);
}

}  // namespace

GenType gettype(CgContext& ctx, const ir::TypeDesc& type) {
  GenType t;
  if (type.hasspace) t.flags = mapspaces(ctx, type.space);
  std::uint16_t cls = type.code & 0x0F;
  if (cls == kPointer) {
    t.pointee = mapspaces(ctx, type.pointerspace);
    cls = t.pointee & kModTiny ? kUChar : t.pointee & kModFar ? kULong : kUInt;
  }
  if (cls == kBits8 || cls == kBits16 || cls == kBits32) {
    if (cls == kBits8 && type.bitoffset == 0 && type.width == 0) {
      cls = kBit;
      t.flags |= kModZeroPage;
    } else {
      cls = static_cast<std::uint16_t>(cls | (type.bitoffset & 0x3F) << 4 | (type.width & 0x3F) << 10);
    }
  }
  if (cls == kRecord) t.size = type.size;
  t.classword = cls;
  return t;
}

namespace {

// The flags of a public or external name; the value kept is 1 for functions returning a
// double or a structure, the value itself for other names, 0 for other functions.
std::uint16_t getxref(CgContext& ctx, const NameText& name, const ir::Field& space, const ir::Field& value,
                      std::int32_t* kept = nullptr) {
  std::uint16_t flags = mapspaces(ctx, static_cast<std::uint16_t>(space.number));
  if (kept) *kept = name.mark == '^' || name.mark == '&' ? 1 : name.mark == '@' ? 0 : static_cast<std::int32_t>(value.number);
  return flags;
}

bool isbitname(const ir::SymbolName& name) { return name.hastext && (name.cls & ir::kClassBit); }

// "-" or "+" and the absolute value of an offset.
std::string_view signof(std::int64_t offset) { return offset < 0 ? "-" : "+"; }
std::int64_t absof(std::int64_t offset) { return offset < 0 ? -offset : offset; }

// ---- data objects --------------------------------------------------------------------------

int sectionof(std::uint16_t flags, bool isbit) {
  if (isbit) return kSecBit;
  if (flags & kModConst) return kSecConst;
  if (flags & kModEeprom) return kSecEeprom;
  if (flags & kModZeroPage) return kSecBsct;
  return kSecData;
}

// The label of a data object. Without -bss, the reservations that follow are summed, and an
// object made of them alone (ended by record 210) goes to a bss section.
void objectlabel(CgContext& ctx, const NameText& name, std::uint16_t flags, bool isbit, bool bsstest) {
  std::uint32_t sum = 0;
  if (bsstest && !ctx.opt.bss && !isbit) {
    // Each reservation is within 64 KB; their sum must be too, as it is written as one.
    while (peekrecord(ctx).code == ir::kRReserve) {
      InRecord r = takerecord(ctx);
      sum += static_cast<std::uint32_t>(r.fields[0].number);
      if (sum > 0xFFFF)
        fatal(ctx, CgMsg::badfile, "offset " + std::to_string(r.offset) + ": reserve: the reservations of " + name.chars + " come to " +
                                       std::to_string(sum) + " (0 to 65535)");
    }
    if (peekrecord(ctx).code == ir::kREndData) {
      takerecord(ctx);
      selsection(ctx, flags & kModZeroPage ? kSecUbsct : kSecBss);
      emit(ctx, "%p:;", {name.text});
      emit(ctx, " ds.b %u;", {sum});
      return;
    }
  }
  selsection(ctx, sectionof(flags, isbit));
  emit(ctx, "%p:;", {name.text});
  if (flags & kModConst) ctx.lastconst = name.text;
  if (sum) emit(ctx, " ds.b %u;", {sum});
}

bool printable(unsigned char c) { return c >= 32 && c <= 126 && c != '"'; }

// String bytes: lines of up to 18 characters between quotes, or of up to 6 numbers; the
// characters go out verbatim. The last line of a run ends with the terminating 0, unless the
// record was full and the run goes on in the next one.
void stringbytes(CgContext& ctx, const std::string& bytes) {
  if (bytes.empty()) {
    emit(ctx, " dc.b 0;");
    return;
  }
  bool continues = bytes.size() == ir::kMaxString;
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (printable(c)) {
      std::size_t n = 1;
      while (n < 18 && i + n < bytes.size() && printable(static_cast<unsigned char>(bytes[i + n]))) ++n;
      emit(ctx, " dc.b \"%p\"", {verbatim(bytes.substr(i, n))});
      i += n;
      if (i < bytes.size() && !printable(static_cast<unsigned char>(bytes[i])))
        emit(ctx, ",%i", {static_cast<unsigned char>(bytes[i++])});
    } else {
      emit(ctx, " dc.b %i", {c});
      ++i;
      for (int n = 1; n < 6 && i < bytes.size() && !printable(static_cast<unsigned char>(bytes[i])); ++n, ++i)
        emit(ctx, ",%i", {static_cast<unsigned char>(bytes[i])});
    }
    emit(ctx, i == bytes.size() && !continues ? ",0;" : ";");
  }
}

// An address constant: the name (or the number alone) and its offset.
void addressconstant(CgContext& ctx, const InRecord& r, std::string_view directive) {
  NameText name = getname(r.fields[0].name);
  std::int64_t offset = r.fields[1].number;
  if (name.isfunction()) {
    noteaddress(ctx, name.text);
    if (ctx.lastconst.empty())
      emit(ctx, calledgeline("", name.text));
    else
      emit(ctx, calledgeline(ctx.lastconst + std::string(handoff::kTableSuffix), name.text));
  }
  if (name.text.empty())
    emit(ctx, "%p%i;", {directive, offset});
  else if (offset)
    emit(ctx, "%p%p%p%i;", {directive, name.text, signof(offset), absof(offset)});
  else
    emit(ctx, "%p%p;", {directive, name.text});
}

void longaddress(CgContext& ctx, const InRecord& r) {
  NameText name = getname(r.fields[0].name);
  std::int64_t offset = r.fields[1].number;
  if (name.text.empty()) {
    emit(ctx, " dc.l %l;", {offset});
    return;
  }
  if (ctx.current == kSecDebug) {
    emit(ctx, " dc.l %p", {name.text});
  } else {
    emit(ctx, " dc.w page(%p", {name.text});
    if (offset) emit(ctx, "%p%i", {signof(offset), absof(offset)});
    emit(ctx, "),%p", {name.text});
  }
  if (offset)
    emit(ctx, "%p%i;", {signof(offset), absof(offset)});
  else
    emit(ctx, ";");
}

// switch = record 185: a 1- or 2-byte switch is prepared for the function loop; the table of a
// 4-byte switch, searched at run time, is written here.
std::optional<InRecord> readswitch(CgContext& ctx, const InRecord& r) {
  auto dispatch = static_cast<std::uint16_t>(r.fields[1].number);
  auto fallback = static_cast<std::uint16_t>(r.fields[2].number);
  auto size = static_cast<std::uint16_t>(r.fields[4].number);
  if (size != 4) {
    ctx.switchlabel = dispatch;
    ctx.switchdefault = fallback;
    ctx.switchsize = size;
    return InRecord{kPreparedSwitch, {}, {}, {}};
  }
  selsection(ctx, kSecConst);
  emit(ctx, "%n:;", {dispatch});
  InRecord cases = takerecord(ctx);
  if (cases.code != ir::kRCases) panic(ctx, "BAD INPUT");
  // The routine's jumps reach these labels: the function keeps their blocks.
  for (const auto& c : cases.fields[0].cases) ctx.switchtargets.push_back(c.second);
  ctx.switchtargets.push_back(fallback);
  emit(ctx, " dc.w %i;", {cases.fields[0].cases.size()});
  for (const auto& [value, label] : cases.fields[0].cases) {
    emit(ctx, " dc.l %l;", {value});
    emit(ctx, " dc.w %n;", {label});
  }
  emit(ctx, " dc.w %n;", {fallback});
  return std::nullopt;
}

// ---- the record table ----------------------------------------------------------------------

using Handler = std::optional<InRecord> (*)(CgContext&, InRecord&);

std::optional<InRecord> sourcefile(CgContext& ctx, InRecord& r) {
  const std::string& text = r.fields[0].name.text;
  std::size_t zero = text.find('\0');
  std::string file = text.substr(0, zero);
  if (ctx.sourcefile != " " + file) ctx.listedline = 0;
  ctx.sourcefile = " " + file;
  ctx.sourcefileverb = verbatim(file);
  ctx.sourcedir = zero == std::string::npos ? std::string() : verbatim(text.substr(zero + 1));
  return std::nullopt;
}

std::optional<InRecord> sourceline(CgContext& ctx, InRecord& r) {
  ctx.line = static_cast<long>(r.fields[0].number);
  return std::nullopt;
}

std::optional<InRecord> object(CgContext& ctx, InRecord& r) {
  objectlabel(ctx, getname(r.fields[1].name), 0, isbitname(r.fields[1].name), true);
  return std::nullopt;
}

std::optional<InRecord> objectspace(CgContext& ctx, InRecord& r) {
  std::uint16_t flags = mapspaces(ctx, static_cast<std::uint16_t>(r.fields[1].number));
  objectlabel(ctx, getname(r.fields[2].name), flags, isbitname(r.fields[2].name), !(flags & (kModConst | kModEeprom)));
  return std::nullopt;
}

std::optional<InRecord> publicname(CgContext& ctx, InRecord& r) {
  NameText name = getname(r.fields[0].name);
  std::uint16_t flags = getxref(ctx, name, r.fields[1], r.fields[2]);
  emit(ctx, " xdef %p;", {name.text});
  // The frame that the function allocated itself is as public as the function.
  ctx.publics.insert(name.text);
  if (auto frame = ctx.ownframes.find(name.text); frame != ctx.ownframes.end()) {
    emit(ctx, " xdef %p;", {frame->second});
    ctx.ownframes.erase(frame);
  }
  if ((flags & kModInterrupt) && !name.isfunction()) reporterr(ctx, CgMsg::badinterrupt, name.chars);
  return std::nullopt;
}

std::optional<InRecord> realconstant(CgContext& ctx, InRecord& r) {
  bool isdouble = r.fields[0].number == 8;
  auto w = packreal(ctx, r.fields[1].real, isdouble);
  emit(ctx, " dc.w %i,%i;", {w[0], w[1]});
  if (isdouble) emit(ctx, " dc.w %i,%i;", {w[2], w[3]});
  return std::nullopt;
}

std::optional<InRecord> intconstant(CgContext& ctx, InRecord& r) {
  std::int64_t size = r.fields[0].number, value = r.fields[1].number;
  if (size == 1)
    emit(ctx, " dc.b %i;", {value & 0xFF});
  else if (size == 2)
    emit(ctx, " dc.w %i;", {value});
  else
    emit(ctx, " dc.l %l;", {value});
  return std::nullopt;
}

std::optional<InRecord> externname(CgContext& ctx, InRecord& r) {
  NameText name = getname(r.fields[0].name);
  std::uint16_t flags = getxref(ctx, name, r.fields[1], r.fields[2]);
  if (flags & kModBuiltin) return std::nullopt;
  if (isbitname(r.fields[0].name))
    emit(ctx, " xbit.b %p;", {name.text});
  else if (flags & kModZeroPage)
    emit(ctx, " xref.b %p;", {name.text});
  else
    emit(ctx, " xref %p;", {name.text});
  return std::nullopt;
}

std::optional<InRecord> reserve(CgContext& ctx, InRecord& r) {
  emit(ctx, " ds.b %u;", {r.fields[0].number});
  return std::nullopt;
}

std::optional<InRecord> databytes(CgContext& ctx, InRecord& r) {
  stringbytes(ctx, r.fields[0].text);
  return std::nullopt;
}

std::optional<InRecord> poollabel(CgContext& ctx, InRecord& r) {
  mapspaces(ctx, static_cast<std::uint16_t>(r.fields[1].number));
  selsection(ctx, kSecConst);
  emit(ctx, "%p:;", {getname(r.fields[2].name).text});
  return std::nullopt;
}

std::optional<InRecord> switchhead(CgContext& ctx, InRecord& r) { return readswitch(ctx, r); }

std::optional<InRecord> space(CgContext& ctx, InRecord& r) {
  defspace(ctx, getname(r.fields[0].name));
  return std::nullopt;
}

std::optional<InRecord> debugstring(CgContext& ctx, InRecord& r) {
  // The text goes out verbatim, as string data does: a ';' in it must not end the line.
  emit(ctx, "%S\"%~%p\";", {verbatim(r.fields[0].text)});
  return std::nullopt;
}

std::optional<InRecord> address2(CgContext& ctx, InRecord& r) {
  addressconstant(ctx, r, " dc.w ");
  return std::nullopt;
}

std::optional<InRecord> address1(CgContext& ctx, InRecord& r) {
  addressconstant(ctx, r, " dc.b ");
  return std::nullopt;
}

std::optional<InRecord> address4(CgContext& ctx, InRecord& r) {
  longaddress(ctx, r);
  return std::nullopt;
}

std::optional<InRecord> equate(CgContext& ctx, InRecord& r) {
  NameText name = getname(r.fields[1].name);
  std::int64_t value = r.fields[2].number;
  if (isbitname(r.fields[1].name))
    emit(ctx, "%p: equ %u:%u;", {name.text, value / 8, value & 7});
  else if (value >= 0 && value <= 0xFFFF)
    emit(ctx, "%p: equ %u;", {name.text, value});
  else  // an address beyond 16 bits keeps its value
    emit(ctx, "%p: equ %l;", {name.text, value});
  if (!ctx.opt.na && !name.islabel()) emit(ctx, " xdef %p;", {name.text});
  // The object's bytes, for the linker, which lays the page-zero data, the frames and the stack
  // around them (the first byte says how many; none for a function).
  std::int64_t address = isbitname(r.fields[1].name) ? value / 8 : value;
  if (r.fields[0].number > 0 && address >= 0 && address <= 0xFFFF)
    emit(ctx, emitcode::dcallline(handoff::objectrecord(name.text, static_cast<unsigned long>(address),
                                                         static_cast<unsigned long>(r.fields[0].number))) + ";");
  return std::nullopt;
}

std::optional<InRecord> asmtext(CgContext& ctx, InRecord& r) {
  emit(ctx, " .sfile \"%p%p\",%u;", {ctx.sourcedir, ctx.sourcefileverb, ctx.line});
  const std::string& text = r.fields[0].text;
  emitraw(ctx, text);
  // A call that the text makes is made from outside the call graph.
  ctx.asmline += text;
  if (!continuesline(ctx, r)) {
    emitraw(ctx, "\n");
    emit(ctx, asmcalledges(ctx, ctx.asmline, false));
    ctx.asmline.clear();
  }
  ctx.toplevelasm = true;
  return std::nullopt;
}

std::optional<InRecord> section(CgContext& ctx, InRecord& r) {
  auto word = static_cast<std::uint16_t>(r.fields[0].number);
  std::uint16_t bit = 0;
  if (word & kSpaceBitSection) {
    word &= static_cast<std::uint16_t>(~kSpaceBitSection);
    bit = kModBitSection;
  }
  namedsection(ctx, static_cast<std::uint16_t>(mapspaces(ctx, word) | bit), r.fields[1].text);
  return std::nullopt;
}

std::optional<InRecord> ignored(CgContext&, InRecord&) { return std::nullopt; }

std::optional<InRecord> debuglabel(CgContext& ctx, InRecord& r) {
  selsection(ctx, kSecDebug);
  emit(ctx, "%p:;", {getname(r.fields[1].name).text});
  return std::nullopt;
}

std::optional<InRecord> debugtable(CgContext& ctx, InRecord& r) {
  const std::string& text = r.fields[1].name.text;
  std::size_t tilde = text.find('~');
  debuginfo::EntryText t = debuginfo::infunction(verbatim(text.substr(0, tilde)),
                                                  tilde == std::string::npos ? std::string() : text.substr(tilde + 1));
  emit(ctx, "%T\"%p\";", {debugtext(debuginfo::kTable, t)});
  return std::nullopt;
}

std::optional<InRecord> debugfile(CgContext& ctx, InRecord& r) {
  // The marker's location is the file's descriptor, whose label the next record places.
  selsection(ctx, kSecDebug);
  emit(ctx, "%G\"%p\";", {debugtext(debuginfo::kFileMarker, debuginfo::nameonly(verbatim(r.fields[1].name.text)))});
  return std::nullopt;
}

std::optional<InRecord> functionlines(CgContext& ctx, InRecord& r) {
  ctx.fnfirstline = static_cast<std::uint16_t>(r.fields[0].number);
  ctx.fnlastline = static_cast<std::uint16_t>(r.fields[1].number);
  return std::nullopt;
}

std::optional<InRecord> message(CgContext& ctx, InRecord& r) {
  // The parser writes it into a file it wrote after errors: the run fails, and says why.
  if (!ctx.errors) reporterr(ctx, CgMsg::failedparse);
  emitraw(ctx, r.fields[0].text);
  return std::nullopt;
}

struct DataRow {
  std::uint8_t code;
  Handler handler;
};

constexpr DataRow kDataRecords[] = {
    {ir::kRFile, sourcefile},
    {ir::kRLine, sourceline},
    {ir::kRObject, object},
    {ir::kRPublic, publicname},
    {ir::kRReal, realconstant},
    {ir::kRInt, intconstant},
    {ir::kRExtern, externname},
    {ir::kRReserve, reserve},
    {ir::kRBytes, databytes},
    {ir::kRPoolLabel, poollabel},
    {ir::kRSwitchHead, switchhead},
    {ir::kRSpace, space},
    {ir::kRDbgString, debugstring},
    {ir::kRAddr2, address2},
    {ir::kRAddr1, address1},
    {ir::kRObjectSpace, objectspace},
    {ir::kRAddr4, address4},
    {ir::kREquate, equate},
    {ir::kRAsm, asmtext},
    {ir::kRSection, section},
    {ir::kREndData, ignored},
    {ir::kRDbgLabel, debuglabel},
    {ir::kRDbgSymbol, debugtable},
    {ir::kRDbgFile, debugfile},
    {ir::kRFunctionLines, functionlines},
    {ir::kRMessage, message},
};
static_assert(std::is_sorted(std::begin(kDataRecords), std::end(kDataRecords),
                             [](const DataRow& a, const DataRow& b) { return a.code < b.code; }));

Handler datahandler(std::uint8_t code) {
  for (const DataRow& row : kDataRecords)
    if (row.code == code) return row.handler;
  return nullptr;
}

// The listing is turned off over a run of equates; a run of top-level #asm text ends with the
// section line written again.
void beforerecord(CgContext& ctx, std::uint8_t code) {
  if (ctx.opt.l && !ctx.opt.na) {
    if (code == ir::kREquate && !ctx.inlist) {
      emit(ctx, " nolist;");
      ctx.inlist = true;
    } else if (code != ir::kREquate && ctx.inlist) {
      emit(ctx, " list;");
      ctx.inlist = false;
    }
  }
  if (ctx.toplevelasm && code != ir::kRLine && code != ir::kRAsm) {
    ctx.toplevelasm = false;
    rewritesection(ctx);
    // An empty name ends the C file's hold on the assembler's messages (a bare .sfile would
    // be a syntax error to the assembler).
    emit(ctx, " .sfile \"\",0;");
  }
}

}  // namespace

InRecord readrecords(CgContext& ctx, bool infunction) {
  for (;;) {
    std::uint8_t code = peekrecord(ctx).code;
    if (code < ir::kRFile || code > ir::kRMessage) return takerecord(ctx);
    beforerecord(ctx, code);
    Handler handler = datahandler(code);
    if (!handler || (infunction && code == ir::kRAsm)) return takerecord(ctx);
    InRecord r = takerecord(ctx);
    if (auto back = handler(ctx, r)) return std::move(*back);
  }
}

// A text of 255 characters followed by more text is one line written in several records.
bool continuesline(CgContext& ctx, const InRecord& r) {
  return r.fields[0].text.size() == ir::kMaxString && peekrecord(ctx).code == ir::kRAsm;
}

namespace {

// The label of `key`'s entry in `pool`: made at the key's first use in the constant section,
// with the line `format` (of `args`) under it.
template <class Pool>
std::string poolentry(CgContext& ctx, Pool& pool, const typename Pool::key_type& key, std::string_view format,
                      std::initializer_list<EmitArg> args) {
  auto found = pool.find(key);
  if (found != pool.end()) return found->second;
  std::string label = newlabel(ctx);
  ctx.poolfloor = ctx.labelcounter;
  selsection(ctx, kSecConst);
  emit(ctx, "%p:;", {label});
  emit(ctx, format, args);
  pool.emplace(key, label);
  return label;
}

}  // namespace

std::string longconst(CgContext& ctx, std::uint32_t value) {
  return poolentry(ctx, ctx.longpool, value, " dc.l %l;", {static_cast<std::int32_t>(value)});
}

std::string farcall(CgContext& ctx, const std::string& name) {
  return poolentry(ctx, ctx.farcalls, name, " dc.w page(%p),%p;", {name, name});
}

}  // namespace cg05
