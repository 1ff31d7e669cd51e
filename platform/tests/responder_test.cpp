// Message boxes reach the installed responder, and without one take the
// default button; the fatal exit can be intercepted by a responder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// Answers message boxes from a prepared list and records what they showed, while a fatal exit
// becomes an exception the test can catch. Each box uses up the first answer left, so a test must
// supply at least as many answers as it opens boxes.
struct ScriptedResponder : Responder {
  std::vector<int> answers;
  std::vector<std::string> texts;
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT) override {
    texts.push_back(caption + "|" + text);
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void fatalAppExit(UINT, const std::string& text) override { throw std::runtime_error(text); }
};

TEST(MessageBoxTest, DefaultButtonOfEachSet) {
  struct Case {
    UINT style;
    int expected;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_RETRYCANCEL | MB_TASKMODAL | MB_ICONHAND, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(messageBoxDefaultButton(c.style), c.expected) << std::hex << c.style;
    EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.expected);
  }
}

TEST(MessageBoxTest, InstalledResponderAnswersAndSeesTheText) {
  ScriptedResponder responder;
  responder.answers = {IDRETRY, IDCANCEL};
  // Declared after `responder`, so it is destroyed first and uninstalls the object while that
  // still exists.
  ScopedResponder scope(responder);
  // A null caption reaches the responder as "Error".
  EXPECT_EQ(MessageBox(0, "Out of Memory", nullptr, MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(MessageBox(0, "again", "Gridform Error", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(responder.texts, (std::vector<std::string>{"Error|Out of Memory", "Gridform Error|again"}));
}

TEST(MessageBoxTest, FatalExitCanBeIntercepted) {
  ScriptedResponder responder;
  ScopedResponder scope(responder);
  EXPECT_THROW(FatalAppExit(0, "Insufficient memory to continue."), std::runtime_error);
}

}  // namespace
