// Conformance testing of window behaviour: a recorder of the messages that
// reach named windows (sent, or posted and dispatched), and one helper that
// compares the record with a table of what must happen and names the first
// difference.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/user/messages/message_spy.h"

struct ExpectedMessage {
  const char* window;
  UINT message;
  MessageKind kind = MessageKind::Sent;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
};

class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // Records messages to `hwnd` under `name` from now on.
  void name(HWND hwnd, const std::string& name);

  // Leaves these messages out of the record.
  void ignore(std::initializer_list<UINT> messages);

  // Records only these messages.
  void only(std::initializer_list<UINT> messages) { only_.insert(messages); }

  void clear() { events_.clear(); }
  const std::vector<MessageEvent>& events() const { return events_; }

  // "" when the record equals `expected`, else a description of the first
  // difference with both sequences printed.
  std::string compare(const std::vector<ExpectedMessage>& expected) const;

 private:
  std::string describe(const MessageEvent& event) const;

  std::map<HWND, std::string> names_;
  std::set<UINT> ignored_;
  std::set<UINT> only_;
  std::vector<MessageEvent> events_;
  MessageSpy previous_;
};

// The name of a message number, for failure reports.
std::string messageName(UINT message);

// A class whose windows do everything by default ("PlainWindow"),
// registered on first use.
const char* plainWindowClass();

// A fixture with a visible top-level window, "parent_", for controls to
// live in.
class ParentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND parent_ = 0;
};
