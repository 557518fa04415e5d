// The debug-information exports of KIV.EXE (kiv.def lists them): record lookups, name lists,
// and the addresses and line ranges of files, functions, labels, lines and variables. Each is
// thin: it calls a query of the core or a lookup of model/debuginfo.h and turns the answer
// into the form extensions get. Record pointers name the core's own records and stay valid
// until the next load; they are handed back to the exports that take a record. Name lists
// and text copies come from the shared C run-time heap, and out-parameters are written only
// on success.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "kiv/ext/model/debuginfo.h"
#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"
#include "kiv/views/state.h"

using kiv::DebugRecord;
using kiv::FileRecord;
using kiv::FuncRecord;
using kiv::VarRecord;
using kiv::ext::FileName;

namespace {

kiv::Debugger* dbg() { return kiv::ext::debugger(); }
FileName fileof(const char* name) { return name ? FileName(name) : std::nullopt; }

char* listblock(const kiv::ext::NameList& list) {
  if (list.empty()) return nullptr;
  std::string block = list.block();
  // heapcopy adds one NUL of its own after the block's closing one; the list ends at the first.
  return kiv::ext::heapcopy(std::string_view(block.data(), block.size() - 1));
}

template <typename T>
bool put(T* cell, std::uint32_t value) {
  if (!cell) return false;
  *cell = value;
  return true;
}

// The record of one kind among those at a record's address.
DebugRecord* recordkind(DebugRecord* record, std::uint8_t kind) {
  if (!dbg() || !record) return nullptr;
  kiv::RecordIt at = dbg()->iteratorof(record);
  if (at == dbg()->debug.records().end()) return nullptr;
  kiv::RecordIt found = dbg()->debug.findreckind(at, kind);
  return found == dbg()->debug.records().end() ? nullptr : &*found;
}

}  // namespace

