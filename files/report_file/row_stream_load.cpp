// The named row streams of a report file's root, and their other spelling.
#include "files/report_file/row_stream_load.h"

#include "files/control_calls.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_stream.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"

// Opens a row stream in a file's root and has gfReadRowData fill a report from it. The window
// entry point only finds the report and hands over to rfLoadReportStream, which opens the root,
// gets the stream through rfOpenRowStream and releases both whatever the read returned. The stream
// that rfOpenRowStream returns belongs to its caller.
IStream* rfOpenRowStream(IStorage* storage, const char* name) {
  IStream* stream = nullptr;
  if (storage->OpenStream(name, nullptr, kReadElementMode, 0, &stream) == S_OK) return stream;
  char stripped[kElementNameSize];
  if (!rfStrippedStreamName(stripped, name)) return nullptr;
  if (storage->OpenStream(stripped, nullptr, kReadElementMode, 0, &stream) == S_OK) return stream;
  return nullptr;
}

int rfLoadReportStream(const char* fileName, ReportObject* report, const char* streamName) {
  if (fileName == nullptr || streamName == nullptr || !gfModelIsReport(report) || report->table == nullptr)
    return -5;
  IStorage* root = nullptr;
  if (stgOpenAny(fileName, nullptr, kReadFileMode, nullptr, 0, &root) != S_OK) return -8;
  int result = -8;
  if (IStream* stream = rfOpenRowStream(root, streamName)) {
    // The root goes along as the storage, so it is released only after the read; a missing stream
    // leaves the -8 set above.
    result = gfReadRowData(stream, report, nullptr, root);
    stream->Release();
  }
  root->Release();
  return result;
}

int gfLoadDataStream(const char* fileName, HWND window, const char* streamName) {
  return rfLoadReportStream(fileName, filesControlCalls().reportOfWindow(window), streamName);
}
