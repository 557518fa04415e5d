// The memory windows' configuration, format and fill dialogs. Each dialog shows the
// remembered choices, checks its fields through model/choices and, on Ok, stores the answer
// as the new remembered choices; nothing here opens a window or writes memory except the
// fill, which the core's fill routine carries out.
#include "kiv/dataviews/memdialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "kiv/views/host.h"

namespace kiv::dataviews {
namespace {

// Controls of the dialogs.
enum Control : int {
  idOk = 701, idCancel = 702, idAddress = 704, idBinary = 707, idOctal = 708, idDecimal = 709, idHex = 710,
  idByte = 711, idWord = 712, idLong = 713, idAsciiOn = 715, idAsciiOff = 716, idCode = 717, idFrom = 721,
  idTo = 723, idWith = 725, idVerify = 726, idRandom = 727, idSymbolOk = 728, idData = 729,
};
// Help contexts of the configuration dialogs.
constexpr int kTypeHelp = 4, kConfigHelp = 5;

// The help context of a dialog while it is open.
class HelpScope {
 public:
  HelpScope(views::Host& s, int context) : shell_(s), previous_(s.helpcontext) { s.helpcontext = context; }
  ~HelpScope() { shell_.helpcontext = previous_; }
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;

 private:
  views::Host& shell_;
  int previous_;
};

std::string fieldtext(HWND dialog, int id) {
  char text[256] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

int unitbutton(int unit) { return unit == 1 ? idByte : unit == 4 ? idLong : idWord; }
int checkedunit(HWND dialog) { return checked(dialog, idByte) ? 1 : checked(dialog, idLong) ? 4 : 2; }
constexpr std::array<int, 4> formatbuttons = {idBinary, idOctal, idDecimal, idHex};  // formats 1 to 4
int checkedformat(HWND dialog) {
  for (std::size_t i = 0; i < formatbuttons.size(); ++i)
    if (checked(dialog, formatbuttons[i])) return static_cast<int>(i) + 1;
  return fmhex;
}

// The unit, format and character column of the dialog's radio buttons.
struct Shape {
  int unit, format;
  bool ascii;
};
void showshape(HWND dialog, const Shape& sh) {
  check(dialog, unitbutton(sh.unit), true);
  check(dialog, formatbuttons[static_cast<std::size_t>(std::clamp(sh.format, 1, 4) - 1)], true);
  check(dialog, sh.ascii ? idAsciiOn : idAsciiOff, true);
}
Shape readshape(HWND dialog) { return {checkedunit(dialog), checkedformat(dialog), checked(dialog, idAsciiOn)}; }

// A radio button's group: its button checked and the others of the group cleared (the
// buttons check themselves when clicked; a command sent to the dialog is taken alike).
// False for a control that is no radio button.
bool chooseradio(HWND dialog, int id) {
  static constexpr int groups[][2] = {{idByte, idLong}, {idBinary, idHex}, {idAsciiOn, idAsciiOff}};
  for (const auto& g : groups)
    if (id >= g[0] && id <= g[1]) {
      CheckRadioButton(dialog, g[0], g[1], id);
      return true;
    }
  if (id != idCode && id != idData) return false;
  check(dialog, idCode, id == idCode);
  check(dialog, idData, id == idData);
  return true;
}

// A code type greys the data window's fields.
void enablefields(HWND dialog, bool data) {
  for (int id : {idByte, idWord, idLong, idBinary, idOctal, idDecimal, idHex, idAsciiOn, idAsciiOff})
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, data);
}

struct ConfigRequest {
  views::Host* shell;
  bool withaddress;  // the format dialog has no address field
  bool withtype;     // the Memory item's dialog chooses code or data
  Shape shape;
};

// Ok: the address field read (a number, an expression or a symbol; only a symbol for the
// assembler form), the choices remembered. False keeps the dialog open.
bool configok(HWND dialog, ConfigRequest& q, int button) {
  q.shape = readshape(dialog);
  if (!q.withaddress) return true;
  views::Host& s = *q.shell;
  MemoryChoices& m = dataviewsstate(s).memory;
  std::string text = fieldtext(dialog, idAddress);
  if (text.empty()) return false;
  bool code = q.withtype && checked(dialog, idCode);
  std::optional<std::uint32_t> address;
  if (button == idSymbolOk) {
    if (const SymbolRecord* sym = s.dbg->core.syms.rensym(text)) address = sym->value;
  } else {
    address = evaluateaddress(*s.dbg, text);
  }
  if (!address) {
    s.dbg->puterror({"Can't evaluate ", text});
    return false;
  }
  m.code = code;
  if (code) {
    m.codeaddress = *address;
    m.codetext = std::string(codeprefix) + text;
  } else {
    m.dataaddress = *address;
    m.datatext = std::string(dataprefix) + text;
  }
  return true;
}

INT_PTR CALLBACK configproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* q = reinterpret_cast<ConfigRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      q = reinterpret_cast<ConfigRequest*>(lparam);
      showshape(dialog, q->shape);
      if (q->withtype) {
        const MemoryChoices& m = dataviewsstate(*q->shell).memory;
        check(dialog, m.code ? idCode : idData, true);
        enablefields(dialog, !m.code);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (chooseradio(dialog, LOWORD(wparam))) {
        if (q->withtype) enablefields(dialog, checked(dialog, idData));
        return TRUE;
      }
      switch (LOWORD(wparam)) {
        case idOk:
        case idSymbolOk:
          if (configok(dialog, *q, LOWORD(wparam))) EndDialog(dialog, 1);
          return TRUE;
        case idCancel:
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

// The address field's first text: the remembered code or data address text without its
// prefix.
void showaddress(HWND dialog, const std::string& text) { SetDlgItemTextA(dialog, idAddress, text.c_str()); }

struct AddressSetup {
  ConfigRequest* request;
  std::string text;
};

INT_PTR CALLBACK addressconfigproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* setup = reinterpret_cast<AddressSetup*>(lparam);
    INT_PTR r = configproc(dialog, message, wparam, reinterpret_cast<LPARAM>(setup->request));
    showaddress(dialog, setup->text);
    return r;
  }
  return configproc(dialog, message, wparam, lparam);
}

INT_PTR CALLBACK fillproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* s = reinterpret_cast<views::Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      s = reinterpret_cast<views::Host*>(lparam);
      const FillSettings& f = dataviewsstate(*s).fill;
      check(dialog, unitbutton(f.unit), true);
      check(dialog, idVerify, f.verify);
      check(dialog, idRandom, f.random);
      FillFields shown = fillfields(f);
      SetDlgItemTextA(dialog, idFrom, shown.from.c_str());
      SetDlgItemTextA(dialog, idTo, shown.to.c_str());
      SetDlgItemTextA(dialog, idWith, shown.with.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (chooseradio(dialog, LOWORD(wparam))) return TRUE;
      if (LOWORD(wparam) == idOk) {
        FillSettings& f = dataviewsstate(*s).fill;
        FillAnswer a = checkfill(f, checkedunit(dialog), checked(dialog, idVerify), checked(dialog, idRandom),
                                 fieldtext(dialog, idFrom), fieldtext(dialog, idTo), fieldtext(dialog, idWith));
        if (!a.settings) {
          s->dbg->puterror(a.error);
          views::Host::messbeep();
          return TRUE;
        }
        f = *a.settings;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wparam) == idCancel || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

DataViewsState& dataviewsstate(views::Host& s) {
  constexpr const char* kProperty = "KivDataViewsState";
  auto* state = static_cast<DataViewsState*>(GetPropA(s.frame, kProperty));
  if (!state) {
    state = new DataViewsState;
    SetPropA(s.frame, kProperty, state);
  }
  return *state;
}

bool memoryconfigdialog(views::Host& s, HWND owner, const char* name, const char* initial) {
  MemoryChoices& m = dataviewsstate(s).memory;
  bool withtype = std::string_view(name) == "KIVMEM_CONF";
  if (initial) m.datatext = std::string(dataprefix) + initial;
  ConfigRequest q{&s, true, withtype, {m.unit, m.format, m.ascii}};
  AddressSetup setup{&q, std::string(withtype ? addressfield(m.codetext, codeprefix) : addressfield(m.datatext, dataprefix))};
  HelpScope help(s, withtype ? kTypeHelp : kConfigHelp);
  if (DialogBoxParamA(s.instance, name, owner, addressconfigproc, reinterpret_cast<LPARAM>(&setup)) != 1) return false;
  m.unit = q.shape.unit;
  m.format = q.shape.format;
  m.ascii = q.shape.ascii;
  return true;
}

bool memoryformatdialog(views::Host& s, HWND owner, int& unit, int& format, bool& ascii) {
  MemoryChoices& m = dataviewsstate(s).memory;
  ConfigRequest q{&s, false, false, {m.unit, m.format, m.ascii}};
  HelpScope help(s, kConfigHelp);
  if (DialogBoxParamA(s.instance, "KIVDATA_FMT", owner, configproc, reinterpret_cast<LPARAM>(&q)) != 1) return false;
  m.unit = unit = q.shape.unit;
  m.format = format = q.shape.format;
  m.ascii = ascii = q.shape.ascii;
  return true;
}

bool memoryfilldialog(views::Host& s, HWND owner) {
  if (DialogBoxParamA(s.instance, "KIVDATA_FILL", owner, fillproc, reinterpret_cast<LPARAM>(&s)) != 1) return false;
  const FillSettings& f = dataviewsstate(s).fill;
  s.cursorwait();
  s.statustext(StatusField::left, "Filling Memory");
  s.dbg->fillmemory(static_cast<std::uint32_t>(f.start) & 0xFFFF, std::min<std::uint32_t>(static_cast<std::uint32_t>(f.end), 0xFFFF), f.unit, f.verify,
                    static_cast<std::uint32_t>(f.value), f.random);
  s.statustext(StatusField::left, "Command");
  s.cursorstd();
  return true;
}

}  // namespace kiv::dataviews
