// The bounded text output the formatters write into: at most a given number
// of characters, then always a NUL. Characters beyond the limit are dropped,
// which is how display text is cut to the caller's width.
#pragma once

class FormatOutput {
 public:
  // `out` holds `limit` + 1 bytes; a negative limit counts as 0.
  FormatOutput(char* out, int limit) : next_(out), left_(limit > 0 ? limit : 0) {}
  ~FormatOutput() { *next_ = '\0'; }
  FormatOutput(const FormatOutput&) = delete;
  FormatOutput& operator=(const FormatOutput&) = delete;

  void put(char c) {
    if (left_ == 0) return;
    *next_++ = c;
    --left_;
  }

  // A separator character; NUL stands for none.
  void putSeparator(char c) {
    if (c != '\0') put(c);
  }

  void putText(const char* text) {
    for (; *text != '\0' && left_ > 0; ++text) put(*text);
  }

  void putRepeated(char c, int count) {
    for (; count > 0 && left_ > 0; --count) put(c);
  }

  bool full() const { return left_ == 0; }

 private:
  char* next_;
  int left_;
};
