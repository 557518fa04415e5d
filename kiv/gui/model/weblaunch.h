// The web-site item: the browser command that the system registers for web addresses,
// taken apart into the program and its arguments, with the product's address added.
//
// The registered command names its program either quoted ("C:\Program Files\...\b.exe")
// or bare; a bare path may hold blanks, so the program ends at its ".exe" rather than at the
// first blank, and it is started by its full name (never C:\Program.exe for a path under
// C:\Program Files). The browser's own options (from the last argument that begins with
// '-', outside quotes) are dropped; a quoted path is never cut at a '-' or a blank inside
// it. The Windows layer (kiv/gui/weblink.cpp) reads the registry and starts the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::shell {

inline constexpr std::size_t kBrowserCommandMax = 1024;

struct Launch {
  std::string program;      // the program's full name, as it is started
  std::string commandline;  // the quoted program, its kept arguments and the address
  bool operator==(const Launch&) const = default;
};

// Nothing for a command that names no program (empty, an unclosed quote, over 1,024
// characters).
std::optional<Launch> browserlaunch(std::string_view command, std::string_view address);

// The product's web address for a WIN.INI [intl] iCountry code.
std::string_view webaddress(int country);

}  // namespace kiv::shell
