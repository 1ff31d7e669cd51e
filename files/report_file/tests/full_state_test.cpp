// A control's report rebuilt from a report storage image in memory: kept or
// discarded by how its columns compare with the window's control, what it
// takes over from that control, and the images and windows refused.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/report_file/full_state.h"
#include "files/report_file/tests/report_file_fixture.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"

namespace {

// Runs setFullState on windows of a class registered here, whose extra bytes hold a report
// pointer. A test turns a small definition or a shipped file into a storage image in memory,
// applies it to a window and checks the result code and the report handed out. The fixture
// destroys its windows first; the reports, adopted by the base class, go after them, so no window
// outlives the report it points to while its class is still in use.
constexpr char kWindowClass[] = "gfFullStateTestControl";

// An empty secondColumn leaves only the id column; the text may also hold two column clauses,
// which makes a table of three.
std::string definition(const std::string& secondColumn) {
  return "release 6;\ngridform(processing=0)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") " +
         secondColumn +
         ")\n"
         "column(band=detail id=1 x=\"0\" y=\"0\" width=\"30\" height=\"16\")\n";
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

class FullStateTest : public ReportFileTest {
 protected:
  FullStateTest() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    // Room for one pointer in each window, which SetWindowLong fills at index 0.
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.lpszClassName = kWindowClass;
    RegisterClass(&windowClass);
  }

  ~FullStateTest() override {
    // Windows go before their class, as a class that still has windows cannot be unregistered.
    for (HWND window : windows_) DestroyWindow(window);
    UnregisterClass(kWindowClass, 0);
  }

  // A window whose first window long holds `report` (or nothing).
  HWND window(ReportObject* report) {
    HWND made = CreateWindow(kWindowClass, "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SetWindowLong(made, 0, reinterpret_cast<LONG_PTR>(report));
    windows_.push_back(made);
    return made;
  }

  // The image of a report storage whose report compiles from `source` (its
  // compiled image is unreadable).
  std::vector<uint8_t> imageOf(const std::string& source) {
    // Counts through the whole process, so two images made in one test get different files.
    static int files = 0;
    const std::string path =
        flatFile("state" + std::to_string(++files) + ".gfr", {{"object", textBytes("x")}, {"source", textBytes(source)}});
    return bytesOf(path);
  }

  // setFullState on `image`; the storage is released and the new report
  // freed with the test.
  int32_t apply(HWND target, const std::vector<uint8_t>& image, ReportObject** made) {
    IStorage* storage = nullptr;
    const int32_t result =
        setFullState(target, image.data(), &quiet, static_cast<uint32_t>(image.size()), &storage, made);
    // A storage is handed out exactly when the result is positive, and then the caller owns a
    // reference to it.
    EXPECT_EQ(storage != nullptr, result > 0);
    if (storage != nullptr) storage->Release();
    // adopt() passes over null, so results without a new report need no case of their own.
    adopt(*made);
    return result;
  }

 private:
  std::vector<HWND> windows_;
};

LRESULT hostRoutine(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(FullStateTest, TheNewReportIsKeptOnlyForAnotherDefinition) {
  const std::vector<uint8_t> image = imageOf(definition("column=(type=date name=day dbname=\"t.day\")"));
  struct Case {
    const char* what;
    std::string secondColumn;  // of the window's control
    int32_t result;
  };
  // The image's second column is a date named day. A datetime with another name and dbname still
  // counts as the same definition, while char(10) or a third column makes a new one.
  const Case cases[] = {
      {"the same columns", "column=(type=date name=day dbname=\"t.day\")", FULLSTATE_SAME_DEFINITION},
      {"datetime for date", "column=(type=datetime name=at dbname=\"t.at\")", FULLSTATE_SAME_DEFINITION},
      {"another type", "column=(type=char(10) name=day dbname=\"t.day\")", FULLSTATE_NEW_DEFINITION},
      {"a column more", "column=(type=date name=day dbname=\"t.day\") column=(type=long name=n dbname=\"t.n\")",
       FULLSTATE_NEW_DEFINITION},
  };
  for (const Case& c : cases) {
    ReportObject* old = compiled(definition(c.secondColumn));
    ASSERT_NE(old, nullptr) << c.what;
    // These four values are set on the old report only, so finding them in the new one shows that
    // they were taken over.
    old->windowStyle = 0x12;
    old->stateFlags = STATE_READONLY;
    old->modeFlags = MODE_NO_MESSAGE_BOXES;
    old->notifyCallback = hostRoutine;
    ReportObject* made = nullptr;
    EXPECT_EQ(apply(window(old), image, &made), c.result) << c.what;
    // For the same definition no report is handed out, so there is nothing further to compare.
    if (c.result == FULLSTATE_SAME_DEFINITION) {
      EXPECT_EQ(made, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(made, nullptr) << c.what;
    // Columns count from 1, so this is the second one; its date type comes from the image and not
    // from the old control, which has char(10) there in the third case.
    EXPECT_EQ(made->table->columns[2].type, DATATYPE_DATE) << c.what;
    EXPECT_EQ(made->windowStyle, 0x12u) << c.what;
    EXPECT_EQ(made->stateFlags, STATE_READONLY) << c.what;
    EXPECT_EQ(made->modeFlags, MODE_NO_MESSAGE_BOXES) << c.what;
    EXPECT_EQ(made->notifyCallback, hostRoutine) << c.what;
  }
}

TEST_F(FullStateTest, AWindowWithoutAControlGetsAFreshReport) {
  ReportObject* made = nullptr;
  ASSERT_EQ(apply(window(nullptr), bytesOf(filePath("sample.gfr")), &made), FULLSTATE_NEW_CONTROL);
  ASSERT_NE(made, nullptr);
  // With no old report in the window there is no callback to take over.
  EXPECT_EQ(made->notifyCallback, nullptr);
  EXPECT_EQ(made->rowSetList, nullptr);
  EXPECT_EQ(made->table->columns[1].type, DATATYPE_LONG);
}

TEST_F(FullStateTest, BadWindowsAndImagesGiveNothing) {
  const std::vector<uint8_t> good = imageOf(definition(""));
  const std::vector<uint8_t> noReport = bytesOf(flatFile("empty.gfr", {{"other", textBytes("x")}}));
  const std::vector<uint8_t> garbage = textBytes("not a report storage");
  std::vector<uint8_t> cut = good;
  // Half the bytes keep the beginning of a real storage but lose the rest.
  cut.resize(cut.size() / 2);
  // Destroyed at once, which leaves a handle that is not zero but names no window.
  const HWND stale = window(nullptr);
  DestroyWindow(stale);
  struct Case {
    const char* what;
    HWND target;
    // A reference to one of the vectors above, which must outlive the table.
    const std::vector<uint8_t>& image;
  };
  const Case cases[] = {
      {"no window", 0, good},          {"a destroyed window", stale, good},
      {"no report in it", window(nullptr), noReport}, {"no storage image", window(nullptr), garbage},
      {"a cut image", window(nullptr), cut},
  };
  for (const Case& c : cases) {
    // Starting from a non-null value shows that setFullState itself clears the pointer when it
    // refuses. Left at 1, it would be adopted and its heap destroyed at the end of the test.
    ReportObject* made = reinterpret_cast<ReportObject*>(1);
    EXPECT_EQ(apply(c.target, c.image, &made), -1) << c.what;
    EXPECT_EQ(made, nullptr) << c.what;
  }
}

}  // namespace
