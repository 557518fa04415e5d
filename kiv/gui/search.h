// The search records of the text views and their modeless Search dialogs: the shell's part
// `Searches` (search.cpp). It reaches the shell only as the views' host (kiv/views/host.h).
#pragma once

#include <windows.h>

#include <list>

#include "kiv/views/host.h"

namespace kiv::gui {

class Searches {
 public:
  using Record = views::Host::SearchRecord;
  explicit Searches(views::Host& host) : host_(host) {}

  // A view's record while it has a search text (the painter highlights its match).
  Record* recordof(HWND view);
  // A view's Find (opens its dialog), Find Next and Cancel.
  void command(HWND view, int command);
  // The dialog closed (posted to the frame as CM_SEARCHCLOSE).
  void dialogclose(HWND dialog);
  void searchtext(Record& record);
  // The record whose dialog this is; none once it closed.
  Record* ofdialog(HWND dialog);
  // A message of an open Search dialog taken as a dialog box takes it (Enter searches, Esc
  // closes, Tab moves on), from the message loops; true when it was.
  bool dialogmessage(MSG& msg);
  HWND frame() const { return host_.frame; }

 private:
  views::Host& host_;
  // Every view ever searched, newest first, kept until the program ends.
  std::list<Record> records_;
};

}  // namespace kiv::gui
