// CountdownTable: the list in which repeatable options and path lists are collected.
//
// Slot 0 counts the free slots; values are stored from the top slot downwards, so the first
// value inserted sits in the top slot, and readers walk from the top down, which is the order
// of insertion. The table keeps its capacity (128 in every tool) and grows by `growtable`.
#pragma once

#include <string>
#include <vector>

namespace support {

class CountdownTable {
 public:
  // A text with a number: the line number of a word read from a word file, or the value of
  // a number, character or flag option appended with '>'.
  struct Word {
    std::string text;
    int number = 0;
  };

  explicit CountdownTable(int capacity = 128);

  int capacity() const { return capacity_; }
  int freecount() const { return slots_[0].number; }
  bool full() const { return freecount() == 0; }
  int size() const { return capacity_ - freecount(); }

  // Stores a value in the next free slot; false when the table is full.
  bool insert(Word word);

  // i-th value in insertion order.
  Word& operator[](int i) { return slots_[capacity_ - i]; }
  const Word& operator[](int i) const { return slots_[capacity_ - i]; }

  // The values in insertion order.
  std::vector<Word> entries() const;
  // Raw slot, 1..capacity; slot 0 holds the free count.
  const Word& slot(int i) const { return slots_[i]; }

 private:
  friend void growtable(CountdownTable& table);
  int capacity_;
  std::vector<Word> slots_;
};

// Doubles the capacity, keeping each value at the same distance from the top.
void growtable(CountdownTable& table);

}  // namespace support
