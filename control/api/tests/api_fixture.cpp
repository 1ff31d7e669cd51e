// The typed report of the window-handle API tests.
#include "control/api/tests/api_fixture.h"

#include "control/api/item_getters.h"

// Compiles a fixed report text into a live control and turns item getter results into single
// values that a test can compare directly. Of the nine table columns only c, n and l have column
// objects, with tab sequences 10, 20 and 30; tests use the others where a column without an object
// is needed. The data list holds nine values for each of the two rows, so the second row begins at
// the null.
HWND ApiTest::typedControl(const std::string& extra) {
  ReportObject* report = compiled(
      "gridform(processing=1 units=1" + extra +
      ")\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=c dbname=\"t.c\") column=(type=number name=n dbname=\"t.n\")"
      " column=(type=datetime name=dt dbname=\"t.dt\") column=(type=date name=d dbname=\"t.d\")"
      " column=(type=time name=t dbname=\"t.t\") column=(type=decimal(2) name=dec dbname=\"t.dec\")"
      " column=(type=real name=r dbname=\"t.r\") column=(type=long name=l dbname=\"t.l\")"
      " column=(type=ulong name=u dbname=\"t.u\") retrieve=\"select c, n from t\")\n"
      "column(name=c id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
      "column(name=n id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20)\n"
      "column(name=l id=8 x=\"120\" y=\"0\" width=\"50\" height=\"20\" tabsequence=30)\n"
      "compute(band=detail name=twice x=\"180\" y=\"0\" width=\"50\" height=\"20\" expression=\"n * 2\")\n"
      "data(\"abc\", 2.5, 2024-02-29 13:14:15, 2024-02-29, 06:07:08, 1.25, 0.5, -7, 7,"
      " null, 100000, 2024-03-01 00:00:00, 2024-03-01, 00:00:01, 2, 1.5, 8, 9)\n");
  return control(report);
}

std::string ApiTest::item(HWND window, int32_t row, int16_t column, int16_t buffer, int16_t original) {
  char text[64] = "?";
  const int16_t code = gfApiGetItemString(window, row, column, text, sizeof text, buffer, original);
  return code == 0 ? std::string(text) : "code " + std::to_string(code);
}

// A failure comes back as 1000000 plus the code. A 16-bit code keeps that between 967232 and
// 1032767, so it cannot be taken for a value in the data, the largest being 100000.
double ApiTest::number(HWND window, int32_t row, int16_t column, int16_t original) {
  double value = -1;
  const int16_t code = gfApiGetItemNumber(window, row, column, &value, 0, original);
  return code == 0 ? value : 1000000 + code;
}