extern "C" {

// The position specification is read into the caller's record (when it gives one); its
// texts stay until the next analysis. The result is the text position after it.
const char* KIVCALL AnalyzeString(const char* text, kiv::ext::PosSpecRecord* record) {
  if (!dbg() || !text) return text;
  const char* cursor = text;
  kiv::PosSpec spec = dbg()->analyzespec(cursor);
  static kiv::ext::SpecTexts texts;
  if (record) kiv::ext::fillspec(spec, *record, texts);
  return cursor;
}
DebugRecord* KIVCALL CheckDebugSymbol(std::uint32_t address) {
  return dbg() ? dbg()->funcrecat(static_cast<std::uint16_t>(address)) : nullptr;
}
DebugRecord* KIVCALL GetDebugSymbol(std::uint32_t address) {
  return dbg() ? dbg()->linerecat(static_cast<std::uint16_t>(address)) : nullptr;
}
DebugRecord* KIVCALL GetLineDebugSymbol(DebugRecord* record) { return recordkind(record, debuginfo::kLine); }
DebugRecord* KIVCALL GetStartDebugSymbol(DebugRecord* record) { return recordkind(record, debuginfo::kFuncStart); }
DebugRecord* KIVCALL GetDebugList() { return dbg() && !dbg()->debug.records().empty() ? &dbg()->debug.records().front() : nullptr; }
FileRecord* KIVCALL GetFileChain() { return dbg() && !dbg()->debug.files().empty() ? &dbg()->debug.files().front() : nullptr; }
FileRecord* KIVCALL GetFileInfo(const char* name) { return dbg() && name ? dbg()->debug.findfile(name) : nullptr; }
FuncRecord* KIVCALL GetFunctionInfo(const char* name, const char* file) {
  return dbg() && name ? kiv::ext::findfunction(*dbg(), name, fileof(file)) : nullptr;
}
const VarRecord* KIVCALL GetGlobalVariable(const char* name, const char* file) {
  using namespace kiv::ext;
  return dbg() && name ? findvariable(*dbg(), name, fileof(file), {kClassAbsolute, kClassExtern, kClassStatic}) : nullptr;
}
// The text lives in the program until the next call.
const char* KIVCALL GetVariableDescription(const VarRecord* var) {
  static std::string text;
  if (!var) return nullptr;
  text = kiv::Debugger::describevar(*var);
  return text.c_str();
}
std::uint32_t KIVCALL GetVariableSize(const VarRecord* var) { return var ? kiv::Debugger::typesize(*var) : 0; }
int KIVCALL GetXrefsFlag() { return dbg() && dbg()->debug.xrefs(); }
kiv::FrameRecord* KIVCALL GetCurrentStack() { return dbg() ? dbg()->frames.top() : nullptr; }
const char* KIVCALL GetTargetFileName() { return dbg() && !dbg()->loader.program().empty() ? dbg()->loader.program().c_str() : nullptr; }
// The word of the views' last word popup: an allocated copy, and its plain name after a
// "function():" or "file:" qualifier.
int KIVCALL GetSourceSelection(std::uint32_t unused, char** word, char** plain) {
  (void)unused;
  if (!kiv::ext::runtime() || !word || !plain) return 0;
  const std::string& selected = kiv::views::stateof(kiv::ext::runtime()->shell).word;
  if (selected.empty()) return 0;
  *word = kiv::ext::heapcopy(selected);
  if (!*word) return 0;
  std::size_t colon = selected.rfind(':');
  *plain = *word + (colon == std::string::npos ? 0 : colon + 1);
  return 1;
}

char* KIVCALL GetFileList() { return dbg() ? listblock(kiv::ext::filelist(*dbg())) : nullptr; }
char* KIVCALL GetFunctionList(const char* file) { return dbg() ? listblock(kiv::ext::functionlist(*dbg(), fileof(file))) : nullptr; }
char* KIVCALL GetVarList(const char* file) {
  return dbg() ? listblock(kiv::ext::varlist(*dbg(), fileof(file), std::nullopt)) : nullptr;
}
char* KIVCALL GetSizedVarList(const char* file, std::uint32_t size) {
  return dbg() ? listblock(kiv::ext::varlist(*dbg(), fileof(file), size)) : nullptr;
}
char* KIVCALL GetFileVariables(const char* file) {
  return dbg() && file ? listblock(kiv::ext::filevariables(*dbg(), file)) : nullptr;
}

// These two take the file first.
char* KIVCALL GetFunctionArgs(const char* file, const char* function) {
  const FuncRecord* f = GetFunctionInfo(function, file);
  return f ? kiv::ext::heapcopy(f->argtext) : nullptr;
}
char* KIVCALL GetFunctionDescription(const char* file, const char* function) {
  const FuncRecord* f = GetFunctionInfo(function, file);
  return f && !f->rettext.empty() ? kiv::ext::heapcopy(f->rettext) : nullptr;
}

int KIVCALL GetFileLineRange(const char* file, std::uint32_t* first, std::uint32_t* last) {
  const FileRecord* f = GetFileInfo(file);
  if (!f || !first || !last) return 0;
  return put(first, f->firstline) && put(last, f->lastline);
}
int KIVCALL GetFunctionStartAddress(const char* function, const char* file, std::uint32_t* address) {
  const FuncRecord* f = GetFunctionInfo(function, file);
  return f && f->start && put(address, f->start->loc);
}
int KIVCALL GetFunctionAddressRange(const char* function, const char* file, std::uint32_t* start, std::uint32_t* end) {
  const FuncRecord* f = GetFunctionInfo(function, file);
  if (!f || !start || !end) return 0;
  auto range = kiv::ext::functionrange(*dbg(), *f);
  return range && put(start, range->first) && put(end, range->second);
}
int KIVCALL GetFunctionLineRange(const char* function, const char* file, std::uint32_t* first, std::uint32_t* last) {
  const FuncRecord* f = GetFunctionInfo(function, file);
  if (!f || !first || !last) return 0;
  return put(first, f->firstline) && put(last, f->lastline);
}
int KIVCALL GetLabelAddress(const char* function, const char* file, const char* label, std::uint32_t* address) {
  if (!dbg() || !function || !label || !address) return 0;
  auto value = kiv::ext::labeladdress(*dbg(), function, fileof(file), label);
  return value && put(address, *value);
}
int KIVCALL GetLineAddress(const char* file, std::uint32_t line, std::uint32_t* address) {
  if (!dbg() || !file || !address) return 0;
  auto value = kiv::ext::lineaddress(*dbg(), file, line);
  return value && put(address, *value);
}
int KIVCALL GetVarAddress(const char* name, const char* file, std::uint32_t* address) {
  const VarRecord* v = dbg() && name ? kiv::ext::addressvariable(*dbg(), name, fileof(file)) : nullptr;
  return v && put(address, v->value);
}
int KIVCALL GetVarInformation(const char* name, const char* file, std::uint32_t* cells) {
  const VarRecord* v = dbg() && name && cells ? kiv::ext::addressvariable(*dbg(), name, fileof(file)) : nullptr;
  if (!v) return 0;
  cells[0] = v->size;
  cells[1] = v->type;
  cells[2] = v->value;
  return 1;
}
// The out text gets an enumerator name of at most kMaxEnumName characters, or the
// out-of-bounds text, with its NUL.
int KIVCALL GetEnumValue(const char* name, const char* file, char* out) {
  if (!dbg() || !name || !out) return 0;
  auto value = kiv::ext::enumvalue(*dbg(), name, fileof(file));
  if (!value) return 0;
  std::size_t n = std::min(value->size(), kiv::ext::kMaxEnumName);
  std::memcpy(out, value->data(), n);
  out[n] = '\0';
  return 1;
}

}  // extern "C"
