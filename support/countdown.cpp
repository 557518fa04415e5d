// CountdownTable: slot 0 counts the free slots, values fill the table from the top down.
#include "support/countdown.h"

#include <utility>

namespace support {

CountdownTable::CountdownTable(int capacity) : capacity_(capacity), slots_(capacity + 1) {
  slots_[0].number = capacity;
}

bool CountdownTable::insert(Word word) {
  int& free = slots_[0].number;
  if (free == 0) return false;
  slots_[free--] = std::move(word);
  return true;
}

std::vector<CountdownTable::Word> CountdownTable::entries() const {
  std::vector<Word> out;
  for (int i = capacity_; i > freecount(); --i) out.push_back(slots_[i]);
  return out;
}

void growtable(CountdownTable& table) {
  int old = table.capacity_;
  std::vector<CountdownTable::Word> grown(2 * old + 1);
  // Same distance from the top: the old slot i moves to i + old.
  for (int i = 1; i <= old; ++i) grown[i + old] = std::move(table.slots_[i]);
  grown[0].number = table.slots_[0].number + old;
  table.slots_ = std::move(grown);
  table.capacity_ = 2 * old;
}

}  // namespace support
